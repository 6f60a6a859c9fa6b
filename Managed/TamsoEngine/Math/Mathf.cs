using System;

namespace TamsoEngine
{
    // Scalar functions in single precision: trigonometry and powers through the base library,
    // clamping and interpolation, angle arithmetic in degrees, a critically damped follower, and
    // the power-of-two, colour-space and noise helpers of the engine.
    public partial struct Mathf
    {
        public const float PI = 3.14159274f;
        public const float Infinity = float.PositiveInfinity;
        public const float NegativeInfinity = float.NegativeInfinity;
        public const float Deg2Rad = 0.0174532924f;
        public const float Rad2Deg = 57.29578f;

        public static float Sin(float f)
        {
            return (float)Math.Sin(f);
        }

        public static float Cos(float f)
        {
            return (float)Math.Cos(f);
        }

        public static float Tan(float f)
        {
            return (float)Math.Tan(f);
        }

        public static float Asin(float f)
        {
            return (float)Math.Asin(f);
        }

        public static float Acos(float f)
        {
            return (float)Math.Acos(f);
        }

        public static float Atan(float f)
        {
            return (float)Math.Atan(f);
        }

        public static float Atan2(float y, float x)
        {
            return (float)Math.Atan2(y, x);
        }

        public static float Sqrt(float f)
        {
            return (float)Math.Sqrt(f);
        }

        public static float Abs(float f)
        {
            return Math.Abs(f);
        }

        // Raises the base library's overflow error for the most negative int.
        public static int Abs(int value)
        {
            return Math.Abs(value);
        }

        public static float Min(float a, float b)
        {
            return a < b ? a : b;
        }

        // 0 for no values.
        public static float Min(params float[] values)
        {
            if (values.Length == 0)
                return 0f;
            float min = values[0];
            for (int i = 1; i < values.Length; i++)
            {
                if (values[i] < min)
                    min = values[i];
            }
            return min;
        }

        public static int MinInt(int a, int b)
        {
            return a < b ? a : b;
        }

        // 0 for no values.
        public static int MinInt(params int[] values)
        {
            if (values.Length == 0)
                return 0;
            int min = values[0];
            for (int i = 1; i < values.Length; i++)
            {
                if (values[i] < min)
                    min = values[i];
            }
            return min;
        }

        public static float Max(float a, float b)
        {
            return a > b ? a : b;
        }

        // 0 for no values.
        public static float Max(params float[] values)
        {
            if (values.Length == 0)
                return 0f;
            float max = values[0];
            for (int i = 1; i < values.Length; i++)
            {
                if (values[i] > max)
                    max = values[i];
            }
            return max;
        }

        public static int MaxInt(int a, int b)
        {
            return a > b ? a : b;
        }

        // 0 for no values.
        public static int MaxInt(params int[] values)
        {
            if (values.Length == 0)
                return 0;
            int max = values[0];
            for (int i = 1; i < values.Length; i++)
            {
                if (values[i] > max)
                    max = values[i];
            }
            return max;
        }

        public static float Pow(float f, float p)
        {
            return (float)Math.Pow(f, p);
        }

        public static float Exp(float power)
        {
            return (float)Math.Exp(power);
        }

        // The logarithm of f to the base p: ln f / ln p, a negative zero given as +0.
        public static float Log(float f, float p)
        {
            double quotient = Math.Log(f) / Math.Log(p);
            return quotient == 0.0 ? 0f : (float)quotient;
        }

        public static float Log(float f)
        {
            return (float)Math.Log(f);
        }

        public static float Log10(float f)
        {
            return (float)Math.Log10(f);
        }

        public static float Ceil(float f)
        {
            return (float)Math.Ceiling(f);
        }

        public static float Floor(float f)
        {
            return (float)Math.Floor(f);
        }

        // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
        public static float Round(float f)
        {
            return (float)Math.Round(f);
        }

        public static int CeilToInt(float f)
        {
            return (int)Math.Ceiling(f);
        }

        public static int FloorToInt(float f)
        {
            return (int)Math.Floor(f);
        }

        // Halves go to the even neighbour.
        public static int RoundToInt(float f)
        {
            return (int)Math.Round(f);
        }

        // 1 for zero of either sign, -1 for NaN.
        public static float Sign(float f)
        {
            return f >= 0f ? 1f : -1f;
        }

        // The lower bound is tested first, so with min above max a value below min gives min.
        public static float Clamp(float value, float min, float max)
        {
            if (value < min)
                return min;
            if (value > max)
                return max;
            return value;
        }

        public static int ClampInt(int value, int min, int max)
        {
            if (value < min)
                return min;
            if (value > max)
                return max;
            return value;
        }

        // Clamps to [0, 1]; NaN stays NaN.
        public static float Saturate(float value)
        {
            if (value < 0f)
                return 0f;
            if (value > 1f)
                return 1f;
            return value;
        }

