using TamsoEngine;

namespace TamsoBench
{
    // The game's per-frame body calls in managed loops, as a frame's scripts make them.
    public static class RigidbodyBench
    {
        public static float AddForceLoop(Rigidbody body, int count)
        {
            Vector3 push = new Vector3(0.001f, 0f, 0f);
            for (int i = 0; i < count; ++i)
                body.AddForce(push);
            return push.x;
        }

        public static float VelocityLoop(Rigidbody body, int count)
        {
            float sum = 0f;
            for (int i = 0; i < count; ++i)
                sum += body.velocity.x;
            return sum;
        }
    }
}
