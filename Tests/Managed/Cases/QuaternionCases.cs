using System;
using TamsoEngine;

namespace TamsoTests
{
    public static class QuaternionCases
    {
        private const float Tolerance = 1e-6f;

        // The managed arithmetic: products, angles, equality, hashing and access.
        public static void Arithmetic(CaseTable t)
        {
            Quaternion turn = new Quaternion(0.5f, -0.5f, 0.5f, 0.5f);
            t.Exact("Identity * q", Quaternion.Identity * turn, turn);
            t.Exact("Hamilton product", new Quaternion(1f, 0f, 0f, 0f) * new Quaternion(0f, 1f, 0f, 0f), new Quaternion(0f, 0f, 1f, 0f));
            t.Exact("rotating a point", new Quaternion(0f, 0f, 1f, 0f) * new Vector3(1f, 2f, 3f), new Vector3(-1f, -2f, 3f));
            t.Exact("a point by a rotation that is not normalized", new Quaternion(0f, 0f, 0f, 2f) * new Vector3(1f, 2f, 3f),
                    new Vector3(1f, 2f, 3f));

            Quaternion identity = new Quaternion(0f, 0f, 0f, 1f);
            Quaternion negated = new Quaternion(0f, 0f, 0f, -1f);
            t.True("(0, 0, 0, 1) == (0, 0, 0, -1) is false", !(identity == negated));
            t.True("(0, 0, 0, 1) != (0, 0, 0, -1)", identity != negated);
            t.Exact("Angle between them is 0", Quaternion.Angle(identity, negated), 0f);
            t.Exact("Angle of a half turn", Quaternion.Angle(identity, new Quaternion(1f, 0f, 0f, 0f)), 180f);
            t.True("== by the dot product", identity == new Quaternion(0.0001f, 0f, 0f, 1f));
            Quaternion nan = new Quaternion(float.NaN, 0f, 0f, 1f);
            t.True("with NaN neither == nor !=", !(nan == identity) && !(nan != identity));
            t.True("Equals is exact", !identity.Equals(new Quaternion(0.0001f, 0f, 0f, 1f)));
            t.True("Equals with -0", identity.Equals(new Quaternion(-0f, 0f, 0f, 1f)));
            t.True("not Equals(null)", !identity.Equals(null));
            t.Equal("GetHashCode", new Quaternion(1f, 2f, 4f, 8f).GetHashCode(),
                    0x3F800000 ^ (0x40000000 << 2) ^ (0x40800000 >> 2) ^ (0x41000000 >> 1));

            Quaternion indexed = new Quaternion(1f, 2f, 3f, 4f);
            t.Exact("[3]", indexed[3], 4f);
            indexed[0] = 9f;
            t.Exact("[0] set", indexed, new Quaternion(9f, 2f, 3f, 4f));
            t.Raises<IndexOutOfRangeException>("[4]", () => { float unused = indexed[4]; });
            t.Raises<IndexOutOfRangeException>("[-1] set", () => { indexed[-1] = 0f; });
            indexed.Set(0f, 0f, 0f, 1f);
            t.Exact("Set", indexed, Quaternion.Identity);
            t.Equal("ToString", Quaternion.Identity.ToString(), "(0.0, 0.0, 0.0, 1.0)");
            t.Equal("ToString(F3)", new Quaternion(0.5f, 0f, 0f, 1f).ToString("F3"), "(0.500, 0.000, 0.000, 1.000)");
        }

