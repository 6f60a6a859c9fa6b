using TamsoEngine;

namespace TamsoTests
{
    public static class RectCases
    {
        // Containment with its inside and outside edges, and the signs of the sizes.
        public static void Containment(CaseTable t)
        {
            Rect square = new Rect(0f, 0f, 10f, 10f);
            t.True("(0, 0) is inside", square.Contains(new Vector2(0f, 0f)));
            t.True("(10, 5) is outside", !square.Contains(new Vector2(10f, 5f)));
            t.True("(5, 10) is outside", !square.Contains(new Vector2(5f, 10f)));
            t.True("a Vector3's z is ignored", square.Contains(new Vector3(5f, 5f, -100f)));

            Rect mirrored = new Rect(10f, 0f, -10f, 10f);
            t.True("negative width without the flag: (5, 5) outside", !mirrored.Contains(new Vector3(5f, 5f, 0f), false));
            t.True("with the flag: (5, 5) inside", mirrored.Contains(new Vector3(5f, 5f, 0f), true));
            t.True("with the flag: the edge at x (10, 5) inside", mirrored.Contains(new Vector3(10f, 5f, 0f), true));
            t.True("with the flag: the edge at x + width (0, 5) outside", !mirrored.Contains(new Vector3(0f, 5f, 0f), true));
            t.True("with the flag a positive size tests as usual", !square.Contains(new Vector3(10f, 5f, 0f), true));
            t.True("a NaN width contains nothing", !new Rect(0f, 0f, float.NaN, 10f).Contains(new Vector3(0f, 5f, 0f), true));

            Rect other = new Rect(10f, 0f, 5f, 5f);
            t.True("touching rectangles do not overlap", !square.Overlaps(other));
            t.True("Rect(9.5, 0, 5, 5) overlaps", square.Overlaps(new Rect(9.5f, 0f, 5f, 5f)));
            Rect negative = new Rect(12f, 4f, -3f, -2f);
            t.True("a negative rectangle without the flag does not", !square.Overlaps(negative, false));
            t.True("with the flag it is sorted first", square.Overlaps(negative, true));
        }

        // Corners, edges and centre set through the derived properties.
        public static void Edges(CaseTable t)
        {
            t.Exact("SortEdges(10, 20, -4, -6)", Rect.SortEdges(new Rect(10f, 20f, -4f, -6f)), new Rect(6f, 14f, 4f, 6f));
            t.Exact("SortEdges keeps a positive rectangle", Rect.SortEdges(new Rect(1f, 2f, 3f, 4f)), new Rect(1f, 2f, 3f, 4f));
            t.Exact("FromMinMax", Rect.FromMinMax(1f, 2f, 4f, 8f), new Rect(1f, 2f, 3f, 6f));
            t.Exact("copy", new Rect(new Rect(1f, 2f, 3f, 4f)), new Rect(1f, 2f, 3f, 4f));

            Rect r = new Rect(0f, 0f, 10f, 10f);
            r.MinX = 2f;
            t.Exact("MinX = 2 keeps the far edge", r, new Rect(2f, 0f, 8f, 10f));
            r = new Rect(0f, 0f, 10f, 10f);
            r.MaxX = 2f;
            t.Exact("MaxX = 2 keeps x", r, new Rect(0f, 0f, 2f, 10f));
            r = new Rect(0f, 0f, 10f, 10f);
            r.MinY = 12f;
            t.Exact("MinY past the far edge makes the height negative", r, new Rect(0f, 12f, 10f, -2f));
            r = new Rect(0f, 1f, 10f, 10f);
            r.MaxY = 5f;
            t.Exact("MaxY", r, new Rect(0f, 1f, 10f, 4f));
            r = new Rect(0f, 0f, 10f, 4f);
            r.Center = new Vector2(0f, 0f);
            t.Exact("Center = (0, 0) keeps the size", r, new Rect(-5f, -2f, 10f, 4f));
            t.Exact("Center", new Rect(1f, 2f, 4f, 6f).Center, new Vector2(3f, 5f));
            Rect edges = new Rect(1f, 2f, 3f, 4f);
            t.Exact("Left, Top, Right, Bottom", new Vector4(edges.Left, edges.Top, edges.Right, edges.Bottom), new Vector4(1f, 2f, 4f, 6f));
            Rect flipped = new Rect(4f, 6f, -3f, -4f);
            t.Exact("MinX, MinY, MaxX, MaxY of a negative size", new Vector4(flipped.MinX, flipped.MinY, flipped.MaxX, flipped.MaxY),
                    new Vector4(4f, 6f, 1f, 2f));
            r.Set(1f, 2f, 3f, 4f);
            t.Exact("Set", r, new Rect(1f, 2f, 3f, 4f));
        }

        // Exact ==, the base library's Equals, the hash in the order x, width, y, height, and text.
        public static void Equality(CaseTable t)
        {
            Rect a = new Rect(1f, 2f, 3f, 4f);
            t.True("==", a == new Rect(1f, 2f, 3f, 4f));
            t.True("== is exact", a != new Rect(1f, 2f, 3f, 4.000001f));
            t.True("0 == -0", new Rect(0f, 0f, 0f, 0f) == new Rect(-0f, 0f, 0f, 0f));
            Rect nan = new Rect(float.NaN, 0f, 1f, 1f);
            Rect sameNaN = nan;
            t.True("with NaN not ==", !(nan == sameNaN));
            t.True("with NaN !=", nan != sameNaN);
            t.True("with NaN Equals", nan.Equals(sameNaN));
            t.True("Equals with -0", new Rect(0f, 0f, 0f, 0f).Equals(new Rect(-0f, 0f, 0f, 0f)));
            t.True("not Equals a boxed Vector4", !a.Equals(new Vector4(1f, 2f, 3f, 4f)));
            t.Equal("GetHashCode mixes x, width, y, height", new Rect(1f, -2f, 4f, -8f).GetHashCode(),
                    0x3F800000 ^ (0x40800000 << 2) ^ (unchecked((int)0xC0000000) >> 2) ^ (unchecked((int)0xC1000000) >> 1));
            t.Text("ToString", a.ToString(), "(x:1.00, y:2.00, width:3.00, height:4.00)");
            t.Text("ToString(F0)", a.ToString("F0"), "(x:1, y:2, width:3, height:4)");
        }
    }
}
