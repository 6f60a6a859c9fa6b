using System;
using TamsoEngine;

namespace TamsoTests
{
    public static class Vector3Cases
    {
        // Normalization, tolerant and exact equality, hashing and access.
        public static void Values(CaseTable t)
        {
            t.Exact("Normalize(1e-6, 0, 0)", Vector3.Normalize(new Vector3(1e-6f, 0f, 0f)), Vector3.Zero);
            t.Exact("Normalize(2e-5, 0, 0)", Vector3.Normalize(new Vector3(2e-5f, 0f, 0f)), new Vector3(1f, 0f, 0f));
            t.Exact("Normalize(NaN, 0, 0)", Vector3.Normalize(new Vector3(float.NaN, 0f, 0f)), Vector3.Zero);
            Vector3 scaled = new Vector3(0f, 3f, 4f);
            scaled.Normalize();
            t.Exact("Normalize() in place", scaled, new Vector3(0f, 0.6f, 0.8f));
            t.Exact("Normalized", new Vector3(0f, 0f, -2f).Normalized, new Vector3(0f, 0f, -1f));
            t.Exact("Magnitude", new Vector3(2f, 3f, 6f).Magnitude, 7f);
            t.Exact("SqrMagnitudeOf", Vector3.SqrMagnitudeOf(new Vector3(2f, 3f, 6f)), 49f);

            t.True("(1, 0, 0) == (1 + 5e-6, 0, 0)", new Vector3(1f, 0f, 0f) == new Vector3(1.000005f, 0f, 0f));
            t.True("(1, 0, 0) != (1.00002, 0, 0)", new Vector3(1f, 0f, 0f) != new Vector3(1.00002f, 0f, 0f));
            t.True("not (1, 0, 0) == (1.00002, 0, 0)", !(new Vector3(1f, 0f, 0f) == new Vector3(1.00002f, 0f, 0f)));
            Vector3 nan = new Vector3(float.NaN, 0f, 0f);
            t.True("with NaN neither == nor !=", !(nan == Vector3.Zero) && !(nan != Vector3.Zero));
            t.True("Equals(Zero, (-0, 0, 0))", Vector3.Zero.Equals(new Vector3(-0f, 0f, 0f)));
            t.True("their hashes differ", Vector3.Zero.GetHashCode() != new Vector3(-0f, 0f, 0f).GetHashCode());
            t.True("Equals((NaN, 0, 0), (NaN, 0, 0))", nan.Equals(new Vector3(float.NaN, 0f, 0f)));
            t.True("not Equals of a tolerant match", !new Vector3(1f, 0f, 0f).Equals(new Vector3(1.000005f, 0f, 0f)));
            t.True("not Equals(null)", !Vector3.One.Equals(null));
            t.True("not Equals of a Vector4", !Vector3.One.Equals(new Vector4(1f, 1f, 1f, 0f)));
            t.Equal("GetHashCode", new Vector3(1f, 2f, 4f).GetHashCode(),
                    0x3F800000 ^ (0x40000000 << 2) ^ (0x40800000 >> 2));

            Vector3 indexed = new Vector3(1f, 2f, 3f);
            t.Exact("[2]", indexed[2], 3f);
            indexed[1] = 5f;
            t.Exact("[1] set", indexed, new Vector3(1f, 5f, 3f));
            t.Raises<IndexOutOfRangeException>("[-1]", () => { float unused = indexed[-1]; });
            t.Raises<IndexOutOfRangeException>("[3]", () => { float unused = indexed[3]; });
            t.Raises<IndexOutOfRangeException>("[3] set", () => { indexed[3] = 1f; });
            t.Exact("a failed set changes nothing", indexed, new Vector3(1f, 5f, 3f));
            indexed.Set(7f, 8f, 9f);
            t.Exact("Set", indexed, new Vector3(7f, 8f, 9f));
            t.Exact("two-component constructor", new Vector3(1f, 2f), new Vector3(1f, 2f, 0f));
            t.Exact("ForwardAlias", Vector3.ForwardAlias, Vector3.Forward);
            t.Exact("Back + Left + Down", Vector3.Back + Vector3.Left + Vector3.Down, new Vector3(-1f, -1f, -1f));

            t.Equal("ToString", new Vector3(1f, 2.5f, -3f).ToString(), "(1.0, 2.5, -3.0)");
            t.Equal("ToString(F2)", new Vector3(1f, 2.5f, -3f).ToString("F2"), "(1.00, 2.50, -3.00)");
        }

