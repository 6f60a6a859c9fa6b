using System;
using System.Runtime.InteropServices;

namespace TamsoEngine
{
    // A rotation, laid out as the engine's Quaternionf: (x, y, z) the vector part, w the scalar.
    // Angles are degrees here unless a name says radians; the Euler angles (x, y, z) turn about
    // Z first, then X, then Y. Nothing normalizes what it is given unless stated.
    [StructLayout(LayoutKind.Sequential)]
    public partial struct Quaternion
    {
        // Two rotations closer than this dot product count as equal.
        private const float EqualDot = 0.999999f;

        public float x;
        public float y;
        public float z;
        public float w;

        public Quaternion(float x, float y, float z, float w)
        {
            this.x = x;
            this.y = y;
            this.z = z;
            this.w = w;
        }

        public float this[int index]
        {
            get
            {
                switch (index)
                {
                    case 0: return x;
                    case 1: return y;
                    case 2: return z;
                    case 3: return w;
                    default: throw new IndexOutOfRangeException("Invalid Quaternion index " + index + ": it must be 0 to 3.");
                }
            }
            set
            {
                switch (index)
                {
                    case 0: x = value; break;
                    case 1: y = value; break;
                    case 2: z = value; break;
                    case 3: w = value; break;
                    default: throw new IndexOutOfRangeException("Invalid Quaternion index " + index + ": it must be 0 to 3.");
                }
            }
        }

        public void Set(float x, float y, float z, float w)
        {
            this.x = x;
            this.y = y;
            this.z = z;
            this.w = w;
        }

        public static Quaternion Identity { get { return new Quaternion(0f, 0f, 0f, 1f); } }

        public static float Dot(Quaternion a, Quaternion b)
        {
            return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
        }

        // The angle in degrees and the unit axis; the identity gives 0 and (1, 0, 0).
        public void GetAngleAxis(out float angle, out Vector3 axis)
        {
            Internal_ToAxisAngleRad(this, out axis, out angle);
            angle *= Mathf.Rad2Deg;
        }

        public void AssignFromToRotation(Vector3 from, Vector3 to)
        {
            this = FromToRotation(from, to);
        }

        public static Quaternion LookRotation(Vector3 forward)
        {
            return LookRotation(forward, Vector3.Up);
        }

        public void AssignLookRotation(Vector3 forward)
        {
            this = LookRotation(forward, Vector3.Up);
        }

        public void AssignLookRotation(Vector3 forward, Vector3 up)
        {
            this = LookRotation(forward, up);
        }

        // Turns at most maxDegreesStep from from towards to; a negative step turns away.
        public static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesStep)
        {
            float angle = Angle(from, to);
            if (angle == 0f)
                return to;
            float t = Mathf.Min(1f, maxDegreesStep / angle);
            return UnclampedSlerp(from, to, t);
        }

        // The angle in degrees between the rotations; q and -q are 0 apart.
        public static float Angle(Quaternion a, Quaternion b)
        {
            return Mathf.Acos(Mathf.Min(Mathf.Abs(Dot(a, b)), 1f)) * 2f * Mathf.Rad2Deg;
        }

        // Degrees in [-0.0057, 360); z is 0 at a pitch of about 87.4 degrees or more either way.
        public Vector3 EulerAngles
        {
            get { return Internal_ToEulerRad(this) * Mathf.Rad2Deg; }
            set { this = Internal_FromEulerRad(value * Mathf.Deg2Rad); }
        }

        public static Quaternion Euler(float x, float y, float z)
        {
            return Internal_FromEulerRad(new Vector3(x, y, z) * Mathf.Deg2Rad);
        }

        public static Quaternion Euler(Vector3 euler)
        {
            return Internal_FromEulerRad(euler * Mathf.Deg2Rad);
        }

        public void AssignAxisAngle(Vector3 axis, float angle)
        {
            this = AxisAngle(axis, angle);
        }

        public static Quaternion FromEulerRadians(float x, float y, float z)
        {
            return Internal_FromEulerRad(new Vector3(x, y, z));
        }

        public static Quaternion FromEulerRadians(Vector3 euler)
        {
            return Internal_FromEulerRad(euler);
        }

        public void AssignEulerRadians(float x, float y, float z)
        {
            this = Internal_FromEulerRad(new Vector3(x, y, z));
        }

        public void AssignEulerRadians(Vector3 euler)
        {
            this = Internal_FromEulerRad(euler);
        }

        public Vector3 ToEulerRadians()
        {
            return Internal_ToEulerRad(this);
        }

        public static Vector3 ToEulerRadians(Quaternion rotation)
        {
            return Internal_ToEulerRad(rotation);
        }

        public void GetAxisAngleRadians(out Vector3 axis, out float angle)
        {
            Internal_ToAxisAngleRad(this, out axis, out angle);
        }

        // Applies b first, then a.
        public static Quaternion operator *(Quaternion a, Quaternion b)
        {
            return new Quaternion(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                                  a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                                  a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
                                  a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
        }

        // Turns the point; the rotation is used as it is, not normalized.
        public static Vector3 operator *(Quaternion rotation, Vector3 point)
        {
            float doubleX = rotation.x * 2f;
            float doubleY = rotation.y * 2f;
            float doubleZ = rotation.z * 2f;
            float xx = rotation.x * doubleX;
            float yy = rotation.y * doubleY;
            float zz = rotation.z * doubleZ;
            float xy = rotation.x * doubleY;
            float xz = rotation.x * doubleZ;
            float yz = rotation.y * doubleZ;
            float wx = rotation.w * doubleX;
            float wy = rotation.w * doubleY;
            float wz = rotation.w * doubleZ;
            return new Vector3((1f - (yy + zz)) * point.x + (xy - wz) * point.y + (xz + wy) * point.z,
                               (xy + wz) * point.x + (1f - (xx + zz)) * point.y + (yz - wx) * point.z,
                               (xz - wy) * point.x + (yz + wx) * point.y + (1f - (xx + yy)) * point.z);
        }

        // By the raw dot product: q and -q, the same rotation, are not equal.
        public static bool operator ==(Quaternion a, Quaternion b)
        {
            return Dot(a, b) > EqualDot;
        }

        public static bool operator !=(Quaternion a, Quaternion b)
        {
            return Dot(a, b) <= EqualDot;
        }

        public override string ToString()
        {
            return FormatHelper.Format("({0:F1}, {1:F1}, {2:F1}, {3:F1})", x, y, z, w);
        }

        public string ToString(string format)
        {
            return FormatHelper.FormatEach("({0}, {1}, {2}, {3})", format, x, y, z, w);
        }

        public override int GetHashCode()
        {
            return BitConverter.SingleToInt32Bits(x) ^ (BitConverter.SingleToInt32Bits(y) << 2)
                   ^ (BitConverter.SingleToInt32Bits(z) >> 2) ^ (BitConverter.SingleToInt32Bits(w) >> 1);
        }

        // Exact: NaN equals NaN and 0 equals -0, component by component.
        public override bool Equals(object other)
        {
            if (!(other is Quaternion))
                return false;
            Quaternion rotation = (Quaternion)other;
            return x.Equals(rotation.x) && y.Equals(rotation.y) && z.Equals(rotation.z) && w.Equals(rotation.w);
        }
    }
}
