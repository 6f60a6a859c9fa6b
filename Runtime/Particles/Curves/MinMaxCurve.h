#pragma once

#include <cstdint>

#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Particles/Curves/CurvePolynomials.h"

enum MinMaxCurveState : int16_t
{
    kMinMaxCurveScalar = 0,
    kMinMaxCurveCurve = 1,
    kMinMaxCurveRandomBetweenCurves = 2,
    kMinMaxCurveRandomBetweenScalars = 3
};

// A particle property over normalized time: a constant, a curve, or a random blend r between two
// curves or between the first keys of the two curves, all times `scalar`. Curves of up to three
// keys from 0 to 1 are evaluated through two-segment polynomials that already carry `scalar`;
// whoever changes `scalar` or a curve rebuilds them (SetScalar, Rebuild).
class MinMaxCurve
{
public:
    MinMaxCurve();

    // r is the random blend, 1 for the maximum where there is no randomness.
    float Evaluate(float t, float r = 1.0f) const;

    float GetScalar() const { return scalar; }
    // Stores the scalar and rebuilds the polynomials.
    void SetScalar(float value);
    // Stores the scalar and rebuilds the polynomials; whether the fast path is taken stays.
    void StoreScalar(float value)
    {
        scalar = value;
        BuildOptimized();
    }
    // Rebuilds the polynomials from the curves and the scalar; the fast path is taken only when
    // both could be built.
    void Rebuild() { isOptimized = BuildOptimized(); }
    // Builds both polynomials; true when both curves allow it. The state is not changed.
    bool BuildOptimized();

    bool IsOptimized() const { return isOptimized; }
    int16_t GetState() const { return minMaxState; }
    void SetState(int16_t state) { minMaxState = state; }
    const TwoSegmentPolynomial& GetMaxPolynomial() const { return maxPolynomial; }
    const TwoSegmentPolynomial& GetMinPolynomial() const { return minPolynomial; }
    bool UsesMinCurve() const { return minMaxState == kMinMaxCurveRandomBetweenCurves || minMaxState == kMinMaxCurveRandomBetweenScalars; }

    // The range of the value over t in [0, 1], times the scalar (no swap for a negative scalar).
    ValueRange GetRange() const;
    // Whether the max curve, and the min curve where it is used, make up to eight segments.
    bool CanIntegrate() const;
    // The ranges over t in [0, 1] of the integral and of the double integral from 0.
    ValueRange GetIntegratedRange() const;
    ValueRange GetDoubleIntegratedRange() const;
    // The max curve's polynomial and the min curve's (the max again where the min is not
    // used), both scaled.
    void BuildPiecewise(PiecewisePolynomial& max, PiecewisePolynomial& min) const;

    static const char* GetTypeString() { return "MinMaxCurve"; }

    // "scalar", "maxCurve", "minCurve", "minMaxState", then alignment; reading rebuilds the
    // polynomials.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(scalar, "scalar");
        transfer.Transfer(maxCurve, "maxCurve");
        transfer.Transfer(minCurve, "minCurve");
        transfer.Transfer(minMaxState, "minMaxState");
        transfer.Align();
        if (transfer.IsReading())
            Rebuild();
    }

    AnimationCurve maxCurve;
    AnimationCurve minCurve;

private:
    TwoSegmentPolynomial maxPolynomial;
    TwoSegmentPolynomial minPolynomial;
    float scalar = 1.0f;
    int16_t minMaxState = kMinMaxCurveScalar;
    bool isOptimized = false;
};