        // Euler angles: Z turns first, then X, then Y.
        public static void EulerAngles(CaseTable t)
        {
            t.Near("Euler(0, 90, 0)", Quaternion.Euler(0f, 90f, 0f), new Quaternion(0f, 0.707106769f, 0f, 0.707106769f), Tolerance);
            Quaternion both = Quaternion.Euler(90f, 0f, 90f);
            t.Near("Euler(90, 0, 90) = Euler(90, 0, 0) * Euler(0, 0, 90)", both,
                   Quaternion.Euler(90f, 0f, 0f) * Quaternion.Euler(0f, 0f, 90f), Tolerance);
            t.True("and not the reverse product", both != Quaternion.Euler(0f, 0f, 90f) * Quaternion.Euler(90f, 0f, 0f));
            t.Exact("Euler of a Vector3", Quaternion.Euler(new Vector3(10f, 20f, 30f)), Quaternion.Euler(10f, 20f, 30f));
            t.Near("Euler turns a point about Y", Quaternion.Euler(0f, 90f, 0f) * Vector3.Forward, Vector3.Right, Tolerance);

            t.Near("EulerAngles of Euler(-10, 0, 0)", Quaternion.Euler(-10f, 0f, 0f).EulerAngles, new Vector3(350f, 0f, 0f), 1e-3f);
            t.Near("EulerAngles of the identity", Quaternion.Identity.EulerAngles, Vector3.Zero, 0f);
            t.Near("EulerAngles read back", Quaternion.Euler(30f, 40f, 50f).EulerAngles, new Vector3(30f, 40f, 50f), 1e-3f);
            t.Exact("a pitch of 88 reports z = 0", Quaternion.Euler(88f, 30f, 20f).EulerAngles.z, 0f);
            t.Near("and x = 90", Quaternion.Euler(88f, 30f, 20f).EulerAngles.x, 90f, 0);
            t.Exact("a pitch of -88 reports z = 0", Quaternion.Euler(-88f, 30f, 20f).EulerAngles.z, 0f);
            t.Near("and x = 270", Quaternion.Euler(-88f, 30f, 20f).EulerAngles.x, 270f, 4);
            Vector3 point = new Vector3(1f, 2f, 3f);
            t.Near("at a pitch of 90 the roll folds into y", Quaternion.Euler(Quaternion.Euler(90f, 30f, 20f).EulerAngles) * point,
                   Quaternion.Euler(90f, 30f, 20f) * point, 1e-4f);
            t.Near("a pitch of 85 keeps its roll", Quaternion.Euler(85f, 30f, 20f).EulerAngles, new Vector3(85f, 30f, 20f), 2e-3f);
            t.Near("EulerAngles of a quaternion that is not normalized", new Quaternion(0f, 0f, 0f, 3f).EulerAngles, Vector3.Zero, 0f);

            Quaternion assigned = Quaternion.Identity;
            assigned.EulerAngles = new Vector3(0f, 90f, 0f);
            t.Exact("EulerAngles set", assigned, Quaternion.Euler(0f, 90f, 0f));
            t.Near("FromEulerRadians", Quaternion.FromEulerRadians(0f, 1.57079637f, 0f), Quaternion.Euler(0f, 90f, 0f), Tolerance);
            t.Exact("FromEulerRadians of a Vector3", Quaternion.FromEulerRadians(new Vector3(0.1f, 0.2f, 0.3f)),
                    Quaternion.FromEulerRadians(0.1f, 0.2f, 0.3f));
            assigned.AssignEulerRadians(0.1f, 0.2f, 0.3f);
            t.Exact("AssignEulerRadians", assigned, Quaternion.FromEulerRadians(0.1f, 0.2f, 0.3f));
            assigned.AssignEulerRadians(new Vector3(0.3f, 0.2f, 0.1f));
            t.Exact("AssignEulerRadians of a Vector3", assigned, Quaternion.FromEulerRadians(0.3f, 0.2f, 0.1f));
            t.Near("ToEulerRadians", assigned.ToEulerRadians(), new Vector3(0.3f, 0.2f, 0.1f), 1e-5f);
            t.Exact("ToEulerRadians of a given rotation", Quaternion.ToEulerRadians(assigned), assigned.ToEulerRadians());
        }

