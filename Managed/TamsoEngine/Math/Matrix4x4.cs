using System;
using System.Runtime.InteropServices;

namespace TamsoEngine
{
    // A 4x4 float matrix laid out as the engine's Matrix4x4f: column-major, so that element (row r,
    // column c) is float r + 4c and eRC names it. Vectors are columns multiplied from the right; the
    // translation of a transform is e03, e13, e23. Equality (==) is tolerant, Equals exact.
    [StructLayout(LayoutKind.Sequential)]
    public partial struct Matrix4x4
    {
        private const string Layout = "{0:F5}\t{1:F5}\t{2:F5}\t{3:F5}\n{4:F5}\t{5:F5}\t{6:F5}\t{7:F5}\n"
                                      + "{8:F5}\t{9:F5}\t{10:F5}\t{11:F5}\n{12:F5}\t{13:F5}\t{14:F5}\t{15:F5}\n";
        private const string FormattedLayout = "{0}\t{1}\t{2}\t{3}\n{4}\t{5}\t{6}\t{7}\n"
                                               + "{8}\t{9}\t{10}\t{11}\n{12}\t{13}\t{14}\t{15}\n";

        public float e00;
        public float e10;
        public float e20;
        public float e30;
        public float e01;
        public float e11;
        public float e21;
        public float e31;
        public float e02;
        public float e12;
        public float e22;
        public float e32;
        public float e03;
        public float e13;
        public float e23;
        public float e33;

        // Only the flat index row + 4 * column is checked: (4, 0) is (0, 1).
        public float this[int row, int column]
        {
            get { return this[row + column * 4]; }
            set { this[row + column * 4] = value; }
        }

        // The float at index in memory order, 0 to 15.
        public float this[int index]
        {
            get
            {
                switch (index)
                {
                    case 0: return e00;
                    case 1: return e10;
                    case 2: return e20;
                    case 3: return e30;
                    case 4: return e01;
                    case 5: return e11;
                    case 6: return e21;
                    case 7: return e31;
                    case 8: return e02;
                    case 9: return e12;
                    case 10: return e22;
                    case 11: return e32;
                    case 12: return e03;
                    case 13: return e13;
                    case 14: return e23;
                    case 15: return e33;
                    default: throw InvalidIndex(index);
                }
            }
            set
            {
                switch (index)
                {
                    case 0: e00 = value; break;
                    case 1: e10 = value; break;
                    case 2: e20 = value; break;
                    case 3: e30 = value; break;
                    case 4: e01 = value; break;
                    case 5: e11 = value; break;
                    case 6: e21 = value; break;
                    case 7: e31 = value; break;
                    case 8: e02 = value; break;
                    case 9: e12 = value; break;
                    case 10: e22 = value; break;
                    case 11: e32 = value; break;
                    case 12: e03 = value; break;
                    case 13: e13 = value; break;
                    case 14: e23 = value; break;
                    case 15: e33 = value; break;
                    default: throw InvalidIndex(index);
                }
            }
        }

        private static IndexOutOfRangeException InvalidIndex(int index)
        {
            return new IndexOutOfRangeException("Invalid Matrix4x4 index " + index + ": it must be 0 to 15.");
        }

        public override int GetHashCode()
        {
            return GetColumn(0).GetHashCode() ^ (GetColumn(1).GetHashCode() << 2) ^ (GetColumn(2).GetHashCode() >> 2)
                   ^ (GetColumn(3).GetHashCode() >> 1);
        }

        // Exact, column by column: NaN equals NaN and 0 equals -0.
        public override bool Equals(object other)
        {
            if (!(other is Matrix4x4))
                return false;
            Matrix4x4 matrix = (Matrix4x4)other;
            return GetColumn(0).Equals(matrix.GetColumn(0)) && GetColumn(1).Equals(matrix.GetColumn(1))
                   && GetColumn(2).Equals(matrix.GetColumn(2)) && GetColumn(3).Equals(matrix.GetColumn(3));
        }

