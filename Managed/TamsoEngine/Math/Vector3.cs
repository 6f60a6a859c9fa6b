using System;
using System.Runtime.InteropServices;

namespace TamsoEngine
{
    // Three single-precision components laid out as the engine's Vector3f: positions, directions,
    // velocities, forces, scales and Euler angles. Equality (==) is tolerant, Equals exact.
    [StructLayout(LayoutKind.Sequential)]
    public partial struct Vector3
    {
        // Lengths not above this count as zero.
        private const float Epsilon = 1E-05f;
        // Epsilon squared in single precision.
        private const float SqrEpsilon = 9.99999944E-11f;
        private const float SmallestNormal = 1.17549435E-38f;

        public float x;
        public float y;
        public float z;

        public Vector3(float x, float y, float z)
        {
            this.x = x;
            this.y = y;
            this.z = z;
        }

        public Vector3(float x, float y)
        {
            this.x = x;
            this.y = y;
            z = 0f;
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
                    default: throw new IndexOutOfRangeException("Invalid Vector3 index " + index + ": it must be 0, 1 or 2.");
                }
            }
            set
            {
                switch (index)
                {
                    case 0: x = value; break;
                    case 1: y = value; break;
                    case 2: z = value; break;
                    default: throw new IndexOutOfRangeException("Invalid Vector3 index " + index + ": it must be 0, 1 or 2.");
                }
            }
        }

        public void Set(float x, float y, float z)
        {
            this.x = x;
            this.y = y;
            this.z = z;
        }

        public static Vector3 Zero { get { return new Vector3(0f, 0f, 0f); } }
        public static Vector3 One { get { return new Vector3(1f, 1f, 1f); } }
        public static Vector3 Forward { get { return new Vector3(0f, 0f, 1f); } }
        public static Vector3 Back { get { return new Vector3(0f, 0f, -1f); } }
        public static Vector3 Up { get { return new Vector3(0f, 1f, 0f); } }
        public static Vector3 Down { get { return new Vector3(0f, -1f, 0f); } }
        public static Vector3 Left { get { return new Vector3(-1f, 0f, 0f); } }
        public static Vector3 Right { get { return new Vector3(1f, 0f, 0f); } }
        // The same as Forward.
        public static Vector3 ForwardAlias { get { return new Vector3(0f, 0f, 1f); } }

        public static Vector3 operator +(Vector3 a, Vector3 b)
        {
            return new Vector3(a.x + b.x, a.y + b.y, a.z + b.z);
        }

        public static Vector3 operator -(Vector3 a, Vector3 b)
        {
            return new Vector3(a.x - b.x, a.y - b.y, a.z - b.z);
        }

        public static Vector3 operator -(Vector3 a)
        {
            return new Vector3(-a.x, -a.y, -a.z);
        }

        public static Vector3 operator *(Vector3 a, float d)
        {
            return new Vector3(a.x * d, a.y * d, a.z * d);
        }

        public static Vector3 operator *(float d, Vector3 a)
        {
            return new Vector3(a.x * d, a.y * d, a.z * d);
        }

        public static Vector3 operator /(Vector3 a, float d)
        {
            return new Vector3(a.x / d, a.y / d, a.z / d);
        }

        // Closer than 1e-5; false both ways when the difference holds a NaN.
        public static bool operator ==(Vector3 a, Vector3 b)
        {
            return SqrMagnitudeOf(a - b) < SqrEpsilon;
        }

        public static bool operator !=(Vector3 a, Vector3 b)
        {
            return SqrMagnitudeOf(a - b) >= SqrEpsilon;
        }

        public static float Dot(Vector3 a, Vector3 b)
        {
            return a.x * b.x + a.y * b.y + a.z * b.z;
        }

        public static Vector3 Cross(Vector3 a, Vector3 b)
        {
            return new Vector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
        }

        public static Vector3 Scale(Vector3 a, Vector3 b)
        {
            return new Vector3(a.x * b.x, a.y * b.y, a.z * b.z);
        }

        public void Scale(Vector3 factors)
        {
            x *= factors.x;
            y *= factors.y;
            z *= factors.z;
        }

        public static float MagnitudeOf(Vector3 v)
        {
            return Mathf.Sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        }

        public float Magnitude { get { return MagnitudeOf(this); } }

        public static float SqrMagnitudeOf(Vector3 v)
        {
            return v.x * v.x + v.y * v.y + v.z * v.z;
        }

        public float SqrMagnitude { get { return SqrMagnitudeOf(this); } }

        // The unit vector along v; Zero when v is not longer than 1e-5 (or NaN).
        public static Vector3 Normalize(Vector3 v)
        {
            float magnitude = MagnitudeOf(v);
            if (magnitude > Epsilon)
                return v / magnitude;
            return Zero;
        }

        public void Normalize()
        {
            this = Normalize(this);
        }

        public Vector3 Normalized { get { return Normalize(this); } }

        // One expression: the differences are not rounded to floats before they are squared.
        public static float Distance(Vector3 a, Vector3 b)
        {
            return Mathf.Sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
        }

        // Degrees between the directions; 90 when either is zero.
        public static float Angle(Vector3 from, Vector3 to)
        {
            return AngleRadians(from, to) * Mathf.Rad2Deg;
        }

        public static float AngleRadians(Vector3 from, Vector3 to)
        {
            float cosine = Dot(from.Normalized, to.Normalized);
            cosine = Mathf.Clamp(cosine, -1f, 1f);
            return Mathf.Acos(cosine);
        }

        public static Vector3 ClampLength(Vector3 v, float maxLength)
        {
            if (v.SqrMagnitude > maxLength * maxLength)
                return v.Normalized * maxLength;
            return v;
        }

        public static Vector3 Min(Vector3 a, Vector3 b)
        {
            return new Vector3(Mathf.Min(a.x, b.x), Mathf.Min(a.y, b.y), Mathf.Min(a.z, b.z));
        }

        public static Vector3 Max(Vector3 a, Vector3 b)
        {
            return new Vector3(Mathf.Max(a.x, b.x), Mathf.Max(a.y, b.y), Mathf.Max(a.z, b.z));
        }

        // Zero onto a vector whose squared length is below the smallest normal float.
        public static Vector3 Project(Vector3 v, Vector3 onto)
        {
            float sqrLength = Dot(onto, onto);
            if (sqrLength < SmallestNormal)
                return Zero;
            return onto * Dot(v, onto) / sqrLength;
        }

        // The part of v perpendicular to the axis.
        public static Vector3 Reject(Vector3 axis, Vector3 v)
        {
            return v - Project(v, axis);
        }

        // The normal is used as it is, not normalized.
        public static Vector3 Reflect(Vector3 direction, Vector3 normal)
        {
            return -2f * Dot(normal, direction) * normal + direction;
        }

        // t is clamped to [0, 1].
        public static Vector3 Lerp(Vector3 from, Vector3 to, float t)
        {
            t = Mathf.Saturate(t);
            return new Vector3(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t);
        }

        // Moves at most maxStep towards target; a negative step moves away from it.
        public static Vector3 StepTowards(Vector3 current, Vector3 target, float maxStep)
        {
            Vector3 difference = target - current;
            float magnitude = difference.Magnitude;
            if (maxStep >= magnitude || magnitude == 0f)
                return target;
            return current + difference / magnitude * maxStep;
        }

        public static Vector3 SmoothDamp(Vector3 current, Vector3 target, ref Vector3 velocity, float smoothTime, float maxSpeed)
        {
            return SmoothDamp(current, target, ref velocity, smoothTime, maxSpeed, Time.deltaTime);
        }

        public static Vector3 SmoothDamp(Vector3 current, Vector3 target, ref Vector3 velocity, float smoothTime)
        {
            return SmoothDamp(current, target, ref velocity, smoothTime, Mathf.Infinity, Time.deltaTime);
        }

        // A critically damped spring towards target, reaching it in about smoothTime seconds at
        // no more than maxSpeed; the caller keeps the velocity between calls.
        public static Vector3 SmoothDamp(Vector3 current, Vector3 target, ref Vector3 velocity, float smoothTime, float maxSpeed, float deltaTime)
        {
            smoothTime = Mathf.Max(0.0001f, smoothTime);
            float omega = 2f / smoothTime;
            float x = omega * deltaTime;
            float decay = 1f / (1f + x + 0.48f * x * x + 0.235f * x * x * x);
            Vector3 change = current - target;
            Vector3 originalTarget = target;
            change = ClampLength(change, maxSpeed * smoothTime);
            target = current - change;
            Vector3 temp = (velocity + omega * change) * deltaTime;
            velocity = (velocity - omega * temp) * decay;
            Vector3 output = target + (change + temp) * decay;
            if (Dot(originalTarget - current, output - originalTarget) > 0f)
            {
                output = originalTarget;
                velocity = (output - originalTarget) / deltaTime;
            }
            return output;
        }

        // Makes normal a unit vector and tangent a unit vector perpendicular to it.
        public static void OrthoNormalize(ref Vector3 normal, ref Vector3 tangent)
        {
            Internal_OrthoNormalize2(ref normal, ref tangent);
        }

        // As above, then makes binormal a unit vector perpendicular to both.
        public static void OrthoNormalize(ref Vector3 normal, ref Vector3 tangent, ref Vector3 binormal)
        {
            Internal_OrthoNormalize3(ref normal, ref tangent, ref binormal);
        }

        public override string ToString()
        {
            return FormatHelper.Format("({0:F1}, {1:F1}, {2:F1})", x, y, z);
        }

        public string ToString(string format)
        {
            return FormatHelper.FormatEach("({0}, {1}, {2})", format, x, y, z);
        }

        public override int GetHashCode()
        {
            return BitConverter.SingleToInt32Bits(x) ^ (BitConverter.SingleToInt32Bits(y) << 2)
                   ^ (BitConverter.SingleToInt32Bits(z) >> 2);
        }

        // Exact: NaN equals NaN and 0 equals -0, component by component.
        public override bool Equals(object other)
        {
            if (!(other is Vector3))
                return false;
            Vector3 vector = (Vector3)other;
            return x.Equals(vector.x) && y.Equals(vector.y) && z.Equals(vector.z);
        }
    }
}