        // The constructions that run natively.
        public static void Native(CaseTable t)
        {
            t.Exact("Inverse((0, 0, 0, 2)) is the conjugate", Quaternion.Inverse(new Quaternion(0f, 0f, 0f, 2f)), new Quaternion(-0f, -0f, -0f, 2f));
            t.Exact("Inverse of a turn", Quaternion.Inverse(new Quaternion(0.5f, -0.5f, 0.5f, 0.5f)), new Quaternion(-0.5f, 0.5f, -0.5f, 0.5f));

            t.Exact("AngleAxis(90, (0, 0, 0))", Quaternion.AngleAxis(90f, Vector3.Zero), Quaternion.Identity);
            t.Exact("AngleAxis(90, (0, 0, 2)) = AngleAxis(90, (0, 0, 1))", Quaternion.AngleAxis(90f, new Vector3(0f, 0f, 2f)),
                    Quaternion.AngleAxis(90f, Vector3.Forward));
            t.Near("AngleAxis(90, Forward)", Quaternion.AngleAxis(90f, Vector3.Forward), new Quaternion(0f, 0f, 0.707106769f, 0.707106769f),
                   Tolerance);
            t.Exact("AxisAngle takes radians", Quaternion.AxisAngle(Vector3.Forward, 1.57079637f), Quaternion.AngleAxis(90f, Vector3.Forward));
            t.Exact("AxisAngle of a zero axis", Quaternion.AxisAngle(Vector3.Zero, 1f), Quaternion.Identity);
            Quaternion assigned = Quaternion.Identity;
            assigned.AssignAxisAngle(Vector3.Up, 1f);
            t.Exact("AssignAxisAngle", assigned, Quaternion.AxisAngle(Vector3.Up, 1f));

            float angle;
            Vector3 axis;
            Quaternion.Identity.GetAngleAxis(out angle, out axis);
            t.Exact("GetAngleAxis of the identity: angle", angle, 0f);
            t.Exact("and axis", axis, Vector3.Right);
            Quaternion.AngleAxis(90f, Vector3.Up).GetAngleAxis(out angle, out axis);
            t.Near("GetAngleAxis in degrees", angle, 90f, 8);
            t.Near("and its axis", axis, Vector3.Up, Tolerance);
            Quaternion.AngleAxis(90f, Vector3.Up).GetAxisAngleRadians(out axis, out angle);
            t.Near("GetAxisAngleRadians", angle, 1.57079637f, 8);

            t.Exact("FromToRotation with a zero vector", Quaternion.FromToRotation(Vector3.Zero, Vector3.Up), Quaternion.Identity);
            t.Near("FromToRotation turns from onto to", Quaternion.FromToRotation(Vector3.Forward, Vector3.Up) * Vector3.Forward, Vector3.Up,
                   Tolerance);
            assigned.AssignFromToRotation(Vector3.Right, Vector3.Up);
            t.Exact("AssignFromToRotation", assigned, Quaternion.FromToRotation(Vector3.Right, Vector3.Up));

            t.Exact("LookRotation((0, 1, 0), (0, 1, 0)) is the from-to rotation of Forward",
                    Quaternion.LookRotation(Vector3.Up, Vector3.Up), Quaternion.FromToRotation(Vector3.Forward, Vector3.Up));
            t.Near("LookRotation(Right) looks along Right", Quaternion.LookRotation(Vector3.Right) * Vector3.Forward, Vector3.Right, Tolerance);
            t.Near("and keeps Up", Quaternion.LookRotation(Vector3.Right) * Vector3.Up, Vector3.Up, Tolerance);
            t.Exact("LookRotation(Zero) is the identity", Quaternion.LookRotation(Vector3.Zero), Quaternion.Identity);
            assigned.AssignLookRotation(Vector3.Right);
            t.Exact("AssignLookRotation", assigned, Quaternion.LookRotation(Vector3.Right, Vector3.Up));
            assigned.AssignLookRotation(Vector3.Right, Vector3.Back);
            t.Exact("AssignLookRotation with up", assigned, Quaternion.LookRotation(Vector3.Right, Vector3.Back));
        }

        // Interpolation: Slerp and Lerp clamp t, UnclampedSlerp extrapolates.
        public static void Interpolation(CaseTable t)
        {
            Quaternion from = Quaternion.Euler(10f, 20f, 30f);
            Quaternion to = Quaternion.Euler(-40f, 100f, 5f);
            t.Exact("Slerp(t = 5) is Slerp(t = 1)", Quaternion.Slerp(from, to, 5f), Quaternion.Slerp(from, to, 1f));
            t.Exact("Slerp(t = -1) is Slerp(t = 0)", Quaternion.Slerp(from, to, -1f), Quaternion.Slerp(from, to, 0f));
            t.Near("Slerp halfway about one axis", Quaternion.Slerp(Quaternion.Identity, Quaternion.Euler(0f, 40f, 0f), 0.5f),
                   Quaternion.Euler(0f, 20f, 0f), Tolerance);
            t.Near("UnclampedSlerp(t = 2) extrapolates", Quaternion.UnclampedSlerp(Quaternion.Identity, Quaternion.Euler(0f, 40f, 0f), 2f),
                   Quaternion.Euler(0f, 80f, 0f), 1e-5f);
            t.Near("Lerp halfway about one axis", Quaternion.Lerp(Quaternion.Identity, Quaternion.Euler(0f, 90f, 0f), 0.5f),
                   Quaternion.Euler(0f, 45f, 0f), Tolerance);
            t.Exact("Lerp(t = 3) is Lerp(t = 1)", Quaternion.Lerp(from, to, 3f), Quaternion.Lerp(from, to, 1f));

            Quaternion reached = Quaternion.RotateTowards(from, to, 1000f);
            t.True("RotateTowards(a, b, 1000) reaches b, possibly negated", Close(reached, to) || Close(reached, Negated(to)));
            t.Near("RotateTowards(a, a, 10) stays at a", Quaternion.RotateTowards(from, from, 10f), from, 1e-5f);
            t.Near("RotateTowards by 10 degrees", Quaternion.RotateTowards(Quaternion.Identity, Quaternion.Euler(0f, 90f, 0f), 10f),
                   Quaternion.Euler(0f, 10f, 0f), 1e-5f);
        }

        private static bool Close(Quaternion a, Quaternion b)
        {
            return Math.Abs(a.x - b.x) < 1e-5f && Math.Abs(a.y - b.y) < 1e-5f && Math.Abs(a.z - b.z) < 1e-5f && Math.Abs(a.w - b.w) < 1e-5f;
        }

        private static Quaternion Negated(Quaternion q)
        {
            return new Quaternion(-q.x, -q.y, -q.z, -q.w);
        }
    }
}