        // The zero matrix when this one is singular.
        public Matrix4x4 Inverted { get { return Inverse(this); } }

        public Matrix4x4 Transposed { get { return Transpose(this); } }

        // Every element within 1e-5 of the identity's; false for NaN.
        public bool isIdentity { get { return get_isIdentity(ref this); } }

        public Vector4 GetColumn(int i)
        {
            return new Vector4(this[0, i], this[1, i], this[2, i], this[3, i]);
        }

        public Vector4 GetRow(int i)
        {
            return new Vector4(this[i, 0], this[i, 1], this[i, 2], this[i, 3]);
        }

        public void SetColumn(int i, Vector4 v)
        {
            this[0, i] = v.x;
            this[1, i] = v.y;
            this[2, i] = v.z;
            this[3, i] = v.w;
        }

        public void SetRow(int i, Vector4 v)
        {
            this[i, 0] = v.x;
            this[i, 1] = v.y;
            this[i, 2] = v.z;
            this[i, 3] = v.w;
        }

        // The point (p, 1) through all four rows, divided by the result's w: one reciprocal
        // multiplied into each component. w = 0 gives infinities or NaN.
        public Vector3 TransformPointProjective(Vector3 p)
        {
            float w = e30 * p.x + e31 * p.y + e32 * p.z + e33;
            float reciprocal = 1f / w;
            float x = e00 * p.x + e01 * p.y + e02 * p.z + e03;
            float y = e10 * p.x + e11 * p.y + e12 * p.z + e13;
            float z = e20 * p.x + e21 * p.y + e22 * p.z + e23;
            return new Vector3(x * reciprocal, y * reciprocal, z * reciprocal);
        }

        // The point (p, 1) through rows 0 to 2; row 3 is ignored.
        public Vector3 TransformPoint(Vector3 p)
        {
            return new Vector3(e00 * p.x + e01 * p.y + e02 * p.z + e03, e10 * p.x + e11 * p.y + e12 * p.z + e13,
                               e20 * p.x + e21 * p.y + e22 * p.z + e23);
        }

        // The upper-left 3x3 only: no translation.
        public Vector3 TransformVector(Vector3 v)
        {
            return new Vector3(e00 * v.x + e01 * v.y + e02 * v.z, e10 * v.x + e11 * v.y + e12 * v.z,
                               e20 * v.x + e21 * v.y + e22 * v.z);
        }

        public static Matrix4x4 FromScale(Vector3 s)
        {
            Matrix4x4 m = Zero;
            m.e00 = s.x;
            m.e11 = s.y;
            m.e22 = s.z;
            m.e33 = 1f;
            return m;
        }

        public static Matrix4x4 Zero { get { return new Matrix4x4(); } }

        public static Matrix4x4 Identity
        {
            get
            {
                Matrix4x4 m = Zero;
                m.e00 = 1f;
                m.e11 = 1f;
                m.e22 = 1f;
                m.e33 = 1f;
                return m;
            }
        }

        public void SetTRS(Vector3 position, Quaternion rotation, Vector3 scale)
        {
            this = TRS(position, rotation, scale);
        }

        // Depth -1 at zNear, +1 at zFar.
        public static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar)
        {
            Matrix4x4 result;
            Ortho(left, right, bottom, top, zNear, zFar, out result);
            return result;
        }

