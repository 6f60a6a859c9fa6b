using System;
using TamsoEngine;

namespace TamsoTests
{
    public static class Matrix4x4Cases
    {
        // Element i is i, so that each element names its place in memory.
        private static Matrix4x4 Counting()
        {
            Matrix4x4 m = Matrix4x4.Zero;
            for (int i = 0; i < 16; i++)
                m[i] = i;
            return m;
        }

        private static Matrix4x4 Diagonal(float a, float b, float c, float d)
        {
            Matrix4x4 m = Matrix4x4.Zero;
            m.e00 = a;
            m.e11 = b;
            m.e22 = c;
            m.e33 = d;
            return m;
        }

        // Element access, columns and rows, in the column-major memory order.
        public static void Elements(CaseTable t)
        {
            Matrix4x4 m = Counting();
            t.Exact("[1] is e10", m.e10, 1f);
            t.Exact("[4] is e01", m.e01, 4f);
            t.Exact("[14] is e23", m.e23, 14f);
            t.Exact("[15] is e33", m.e33, 15f);
            t.Exact("[2, 3] is float 2 + 4 * 3", m[2, 3], 14f);
            t.Exact("[4, 0] reads [0, 1]", m[4, 0], m[0, 1]);
            t.Raises<IndexOutOfRangeException>("[0, 4]", () => { float unused = m[0, 4]; });
            t.Raises<IndexOutOfRangeException>("[-1]", () => { float unused = m[-1]; });
            t.Raises<IndexOutOfRangeException>("[16]", () => { float unused = m[16]; });
            t.Raises<IndexOutOfRangeException>("[-1] set", () => { m[-1] = 0f; });
            t.Raises<IndexOutOfRangeException>("[4, 3] set", () => { m[4, 3] = 0f; });
            Matrix4x4 written = Matrix4x4.Zero;
            written[1, 2] = 5f;
            t.Exact("[1, 2] set writes e12", written.e12, 5f);

            t.Exact("GetColumn(1)", m.GetColumn(1), new Vector4(4f, 5f, 6f, 7f));
            t.Exact("GetRow(1)", m.GetRow(1), new Vector4(1f, 5f, 9f, 13f));
            Matrix4x4 columns = Matrix4x4.Zero;
            columns.SetColumn(3, new Vector4(1f, 2f, 3f, 4f));
            t.Exact("SetColumn(3)", columns.GetColumn(3), new Vector4(1f, 2f, 3f, 4f));
            t.Exact("SetColumn(3) is the translation", new Vector3(columns.e03, columns.e13, columns.e23), new Vector3(1f, 2f, 3f));
            Matrix4x4 rows = Matrix4x4.Zero;
            rows.SetRow(2, new Vector4(1f, 2f, 3f, 4f));
            t.Exact("SetRow(2)", new Vector4(rows.e20, rows.e21, rows.e22, rows.e23), new Vector4(1f, 2f, 3f, 4f));

            t.Exact("Identity", Matrix4x4.Identity, Diagonal(1f, 1f, 1f, 1f));
            t.Exact("Zero", Matrix4x4.Zero, Diagonal(0f, 0f, 0f, 0f));
            t.Exact("FromScale", Matrix4x4.FromScale(new Vector3(2f, 3f, 4f)), Diagonal(2f, 3f, 4f, 1f));
        }

        // Products and the three transforms of points and vectors.
        public static void Transforms(CaseTable t)
        {
            Matrix4x4 translate = Matrix4x4.Identity;
            translate.SetColumn(3, new Vector4(1f, 2f, 3f, 1f));
            Matrix4x4 scale = Matrix4x4.FromScale(new Vector3(2f, 3f, 4f));
            t.Exact("translate * scale keeps the translation", (translate * scale).GetColumn(3), new Vector4(1f, 2f, 3f, 1f));
            t.Exact("scale * translate scales it", (scale * translate).GetColumn(3), new Vector4(2f, 6f, 12f, 1f));
            t.Exact("Identity * m", Matrix4x4.Identity * Counting(), Counting());
            t.Exact("product element (0, 0) sums row 0 by column 0", (Counting() * Counting()).e00,
                    0f * 0f + 4f * 1f + 8f * 2f + 12f * 3f);
            t.Exact("m * Vector4", Counting() * new Vector4(1f, 0f, 0f, 1f), new Vector4(12f, 14f, 16f, 18f));

            Matrix4x4 projective = translate * scale;
            projective.SetRow(3, new Vector4(0f, 0f, 0f, 2f));
            Vector3 point = new Vector3(1f, 1f, 1f);
            t.Exact("TransformPoint ignores row 3", projective.TransformPoint(point), new Vector3(3f, 5f, 7f));
            t.Exact("TransformPointProjective divides by w", projective.TransformPointProjective(point), new Vector3(1.5f, 2.5f, 3.5f));
            t.Exact("TransformPointProjective of the identity", Matrix4x4.Identity.TransformPointProjective(new Vector3(7f, -8f, 9f)),
                    new Vector3(7f, -8f, 9f));
            // 5 / 3 rounds to 1.66666663; 5 * (1 / 3) to 1.66666675.
            t.Exact("TransformPointProjective multiplies by 1 / w", Diagonal(1f, 1f, 1f, 3f).TransformPointProjective(new Vector3(5f, 5f, 5f)),
                    new Vector3(1.66666675f, 1.66666675f, 1.66666675f));
            Vector3 infinite = Diagonal(1f, 1f, 1f, 0f).TransformPointProjective(new Vector3(1f, 0f, -1f));
            t.Exact("w = 0 gives infinities and NaN", infinite, new Vector3(float.PositiveInfinity, float.NaN, float.NegativeInfinity));
            t.Exact("TransformVector ignores the translation", projective.TransformVector(point), new Vector3(2f, 3f, 4f));
        }

