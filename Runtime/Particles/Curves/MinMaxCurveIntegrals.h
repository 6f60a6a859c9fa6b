#pragma once

#include "Runtime/Particles/Curves/CurvePolynomials.h"
#include "Runtime/Particles/Curves/MinMaxCurve.h"

// The integral and the double integral from 0 of a curve that can be integrated
// (MinMaxCurve::CanIntegrate), over normalized time t, blended between its min and max curve by
// a particle's random value r as the curve's own evaluation blends them; built once for a pass
// over many particles. A constant, or a random blend of two constants, integrates to c t and
// c t^2 / 2.
class MinMaxCurveIntegrals
{
public:
    explicit MinMaxCurveIntegrals(const MinMaxCurve& curve);

    float Integral(float t, float r) const;
    float DoubleIntegral(float t, float r) const;

    // The ranges over t in [0, 1] of both, from (0, 0).
    static ValueRange IntegralRange(const MinMaxCurve& curve);
    static ValueRange DoubleIntegralRange(const MinMaxCurve& curve);

private:
    const MinMaxCurve& m_Curve;
    bool m_Constant;
    PiecewisePolynomial m_MaxIntegral;
    PiecewisePolynomial m_MinIntegral;
    PiecewisePolynomial m_MaxDoubleIntegral;
    PiecewisePolynomial m_MinDoubleIntegral;
};
