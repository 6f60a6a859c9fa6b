using TamsoEngine;

namespace TamsoTests
{
    public static class BoundsCases
    {
        private static Bounds Unit()
        {
            return new Bounds(Vector3.Zero, new Vector3(2f, 2f, 2f));
        }

        private static Bounds Box(Vector3 center, Vector3 extents)
        {
            Bounds box = new Bounds();
            box.center = center;
            box.extents = extents;
            return box;
        }

        // Size, corners, growing and overlap: the managed members.
        public static void Shape(CaseTable t)
        {
            t.Exact("the constructor halves the size", Unit(), Box(Vector3.Zero, Vector3.One));
            t.Exact("Size", Unit().Size, new Vector3(2f, 2f, 2f));
            Bounds b = Unit();
            b.Size = new Vector3(4f, 6f, 8f);
            t.Exact("Size set", b.extents, new Vector3(2f, 3f, 4f));
            t.Exact("Min", Unit().Min, new Vector3(-1f, -1f, -1f));
            t.Exact("Max", Unit().Max, Vector3.One);
            b = Unit();
            b.Min = new Vector3(-3f, -1f, -1f);
            t.Exact("Min = (-3, -1, -1) keeps Max", b, Box(new Vector3(-1f, 0f, 0f), new Vector3(2f, 1f, 1f)));
            b = Unit();
            b.Max = new Vector3(3f, 1f, 1f);
            t.Exact("Max = (3, 1, 1) keeps Min", b, Box(new Vector3(1f, 0f, 0f), new Vector3(2f, 1f, 1f)));
            b.SetMinMax(new Vector3(0f, 0f, 0f), new Vector3(2f, 4f, 6f));
            t.Exact("SetMinMax", b, Box(new Vector3(1f, 2f, 3f), new Vector3(1f, 2f, 3f)));

            b = Unit();
            b.GrowToInclude(new Vector3(3f, 0f, 0f));
            t.Exact("GrowToInclude((3, 0, 0))", b, Box(new Vector3(1f, 0f, 0f), new Vector3(2f, 1f, 1f)));
            b = Unit();
            b.GrowToInclude(Vector3.Zero);
            t.Exact("GrowToInclude of a point inside", b, Unit());
            b = Unit();
            b.GrowToInclude(Box(new Vector3(0f, 3f, 0f), new Vector3(0.5f, 0.5f, 2f)));
            t.Exact("GrowToInclude of a box", b, Box(new Vector3(0f, 1.25f, 0f), new Vector3(1f, 2.25f, 2f)));
            b = Unit();
            b.Inflate(2f);
            t.Exact("Inflate(2) adds 1 to each extent", b.extents, new Vector3(2f, 2f, 2f));
            b.Inflate(new Vector3(2f, 4f, -2f));
            t.Exact("Inflate of a Vector3", b.extents, new Vector3(3f, 4f, 1f));

            t.True("a touching box intersects", Unit().Intersects(Box(new Vector3(2f, 2f, 2f), Vector3.One)));
            t.True("a box apart on z does not", !Unit().Intersects(Box(new Vector3(0f, 0f, 2.5f), new Vector3(1f, 1f, 0.4f))));
            t.True("NaN does not", !Unit().Intersects(Box(new Vector3(float.NaN, 0f, 0f), Vector3.One)));
        }

        // Containment, squared distance and the ray test: the internal calls.
        public static void Native(CaseTable t)
        {
            t.True("contains the corner (1, 1, 1)", Unit().Contains(Vector3.One));
            t.True("contains a face point (1, 0, 0)", Unit().Contains(new Vector3(1f, 0f, 0f)));
            t.True("not (1.0001, 0, 0)", !Unit().Contains(new Vector3(1.0001f, 0f, 0f)));
            t.True("not (0, 0, -1.0001)", !Unit().Contains(new Vector3(0f, 0f, -1.0001f)));
            t.True("a negative extent contains nothing", !Box(Vector3.Zero, new Vector3(-1f, 1f, 1f)).Contains(Vector3.Zero));
            t.Exact("SqrDistance to (3, 0, 0)", Unit().SqrDistance(new Vector3(3f, 0f, 0f)), 4f);
            t.Exact("SqrDistance to (2, 2, 0)", Unit().SqrDistance(new Vector3(2f, 2f, 0f)), 2f);
            t.Exact("SqrDistance inside", Unit().SqrDistance(new Vector3(0.5f, -0.5f, 1f)), 0f);

            float distance = 99f;
            t.True("a ray from (-5, 0, 0) along +x hits", Unit().IntersectRay(new Ray(new Vector3(-5f, 0f, 0f), Vector3.Right), out distance));
            t.Exact("at 4", distance, 4f);
            t.True("a ray from the center hits", Unit().IntersectRay(new Ray(Vector3.Zero, Vector3.Right), out distance));
            t.Exact("at -1", distance, -1f);
            distance = 99f;
            t.True("a ray from (5, 0, 0) along +x misses", !Unit().IntersectRay(new Ray(new Vector3(5f, 0f, 0f), Vector3.Right), out distance));
            t.True("a ray from (-5, 2, 0) along +x misses", !Unit().IntersectRay(new Ray(new Vector3(-5f, 2f, 0f), Vector3.Right), out distance));
            t.Exact("a miss leaves the distance", distance, 99f);
            t.True("a ray along a face hits", Unit().IntersectRay(new Ray(new Vector3(-5f, 1f, 0f), Vector3.Right)));
            distance = 99f;
            t.True("a ray of no direction outside misses", !Unit().IntersectRay(new Ray(new Vector3(-5f, -5f, -5f), Vector3.Zero), out distance));
            t.Exact("and leaves the distance", distance, 99f);
            t.True("a ray of no direction inside hits", Unit().IntersectRay(new Ray(Vector3.Zero, Vector3.Zero), out distance));
            t.Exact("at minus infinity", distance, float.NegativeInfinity);
            t.True("a ray from (-5, 5, 0) towards the box hits",
                   Unit().IntersectRay(new Ray(new Vector3(-5f, 5f, 0f), new Vector3(1f, -1f, 0f)), out distance));
            t.Near("where it enters at (-1, 1, 0)", distance, 5.65685415f, 4);
        }

        // Tolerant ==, exact Equals, the hash and the text.
        public static void Equality(CaseTable t)
        {
            Bounds near = Box(new Vector3(0f, 0f, 1e-6f), Vector3.One);
            t.True("== by the tolerant Vector3 ==", Unit() == near);
            t.True("not !=", !(Unit() != near));
            t.True("not Equals", !Unit().Equals(near));
            t.True("Equals", Unit().Equals(Unit()));
            t.True("!= when the extents differ", Unit() != Box(Vector3.Zero, new Vector3(1f, 1f, 1.001f)));
            t.True("not Equals a boxed Vector3", !Unit().Equals(Vector3.Zero));
            Bounds hashed = Box(new Vector3(1f, 0f, 0f), new Vector3(2f, 0f, 0f));
            t.Equal("GetHashCode", hashed.GetHashCode(), 0x3F800000 ^ (0x40000000 << 2));
            t.Text("ToString", Unit().ToString(), "Center: (0.0, 0.0, 0.0), Extents: (1.0, 1.0, 1.0)");
            t.Text("ToString(F2)", Unit().ToString("F2"), "Center: (0.00, 0.00, 0.00), Extents: (1.00, 1.00, 1.00)");
        }
    }
}