        // The geometric functions, computed in managed code.
        public static void Geometry(CaseTable t)
        {
            t.Exact("Project onto (1e-20, 0, 0)", Vector3.Project(new Vector3(1f, 2f, 3f), new Vector3(1e-20f, 0f, 0f)), Vector3.Zero);
            t.Exact("Project onto (0, 2, 0)", Vector3.Project(new Vector3(1f, 2f, 3f), new Vector3(0f, 2f, 0f)), new Vector3(0f, 2f, 0f));
            t.Exact("Reject", Vector3.Reject(new Vector3(1f, 0f, 0f), new Vector3(2f, 3f, 4f)), new Vector3(0f, 3f, 4f));
            t.Exact("Reflect", Vector3.Reflect(new Vector3(1f, -1f, 0f), new Vector3(0f, 1f, 0f)), new Vector3(1f, 1f, 0f));
            t.Exact("Reflect does not normalize", Vector3.Reflect(new Vector3(1f, -1f, 0f), new Vector3(0f, 2f, 0f)),
                    new Vector3(1f, 7f, 0f));
            t.Exact("Cross", Vector3.Cross(Vector3.Right, Vector3.Up), Vector3.Forward);
            t.Exact("Dot", Vector3.Dot(new Vector3(1f, 2f, 3f), new Vector3(4f, -5f, 6f)), 12f);
            t.Exact("Scale", Vector3.Scale(new Vector3(1f, 2f, 3f), new Vector3(2f, 0.5f, -1f)), new Vector3(2f, 1f, -3f));
            Vector3 scaled = new Vector3(1f, 2f, 3f);
            scaled.Scale(new Vector3(2f, 0.5f, -1f));
            t.Exact("Scale in place", scaled, new Vector3(2f, 1f, -3f));
            t.Exact("Distance", Vector3.Distance(new Vector3(1f, 2f, 3f), new Vector3(4f, 6f, 3f)), 5f);
            t.Exact("Min", Vector3.Min(new Vector3(1f, 5f, -3f), new Vector3(2f, 4f, -4f)), new Vector3(1f, 4f, -4f));
            t.Exact("Max", Vector3.Max(new Vector3(1f, 5f, -3f), new Vector3(2f, 4f, -4f)), new Vector3(2f, 5f, -3f));

            t.Exact("Angle(Zero, (1, 0, 0))", Vector3.Angle(Vector3.Zero, Vector3.Right), 90f);
            t.Exact("Angle((1, 0, 0), (-1, 0, 0))", Vector3.Angle(Vector3.Right, Vector3.Left), 180f);
            t.Exact("Angle(Up, Right)", Vector3.Angle(Vector3.Up, Vector3.Right), 90f);
            t.Exact("AngleRadians(Up, Down)", Vector3.AngleRadians(Vector3.Up, Vector3.Down), 3.14159274f);

            t.Exact("ClampLength((3, 4, 0), 2)", Vector3.ClampLength(new Vector3(3f, 4f, 0f), 2f), new Vector3(1.2f, 1.6f, 0f));
            t.Exact("ClampLength((3, 4, 0), 5)", Vector3.ClampLength(new Vector3(3f, 4f, 0f), 5f), new Vector3(3f, 4f, 0f));

            Vector3 from = new Vector3(1f, 2f, 3f);
            Vector3 to = new Vector3(4f, -5f, 6.5f);
            t.Exact("Lerp(t = 1.5) is to", Vector3.Lerp(from, to, 1.5f), to);
            t.Exact("Lerp(t = -1) is from", Vector3.Lerp(from, to, -1f), from);
            t.Exact("Lerp(t = 0.5)", Vector3.Lerp(from, to, 0.5f), new Vector3(2.5f, -1.5f, 4.75f));
            t.Exact("StepTowards by 3", Vector3.StepTowards(Vector3.Zero, new Vector3(10f, 0f, 0f), 3f), new Vector3(3f, 0f, 0f));
            t.Exact("StepTowards by 20", Vector3.StepTowards(from, to, 20f), to);
            t.Exact("StepTowards by -3", Vector3.StepTowards(Vector3.Zero, new Vector3(10f, 0f, 0f), -3f), new Vector3(-3f, 0f, 0f));
            t.Exact("StepTowards onto itself", Vector3.StepTowards(from, from, -1f), from);

            Vector3 velocity = new Vector3(1f, -2f, 0.5f);
            Vector3 still = Vector3.SmoothDamp(from, to, ref velocity, 0.3f, Mathf.Infinity, 0f);
            t.Exact("SmoothDamp with deltaTime 0 hands the velocity back", velocity, new Vector3(1f, -2f, 0.5f));
            t.True("and stays at current", still == from);
            velocity = Vector3.Zero;
            t.Exact("SmoothDamp(0, (1, 0, 0), 0, 1, inf, 1)",
                    Vector3.SmoothDamp(Vector3.Zero, Vector3.Right, ref velocity, 1f, Mathf.Infinity, 1f), new Vector3(0.558823526f, 0f, 0f));
            t.Exact("its velocity", velocity, new Vector3(0.588235319f, 0f, 0f));
            velocity = Vector3.Zero;
            t.Exact("SmoothDamp at the target", Vector3.SmoothDamp(from, from, ref velocity, 1f, Mathf.Infinity, 0.1f), from);
            t.Exact("leaves the velocity zero", velocity, Vector3.Zero);
        }