        public static float Lerp(float from, float to, float t)
        {
            return from + (to - from) * Saturate(t);
        }

        // Interpolates along the shorter way round; the result is not wrapped into [0, 360).
        public static float LerpDegrees(float a, float b, float t)
        {
            float difference = Wrap(b - a, 360f);
            if (difference > 180f)
                difference -= 360f;
            return a + difference * Saturate(t);
        }

        // A negative maxDelta moves away from the target.
        public static float StepTowards(float current, float target, float maxDelta)
        {
            if (Abs(target - current) <= maxDelta)
                return target;
            return current + Sign(target - current) * maxDelta;
        }

        public static float StepTowardsDegrees(float current, float target, float maxDelta)
        {
            return StepTowards(current, current + AngleDifference(current, target), maxDelta);
        }

        // Hermite interpolation with zero slope at both ends.
        public static float SmoothStep(float from, float to, float t)
        {
            t = Saturate(t);
            float s = t * (t * (-2f * t)) + t * (t * 3f);
            return to * s + from * (1f - s);
        }

        // value scaled into [-absMax, absMax], raised to gamma and scaled back; values beyond
        // absMax pass unchanged.
        public static float GammaCurve(float value, float absMax, float gamma)
        {
            bool negative = value < 0f;
            float magnitude = Abs(value);
            if (magnitude > absMax)
                return negative ? -magnitude : magnitude;
            float curved = Pow(magnitude / absMax, gamma) * absMax;
            return negative ? -curved : curved;
        }

        // Equal within a millionth of the larger magnitude, or within 2^-123 near zero.
        public static bool NearlyEqual(float a, float b)
        {
            return Abs(b - a) < Max(1E-06f * Max(Abs(a), Abs(b)), 9.40395481E-38f);
        }

        public static float SmoothDamp(float current, float target, ref float velocity, float smoothTime, float maxSpeed)
        {
            return SmoothDamp(current, target, ref velocity, smoothTime, maxSpeed, Time.deltaTime);
        }

        public static float SmoothDamp(float current, float target, ref float velocity, float smoothTime)
        {
            return SmoothDamp(current, target, ref velocity, smoothTime, Infinity, Time.deltaTime);
        }

        // A critically damped spring towards target, reaching it in about smoothTime seconds at
        // no more than maxSpeed; the caller keeps the velocity between calls.
        public static float SmoothDamp(float current, float target, ref float velocity, float smoothTime, float maxSpeed, float deltaTime)
        {
            smoothTime = Max(0.0001f, smoothTime);
            float omega = 2f / smoothTime;
            float x = omega * deltaTime;
            float decay = 1f / (1f + x + 0.48f * x * x + 0.235f * x * x * x);
            float change = current - target;
            float originalTarget = target;
            float maxChange = maxSpeed * smoothTime;
            change = Clamp(change, -maxChange, maxChange);
            target = current - change;
            float temp = (velocity + omega * change) * deltaTime;
            velocity = (velocity - omega * temp) * decay;
            float output = target + (change + temp) * decay;
            if ((originalTarget - current > 0f) == (output > originalTarget))
            {
                output = originalTarget;
                velocity = (output - originalTarget) / deltaTime;
            }
            return output;
        }

        public static float SmoothDampDegrees(float current, float target, ref float velocity, float smoothTime, float maxSpeed)
        {
            return SmoothDamp(current, current + AngleDifference(current, target), ref velocity, smoothTime, maxSpeed);
        }

        public static float SmoothDampDegrees(float current, float target, ref float velocity, float smoothTime)
        {
            return SmoothDamp(current, current + AngleDifference(current, target), ref velocity, smoothTime);
        }

        public static float SmoothDampDegrees(float current, float target, ref float velocity, float smoothTime, float maxSpeed, float deltaTime)
        {
            return SmoothDamp(current, current + AngleDifference(current, target), ref velocity, smoothTime, maxSpeed, deltaTime);
        }

        // t brought into [0, length) for a positive length.
        public static float Wrap(float t, float length)
        {
            return t - Floor(t / length) * length;
        }

        // Rises from 0 to length and falls back over each period of twice the length.
        public static float TriangleWave(float t, float length)
        {
            t = Wrap(t, length * 2f);
            return length - Abs(t - length);
        }

        // Where value lies between from and to, in [0, 1]; 0 when the two ends coincide.
        public static float InverseLerp(float from, float to, float value)
        {
            if (from < to)
            {
                if (value < from)
                    return 0f;
                if (value > to)
                    return 1f;
                return (value - from) / (to - from);
            }
            if (from > to)
            {
                if (value < to)
                    return 1f;
                if (value > from)
                    return 0f;
                return 1f - (value - to) / (from - to);
            }
            return 0f;
        }

        // The signed turn from current to target, in (-180, 180].
        public static float AngleDifference(float current, float target)
        {
            float difference = Wrap(target - current, 360f);
            if (difference > 180f)
                difference -= 360f;
            return difference;
        }
    }
}
