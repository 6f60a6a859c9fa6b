using TamsoEngine;

namespace TamsoTests
{
    public static class RayCases
    {
        // Ray and Ray2D: the direction kept unit length, points along the ray, default equality, text.
        public static void Rays(CaseTable t)
        {
            Ray ray = new Ray(new Vector3(1f, 2f, 3f), new Vector3(0f, 0f, 5f));
            t.Exact("the direction is normalized", ray.direction, new Vector3(0f, 0f, 1f));
            t.Exact("GetPoint(2)", ray.GetPoint(2f), new Vector3(1f, 2f, 5f));
            t.Exact("GetPoint(-1)", ray.GetPoint(-1f), new Vector3(1f, 2f, 2f));
            ray.direction = new Vector3(0f, -3f, 0f);
            t.Exact("direction set is normalized", ray.direction, new Vector3(0f, -1f, 0f));
            ray.direction = Vector3.Zero;
            t.Exact("a zero direction is stored as zero", ray.direction, Vector3.Zero);
            ray.origin = new Vector3(4f, 5f, 6f);
            t.Exact("origin set", ray.origin, new Vector3(4f, 5f, 6f));
            t.True("Equals field by field", new Ray(Vector3.One, Vector3.Up).Equals(new Ray(Vector3.One, Vector3.Up)));
            t.True("not Equals another direction", !new Ray(Vector3.One, Vector3.Up).Equals(new Ray(Vector3.One, Vector3.Down)));
            t.Text("ToString", new Ray(new Vector3(1f, 2f, 3f), Vector3.Up).ToString(), "Origin: (1.0, 2.0, 3.0), Dir: (0.0, 1.0, 0.0)");
            t.Text("ToString(F2)", new Ray(Vector3.Zero, Vector3.Up).ToString("F2"), "Origin: (0.00, 0.00, 0.00), Dir: (0.00, 1.00, 0.00)");

            Ray2D flat = new Ray2D(new Vector2(1f, 2f), new Vector2(3f, 4f));
            t.Exact("Ray2D direction is normalized", flat.direction, new Vector2(0.6f, 0.8f));
            t.Exact("Ray2D GetPoint(5)", flat.GetPoint(5f), new Vector2(4f, 6f));
            flat.direction = Vector2.Zero;
            t.Exact("Ray2D zero direction", flat.direction, Vector2.Zero);
            flat.origin = new Vector2(-1f, -2f);
            t.Exact("Ray2D origin set", flat.origin, new Vector2(-1f, -2f));
            t.True("Ray2D Equals field by field", new Ray2D(Vector2.One, Vector2.Up).Equals(new Ray2D(Vector2.One, Vector2.Up)));
            t.Text("Ray2D ToString", new Ray2D(new Vector2(1f, 2f), Vector2.Up).ToString(), "Origin: (1.0, 2.0), Dir: (0.0, 1.0)");
            t.Text("Ray2D ToString(F2)", new Ray2D(Vector2.Zero, Vector2.Right).ToString("F2"), "Origin: (0.00, 0.00), Dir: (1.00, 0.00)");
        }

        // Plane construction, sides and the ray cast.
        public static void Planes(CaseTable t)
        {
            Plane scaled = new Plane(new Vector3(0f, 2f, 0f), new Vector3(0f, 5f, 0f));
            t.Exact("the normal is normalized", scaled.normal, Vector3.Up);
            t.Exact("the distance uses the normal as passed", scaled.distance, -10f);
            t.Exact("so the point is not on it", scaled.SignedDistance(new Vector3(0f, 5f, 0f)), -5f);
            Plane unit = new Plane(Vector3.Up, new Vector3(0f, 5f, 0f));
            t.Exact("a unit normal: distance -5", unit.distance, -5f);
            t.Exact("and the point is on it", unit.SignedDistance(new Vector3(0f, 5f, 0f)), 0f);
            Plane points = new Plane(Vector3.Zero, new Vector3(0f, 0f, 1f), new Vector3(1f, 0f, 0f));
            t.Exact("three points: normal", points.normal, Vector3.Up);
            t.True("three points: distance 0", points.distance == 0f);
            Plane shifted = new Plane(new Vector3(0f, 0f, 1f), new Vector3(2f, 0f, 1f), new Vector3(0f, 2f, 1f));
            t.Exact("three points off the origin: distance with the unit normal", shifted.distance, -1f);
            Plane given = new Plane(new Vector3(3f, 0f, 0f), 7f);
            t.Exact("normal and distance", given.normal, Vector3.Right);
            t.Exact("the distance as given", given.distance, 7f);
            given.normal = new Vector3(2f, 0f, 0f);
            t.Exact("normal set is not normalized", given.normal, new Vector3(2f, 0f, 0f));
            given.distance = -1f;
            t.Exact("distance set", given.distance, -1f);
            given.SetFromNormalAndPoint(new Vector3(0f, 2f, 0f), new Vector3(0f, 5f, 0f));
            t.Exact("SetFromNormalAndPoint", new Vector4(given.normal.x, given.normal.y, given.normal.z, given.distance),
                    new Vector4(0f, 1f, 0f, -10f));
            given.SetFromPoints(Vector3.Zero, new Vector3(0f, 0f, 1f), new Vector3(1f, 0f, 0f));
            t.Exact("SetFromPoints normal", given.normal, Vector3.Up);
            t.True("SetFromPoints distance 0", given.distance == 0f);

            Plane ground = new Plane(Vector3.Up, 0f);
            t.True("above is the positive side", ground.IsOnPositiveSide(new Vector3(0f, 1f, 0f)));
            t.True("on the plane is not", !ground.IsOnPositiveSide(new Vector3(3f, 0f, 0f)));
            t.True("two points on the plane are on the same side", ground.AreOnSameSide(Vector3.Zero, new Vector3(1f, 0f, 1f)));
            t.True("above and below are not", !ground.AreOnSameSide(Vector3.Up, Vector3.Down));
            t.True("a point on it counts as below", ground.AreOnSameSide(Vector3.Zero, Vector3.Down));
            t.True("NaN is on no side", !ground.AreOnSameSide(new Vector3(0f, float.NaN, 0f), Vector3.Down));

            float enter;
            t.True("a ray down from (0, 5, 0) hits", ground.Raycast(new Ray(new Vector3(0f, 5f, 0f), Vector3.Down), out enter));
            t.Exact("enter 5", enter, 5f);
            t.True("pointing up it does not", !ground.Raycast(new Ray(new Vector3(0f, 5f, 0f), Vector3.Up), out enter));
            t.Exact("enter -5", enter, -5f);
            t.True("along x it does not", !ground.Raycast(new Ray(new Vector3(0f, 5f, 0f), Vector3.Right), out enter));
            t.Exact("enter 0", enter, 0f);
            t.True("Equals field by field", ground.Equals(new Plane(Vector3.Up, 0f)));
        }

        // The probe positions the running game does not keep.
        public static void ProbePositions(CaseTable t)
        {
            LightProbeGroup group = new LightProbeGroup();
            Vector3[] first = group.probePositions;
            Vector3[] second = group.probePositions;
            t.Equal("an empty array", first.Length, 0);
            t.True("a new array on each read", !ReferenceEquals(first, second));
            group.probePositions = new[] { Vector3.One, Vector3.Up };
            t.Equal("still empty after a write", group.probePositions.Length, 0);
            group.probePositions = null;
            t.Equal("a null write is dropped too", group.probePositions.Length, 0);
        }
    }
}
