using System;
using TamsoEngine;

namespace TamsoTests
{
    public static class MathfCases
    {
        // Rounding, signs, clamps and interpolation: managed code, exact results.
        public static void Scalars(CaseTable t)
        {
            t.Exact("Round(2.5)", Mathf.Round(2.5f), 2f);
            t.Exact("Round(3.5)", Mathf.Round(3.5f), 4f);
            t.Exact("Round(-2.5)", Mathf.Round(-2.5f), -2f);
            t.Equal("RoundToInt(3.5)", Mathf.RoundToInt(3.5f), 4);
            t.Equal("RoundToInt(2.5)", Mathf.RoundToInt(2.5f), 2);
            t.Equal("CeilToInt(1.2)", Mathf.CeilToInt(1.2f), 2);
            t.Equal("FloorToInt(-1.2)", Mathf.FloorToInt(-1.2f), -2);
            t.Exact("Ceil(-1.5)", Mathf.Ceil(-1.5f), -1f);
            t.Exact("Floor(-1.5)", Mathf.Floor(-1.5f), -2f);

            t.Exact("Sign(0)", Mathf.Sign(0f), 1f);
            t.Exact("Sign(-0)", Mathf.Sign(-0f), 1f);
            t.Exact("Sign(NaN)", Mathf.Sign(float.NaN), -1f);
            t.Exact("Sign(-3)", Mathf.Sign(-3f), -1f);
            t.Exact("Abs(-2.5)", Mathf.Abs(-2.5f), 2.5f);
            t.Equal("Abs(-3)", Mathf.Abs(-3), 3);
            t.Raises<OverflowException>("Abs(int.MinValue)", () => Mathf.Abs(int.MinValue));

            t.Exact("Saturate(-0.5)", Mathf.Saturate(-0.5f), 0f);
            t.Exact("Saturate(1.5)", Mathf.Saturate(1.5f), 1f);
            t.Exact("Saturate(NaN)", Mathf.Saturate(float.NaN), float.NaN);
            t.Exact("Clamp(5, 10, 0)", Mathf.Clamp(5f, 10f, 0f), 10f);
            t.Exact("Clamp(20, 10, 0)", Mathf.Clamp(20f, 10f, 0f), 0f);
            t.Exact("Clamp(NaN, 0, 1)", Mathf.Clamp(float.NaN, 0f, 1f), float.NaN);
            t.Equal("ClampInt(5, 0, 3)", Mathf.ClampInt(5, 0, 3), 3);
            t.Exact("Lerp(0, 10, 2)", Mathf.Lerp(0f, 10f, 2f), 10f);
            t.Exact("Lerp(0, 10, -1)", Mathf.Lerp(0f, 10f, -1f), 0f);
            t.Exact("Lerp(0, 10, 0.25)", Mathf.Lerp(0f, 10f, 0.25f), 2.5f);
            t.Exact("SmoothStep(0, 10, 0.25)", Mathf.SmoothStep(0f, 10f, 0.25f), 1.5625f);
            t.Exact("SmoothStep(0, 10, 2)", Mathf.SmoothStep(0f, 10f, 2f), 10f);

            t.Exact("Min(NaN, 1)", Mathf.Min(float.NaN, 1f), 1f);
            t.Exact("Min(1, NaN)", Mathf.Min(1f, float.NaN), float.NaN);
            t.Exact("Max(NaN, 1)", Mathf.Max(float.NaN, 1f), 1f);
            t.Exact("Min()", Mathf.Min(), 0f);
            t.Exact("Min(3, 1, 2)", Mathf.Min(3f, 1f, 2f), 1f);
            t.Exact("Max()", Mathf.Max(), 0f);
            t.Exact("Max(1, 3, 2)", Mathf.Max(1f, 3f, 2f), 3f);
            t.Equal("MinInt()", Mathf.MinInt(), 0);
            t.Equal("MinInt(3, -1, 2)", Mathf.MinInt(3, -1, 2), -1);
            t.Equal("MaxInt()", Mathf.MaxInt(), 0);
            t.Equal("MaxInt(3, 5, 4)", Mathf.MaxInt(3, 5, 4), 5);

            t.Exact("InverseLerp(10, 0, 2.5)", Mathf.InverseLerp(10f, 0f, 2.5f), 0.75f);
            t.Exact("InverseLerp(5, 5, 5)", Mathf.InverseLerp(5f, 5f, 5f), 0f);
            t.Exact("InverseLerp(0, 10, 2.5)", Mathf.InverseLerp(0f, 10f, 2.5f), 0.25f);
            t.Exact("InverseLerp(0, 10, -1)", Mathf.InverseLerp(0f, 10f, -1f), 0f);
            t.Exact("InverseLerp(10, 0, 11)", Mathf.InverseLerp(10f, 0f, 11f), 0f);
            t.Exact("InverseLerp(NaN, 1, 0.5)", Mathf.InverseLerp(float.NaN, 1f, 0.5f), 0f);

            t.True("NearlyEqual(1, 1.0000005)", Mathf.NearlyEqual(1f, 1.0000005f));
            t.True("not NearlyEqual(1, 1.00001)", !Mathf.NearlyEqual(1f, 1.00001f));
            t.True("not NearlyEqual(0, 1e-37)", !Mathf.NearlyEqual(0f, 1e-37f));
            t.True("NearlyEqual(0, 9e-38)", Mathf.NearlyEqual(0f, 9e-38f));

            t.Exact("GammaCurve(0.5, 2, 3)", Mathf.GammaCurve(0.5f, 2f, 3f), 0.03125f);
            t.Exact("GammaCurve(-0.5, 2, 3)", Mathf.GammaCurve(-0.5f, 2f, 3f), -0.03125f);
            t.Exact("GammaCurve(-3, 2, 3)", Mathf.GammaCurve(-3f, 2f, 3f), -3f);
        }

