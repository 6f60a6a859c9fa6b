using System;
using TamsoEngine;

namespace TamsoTests
{
    public static class Vector2Cases
    {
        public static void Values(CaseTable t)
        {
            t.Equal("GetHashCode of (1, 0)", new Vector2(1f, 0f).GetHashCode(), 1065353216);
            t.Equal("GetHashCode of (0, 1)", new Vector2(0f, 1f).GetHashCode(), -33554432);
            t.True("(0, 0) == (7e-6, 7e-6)", Vector2.Zero == new Vector2(7e-6f, 7e-6f));
            t.True("(0, 0) == (8e-6, 8e-6) is false", !(Vector2.Zero == new Vector2(8e-6f, 8e-6f)));
            t.True("(0, 0) != (8e-6, 8e-6)", Vector2.Zero != new Vector2(8e-6f, 8e-6f));
            Vector2 nan = new Vector2(float.NaN, 0f);
            t.True("with NaN neither == nor !=", !(nan == Vector2.Zero) && !(nan != Vector2.Zero));
            t.True("Equals is exact", !Vector2.Zero.Equals(new Vector2(7e-6f, 7e-6f)));
            t.True("Equals with -0", Vector2.Zero.Equals(new Vector2(-0f, 0f)));
            t.True("not Equals of a Vector3", !Vector2.One.Equals(new Vector3(1f, 1f, 0f)));

            t.Exact("ClampLength((3, 4), 2)", Vector2.ClampLength(new Vector2(3f, 4f), 2f), new Vector2(1.2f, 1.6f));
            t.Exact("ClampLength((3, 4), 5)", Vector2.ClampLength(new Vector2(3f, 4f), 5f), new Vector2(3f, 4f));
            Vector3 dropped = (Vector2)new Vector3(1f, 2f, 3f);
            t.Exact("(1, 2, 3) to Vector2 and back", dropped, new Vector3(1f, 2f, 0f));

            Vector2 small = new Vector2(3e-6f, 4e-6f);
            small.Normalize();
            t.Exact("Normalize((3e-6, 4e-6))", small, Vector2.Zero);
            t.Exact("Normalized of (3, 4)", new Vector2(3f, 4f).Normalized, new Vector2(0.6f, 0.8f));
            t.Exact("Magnitude", new Vector2(3f, 4f).Magnitude, 5f);
            t.Exact("SqrMagnitude", new Vector2(3f, 4f).SqrMagnitude, 25f);
            t.Exact("SqrMagnitudeOf", Vector2.SqrMagnitudeOf(new Vector2(3f, 4f)), 25f);
            t.Exact("Angle((1, 0), (0, 1))", Vector2.Angle(Vector2.Right, Vector2.Up), 90f);
            t.Exact("Angle((1, 0), (0, 0))", Vector2.Angle(Vector2.Right, Vector2.Zero), 90f);
            t.Exact("Distance", Vector2.Distance(new Vector2(1f, 1f), new Vector2(4f, 5f)), 5f);
            t.Exact("Dot", Vector2.Dot(new Vector2(1f, 2f), new Vector2(3f, -4f)), -5f);

            Vector2 from = new Vector2(1f, 2f);
            Vector2 to = new Vector2(-3f, 6f);
            t.Exact("Lerp(t = 2)", Vector2.Lerp(from, to, 2f), to);
            t.Exact("Lerp(t = 0.25)", Vector2.Lerp(from, to, 0.25f), new Vector2(0f, 3f));
            t.Exact("StepTowards by 3", Vector2.StepTowards(Vector2.Zero, new Vector2(0f, 10f), 3f), new Vector2(0f, 3f));
            t.Exact("StepTowards by 20", Vector2.StepTowards(from, to, 20f), to);
            t.Exact("Scale", Vector2.Scale(from, to), new Vector2(-3f, 12f));
            Vector2 scaled = from;
            scaled.Scale(to);
            t.Exact("Scale in place", scaled, new Vector2(-3f, 12f));
            t.Exact("Min", Vector2.Min(from, to), new Vector2(-3f, 2f));
            t.Exact("Max", Vector2.Max(from, to), new Vector2(1f, 6f));
            t.Exact("arithmetic", -(from + to) * 2f - to / 2f + 0.5f * from, new Vector2(6f, -18f));
            t.Exact("One + Up + Right", Vector2.One + Vector2.Up + Vector2.Right, new Vector2(2f, 2f));

            Vector2 indexed = from;
            t.Exact("[1]", indexed[1], 2f);
            indexed[0] = 7f;
            t.Exact("[0] set", indexed, new Vector2(7f, 2f));
            t.Raises<IndexOutOfRangeException>("[2]", () => { float unused = indexed[2]; });
            t.Raises<IndexOutOfRangeException>("[-1] set", () => { indexed[-1] = 0f; });
            indexed.Set(0f, 1f);
            t.Exact("Set", indexed, Vector2.Up);
            t.Equal("ToString", new Vector2(1f, -2f).ToString(), "(1.0, -2.0)");
            t.Equal("ToString(F2)", new Vector2(1f, -2f).ToString("F2"), "(1.00, -2.00)");
        }
    }
}
