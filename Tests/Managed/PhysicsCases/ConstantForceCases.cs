using TamsoEngine;

namespace TamsoTests
{
    public static class ConstantForceCases
    {
        // The four vectors start at zero and keep any value; without a body writing them logs
        // nothing (the error comes from the fixed steps).
        public static void Vectors(CaseTable t)
        {
            ConstantForce push = new GameObject("Pushing nothing").AddComponent<ConstantForce>();
            Vector3 zero = new Vector3(0f, 0f, 0f);
            t.Exact("force", push.force, zero);
            t.Exact("relativeForce", push.relativeForce, zero);
            t.Exact("torque", push.torque, zero);
            t.Exact("relativeTorque", push.relativeTorque, zero);
            push.force = new Vector3(1e38f, -1e38f, float.PositiveInfinity);
            t.Exact("any force", push.force, new Vector3(1e38f, -1e38f, float.PositiveInfinity));
            push.relativeForce = new Vector3(1f, 2f, 3f);
            t.Exact("relativeForce as set", push.relativeForce, new Vector3(1f, 2f, 3f));
            push.relativeTorque = new Vector3(-4f, 5f, -6f);
            t.Exact("relativeTorque as set", push.relativeTorque, new Vector3(-4f, 5f, -6f));
            PhysicsProbe.ClearLog();
            push.torque = new Vector3(0f, 7f, 0f);
            t.Exact("torque as set", push.torque, new Vector3(0f, 7f, 0f));
            t.Text("nothing logged by the write", PhysicsProbe.LogText(), "");
            t.True("still enabled", push.enabled);
            t.True("the shortcut finds it", push.gameObject.constantForce == push);
            Object.DestroyImmediate(push.gameObject);
        }
    
        // A force added by a script pushes its body from the next fixed step on and stops once
        // disabled.
        public static void Pushing(CaseTable t)
        {
            GameObject balloon = new GameObject("Balloon");
            balloon.AddComponent<SphereCollider>();
            Rigidbody body = balloon.AddComponent<Rigidbody>();
            ConstantForce push = balloon.AddComponent<ConstantForce>();
            push.force = new Vector3(0f, 20f, 0f);
            PhysicsProbe.FixedStep();
            t.True("rising after one step", body.velocity.y > 0f);
            push.enabled = false;
            Vector3 before = body.velocity;
            PhysicsProbe.FixedStep();
            t.True("falling once disabled", body.velocity.y < before.y);

            Object.DestroyImmediate(balloon);
        }
    }
}
