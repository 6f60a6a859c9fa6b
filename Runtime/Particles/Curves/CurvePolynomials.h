#pragma once

#include "Runtime/Math/AnimationCurve.h"

// Curves of particle properties made into cubic polynomials once, so that evaluating,
// integrating and bounding them costs a few multiplications. Times are normalized (0..1).

// d + x (c + x (b + x a)).
struct PolynomialSegment
{
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 0.0f;

    float Evaluate(float x) const { return d + x * (c + x * (b + x * a)); }
    void Scale(float s);
};

// A curve of at most three keys from time 0 to time 1: segment 0 over [0, splitTime] in x = t,
// segment 1 beyond it in x = t - splitTime. Integrate and DoubleIntegrate turn it into the
// integral (or double integral) from 0, evaluated by the matching Evaluate call.
struct TwoSegmentPolynomial
{
    PolynomialSegment segments[2];
    float splitTime = 1.0f;
    float integralAtSplit = 0.0f;

    float Evaluate(float t) const;
    void Integrate();
    float EvaluateIntegrated(float t) const;
    void DoubleIntegrate();
    float EvaluateDoubleIntegrated(float t) const;
};

// At most three keys, the first within 0.0001 of time 0 and the last within 0.0001 of time 1.
bool IsTwoSegmentCurve(const AnimationCurve& curve);
// The curve times scale; false (and the zero polynomial) when the curve is not a two-segment one.
bool BuildTwoSegmentPolynomial(TwoSegmentPolynomial& out, const AnimationCurve& curve, float scale);

// A curve of up to eight segments: segment i covers (end[i - 1], end[i]] with x measured from
// its start (segment 0 starts at 0); the last one ends at 1.01. Constant segments stand before
// a first key after 0 and after a last key before 1.
struct PiecewisePolynomial
{
    enum { kMaxSegments = 8 };

    PolynomialSegment segments[kMaxSegments];
    float integralOffsets[kMaxSegments] = {};
    float doubleIntegralOffsets[kMaxSegments] = {};
    float endTimes[kMaxSegments] = {};
    int segmentCount = 1;

    float SegmentStart(int i) const { return i == 0 ? 0.0f : endTimes[i - 1]; }
    // The first segment ending at or after t, -1 beyond every end.
    int FindSegment(float t) const;
    void Integrate();
    // 1 beyond the last end time.
    float EvaluateIntegrated(float t) const;
    void DoubleIntegrate();
    float EvaluateDoubleIntegrated(float t) const;

private:
    void ComputeIntegralOffsets();
};

// Fewer than nine segments, counting the constant ones.
bool IsPiecewiseCurve(const AnimationCurve& curve);
void BuildPiecewisePolynomial(PiecewisePolynomial& out, const AnimationCurve& curve, float scale);

// A range being extended: starts empty, (+infinity, -infinity).
struct ValueRange
{
    float minimum;
    float maximum;

    static ValueRange Empty();
    void Extend(float value);
    void Extend(const ValueRange& other);
};

// The values a curve takes between its keys: its keys and the extrema of each segment.
void ExtendByCurveValues(ValueRange& range, const AnimationCurve& curve);
// The range over t in [0, 1] of an integrated (or double-integrated) polynomial, from (0, 0).
ValueRange IntegratedRange(const TwoSegmentPolynomial& integrated);
ValueRange IntegratedRange(const PiecewisePolynomial& integrated);
ValueRange DoubleIntegratedRange(const TwoSegmentPolynomial& doubleIntegrated);
ValueRange DoubleIntegratedRange(const PiecewisePolynomial& doubleIntegrated);

// The real roots of p x^3 + q x^2 + r x + s (at most three), a near-zero p solved as the
// quadratic; returns their count.
int SolveCubic(float p, float q, float r, float s, float roots[3]);