        // Angles in degrees, wrapping and stepping.
        public static void Angles(CaseTable t)
        {
            t.Exact("AngleDifference(10, 350)", Mathf.AngleDifference(10f, 350f), -20f);
            t.Exact("AngleDifference(350, 10)", Mathf.AngleDifference(350f, 10f), 20f);
            t.Exact("AngleDifference(0, 180)", Mathf.AngleDifference(0f, 180f), 180f);
            t.Exact("AngleDifference(0, 540)", Mathf.AngleDifference(0f, 540f), 180f);
            t.Exact("LerpDegrees(350, 10, 0.5)", Mathf.LerpDegrees(350f, 10f, 0.5f), 360f);
            t.Exact("StepTowards(0, 10, 3)", Mathf.StepTowards(0f, 10f, 3f), 3f);
            t.Exact("StepTowards(9, 10, 3)", Mathf.StepTowards(9f, 10f, 3f), 10f);
            t.Exact("StepTowards(0, 10, -3)", Mathf.StepTowards(0f, 10f, -3f), -3f);
            t.Exact("StepTowardsDegrees(350, 10, 5)", Mathf.StepTowardsDegrees(350f, 10f, 5f), 355f);
            t.Exact("StepTowardsDegrees(350, 10, 30)", Mathf.StepTowardsDegrees(350f, 10f, 30f), 370f);
            t.Exact("Wrap(370, 360)", Mathf.Wrap(370f, 360f), 10f);
            t.Exact("Wrap(-10, 360)", Mathf.Wrap(-10f, 360f), 350f);
            t.Exact("Wrap(1, 0)", Mathf.Wrap(1f, 0f), float.NaN);
            t.Exact("TriangleWave(1.5, 1)", Mathf.TriangleWave(1.5f, 1f), 0.5f);
            t.Exact("TriangleWave(3, 2)", Mathf.TriangleWave(3f, 2f), 1f);
            t.Exact("TriangleWave(1, 0)", Mathf.TriangleWave(1f, 0f), float.NaN);
        }

        // The base library in double, converted to the nearest float.
        public static void Library(CaseTable t)
        {
            t.Exact("Atan2(1, 1)", Mathf.Atan2(1f, 1f), 0.785398185f);
            t.Exact("Sqrt(2)", Mathf.Sqrt(2f), 1.41421354f);
            t.Exact("Pow(2, 0.5)", Mathf.Pow(2f, 0.5f), 1.41421354f);
            t.Exact("Exp(0)", Mathf.Exp(0f), 1f);
            t.Exact("Log(8, 2)", Mathf.Log(8f, 2f), 3f);
            t.Exact("Log(1, 0.5) is +0", Mathf.Log(1f, 0.5f), 0f);
            t.Exact("Log(-1)", Mathf.Log(-1f), float.NaN);
            t.Exact("Log10(1000)", Mathf.Log10(1000f), 3f);
            t.Exact("Acos(2)", Mathf.Acos(2f), float.NaN);
        }

