using TamsoEngine;

namespace TamsoTests
{
    public static class WheelCases
    {
        public static void Records(CaseTable t)
        {
            WheelHit hit = new WheelHit();
            hit.force = 3f;
            t.Exact("force alone", hit.force, 3f);
            t.Exact("point untouched", hit.point, new Vector3(0f, 0f, 0f));
            hit.point = new Vector3(1f, 2f, 3f);
            hit.normal = new Vector3(0f, 1f, 0f);
            hit.forwardDir = new Vector3(0f, 0f, 1f);
            hit.sidewaysDir = new Vector3(1f, 0f, 0f);
            hit.forwardSlip = 0.5f;
            hit.sidewaysSlip = -0.25f;
            t.Exact("point", hit.point, new Vector3(1f, 2f, 3f));
            t.Exact("normal", hit.normal, new Vector3(0f, 1f, 0f));
            t.Exact("forwardDir", hit.forwardDir, new Vector3(0f, 0f, 1f));
            t.Exact("sidewaysDir", hit.sidewaysDir, new Vector3(1f, 0f, 0f));
            t.Exact("force kept", hit.force, 3f);
            t.Exact("forwardSlip", hit.forwardSlip, 0.5f);
            t.Exact("sidewaysSlip", hit.sidewaysSlip, -0.25f);
            t.True("no collider", hit.collider == null);

            WheelFrictionCurve curve = new WheelFrictionCurve();
            curve.extremumSlip = 1f;
            curve.extremumValue = 2f;
            curve.asymptoteSlip = 3f;
            curve.asymptoteValue = 4f;
            curve.stiffness = 5f;
            t.Exact("extremumSlip", curve.extremumSlip, 1f);
            t.Exact("extremumValue", curve.extremumValue, 2f);
            t.Exact("asymptoteSlip", curve.asymptoteSlip, 3f);
            t.Exact("asymptoteValue", curve.asymptoteValue, 4f);
            t.Exact("stiffness", curve.stiffness, 5f);
        }

        public static void Values(CaseTable t)
        {
            GameObject loose = new GameObject("Loose");
            PhysicsProbe.ClearLog();
            WheelCollider lone = loose.AddComponent<WheelCollider>();
            t.True("needs a body", PhysicsProbe.LogText().Contains("WheelCollider requires an attached Rigidbody to function."));
            lone.steerAngle = 30f;
            t.Exact("steer lost", lone.steerAngle, 0f);
            t.Exact("no rpm", lone.rpm, 0f);
            t.True("not grounded", !lone.isGrounded);
            WheelHit hit = new WheelHit();
            hit.force = 9f;
            t.True("no ground hit", !lone.GetGroundHit(out hit));
            t.Exact("record untouched", hit.force, 9f);

            GameObject car = new GameObject("Car");
            PhysicsProbe.Place(car.transform, new Vector3(0f, 50f, 0f));
            car.AddComponent<Rigidbody>();
            WheelCollider wheel = car.AddComponent<WheelCollider>();
            wheel.steerAngle = 30f;
            t.True("steer kept", Mathf.Abs(wheel.steerAngle - 30f) < 1e-4f);
            wheel.mass = 0f;
            t.Exact("mass at least 1e-5", wheel.mass, 1e-5f);
            wheel.motorTorque = 12f;
            t.Exact("motor torque", wheel.motorTorque, 12f);
            JointSpring spring = new JointSpring();
            spring.spring = 100f;
            spring.damper = 5f;
            spring.targetPosition = 0.5f;
            wheel.suspensionSpring = spring;
            t.Exact("spring", wheel.suspensionSpring.spring, 100f);
            t.Exact("default radius", wheel.radius, 1f);
            t.Exact("default travel", wheel.suspensionDistance, 0.1f);
            t.Exact("forward curve", wheel.forwardFriction.extremumValue, 20000f);
            t.True("in the air", !wheel.GetGroundHit(out hit));
            PhysicsProbe.ClearLog();
            wheel.sharedMaterial = new PhysicMaterial("Rubber");
            t.True("no material", PhysicsProbe.LogText().Contains("Setting the Material property is not supported for Colliders of type WheelCollider."));
            t.True("still stored", wheel.sharedMaterial != null);
            Object.DestroyImmediate(car);
            Object.DestroyImmediate(loose);
        }
    }
}
