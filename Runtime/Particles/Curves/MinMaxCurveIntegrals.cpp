/*
 * Bakes the integral and the double integral of a curve once, then answers each query by blending
 * the baked polynomials with r. Constant states skip the baking and are computed from the curve at
 * each call. The curve is held by reference, so it must outlive the object.
 */
#include "Runtime/Particles/Curves/MinMaxCurveIntegrals.h"

#include <cmath>

namespace
{
bool IsConstantState(const MinMaxCurve& curve)
{
    return curve.GetState() == kMinMaxCurveScalar || curve.GetState() == kMinMaxCurveRandomBetweenScalars;
}

// The range over r in [0, 1] of a constant (or a blend of two constants) times k.
ValueRange ConstantRange(const MinMaxCurve& curve, float k)
{
    ValueRange range = {0.0f, 0.0f};
    // The blend is linear in r, and both c t and c t^2 / 2 are farthest from 0 at t = 1, so the
    // two ends of r give the extremes there, with k = 1 or 0.5.
    range.Extend(curve.Evaluate(0.0f, 0.0f) * k);
    range.Extend(curve.Evaluate(0.0f, 1.0f) * k);
    return range;
}
}

MinMaxCurveIntegrals::MinMaxCurveIntegrals(const MinMaxCurve& curve) : m_Curve(curve), m_Constant(IsConstantState(curve))
{
    if (m_Constant)
        return;
    curve.BuildPiecewise(m_MaxIntegral, m_MinIntegral);
    // Copied before Integrate changes the originals, since both integrations start from the plain
    // polynomial.
    m_MaxDoubleIntegral = m_MaxIntegral;
    m_MinDoubleIntegral = m_MinIntegral;
    m_MaxIntegral.Integrate();
    m_MinIntegral.Integrate();
    m_MaxDoubleIntegral.DoubleIntegrate();
    m_MinDoubleIntegral.DoubleIntegrate();
}

float MinMaxCurveIntegrals::Integral(float t, float r) const
{
    if (m_Constant)
        return m_Curve.Evaluate(t, r) * t;
    return (1.0f - r) * m_MinIntegral.EvaluateIntegrated(t) + r * m_MaxIntegral.EvaluateIntegrated(t);
}

float MinMaxCurveIntegrals::DoubleIntegral(float t, float r) const
{
    // A constant 3 at t = 0.5 gives 3 * 0.125 = 0.375.
    if (m_Constant)
        return m_Curve.Evaluate(t, r) * (0.5f * t * t);
    return (1.0f - r) * m_MinDoubleIntegral.EvaluateDoubleIntegrated(t) + r * m_MaxDoubleIntegral.EvaluateDoubleIntegrated(t);
}

ValueRange MinMaxCurveIntegrals::IntegralRange(const MinMaxCurve& curve)
{
    return IsConstantState(curve) ? ConstantRange(curve, 1.0f) : curve.GetIntegratedRange();
}

ValueRange MinMaxCurveIntegrals::DoubleIntegralRange(const MinMaxCurve& curve)
{
    return IsConstantState(curve) ? ConstantRange(curve, 0.5f) : curve.GetDoubleIntegratedRange();
}