        // The critically damped follower; each intermediate is a float.
        public static void SmoothDamp(CaseTable t)
        {
            float velocity = 0f;
            t.Exact("SmoothDamp(0, 1, 0, 1, inf, 1)", Mathf.SmoothDamp(0f, 1f, ref velocity, 1f, Mathf.Infinity, 1f), 0.558823526f);
            t.Exact("its velocity 4 / 6.8", velocity, 0.588235319f);

            velocity = 0f;
            t.Exact("SmoothDamp limited to speed 0.1", Mathf.SmoothDamp(0f, 1f, ref velocity, 1f, 0.1f, 1f), 0.0558823533f);
            t.Exact("its velocity", velocity, 0.0588235334f);

            velocity = 0f;
            t.Exact("SmoothDamp at the target", Mathf.SmoothDamp(2f, 2f, ref velocity, 1f, Mathf.Infinity, 0.1f), 2f);
            t.Exact("leaves the velocity 0", velocity, 0f);

            velocity = 0f;
            t.Exact("smoothTime 0 acts as 1e-4", Mathf.SmoothDamp(0f, 1f, ref velocity, 0f, Mathf.Infinity, 0.5f), 0.99999994f);
            t.Exact("its velocity", velocity, 0.000850890006f);

            velocity = 0f;
            t.Exact("SmoothDampDegrees(350, 10) goes the short way",
                    Mathf.SmoothDampDegrees(350f, 10f, ref velocity, 1f, Mathf.Infinity, 1f), 361.176483f);
            t.Exact("its velocity", velocity, 11.7647066f);
        }

        // The native helpers: power-of-two rounding, colour-space curves and noise.
        public static void Native(CaseTable t)
        {
            t.Equal("ClosestPowerOfTwo(3)", Mathf.ClosestPowerOfTwo(3), 4);
            t.Equal("ClosestPowerOfTwo(5)", Mathf.ClosestPowerOfTwo(5), 4);
            t.Equal("ClosestPowerOfTwo(6)", Mathf.ClosestPowerOfTwo(6), 8);
            t.Equal("ClosestPowerOfTwo(0)", Mathf.ClosestPowerOfTwo(0), 0);
            t.Equal("NextPowerOfTwo(0)", Mathf.NextPowerOfTwo(0), 0);
            t.Equal("NextPowerOfTwo(1)", Mathf.NextPowerOfTwo(1), 1);
            t.Equal("NextPowerOfTwo(5)", Mathf.NextPowerOfTwo(5), 8);
            t.Equal("NextPowerOfTwo(-3)", Mathf.NextPowerOfTwo(-3), 0);
            t.Equal("NextPowerOfTwo(2^30 + 1)", Mathf.NextPowerOfTwo((1 << 30) + 1), int.MinValue);
            t.True("IsPowerOfTwo(0)", Mathf.IsPowerOfTwo(0));
            t.True("not IsPowerOfTwo(6)", !Mathf.IsPowerOfTwo(6));
            t.Near("GammaToLinearSpace(1)", Mathf.GammaToLinearSpace(1f), 1f, 0);
            t.Near("GammaToLinearSpace(0.5)", Mathf.GammaToLinearSpace(0.5f), 0.214041144f, 4);
            t.Near("LinearToGammaSpace(2), without the 1.055 scale", Mathf.LinearToGammaSpace(2f), 1.33483374f, 4);
            t.Near("LinearToGammaSpace(0.001)", Mathf.LinearToGammaSpace(0.001f), 0.01292f, 4);
            t.Exact("LinearToGammaSpace(-1)", Mathf.LinearToGammaSpace(-1f), 0f);
            t.Near("PerlinNoise at an integer point", Mathf.PerlinNoise(3f, 5f), 0.465273082f, 4);
            t.Near("PerlinNoise(3.7, 1.2)", Mathf.PerlinNoise(3.7f, 1.2f), 0.725034058f, 4);
            t.Exact("PerlinNoise mirrored in x", Mathf.PerlinNoise(-3.7f, 1.2f), Mathf.PerlinNoise(3.7f, 1.2f));
            t.Exact("PerlinNoise mirrored in y", Mathf.PerlinNoise(3.7f, -1.2f), Mathf.PerlinNoise(3.7f, 1.2f));
        }
    }
}
