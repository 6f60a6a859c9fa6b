using System;
using System.Runtime.InteropServices;

namespace TamsoEngine
{
    // Two single-precision components laid out as the engine's Vector2f: screen and touch
    // positions, texture coordinates, sizes. Equality (==) is tolerant, Equals exact.
    [StructLayout(LayoutKind.Sequential)]
    public struct Vector2
    {
        private const float Epsilon = 1E-05f;
        private const float SqrEpsilon = 9.99999944E-11f;

        public float x;
        public float y;

        public Vector2(float x, float y)
        {
            this.x = x;
            this.y = y;
        }

        public float this[int index]
        {
            get
            {
                switch (index)
                {
                    case 0: return x;
                    case 1: return y;
                    default: throw new IndexOutOfRangeException("Invalid Vector2 index " + index + ": it must be 0 or 1.");
                }
            }
            set
            {
                switch (index)
                {
                    case 0: x = value; break;
                    case 1: y = value; break;
                    default: throw new IndexOutOfRangeException("Invalid Vector2 index " + index + ": it must be 0 or 1.");
                }
            }
        }

        public void Set(float x, float y)
        {
            this.x = x;
            this.y = y;
        }

        public static Vector2 Zero { get { return new Vector2(0f, 0f); } }
        public static Vector2 One { get { return new Vector2(1f, 1f); } }
        public static Vector2 Up { get { return new Vector2(0f, 1f); } }
        public static Vector2 Right { get { return new Vector2(1f, 0f); } }

        // t is clamped to [0, 1].
        public static Vector2 Lerp(Vector2 from, Vector2 to, float t)
        {
            t = Mathf.Saturate(t);
            return new Vector2(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
        }

        // Moves at most maxStep towards target; a negative step moves away from it.
        public static Vector2 StepTowards(Vector2 current, Vector2 target, float maxStep)
        {
            Vector2 difference = target - current;
            float magnitude = difference.Magnitude;
            if (maxStep >= magnitude || magnitude == 0f)
                return target;
            return current + difference / magnitude * maxStep;
        }

        public static Vector2 Scale(Vector2 a, Vector2 b)
        {
            return new Vector2(a.x * b.x, a.y * b.y);
        }

        public void Scale(Vector2 factors)
        {
            x *= factors.x;
            y *= factors.y;
        }

        // Becomes the unit vector along itself; (0, 0) when not longer than 1e-5 (or NaN).
        public void Normalize()
        {
            float magnitude = Magnitude;
            if (magnitude > Epsilon)
                this /= magnitude;
            else
                this = Zero;
        }

        public Vector2 Normalized
        {
            get
            {
                Vector2 normalized = this;
                normalized.Normalize();
                return normalized;
            }
        }

        public static float Dot(Vector2 a, Vector2 b)
        {
            return a.x * b.x + a.y * b.y;
        }

        public float Magnitude { get { return Mathf.Sqrt(x * x + y * y); } }

        public float SqrMagnitude { get { return x * x + y * y; } }

        public static float SqrMagnitudeOf(Vector2 v)
        {
            return v.x * v.x + v.y * v.y;
        }

        // Degrees between the directions; 90 when either is zero.
        public static float Angle(Vector2 from, Vector2 to)
        {
            return Mathf.Acos(Mathf.Clamp(Dot(from.Normalized, to.Normalized), -1f, 1f)) * Mathf.Rad2Deg;
        }

        public static float Distance(Vector2 a, Vector2 b)
        {
            return (a - b).Magnitude;
        }

        public static Vector2 ClampLength(Vector2 v, float maxLength)
        {
            if (v.SqrMagnitude > maxLength * maxLength)
                return v.Normalized * maxLength;
            return v;
        }

        public static Vector2 Min(Vector2 a, Vector2 b)
        {
            return new Vector2(Mathf.Min(a.x, b.x), Mathf.Min(a.y, b.y));
        }

        public static Vector2 Max(Vector2 a, Vector2 b)
        {
            return new Vector2(Mathf.Max(a.x, b.x), Mathf.Max(a.y, b.y));
        }

        public static Vector2 operator +(Vector2 a, Vector2 b)
        {
            return new Vector2(a.x + b.x, a.y + b.y);
        }

        public static Vector2 operator -(Vector2 a, Vector2 b)
        {
            return new Vector2(a.x - b.x, a.y - b.y);
        }

        public static Vector2 operator -(Vector2 a)
        {
            return new Vector2(-a.x, -a.y);
        }

        public static Vector2 operator *(Vector2 a, float d)
        {
            return new Vector2(a.x * d, a.y * d);
        }

        public static Vector2 operator *(float d, Vector2 a)
        {
            return new Vector2(a.x * d, a.y * d);
        }

        public static Vector2 operator /(Vector2 a, float d)
        {
            return new Vector2(a.x / d, a.y / d);
        }

        // Closer than 1e-5; false both ways when the difference holds a NaN.
        public static bool operator ==(Vector2 a, Vector2 b)
        {
            return SqrMagnitudeOf(a - b) < SqrEpsilon;
        }

        public static bool operator !=(Vector2 a, Vector2 b)
        {
            return SqrMagnitudeOf(a - b) >= SqrEpsilon;
        }

        // z is dropped.
        public static implicit operator Vector2(Vector3 v)
        {
            return new Vector2(v.x, v.y);
        }

        public static implicit operator Vector3(Vector2 v)
        {
            return new Vector3(v.x, v.y, 0f);
        }

        public override string ToString()
        {
            return FormatHelper.Format("({0:F1}, {1:F1})", x, y);
        }

        public string ToString(string format)
        {
            return FormatHelper.FormatEach("({0}, {1})", format, x, y);
        }

        public override int GetHashCode()
        {
            return BitConverter.SingleToInt32Bits(x) ^ (BitConverter.SingleToInt32Bits(y) << 2);
        }

        // Exact: NaN equals NaN and 0 equals -0, component by component.
        public override bool Equals(object other)
        {
            if (!(other is Vector2))
                return false;
            Vector2 vector = (Vector2)other;
            return x.Equals(vector.x) && y.Equals(vector.y);
        }
    }
}
