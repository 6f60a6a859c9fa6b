using TamsoEngine;

namespace TamsoTests
{
    public static class Rigidbody2DCases
    {
        static Rigidbody2D NewBody(string name)
        {
            GameObject gameObject = new GameObject(name);
            Rigidbody2D body = gameObject.AddComponent<Rigidbody2D>();
            gameObject.AddComponent<CircleCollider2D>();
            return body;
        }

        public static void Values(CaseTable t)
        {
            Rigidbody2D body = NewBody("Body");
            body.angularVelocity = 90f;
            t.Near("angular velocity round-trips in degrees", body.angularVelocity, 90f, 16);
            body.mass = 0f;
            t.Exact("mass 0", body.mass, 0.0001f);
            body.mass = 2e6f;
            t.Exact("mass 2e6", body.mass, 1000000f);
            body.drag = -1f;
            t.Exact("drag -1", body.drag, 0f);
            body.gravityScale = -5e6f;
            t.Exact("gravity scale -5e6", body.gravityScale, -1000000f);
            body.gravityScale = 1f;
            body.velocity = new Vector2(3f, 0f);
            body.isKinematic = true;
            t.Exact("a kinematic body stops", body.velocity, new Vector2(0f, 0f));
            body.Sleep();
            body.AddForce(new Vector2(10f, 0f));
            t.True("a force on a kinematic body does not wake it", body.IsSleeping());
            body.interpolation = RigidbodyInterpolation2D.Extrapolate;
            t.Equal("interpolation", body.interpolation, RigidbodyInterpolation2D.Extrapolate);
        }

        public static void Sleep(CaseTable t)
        {
            Rigidbody2D body = NewBody("Body");
            body.velocity = new Vector2(1f, 1f);
            body.Sleep();
            t.Exact("asleep, still", body.velocity, new Vector2(0f, 0f));
            t.True("sleeping", body.IsSleeping());
            body.gravityScale = 0f;
            t.True("gravity scale 0 leaves it asleep", body.IsSleeping());
            body.gravityScale = 2f;
            t.True("gravity scale 2 wakes it", body.IsAwake());
            body.Sleep();
            body.WakeUp();
            t.True("WakeUp", body.IsAwake());
        }

        public static void Inactive(CaseTable t)
        {
            Rigidbody2D body = NewBody("Body");
            body.gameObject.SetActive(false);
            t.True("awake without a body", body.IsAwake());
            t.True("not sleeping", !body.IsSleeping());
            body.velocity = new Vector2(2f, 0f);
            t.Exact("no velocity", body.velocity, new Vector2(0f, 0f));
        }
    }
}
