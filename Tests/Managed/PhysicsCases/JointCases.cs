using System;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    public static class JointCases
    {
        static Rigidbody NewBody(string name, Vector3 position)
        {
            GameObject body = new GameObject(name);
            PhysicsProbe.Place(body.transform, position);
            body.AddComponent<SphereCollider>();
            return body.AddComponent<Rigidbody>();
        }

        // The base members, the break limits and the connected body.
        public static void Base(CaseTable t)
        {
            Rigidbody body = NewBody("Hinged", new Vector3(0f, 2f, 0f));
            HingeJoint hinge = body.gameObject.AddComponent<HingeJoint>();
            t.Exact("breakForce starts infinite", hinge.breakForce, float.PositiveInfinity);
            t.Exact("breakTorque starts infinite", hinge.breakTorque, float.PositiveInfinity);
            hinge.breakForce = float.PositiveInfinity;
            t.Exact("the kit receives the largest float", PhysicsProbe.KitBreakForce(hinge), float.MaxValue);
            hinge.breakForce = 25f;
            t.Exact("a finite break force", PhysicsProbe.KitBreakForce(hinge), 25f);
            hinge.axis = new Vector3(0f, 0f, 1f);
            hinge.anchor = new Vector3(0f, 0.5f, 0f);
            t.Exact("axis", hinge.axis, new Vector3(0f, 0f, 1f));
            t.Exact("anchor", hinge.anchor, new Vector3(0f, 0.5f, 0f));
            t.Exact("the connected anchor follows the anchor into the world", hinge.connectedAnchor, new Vector3(0f, 2.5f, 0f));
            hinge.autoConfigureConnectedAnchor = false;
            hinge.connectedAnchor = new Vector3(1f, 1f, 1f);
            t.True("autoConfigureConnectedAnchor", !hinge.autoConfigureConnectedAnchor);
            t.Exact("connectedAnchor as set", hinge.connectedAnchor, new Vector3(1f, 1f, 1f));

            Rigidbody other = NewBody("Other", new Vector3(3f, 2f, 0f));
            t.True("no connected body", hinge.connectedBody == null);
            hinge.connectedBody = other;
            t.True("connected", hinge.connectedBody == other);
            hinge.connectedBody = null;
            t.True("detached reads null", hinge.connectedBody == null);
        }

        // Value types cross word for word, hidden words and out-of-range values included.
        public static void Values(CaseTable t)
        {
            HingeJoint hinge = NewBody("Hinge", new Vector3(0f, 2f, 0f)).gameObject.AddComponent<HingeJoint>();
            JointMotor motor = new JointMotor();
            motor.targetVelocity = 90f;
            motor.force = 5f;
            motor.freeSpin = true;
            hinge.motor = motor;
            t.True("freeSpin reads back true", hinge.motor.freeSpin);
            t.Equal("the native word", PhysicsProbe.HingeFreeSpinWord(hinge), 1);
            t.Exact("targetVelocity", hinge.motor.targetVelocity, 90f);

            JointLimits limits = new JointLimits();
            limits.min = -400f;
            limits.max = 20f;
            limits.minBounce = 0.5f;
            PhysicsProbe.ClearLog();
            hinge.limits = limits;
            t.True("one bound out of range is logged",
                   PhysicsProbe.LogText().Contains("Joint limits for hinge joint out of bounds. Limits need to be between -360 and 360 degrees."));
            JointLimits read = hinge.limits;
            t.Exact("min reads as set", read.min, -400f);
            hinge.limits = read;
            t.Exact("assigned back, min", hinge.limits.min, -400f);
            t.Exact("assigned back, minBounce", hinge.limits.minBounce, 0.5f);

            JointSpring spring = new JointSpring();
            spring.spring = 3f;
            spring.damper = 0.5f;
            spring.targetPosition = 45f;
            hinge.spring = spring;
            t.Exact("spring", hinge.spring.targetPosition, 45f);
            hinge.useMotor = true;
            hinge.useLimits = true;
            hinge.useSpring = true;
            t.True("the flags", hinge.useMotor && hinge.useLimits && hinge.useSpring);

            SoftJointLimit soft = new SoftJointLimit();
            soft.bounciness = 0.25f;
            t.Exact("bouncyness is bounciness", soft.bouncyness, 0.25f);
            soft.bouncyness = 0.75f;
            t.Exact("and back", soft.bounciness, 0.75f);
        }

        public static void Kinds(CaseTable t)
        {
            HingeJoint idle = new GameObject("No body").AddComponent<HingeJoint>();
            t.Exact("angle without a kit joint", idle.angle, 0f);
            t.Exact("velocity without a kit joint", idle.velocity, 0f);

            SpringJoint spring = NewBody("Spring", new Vector3(0f, 2f, 0f)).gameObject.AddComponent<SpringJoint>();
            t.Exact("spring after reset", spring.spring, 2f);
            t.Exact("damper after reset", spring.damper, 0.2f);
            t.Exact("maxDistance after reset", spring.maxDistance, 0.5f);
            spring.minDistance = 1f;
            t.Exact("minDistance as set", spring.minDistance, 1f);

            CharacterJoint limb = NewBody("Limb", new Vector3(0f, 2f, 0f)).gameObject.AddComponent<CharacterJoint>();
            t.Exact("low twist", limb.lowTwistLimit.limit, -20f);
            t.Exact("high twist", limb.highTwistLimit.limit, 70f);
            t.Exact("swing 1", limb.swing1Limit.limit, 40f);
            t.Exact("swing axis", limb.swingAxis, new Vector3(0f, 1f, 0f));
            JointDrive drive = new JointDrive();
            drive.mode = JointDriveMode.PositionAndVelocity;
            limb.rotationDrive = drive;
            t.Equal("rotationDrive mode", limb.rotationDrive.mode, JointDriveMode.PositionAndVelocity);
            limb.targetRotation = new Quaternion(0f, 0f, 0f, 0f);
            t.Exact("a zero target is the identity", limb.targetRotation, new Quaternion(0f, 0f, 0f, 1f));
            limb.targetAngularVelocity = new Vector3(1f, 0f, 0f);
            t.Exact("targetAngularVelocity", limb.targetAngularVelocity, new Vector3(1f, 0f, 0f));

            ConfigurableJoint joint = NewBody("Configured", new Vector3(0f, 2f, 0f)).gameObject.AddComponent<ConfigurableJoint>();
            t.Equal("motions start free", joint.angularZMotion, ConfigurableJointMotion.Free);
            joint.xMotion = (ConfigurableJointMotion)5;
            t.Equal("a motion of 5 is stored", (int)joint.xMotion, 5);
            t.Equal("and handed on", PhysicsProbe.KitXMotion(joint), 5);
            JointDrive odd = new JointDrive();
            odd.mode = (JointDriveMode)7;
            joint.slerpDrive = odd;
            t.Equal("a drive mode of 7 is stored", (int)joint.slerpDrive.mode, 7);
            t.Equal("and handed on", PhysicsProbe.KitSlerpDriveType(joint), 7);
            joint.targetRotation = new Quaternion(0f, 0f, 0f, 2f);
            t.Exact("targetRotation unnormalised", joint.targetRotation, new Quaternion(0f, 0f, 0f, 2f));
            joint.rotationDriveMode = RotationDriveMode.Slerp;
            joint.projectionMode = JointProjectionMode.PositionOnly;
            joint.projectionAngle = 180f;
            joint.swapBodies = true;
            joint.configuredInWorldSpace = true;
            t.True("the rebuild settings", joint.swapBodies && joint.configuredInWorldSpace);
            t.Equal("projectionMode", joint.projectionMode, JointProjectionMode.PositionOnly);
            t.Exact("projectionAngle", joint.projectionAngle, 180f);
            joint.secondaryAxis = new Vector3(0f, 0f, 1f);
            t.Exact("secondaryAxis", joint.secondaryAxis, new Vector3(0f, 0f, 1f));

            FixedJoint weld = NewBody("Welded", new Vector3(0f, 2f, 0f)).gameObject.AddComponent<FixedJoint>();
            t.True("a fixed joint is a joint", weld is Joint);
        }

        public static void Destroyed(CaseTable t)
        {
            HingeJoint hinge = NewBody("Gone", new Vector3(0f, 2f, 0f)).gameObject.AddComponent<HingeJoint>();
            ConfigurableJoint joint = hinge.gameObject.AddComponent<ConfigurableJoint>();
            Object.DestroyImmediate(hinge);
            Object.DestroyImmediate(joint);
            t.Raises<NullReferenceException>("axis", "", () => { Vector3 a = hinge.axis; });
            t.Raises<NullReferenceException>("breakForce =", "", () => hinge.breakForce = 1f);
            t.Raises<NullReferenceException>("motor", "", () => { JointMotor m = hinge.motor; });
            t.Raises<NullReferenceException>("angle", "", () => { float a = hinge.angle; });
            t.Raises<NullReferenceException>("xMotion =", "", () => joint.xMotion = ConfigurableJointMotion.Locked);
            t.Raises<NullReferenceException>("connectedBody", "", () => { Rigidbody r = joint.connectedBody; });
        }
    }
}
