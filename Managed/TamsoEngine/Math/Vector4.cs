using System;
using System.Runtime.InteropServices;

namespace TamsoEngine
{
    // Four single-precision components laid out as the engine's Vector4f: shader parameters,
    // tangents and homogeneous coordinates. Equality (==) is tolerant, Equals exact.
    [StructLayout(LayoutKind.Sequential)]
    public struct Vector4
    {
        private const float Epsilon = 1E-05f;
        private const float SqrEpsilon = 9.99999944E-11f;

        public float x;
        public float y;
        public float z;
        public float w;

        public Vector4(float x, float y, float z, float w)
        {
            this.x = x;
            this.y = y;
            this.z = z;
            this.w = w;
        }

        public Vector4(float x, float y, float z)
        {
            this.x = x;
            this.y = y;
            this.z = z;
            w = 0f;
        }

        public Vector4(float x, float y)
        {
            this.x = x;
            this.y = y;
            z = 0f;
            w = 0f;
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
                    default: throw new IndexOutOfRangeException("Invalid Vector4 index " + index + ": it must be 0 to 3.");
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
                    default: throw new IndexOutOfRangeException("Invalid Vector4 index " + index + ": it must be 0 to 3.");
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

        // t is clamped to [0, 1].
        public static Vector4 Lerp(Vector4 from, Vector4 to, float t)
        {
            t = Mathf.Saturate(t);
            return new Vector4(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t,
                               from.w + (to.w - from.w) * t);
        }

        // Moves at most maxDistanceDelta towards target; a negative step moves away from it.
        public static Vector4 StepTowards(Vector4 current, Vector4 target, float maxDistanceDelta)
        {
            Vector4 difference = target - current;
            float magnitude = difference.Magnitude;
            if (magnitude <= maxDistanceDelta || magnitude == 0f)
                return target;
            return current + difference / magnitude * maxDistanceDelta;
        }

        public static Vector4 Scale(Vector4 a, Vector4 b)
        {
            return new Vector4(a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w);
        }

        public void Scale(Vector4 factors)
        {
            x *= factors.x;
            y *= factors.y;
            z *= factors.z;
            w *= factors.w;
        }

        public override int GetHashCode()
        {
            return BitConverter.SingleToInt32Bits(x) ^ (BitConverter.SingleToInt32Bits(y) << 2)
                   ^ (BitConverter.SingleToInt32Bits(z) >> 2) ^ (BitConverter.SingleToInt32Bits(w) >> 1);
        }

        // Exact: NaN equals NaN and 0 equals -0, component by component.
        public override bool Equals(object other)
        {
            if (!(other is Vector4))
                return false;
            Vector4 vector = (Vector4)other;
            return x.Equals(vector.x) && y.Equals(vector.y) && z.Equals(vector.z) && w.Equals(vector.w);
        }

        // The unit vector along a; zero when a is not longer than 1e-5 (or NaN).
        public static Vector4 Normalize(Vector4 a)
        {
            float magnitude = MagnitudeOf(a);
            if (magnitude > Epsilon)
                return a / magnitude;
            return Zero;
        }

        public void Normalize()
        {
            this = Normalize(this);
        }

        public Vector4 Normalized { get { return Normalize(this); } }

        public override string ToString()
        {
            return FormatHelper.Format("({0:F1}, {1:F1}, {2:F1}, {3:F1})", x, y, z, w);
        }

        public string ToString(string format)
        {
            return FormatHelper.FormatEach("({0}, {1}, {2}, {3})", format, x, y, z, w);
        }

        public static float Dot(Vector4 a, Vector4 b)
        {
            return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
        }

        // NaN components onto a zero vector.
        public static Vector4 Project(Vector4 a, Vector4 onto)
        {
            return onto * Dot(a, onto) / Dot(onto, onto);
        }

        public static float Distance(Vector4 a, Vector4 b)
        {
            return MagnitudeOf(a - b);
        }

        public static float MagnitudeOf(Vector4 a)
        {
            return Mathf.Sqrt(Dot(a, a));
        }

        public float Magnitude { get { return MagnitudeOf(this); } }

        public static float SqrMagnitudeOf(Vector4 a)
        {
            return Dot(a, a);
        }

        public float SqrMagnitude { get { return Dot(this, this); } }

        public static Vector4 Min(Vector4 a, Vector4 b)
        {
            return new Vector4(Mathf.Min(a.x, b.x), Mathf.Min(a.y, b.y), Mathf.Min(a.z, b.z), Mathf.Min(a.w, b.w));
        }

        public static Vector4 Max(Vector4 a, Vector4 b)
        {
            return new Vector4(Mathf.Max(a.x, b.x), Mathf.Max(a.y, b.y), Mathf.Max(a.z, b.z), Mathf.Max(a.w, b.w));
        }

        public static Vector4 Zero { get { return new Vector4(0f, 0f, 0f, 0f); } }
        public static Vector4 One { get { return new Vector4(1f, 1f, 1f, 1f); } }

        public static Vector4 operator +(Vector4 a, Vector4 b)
        {
            return new Vector4(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w);
        }

        public static Vector4 operator -(Vector4 a, Vector4 b)
        {
            return new Vector4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w);
        }

        public static Vector4 operator -(Vector4 a)
        {
            return new Vector4(-a.x, -a.y, -a.z, -a.w);
        }

        public static Vector4 operator *(Vector4 a, float d)
        {
            return new Vector4(a.x * d, a.y * d, a.z * d, a.w * d);
        }

        public static Vector4 operator *(float d, Vector4 a)
        {
            return new Vector4(a.x * d, a.y * d, a.z * d, a.w * d);
        }

        public static Vector4 operator /(Vector4 a, float d)
        {
            return new Vector4(a.x / d, a.y / d, a.z / d, a.w / d);
        }

        // Closer than 1e-5; false both ways when the difference holds a NaN.
        public static bool operator ==(Vector4 a, Vector4 b)
        {
            return SqrMagnitudeOf(a - b) < SqrEpsilon;
        }

        public static bool operator !=(Vector4 a, Vector4 b)
        {
            return SqrMagnitudeOf(a - b) >= SqrEpsilon;
        }

        public static implicit operator Vector4(Vector3 v)
        {
            return new Vector4(v.x, v.y, v.z, 0f);
        }

        // w is dropped.
        public static implicit operator Vector3(Vector4 v)
        {
            return new Vector3(v.x, v.y, v.z);
        }

        public static implicit operator Vector4(Vector2 v)
        {
            return new Vector4(v.x, v.y, 0f, 0f);
        }

        // z and w are dropped.
        public static implicit operator Vector2(Vector4 v)
        {
            return new Vector2(v.x, v.y);
        }
    }
}
