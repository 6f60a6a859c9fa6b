using System;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    public static class RigidbodyCases
    {
        static Rigidbody NewBall(string name, Vector3 position)
        {
            GameObject ball = new GameObject(name);
            PhysicsProbe.Place(ball.transform, position);
            ball.AddComponent<SphereCollider>();
            Rigidbody body = ball.AddComponent<Rigidbody>();
            body.useGravity = false;
            return body;
        }

        // The overloads without a mode push as a continuous force, the component ones as the vector.
        public static void Forces(CaseTable t)
        {
            Rigidbody byVector = NewBall("By vector", new Vector3(0f, 0f, 0f));
            Rigidbody byComponents = NewBall("By components", new Vector3(10f, 0f, 0f));
            Rigidbody byMode = NewBall("By mode", new Vector3(20f, 0f, 0f));
            byVector.AddForce(new Vector3(1f, 2f, 3f));
            byComponents.AddForce(1f, 2f, 3f);
            byMode.AddForce(new Vector3(1f, 2f, 3f), ForceMode.Force);
            PhysicsProbe.StepWorld(0.5f);
            t.True("the force moved the body", byVector.velocity.x > 0.1f);
            t.Exact("AddForce(x, y, z) is AddForce((x, y, z))", byComponents.velocity, byVector.velocity);
            t.Exact("AddForce(force) is AddForce(force, 0)", byMode.velocity, byVector.velocity);

            byVector.velocity = new Vector3(3f, 0f, 0f);
            t.Exact("velocity reads back as set", byVector.velocity, new Vector3(3f, 0f, 0f));
            byVector.velocity = new Vector3(0f, 0f, 0f);
            t.Exact("velocity zero reads back zero", byVector.velocity, new Vector3(0f, 0f, 0f));
            PhysicsProbe.StepWorld(0.5f);
            t.Exact("the stopped body stays still", byVector.velocity, new Vector3(0f, 0f, 0f));

            Rigidbody kinematic = NewBall("Kinematic", new Vector3(30f, 0f, 0f));
            kinematic.isKinematic = true;
            kinematic.AddForce(10f, 0f, 0f);
            kinematic.AddTorque(new Vector3(0f, 5f, 0f));
            PhysicsProbe.StepWorld(0.5f);
            t.Exact("a kinematic body ignores forces", kinematic.velocity, new Vector3(0f, 0f, 0f));

            // Scripts may name the arguments; a body that is not kinematic is teleported at once.
            Rigidbody moved = NewBall("Moved", new Vector3(40f, 0f, 0f));
            Quaternion turned = Quaternion.Euler(0f, 90f, 0f);
            moved.MovePosition(position: new Vector3(41f, 0f, 0f));
            moved.MoveRotation(rotation: turned);
            t.Near("MovePosition teleports", moved.position, new Vector3(41f, 0f, 0f), 1e-5f);
            t.Near("MoveRotation teleports", moved.rotation, turned, 1e-5f);
        }

        // The constraint bits and the rotation shortcut over them.
        public static void Constraints(CaseTable t)
        {
            Rigidbody body = NewBall("Constrained", new Vector3(0f, 0f, 0f));
            body.constraints = (RigidbodyConstraints)127;
            t.Equal("127 reads back 126", (int)body.constraints, 126);
            body.constraints = RigidbodyConstraints.FreezePositionX;
            body.freezeRotation = true;
            t.Equal("freezeRotation on constraint 2", (int)body.constraints, 114);
            t.True("freezeRotation reads true", body.freezeRotation);
            body.freezeRotation = false;
            t.Equal("freezeRotation off again", (int)body.constraints, 2);
            body.constraints = RigidbodyConstraints.FreezeRotationX | RigidbodyConstraints.FreezeRotationY;
            t.True("two rotation bits are not freezeRotation", !body.freezeRotation);

            Vector3 tensor = body.inertiaTensor;
            PhysicsProbe.ClearLog();
            body.inertiaTensor = new Vector3(1f, 0f, 1f);
            t.True("a zero tensor component is logged",
                   PhysicsProbe.LogText().Contains("Inertia tensor must be larger then zero in all coordinates."));
            t.Exact("the tensor is kept", body.inertiaTensor, tensor);
            PhysicsProbe.ClearLog();

            body.maxAngularVelocity = 3f;
            body.SetMaxAngularVelocity(value: 9f);
            t.Exact("SetMaxAngularVelocity writes maxAngularVelocity", body.maxAngularVelocity, 9f);
            body.mass = 2.5f;
            t.Exact("mass", body.mass, 2.5f);
        }

        // A zero sweep finds nothing without looking at the body, even a destroyed one.
        public static void Sweeps(CaseTable t)
        {
            Rigidbody body = NewBall("Sweeping", new Vector3(0f, 0f, 0f));
            RaycastHit hit;
            t.True("SweepTest of zero is false", !body.SweepTest(new Vector3(0f, 0f, 0f), out hit));
            t.True("its hit names no collider", hit.collider == null);
            t.Equal("SweepTestAll of zero is empty", body.SweepTestAll(new Vector3(0f, 0f, 0f)).Length, 0);
            Object.DestroyImmediate(body);
            t.True("SweepTest of zero on a destroyed body is false", !body.SweepTest(new Vector3(0f, 0f, 0f), out hit));
            t.Equal("SweepTestAll of zero on a destroyed body is empty", body.SweepTestAll(new Vector3(0f, 0f, 0f)).Length, 0);
            t.Raises<NullReferenceException>("SweepTest along x on a destroyed body", "",
                                             () => body.SweepTest(new Vector3(1f, 0f, 0f), out hit));

            Rigidbody mover = NewBall("Mover", new Vector3(0f, 20f, 0f));
            GameObject wall = new GameObject("Wall");
            PhysicsProbe.Place(wall.transform, new Vector3(0f, 20f, 6f));
            BoxCollider wallBox = wall.AddComponent<BoxCollider>();
            t.True("SweepTest meets the wall", mover.SweepTest(new Vector3(0f, 0f, 3f), out hit));
            t.True("and names it", hit.collider == wallBox);
            RaycastHit[] all = mover.SweepTestAll(new Vector3(0f, 0f, 1f));
            t.Equal("SweepTestAll meets it once", all.Length, 1);
            t.True("naming it", all[0].collider == wallBox);
            t.True("a sweep away misses", !mover.SweepTest(new Vector3(0f, 0f, -1f), out hit));
        }

        // Every member of a destroyed body raises the empty null-reference exception.
        public static void Destroyed(CaseTable t)
        {
            Rigidbody body = NewBall("Destroyed", new Vector3(0f, 0f, 0f));
            Object.DestroyImmediate(body);
            t.Raises<NullReferenceException>("velocity", "", () => { Vector3 v = body.velocity; });
            t.Raises<NullReferenceException>("velocity =", "", () => body.velocity = new Vector3(1f, 0f, 0f));
            t.Raises<NullReferenceException>("AddForce", "", () => body.AddForce(new Vector3(1f, 0f, 0f)));
            t.Raises<NullReferenceException>("mass", "", () => { float m = body.mass; });
            t.Raises<NullReferenceException>("Sleep", "", () => body.Sleep());
            t.Raises<NullReferenceException>("IsSleeping", "", () => body.IsSleeping());
            t.Raises<NullReferenceException>("SetDensity", "", () => body.SetDensity(1f));
        }

        // The calls of the game's frame allocate nothing on the managed heap.
        public static void NoAllocation(CaseTable t)
        {
            Rigidbody body = NewBall("Allocation", new Vector3(0f, 0f, 0f));
            Vector3 push = new Vector3(0.1f, 0f, 0f);
            Vector3 sum = new Vector3(0f, 0f, 0f);
            body.AddForce(push);
            sum += body.velocity;
            body.velocity = sum;
            long before = GC.GetTotalMemory(false);
            for (int i = 0; i < 10000; ++i)
            {
                body.AddForce(push);
                sum += body.velocity;
                body.velocity = sum;
            }
            t.Equal("managed heap bytes after 10,000 rounds", GC.GetTotalMemory(false) - before, 0L);
        }
    }
}
