using System;
using TamsoEngine;

namespace TamsoTests
{
    public static class Vector4Cases
    {
        public static void Values(CaseTable t)
        {
            t.Exact("Normalize((0, 0, 0, 1e-6))", Vector4.Normalize(new Vector4(0f, 0f, 0f, 1e-6f)), Vector4.Zero);
            t.Exact("Normalize((0, 0, 3, 4))", Vector4.Normalize(new Vector4(0f, 0f, 3f, 4f)), new Vector4(0f, 0f, 0.6f, 0.8f));
            Vector4 inPlace = new Vector4(0f, 0f, 3f, 4f);
            inPlace.Normalize();
            t.Exact("Normalize() in place", inPlace, new Vector4(0f, 0f, 0.6f, 0.8f));
            t.Exact("Normalized", new Vector4(2f, 0f, 0f, 0f).Normalized, new Vector4(1f, 0f, 0f, 0f));

            Vector4 a = new Vector4(1f, 2f, 3f, 4f);
            Vector4 b = new Vector4(1f, 2f, 3f, 4.000001f);
            t.True("(1, 2, 3, 4) == (1, 2, 3, 4.000001)", a == b);
            t.True("but not Equals", !a.Equals(b));
            t.True("!= past 1e-5", a != new Vector4(1f, 2f, 3f, 4.0001f));
            Vector4 nan = new Vector4(0f, 0f, 0f, float.NaN);
            t.True("with NaN neither == nor !=", !(nan == Vector4.Zero) && !(nan != Vector4.Zero));
            t.Equal("GetHashCode", new Vector4(1f, 2f, 4f, 8f).GetHashCode(),
                    0x3F800000 ^ (0x40000000 << 2) ^ (0x40800000 >> 2) ^ (0x41000000 >> 1));
            t.Equal("GetHashCode shifts arithmetically", new Vector4(0f, 0f, -1f, 0f).GetHashCode(), unchecked((int)0xBF800000) >> 2);

            t.Exact("StepTowards by 3", Vector4.StepTowards(Vector4.Zero, new Vector4(10f, 0f, 0f, 0f), 3f), new Vector4(3f, 0f, 0f, 0f));
            t.Exact("StepTowards by 20", Vector4.StepTowards(a, b * 3f, 20f), b * 3f);
            Vector4 back = (Vector2)a;
            t.Exact("(1, 2, 3, 4) to Vector2 and back", back, new Vector4(1f, 2f, 0f, 0f));
            Vector3 dropped = a;
            t.Exact("to Vector3", dropped, new Vector3(1f, 2f, 3f));
            Vector4 widened = new Vector3(1f, 2f, 3f);
            t.Exact("from Vector3", widened, new Vector4(1f, 2f, 3f, 0f));
            t.Exact("three-component constructor", new Vector4(1f, 2f, 3f), new Vector4(1f, 2f, 3f, 0f));
            t.Exact("two-component constructor", new Vector4(1f, 2f), new Vector4(1f, 2f, 0f, 0f));
            t.Exact("Lerp(t = 2)", Vector4.Lerp(Vector4.Zero, a, 2f), a);
            t.Exact("Lerp(t = -1)", Vector4.Lerp(Vector4.Zero, a, -1f), Vector4.Zero);
            t.Exact("Lerp(t = 0.5)", Vector4.Lerp(Vector4.Zero, a, 0.5f), new Vector4(0.5f, 1f, 1.5f, 2f));

            t.Exact("Project", Vector4.Project(a, new Vector4(0f, 2f, 0f, 0f)), new Vector4(0f, 2f, 0f, 0f));
            t.Exact("Project onto zero", Vector4.Project(a, Vector4.Zero), new Vector4(float.NaN, float.NaN, float.NaN, float.NaN));
            t.Exact("Dot", Vector4.Dot(a, Vector4.One), 10f);
            t.Exact("Distance", Vector4.Distance(a, new Vector4(1f, 2f, 3f, -1f)), 5f);
            t.Exact("MagnitudeOf", Vector4.MagnitudeOf(new Vector4(1f, 1f, 1f, 1f)), 2f);
            t.Exact("Magnitude", new Vector4(0f, 0f, 3f, 4f).Magnitude, 5f);
            t.Exact("SqrMagnitude", a.SqrMagnitude, 30f);
            t.Exact("SqrMagnitudeOf", Vector4.SqrMagnitudeOf(a), 30f);
            t.Exact("Min", Vector4.Min(a, new Vector4(2f, 1f, 3f, -4f)), new Vector4(1f, 1f, 3f, -4f));
            t.Exact("Max", Vector4.Max(a, new Vector4(2f, 1f, 3f, -4f)), new Vector4(2f, 2f, 3f, 4f));
            t.Exact("Scale", Vector4.Scale(a, a), new Vector4(1f, 4f, 9f, 16f));
            Vector4 scaled = a;
            scaled.Scale(new Vector4(2f, 2f, 2f, 0.5f));
            t.Exact("Scale in place", scaled, new Vector4(2f, 4f, 6f, 2f));
            t.Exact("arithmetic", (-a + Vector4.One * 2f) / 2f - 2f * Vector4.One, new Vector4(-1.5f, -2f, -2.5f, -3f));

            Vector4 indexed = a;
            t.Exact("[3]", indexed[3], 4f);
            indexed[2] = 0f;
            t.Exact("[2] set", indexed, new Vector4(1f, 2f, 0f, 4f));
            t.Raises<IndexOutOfRangeException>("[4]", () => { float unused = indexed[4]; });
            t.Raises<IndexOutOfRangeException>("[-1]", () => { float unused = indexed[-1]; });
            indexed.Set(4f, 3f, 2f, 1f);
            t.Exact("Set", indexed, new Vector4(4f, 3f, 2f, 1f));
            t.Equal("ToString", a.ToString(), "(1.0, 2.0, 3.0, 4.0)");
            t.Equal("ToString(F0)", a.ToString("F0"), "(1, 2, 3, 4)");
        }
    }
}