        // fov is the vertical field of view in degrees; depth -1 at zNear, +1 at zFar.
        public static Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar)
        {
            Matrix4x4 result;
            Perspective(fov, aspect, zNear, zFar, out result);
            return result;
        }

        // Row by row.
        public override string ToString()
        {
            return FormatHelper.Format(Layout, e00, e01, e02, e03, e10, e11, e12, e13, e20, e21, e22, e23, e30, e31, e32, e33);
        }

        public string ToString(string format)
        {
            return FormatHelper.FormatEach(FormattedLayout, format, e00, e01, e02, e03, e10, e11, e12, e13, e20, e21, e22, e23,
                                           e30, e31, e32, e33);
        }

        // Each element (r, c) sums a(r, k) * b(k, c) for k = 0 to 3 in that order.
        public static Matrix4x4 operator *(Matrix4x4 a, Matrix4x4 b)
        {
            Matrix4x4 m;
            Multiply(ref a, ref b, out m);
            return m;
        }

        // a * b into m, for callers that keep matrices in arrays of records: nothing is copied in
        // or out. m must be neither a nor b.
        internal static void Multiply(ref Matrix4x4 a, ref Matrix4x4 b, out Matrix4x4 m)
        {
            m.e00 = a.e00 * b.e00 + a.e01 * b.e10 + a.e02 * b.e20 + a.e03 * b.e30;
            m.e01 = a.e00 * b.e01 + a.e01 * b.e11 + a.e02 * b.e21 + a.e03 * b.e31;
            m.e02 = a.e00 * b.e02 + a.e01 * b.e12 + a.e02 * b.e22 + a.e03 * b.e32;
            m.e03 = a.e00 * b.e03 + a.e01 * b.e13 + a.e02 * b.e23 + a.e03 * b.e33;
            m.e10 = a.e10 * b.e00 + a.e11 * b.e10 + a.e12 * b.e20 + a.e13 * b.e30;
            m.e11 = a.e10 * b.e01 + a.e11 * b.e11 + a.e12 * b.e21 + a.e13 * b.e31;
            m.e12 = a.e10 * b.e02 + a.e11 * b.e12 + a.e12 * b.e22 + a.e13 * b.e32;
            m.e13 = a.e10 * b.e03 + a.e11 * b.e13 + a.e12 * b.e23 + a.e13 * b.e33;
            m.e20 = a.e20 * b.e00 + a.e21 * b.e10 + a.e22 * b.e20 + a.e23 * b.e30;
            m.e21 = a.e20 * b.e01 + a.e21 * b.e11 + a.e22 * b.e21 + a.e23 * b.e31;
            m.e22 = a.e20 * b.e02 + a.e21 * b.e12 + a.e22 * b.e22 + a.e23 * b.e32;
            m.e23 = a.e20 * b.e03 + a.e21 * b.e13 + a.e22 * b.e23 + a.e23 * b.e33;
            m.e30 = a.e30 * b.e00 + a.e31 * b.e10 + a.e32 * b.e20 + a.e33 * b.e30;
            m.e31 = a.e30 * b.e01 + a.e31 * b.e11 + a.e32 * b.e21 + a.e33 * b.e31;
            m.e32 = a.e30 * b.e02 + a.e31 * b.e12 + a.e32 * b.e22 + a.e33 * b.e32;
            m.e33 = a.e30 * b.e03 + a.e31 * b.e13 + a.e32 * b.e23 + a.e33 * b.e33;
        }

        public static Vector4 operator *(Matrix4x4 m, Vector4 v)
        {
            return new Vector4(m.e00 * v.x + m.e01 * v.y + m.e02 * v.z + m.e03 * v.w,
                               m.e10 * v.x + m.e11 * v.y + m.e12 * v.z + m.e13 * v.w,
                               m.e20 * v.x + m.e21 * v.y + m.e22 * v.z + m.e23 * v.w,
                               m.e30 * v.x + m.e31 * v.y + m.e32 * v.z + m.e33 * v.w);
        }

        // Column by column with the tolerant Vector4 ==.
        public static bool operator ==(Matrix4x4 a, Matrix4x4 b)
        {
            return a.GetColumn(0) == b.GetColumn(0) && a.GetColumn(1) == b.GetColumn(1) && a.GetColumn(2) == b.GetColumn(2)
                   && a.GetColumn(3) == b.GetColumn(3);
        }

        public static bool operator !=(Matrix4x4 a, Matrix4x4 b)
        {
            return !(a == b);
        }
    }
}