        // Exact Equals, tolerant ==, the hash of the columns and the text row by row.
        public static void Equality(CaseTable t)
        {
            Matrix4x4 a = Counting();
            Matrix4x4 b = Counting();
            b.e21 += 1e-6f;
            t.True("1e-6 apart: ==", a == b);
            t.True("1e-6 apart: not !=", !(a != b));
            t.True("1e-6 apart: not Equals", !a.Equals(b));
            t.True("Equals itself", a.Equals(Counting()));
            t.True("Equals with -0", Matrix4x4.Zero.Equals(Diagonal(-0f, 0f, 0f, 0f)));
            Matrix4x4 nan = Counting();
            nan.e32 = float.NaN;
            Matrix4x4 sameNaN = nan;
            t.True("with NaN not ==", !(nan == sameNaN));
            t.True("with NaN Equals", nan.Equals(sameNaN));
            t.True("not Equals a boxed Vector4", !Matrix4x4.Zero.Equals(Vector4.Zero));
            t.True("!= past 1e-5", Matrix4x4.Identity != Diagonal(1f, 1f, 1.0001f, 1f));

            Matrix4x4 hashed = Matrix4x4.Zero;
            hashed.e00 = 1f;
            hashed.e01 = 1f;
            hashed.e02 = -1f;
            hashed.e03 = -2f;
            t.Equal("GetHashCode of the columns, shifted arithmetically", hashed.GetHashCode(),
                    0x3F800000 ^ (0x3F800000 << 2) ^ (unchecked((int)0xBF800000) >> 2) ^ (unchecked((int)0xC0000000) >> 1));

            Matrix4x4 text = Matrix4x4.Identity;
            text.e01 = 2f;
            text.e30 = 3f;
            t.Text("ToString row by row", text.ToString(),
                   "1.00000\t2.00000\t0.00000\t0.00000\n0.00000\t1.00000\t0.00000\t0.00000\n"
                   + "0.00000\t0.00000\t1.00000\t0.00000\n3.00000\t0.00000\t0.00000\t1.00000\n");
            t.Text("ToString(F1) row by row", text.ToString("F1"),
                   "1.0\t2.0\t0.0\t0.0\n0.0\t1.0\t0.0\t0.0\n0.0\t0.0\t1.0\t0.0\n3.0\t0.0\t0.0\t1.0\n");
        }

