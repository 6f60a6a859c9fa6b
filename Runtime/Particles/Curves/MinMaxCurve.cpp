/*
 * Evaluates a particle property at a normalized time and finds the ranges of its value, its
 * integral and its double integral. Evaluate takes the cheapest form the state allows: the scalar,
 * the first keys, the prepared two-segment polynomials or the curves themselves. The polynomials
 * already carry the scalar, so Evaluate multiplies it in only where it bypasses them.
 * BuildOptimized prepares them from the curves, the scalar and the state; the integrated ranges
 * start from them when isOptimized is set and from piecewise polynomials otherwise.
 */
#include "Runtime/Particles/Curves/MinMaxCurve.h"

namespace
{
// A curve of two keys at times 0 and 1 with the value, slopes 0, clamped on both sides.
void SetFlatCurve(AnimationCurve& curve, float value)
{
    const Keyframe keys[2] = {Keyframe(0.0f, value), Keyframe(1.0f, value)};
    curve.AssignKeys(keys, keys + 2);
    curve.SetStoredInfinity(kCurveWrapClamp, kCurveWrapClamp);
}

float FirstKeyValue(const AnimationCurve& curve)
{
    return curve.GetKeyCount() > 0 ? curve.GetKey(0).value : 0.0f;
}
}

MinMaxCurve::MinMaxCurve() : maxCurve(kMemParticles), minCurve(kMemParticles)
{
    SetFlatCurve(maxCurve, 1.0f);
    SetFlatCurve(minCurve, 0.0f);
    // Scale 1 matches the scalar's initial value. isOptimized stays false here, so Evaluate does
    // not use these until Rebuild has set it.
    BuildTwoSegmentPolynomial(maxPolynomial, maxCurve, 1.0f);
    BuildTwoSegmentPolynomial(minPolynomial, minCurve, 1.0f);
}

float MinMaxCurve::Evaluate(float t, float r) const
{
    if (minMaxState == kMinMaxCurveScalar)
        return scalar;
    // With scalar 2, first keys 1 (max) and 0.5 (min) and r = 0.25 this is 0.5 + 0.75 = 1.25.
    if (minMaxState == kMinMaxCurveRandomBetweenScalars)
        return r * scalar * FirstKeyValue(maxCurve) + (1.0f - r) * scalar * FirstKeyValue(minCurve);
    // For a single curve both polynomials are built from maxCurve, so r makes no difference beyond
    // rounding.
    if (isOptimized)
        return (1.0f - r) * minPolynomial.Evaluate(t) + r * maxPolynomial.Evaluate(t);
    const float value = maxCurve.Evaluate(t) * scalar;
    if (minMaxState == kMinMaxCurveRandomBetweenCurves)
        return r * value + (1.0f - r) * minCurve.Evaluate(t) * scalar;
    return value;
}

void MinMaxCurve::SetScalar(float value)
{
    scalar = value;
    Rebuild();
}

bool MinMaxCurve::BuildOptimized()
{
    if (!BuildTwoSegmentPolynomial(maxPolynomial, maxCurve, scalar))
        return false;
    return BuildTwoSegmentPolynomial(minPolynomial, UsesMinCurve() ? minCurve : maxCurve, scalar);
}

ValueRange MinMaxCurve::GetRange() const
{
    ValueRange range = ValueRange::Empty();
    ExtendByCurveValues(range, maxCurve);
    if (UsesMinCurve())
        ExtendByCurveValues(range, minCurve);
    return {scalar * range.minimum, scalar * range.maximum};
}

bool MinMaxCurve::CanIntegrate() const
{
    return IsPiecewiseCurve(maxCurve) && (!UsesMinCurve() || IsPiecewiseCurve(minCurve));
}

void MinMaxCurve::BuildPiecewise(PiecewisePolynomial& max, PiecewisePolynomial& min) const
{
    BuildPiecewisePolynomial(max, maxCurve, scalar);
    BuildPiecewisePolynomial(min, UsesMinCurve() ? minCurve : maxCurve, scalar);
}

ValueRange MinMaxCurve::GetIntegratedRange() const
{
    // An integral from 0 is 0 at t = 0, so 0 belongs to the range whatever the curves are.
    ValueRange range = {0.0f, 0.0f};
    if (isOptimized)
    {
        // Copies, because Integrate rewrites the coefficients in place and Evaluate still needs
        // the plain ones in the members.
        TwoSegmentPolynomial polynomials[2] = {maxPolynomial, minPolynomial};
        for (TwoSegmentPolynomial& polynomial : polynomials)
        {
            polynomial.Integrate();
            range.Extend(IntegratedRange(polynomial));
        }
        return range;
    }
    // This path needs CanIntegrate to hold, as the arrays have room for eight segments.
    PiecewisePolynomial polynomials[2];
    BuildPiecewise(polynomials[0], polynomials[1]);
    for (PiecewisePolynomial& polynomial : polynomials)
    {
        polynomial.Integrate();
        range.Extend(IntegratedRange(polynomial));
    }
    return range;
}

ValueRange MinMaxCurve::GetDoubleIntegratedRange() const
{
    ValueRange range = {0.0f, 0.0f};
    if (isOptimized)
    {
        TwoSegmentPolynomial polynomials[2] = {maxPolynomial, minPolynomial};
        for (TwoSegmentPolynomial& polynomial : polynomials)
        {
            polynomial.DoubleIntegrate();
            range.Extend(DoubleIntegratedRange(polynomial));
        }
        return range;
    }
    PiecewisePolynomial polynomials[2];
    BuildPiecewise(polynomials[0], polynomials[1]);
    for (PiecewisePolynomial& polynomial : polynomials)
    {
        polynomial.DoubleIntegrate();
        range.Extend(DoubleIntegratedRange(polynomial));
    }
    return range;
}
