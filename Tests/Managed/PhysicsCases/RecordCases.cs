using TamsoEngine;

namespace TamsoTests
{
    public static class RecordCases
    {
        public static void RaycastHits(CaseTable t)
        {
            RaycastHit hit = new RaycastHit();
            t.Exact("default barycentricCoordinate", hit.barycentricCoordinate, new Vector3(1f, 0f, 0f));
            t.Exact("default textureCoord", hit.textureCoord, new Vector2(0f, 0f));
            t.True("default rigidbody", hit.rigidbody == null);
            t.True("default transform", hit.transform == null);
            hit.barycentricCoordinate = new Vector3(0.25f, 0.5f, 9f);
            t.Exact("barycentricCoordinate (a, b, c) reads (1 - (a + b), a, b)", hit.barycentricCoordinate,
                    new Vector3(0.25f, 0.25f, 0.5f));
        }

        // The two sides of one contact between two bodies.
        public static void BodyContacts(CaseTable t)
        {
            Rigidbody bodyA = new GameObject("A").AddComponent<Rigidbody>();
            Collider colliderA = bodyA.gameObject.AddComponent<SphereCollider>();
            Rigidbody bodyB = new GameObject("B").AddComponent<Rigidbody>();
            Collider colliderB = bodyB.gameObject.AddComponent<BoxCollider>();
            Collision atA = (Collision)PhysicsProbe.ConvertContact(bodyA, colliderA, bodyB, colliderB, false);
            Collision atB = (Collision)PhysicsProbe.ConvertContact(bodyA, colliderA, bodyB, colliderB, true);
            t.Exact("A sees B's velocity minus its own", atA.relativeVelocity, new Vector3(-1f, -2f, -3f));
            t.Exact("B sees the opposite", atB.relativeVelocity, new Vector3(1f, 2f, 3f));
            t.True("A's other body is B", atA.rigidbody == bodyB && atA.collider == colliderB && atA.other == bodyB);
            t.True("B's other body is A", atB.rigidbody == bodyA && atB.collider == colliderA);
            t.Equal("one contact each", atA.contacts.Length + atB.contacts.Length, 2);
            ContactPoint a = atA.contacts[0];
            ContactPoint b = atB.contacts[0];
            t.Exact("the same point", a.point, b.point);
            t.Exact("A's normal as reported", a.normal, new Vector3(0f, 0f, 1f));
            // Negated, so the zero components are negative zeros.
            t.Near("B's normal negated", b.normal, new Vector3(0f, 0f, -1f), 0f);
            t.True("A's contact: this A, other B", a.thisCollider == colliderA && a.otherCollider == colliderB);
            t.True("B's contact: this B, other A", b.thisCollider == colliderB && b.otherCollider == colliderA);
            t.Exact("impactForceSum is relativeVelocity", atA.impactForceSum, atA.relativeVelocity);
            t.Exact("frictionForceSum is zero", atA.frictionForceSum, new Vector3(0f, 0f, 0f));
            int enumerated = 0;
            foreach (ContactPoint point in atA)
                ++enumerated;
            t.Equal("a collision enumerates its contacts", enumerated, 1);
            t.True("two conversions, two objects", !ReferenceEquals(atA, (Collision)PhysicsProbe.ConvertContact(bodyA, colliderA, bodyB, colliderB, false)));
        }

        // A body hitting a static collider.
        public static void StaticContacts(CaseTable t)
        {
            Rigidbody ball = new GameObject("Ball").AddComponent<Rigidbody>();
            Collider ballCollider = ball.gameObject.AddComponent<SphereCollider>();
            GameObject wall = new GameObject("Wall");
            Collider wallCollider = wall.AddComponent<BoxCollider>();
            Collision atWall = (Collision)PhysicsProbe.ConvertContact(null, wallCollider, ball, ballCollider, false);
            Collision atBall = (Collision)PhysicsProbe.ConvertContact(null, wallCollider, ball, ballCollider, true);
            t.True("the static side sees the body", atWall.rigidbody == ball);
            t.True("the body sees no rigidbody", atBall.rigidbody == null);
            t.True("its other is the static collider", atBall.other == wallCollider);
            t.True("its transform is the collider's", atBall.transform == wall.transform);
            t.True("its gameObject is the collider's", atBall.gameObject == wall);
        }
    }
}