        // The internal calls: inverse, transpose, identity test, translation-rotation-scale and the
        // projections.
        public static void Native(CaseTable t)
        {
            t.Exact("Inverse of Zero", Matrix4x4.Inverse(Matrix4x4.Zero), Matrix4x4.Zero);
            Matrix4x4 inverted = Matrix4x4.Identity;
            t.True("Invert of Zero is false", !Matrix4x4.Invert(Matrix4x4.Zero, out inverted));
            t.Exact("and leaves Zero", inverted, Matrix4x4.Zero);
            t.Exact("Inverse of Identity", Matrix4x4.Inverse(Matrix4x4.Identity), Matrix4x4.Identity);
            t.Exact("Inverse of the scale (2, 4, 8)", Matrix4x4.Inverse(Matrix4x4.FromScale(new Vector3(2f, 4f, 8f))),
                    Diagonal(0.5f, 0.25f, 0.125f, 1f));
            t.Exact("Inverse of a singular matrix is Zero, not the matrix",
                    Matrix4x4.Inverse(Matrix4x4.FromScale(new Vector3(1f, 0f, 1f))), Matrix4x4.Zero);
            Matrix4x4 transform = Matrix4x4.TRS(new Vector3(1f, -2f, 3f), Quaternion.Euler(30f, 40f, 50f), new Vector3(2f, 1f, 0.5f));
            t.True("Invert of a transform is true", Matrix4x4.Invert(transform, out inverted));
            t.Near("and undoes it", inverted * transform, Matrix4x4.Identity, 1e-5f);
            t.Exact("Inverted is Inverse", transform.Inverted, Matrix4x4.Inverse(transform));

            Matrix4x4 transposed = Matrix4x4.Transpose(Counting());
            t.Exact("Transpose (1, 0) is (0, 1)", transposed.e10, 4f);
            t.Exact("Transpose (2, 3) is (3, 2)", transposed.e23, 11f);
            t.Exact("Transpose twice", Matrix4x4.Transpose(transposed), Counting());
            t.Exact("Transposed is Transpose", Counting().Transposed, transposed);

            t.True("Identity isIdentity", Matrix4x4.Identity.isIdentity);
            t.True("9e-6 off isIdentity", Diagonal(1f, 1f, 1f, 1.000009f).isIdentity);
            Matrix4x4 off = Matrix4x4.Identity;
            off.e13 = 2e-5f;
            t.True("2e-5 off is not", !off.isIdentity);
            t.True("NaN is not", !Diagonal(1f, float.NaN, 1f, 1f).isIdentity);
            t.True("Zero is not", !Matrix4x4.Zero.isIdentity);

            Matrix4x4 unrotated = Diagonal(2f, 3f, 4f, 1f);
            unrotated.SetColumn(3, new Vector4(1f, 2f, 3f, 1f));
            t.Exact("TRS with the rotation (0, 0, 0, 0) is not rotated",
                    Matrix4x4.TRS(new Vector3(1f, 2f, 3f), new Quaternion(0f, 0f, 0f, 0f), new Vector3(2f, 3f, 4f)), unrotated);
            t.Exact("TRS uses a rotation that is not normalized as it is",
                    Matrix4x4.TRS(Vector3.Zero, new Quaternion(0f, 0f, 1f, 1f), Vector3.One).GetColumn(0), new Vector4(-1f, 2f, 0f, 0f));
            Matrix4x4 turn = Matrix4x4.TRS(new Vector3(1f, 2f, 3f), Quaternion.Euler(0f, 90f, 0f), new Vector3(2f, 2f, 2f));
            t.Near("TRS scales, then rotates, then translates", turn.TransformPoint(new Vector3(0f, 0f, 1f)), new Vector3(3f, 2f, 3f), 1e-6f);
            Matrix4x4 assigned = Matrix4x4.Zero;
            assigned.SetTRS(new Vector3(1f, 2f, 3f), Quaternion.Euler(0f, 90f, 0f), new Vector3(2f, 2f, 2f));
            t.Exact("SetTRS", assigned, turn);

            Matrix4x4 ortho = Matrix4x4.Ortho(0f, 4f, 0f, 2f, 1f, 3f);
            t.Exact("Ortho maps zNear to -1", ortho.TransformPointProjective(new Vector3(0f, 0f, -1f)), new Vector3(-1f, -1f, -1f));
            t.Exact("and zFar to +1", ortho.TransformPointProjective(new Vector3(4f, 2f, -3f)), new Vector3(1f, 1f, 1f));
            t.Exact("Ortho row 3", ortho.GetRow(3), new Vector4(0f, 0f, 0f, 1f));

            Matrix4x4 perspective = Matrix4x4.Perspective(90f, 1f, 1f, 3f);
            t.Near("Perspective(90, 1, 1, 3) e00", perspective.e00, 1f, 2);
            t.Near("e11", perspective.e11, 1f, 2);
            t.Exact("e22", perspective.e22, -2f);
            t.Exact("e23", perspective.e23, -3f);
            t.Exact("e32", perspective.e32, -1f);
            t.Exact("e33", perspective.e33, 0f);
            t.Exact("e00 divided by the aspect", Matrix4x4.Perspective(90f, 2f, 1f, 3f).e00, perspective.e00 / 2f);
            Matrix4x4 rest = perspective;
            rest.e00 = 0f;
            rest.e11 = 0f;
            rest.e22 = 0f;
            rest.e23 = 0f;
            rest.e32 = 0f;
            t.Exact("every other element 0", rest, Matrix4x4.Zero);
        }
    }
}