        // The internal calls, computed natively in single precision.
        public static void Native(CaseTable t)
        {
            Vector3 from = new Vector3(1f, 0f, 0f);
            Vector3 to = new Vector3(0f, 2f, 0f);
            t.Exact("Slerp(t = 2) is Slerp(t = 1)", Vector3.Slerp(from, to, 2f), Vector3.Slerp(from, to, 1f));
            t.Exact("Slerp(t = -0.5) is Slerp(t = 0)", Vector3.Slerp(from, to, -0.5f), Vector3.Slerp(from, to, 0f));
            t.Near("Slerp(t = 1) reaches to", Vector3.Slerp(from, to, 1f), to, 1e-6f);
            t.Near("Slerp(t = 0.5) turns halfway, length 1.5", Vector3.Slerp(from, to, 0.5f),
                   new Vector3(1.06066012f, 1.06066012f, 0f), 1e-6f);
            t.Near("Slerp of a zero vector interpolates linearly", Vector3.Slerp(Vector3.Zero, to, 0.25f), new Vector3(0f, 0.5f, 0f), 1e-7f);

            Vector3 normal = new Vector3(0f, 0f, 2f);
            Vector3 tangent = new Vector3(1f, 0f, 1f);
            Vector3.OrthoNormalize(ref normal, ref tangent);
            t.Near("OrthoNormalize: the normal", normal, Vector3.Forward, 1e-7f);
            t.Near("OrthoNormalize: the tangent", tangent, Vector3.Right, 1e-7f);
            normal = Vector3.Zero;
            tangent = new Vector3(0f, 3f, 0f);
            Vector3 binormal = new Vector3(1f, 1f, 1f);
            Vector3.OrthoNormalize(ref normal, ref tangent, ref binormal);
            t.Near("OrthoNormalize of a zero normal gives (1, 0, 0)", normal, Vector3.Right, 1e-7f);
            t.Near("and the tangent", tangent, Vector3.Up, 1e-7f);
            t.Near("and the binormal", binormal, Vector3.Forward, 1e-7f);

            t.Near("RotateTowards turns by at most the angle", Vector3.RotateTowards(from, to, 0.785398185f, 0f),
                   new Vector3(0.707106769f, 0.707106769f, 0f), 1e-6f);
            t.Near("and grows by at most the length step", Vector3.RotateTowards(from, to, 10f, 0.5f), new Vector3(0f, 1.5f, 0f), 1e-6f);
            t.Near("RotateTowards of a zero vector steps the point", Vector3.RotateTowards(Vector3.Zero, to, 1f, 0.5f),
                   new Vector3(0f, 0.5f, 0f), 1e-7f);
        }
    }
}
