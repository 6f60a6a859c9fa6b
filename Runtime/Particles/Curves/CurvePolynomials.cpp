/*
 * Turns animation curves into cubic segments that can be evaluated, integrated once or twice in
 * closed form, and searched for their value range. A Build function fills a polynomial from a
 * curve, then Integrate or DoubleIntegrate rewrites its coefficients in place, and the matching
 * Evaluate function reads them. Each polynomial takes at most one of these integrations, since a
 * second would divide the coefficients again. IntegratedRange and DoubleIntegratedRange expect
 * polynomials already integrated in the matching way. Within a segment x counts from the segment's
 * own start, not from time 0.
 */
#include "Runtime/Particles/Curves/CurvePolynomials.h"

#include <cmath>
#include <limits>

namespace
{
constexpr float kKeyTimeTolerance = 0.0001f;
// The end time of the last piecewise segment. It lies a little past 1 so that a time of 1 with
// some rounding error still finds a segment.
constexpr float kLastEndTime = 1.01f;

// A x^2 + B x + C = 0: a near-zero A leaves the linear equation, a near-zero B then nothing.
int SolveQuadratic(float a, float b, float c, float roots[2])
{
    // With a near 0 the quadratic formula would divide by almost nothing. A constant, even 0
    // everywhere, reports no root.
    if (std::fabs(a) < 0.00001f)
    {
        if (std::fabs(b) > 0.00001f)
        {
            roots[0] = -c / b;
            return 1;
        }
        return 0;
    }
    const float discriminant = b * b - 4.0f * a * c;
    if (discriminant < 0.0f)
        return 0;
    const float root = std::sqrt(discriminant);
    // The roots are in ascending order only for a positive a, and a double root is reported twice.
    roots[0] = (-b - root) / (2.0f * a);
    roots[1] = (-b + root) / (2.0f * a);
    return 2;
}

// One real root of x^3 + a x^2 + b x + c by Cardano's method.
double CardanoRoot(double a, double b, double c)
{
    // Substituting x = y - a / 3 removes the square term and leaves y^3 + p y + q = 0. The last
    // line undoes the shift.
    const double p = b - a * a / 3.0;
    const double q = 2.0 * a * a * a / 27.0 - a * b / 3.0 + c;
    const double discriminant = q * q / 4.0 + p * p * p / 27.0;
    double y;
    if (discriminant >= 0.0)
    {
        const double root = std::sqrt(discriminant);
        y = std::cbrt(-q / 2.0 + root) + std::cbrt(-q / 2.0 - root);
    }
    else
    {
        // A negative discriminant means three real roots and implies p < 0, so the square root is
        // real and m is not 0. The cosine form gives the largest of the three. The clamp keeps
        // rounding from pushing the argument out of the domain of acos, which would yield NaN.
        const double m = 2.0 * std::sqrt(-p / 3.0);
        y = m * std::cos(std::acos(std::fmax(-1.0, std::fmin(1.0, 3.0 * q / (p * m)))) / 3.0);
    }
    return y - a / 3.0;
}

// The Hermite segments of a curve of at least two keys, scaled, as evaluation computes them.
PolynomialSegment CurveSegment(const AnimationCurve& curve, int lhs)
{
    float coeff[4];
    curve.GetSegmentCoefficients(lhs, coeff);
    PolynomialSegment segment;
    segment.a = coeff[0];
    segment.b = coeff[1];
    segment.c = coeff[2];
    segment.d = coeff[3];
    return segment;
}

PolynomialSegment ConstantSegment(float value)
{
    PolynomialSegment segment;
    segment.d = value;
    return segment;
}

// The integral of a segment over [0, x] before its coefficients are divided.
float SegmentIntegral(const PolynomialSegment& s, float x)
{
    return x * (s.d + x * (s.c / 2.0f + x * (s.b / 3.0f + x * s.a / 4.0f)));
}

// Divides for one integration but leaves a factor x out, so the result still fits a cubic and the
// caller multiplies by x. For 2x, c goes from 2 to 1, and x * (1 * x) gives x^2.
void DivideForIntegral(PolynomialSegment& s)
{
    s.a /= 4.0f;
    s.b /= 3.0f;
    s.c /= 2.0f;
}

// The same for two integrations, with x * x left to the caller. A constant 2 becomes d = 1, and x
// * x * 1 is its double integral.
void DivideForDoubleIntegral(PolynomialSegment& s)
{
    s.a /= 20.0f;
    s.b /= 12.0f;
    s.c /= 6.0f;
    s.d /= 2.0f;
}

// Extends the range by the integral where it turns inside a segment of length length: the real
// roots of the integrated segment's derivative, 4a x^3 + 3b x^2 + 2c x + d.
template<class Evaluate>
void ExtendByTurningPoints(ValueRange& range, const PolynomialSegment& s, float start, float length, Evaluate&& evaluate)
{
    float roots[3];
    // The factors 4, 3 and 2 undo DivideForIntegral, so these are the zeros of the curve itself:
    // its integral turns where the curve crosses 0.
    const int count = SolveCubic(4.0f * s.a, 3.0f * s.b, 2.0f * s.c, s.d, roots);
    for (int i = 0; i < count; ++i)
    {
        // Roots count from the segment's start, hence start + root for evaluate, which works on
        // the whole polynomial. Roots at either end are left out because the callers add the ends
        // themselves.
        if (roots[i] > 0.0f && roots[i] < length)
            range.Extend(evaluate(start + roots[i]));
    }
}

// An approximation from 20 samples, at 0.05 to 1 in steps of 0.05. The range starts as {0, 0}
// because the double integral is 0 at time 0. An extreme between two samples is not seen.
template<class Polynomial>
ValueRange SampledDoubleIntegralRange(const Polynomial& polynomial)
{
    ValueRange range = {0.0f, 0.0f};
    for (int k = 1; k <= 20; ++k)
        range.Extend(polynomial.EvaluateDoubleIntegrated(0.05f * static_cast<float>(k)));
    return range;
}
}

// Belongs before any integration: the integral offsets live outside the segment and would not be
// scaled with it.
void PolynomialSegment::Scale(float s)
{
    a *= s;
    b *= s;
    c *= s;
    d *= s;
}

// ---- two segments ----

float TwoSegmentPolynomial::Evaluate(float t) const
{
    if (t <= splitTime)
        return segments[0].Evaluate(t);
    return segments[1].Evaluate(t - splitTime);
}

void TwoSegmentPolynomial::Integrate()
{
    DivideForIntegral(segments[0]);
    DivideForIntegral(segments[1]);
}

float TwoSegmentPolynomial::EvaluateIntegrated(float t) const
{
    const float v = std::fmin(t, splitTime);
    const float u = std::fmax(t - splitTime, 0.0f);
    // Up to the split u is 0 and the second term vanishes; after it v stays at the split and the
    // first term is the whole area of the first segment. For a constant 2 split at 0.5, t = 0.75
    // gives 0.5 * 2 + 0.25 * 2 = 1.5.
    return v * segments[0].Evaluate(v) + u * segments[1].Evaluate(u);
}

void TwoSegmentPolynomial::DoubleIntegrate()
{
    // Has to come before the divisions, as SegmentIntegral expects the undivided coefficients.
    integralAtSplit = SegmentIntegral(segments[0], splitTime);
    DivideForDoubleIntegral(segments[0]);
    DivideForDoubleIntegral(segments[1]);
}

float TwoSegmentPolynomial::EvaluateDoubleIntegrated(float t) const
{
    const float v = std::fmin(t, splitTime);
    const float u = std::fmax(t - splitTime, 0.0f);
    // The single integral reached at the split goes on adding linearly over u, which the last term
    // covers. For a constant 2 split at 0.5, t = 1 gives 0.25 + 0.25 + 1 * 0.5 = 1.
    return v * v * segments[0].Evaluate(v) + u * u * segments[1].Evaluate(u) + integralAtSplit * u;
}

bool IsTwoSegmentCurve(const AnimationCurve& curve)
{
    const int keys = curve.GetKeyCount();
    if (keys > 3)
        return false;
    if (keys < 2)
        return true;
    // The first segment is evaluated from time 0 and the keys have no constant pieces around them,
    // so the curve itself must span 0 to 1, within the tolerance.
    return std::fabs(curve.GetKey(0).time) < kKeyTimeTolerance && std::fabs(curve.GetKey(keys - 1).time - 1.0f) < kKeyTimeTolerance;
}

bool BuildTwoSegmentPolynomial(TwoSegmentPolynomial& out, const AnimationCurve& curve, float scale)
{
    // Reset first, so a curve that does not fit leaves a default polynomial behind, not the
    // previous one.
    out = TwoSegmentPolynomial();
    if (!IsTwoSegmentCurve(curve))
        return false;
    const int keys = curve.GetKeyCount();
    if (keys == 0)
        return true;
    if (keys == 1)
    {
        out.segments[0].d = out.segments[1].d = scale * curve.GetKey(0).value;
        return true;
    }
    // Two keys make one segment, which stands for the second too, split at the end.
    out.segments[0] = CurveSegment(curve, 0);
    out.segments[1] = keys > 2 ? CurveSegment(curve, 1) : out.segments[0];
    out.segments[0].Scale(scale);
    out.segments[1].Scale(scale);
    out.splitTime = keys > 2 ? curve.GetKey(1).time : 1.0f;
    return true;
}

// ---- up to eight segments ----

int PiecewisePolynomial::FindSegment(float t) const
{
    for (int i = 0; i < segmentCount; ++i)
    {
        // A time exactly on a border belongs to the segment that ends there. Past the last end
        // time the result is -1, which callers must check before indexing.
        if (endTimes[i] >= t)
            return i;
    }
    return -1;
}

void PiecewisePolynomial::ComputeIntegralOffsets()
{
    integralOffsets[0] = 0.0f;
    // Each offset is the area under all earlier segments, so evaluation needs only its own
    // segment. Must run before the coefficients are divided.
    for (int i = 1; i < segmentCount; ++i)
        integralOffsets[i] = integralOffsets[i - 1] + SegmentIntegral(segments[i - 1], endTimes[i - 1] - SegmentStart(i - 1));
}

void PiecewisePolynomial::Integrate()
{
    ComputeIntegralOffsets();
    for (int i = 0; i < segmentCount; ++i)
        DivideForIntegral(segments[i]);
}

float PiecewisePolynomial::EvaluateIntegrated(float t) const
{
    const int i = FindSegment(t);
    if (i < 0)
        return 1.0f;
    const float x = t - SegmentStart(i);
    return integralOffsets[i] + x * segments[i].Evaluate(x);
}

void PiecewisePolynomial::DoubleIntegrate()
{
    ComputeIntegralOffsets();
    for (int i = 0; i < segmentCount; ++i)
        DivideForDoubleIntegral(segments[i]);
    doubleIntegralOffsets[0] = 0.0f;
    for (int i = 1; i < segmentCount; ++i)
    {
        const float length = std::fmax(endTimes[i - 1] - SegmentStart(i - 1), 0.0f);
        // The order is the reverse of the offsets above: this needs the coefficients already
        // divided for the double integral. Each step adds the earlier area carried over the
        // segment's length and the segment's own double integral.
        doubleIntegralOffsets[i] =
            doubleIntegralOffsets[i - 1] + integralOffsets[i - 1] * length + length * length * segments[i - 1].Evaluate(length);
    }
}

float PiecewisePolynomial::EvaluateDoubleIntegrated(float t) const
{
    const int i = FindSegment(t);
    if (i < 0)
        return 1.0f;
    const float x = t - SegmentStart(i);
    return doubleIntegralOffsets[i] + integralOffsets[i] * x + x * x * segments[i].Evaluate(x);
}

bool IsPiecewiseCurve(const AnimationCurve& curve)
{
    const int keys = curve.GetKeyCount();
    if (keys < 2)
        return true;
    // Counts the constant pieces that BuildPiecewisePolynomial adds before a first key not at 0
    // and after a last key not at 1. Nine keys from 0 to 1 make 8 segments and fit; eight keys
    // from 0.1 to 0.9 make 7 + 2 = 9 and do not.
    const int segments = (keys - 1) + (curve.GetKey(0).time != 0.0f ? 1 : 0) + (curve.GetKey(keys - 1).time != 1.0f ? 1 : 0);
    return segments < 9;
}

void BuildPiecewisePolynomial(PiecewisePolynomial& out, const AnimationCurve& curve, float scale)
{
    out = PiecewisePolynomial();
    out.endTimes[0] = kLastEndTime;
    const int keys = curve.GetKeyCount();
    if (keys == 0)
        return;
    if (keys == 1)
    {
        out.segments[0].d = scale * curve.GetKey(0).value;
        return;
    }
    int count = 0;
    const auto add = [&out, &count](const PolynomialSegment& segment, float endTime) {
        // Segments beyond the capacity are dropped to stay inside the arrays, so only a curve that
        // passes IsPiecewiseCurve is sure to be represented whole.
        if (count == PiecewisePolynomial::kMaxSegments)
            return;
        out.segments[count] = segment;
        out.endTimes[count] = endTime;
        ++count;
    };
    const Keyframe& first = curve.GetKey(0);
    const Keyframe& last = curve.GetKey(keys - 1);
    if (first.time != 0.0f)
        add(ConstantSegment(first.value), first.time);
    for (int i = 0; i + 1 < keys; ++i)
        add(CurveSegment(curve, i), curve.GetKey(i + 1).time);
    if (last.time != 1.0f)
        add(ConstantSegment(last.value), kLastEndTime);
    // Stretches whichever segment came last, also when the last key is exactly at 1 and no
    // constant piece was added. With two or more keys count is at least 1.
    out.endTimes[count - 1] = kLastEndTime;
    out.segmentCount = count;
    for (int i = 0; i < count; ++i)
        out.segments[i].Scale(scale);
}

// ---- ranges ----

ValueRange ValueRange::Empty()
{
    // Inverted infinities, so the first value passed to Extend becomes both minimum and maximum.
    return {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
}

void ValueRange::Extend(float value)
{
    minimum = std::fmin(minimum, value);
    maximum = std::fmax(maximum, value);
}

void ValueRange::Extend(const ValueRange& other)
{
    minimum = std::fmin(minimum, other.minimum);
    maximum = std::fmax(maximum, other.maximum);
}

void ExtendByCurveValues(ValueRange& range, const AnimationCurve& curve)
{
    const int keys = curve.GetKeyCount();
    if (keys == 0)
        return;
    range.Extend(curve.GetKey(0).value);
    for (int i = 0; i + 1 < keys; ++i)
    {
        const PolynomialSegment segment = CurveSegment(curve, i);
        const float length = curve.GetKey(i + 1).time - curve.GetKey(i).time;
        float roots[2];
        // Inside a segment the curve can only peak where its derivative 3a x^2 + 2b x + c is 0.
        // For -4x^2 + 4x over length 1 both ends are 0, but the root 0.5 adds the peak 1.
        const int count = SolveQuadratic(3.0f * segment.a, 2.0f * segment.b, segment.c, roots);
        for (int k = 0; k < count; ++k)
        {
            if (roots[k] >= 0.0f && curve.GetKey(i + 1).time > curve.GetKey(i).time + roots[k])
                range.Extend(segment.Evaluate(roots[k]));
        }
        range.Extend(segment.Evaluate(length));
    }
}

ValueRange IntegratedRange(const TwoSegmentPolynomial& integrated)
{
    // The integral is 0 at time 0, so the range includes 0 from the start. For the curve 1 - 2x
    // the ends of the integral are both 0, and the turning point at 0.5 extends the range to 0.25.
    ValueRange range = {0.0f, 0.0f};
    const auto evaluate = [&integrated](float t) { return integrated.EvaluateIntegrated(t); };
    const float split = std::fmin(integrated.splitTime, 1.0f);
    ExtendByTurningPoints(range, integrated.segments[0], 0.0f, split, evaluate);
    range.Extend(evaluate(split));
    ExtendByTurningPoints(range, integrated.segments[1], split, 1.0f - split, evaluate);
    range.Extend(evaluate(1.0f));
    return range;
}

ValueRange IntegratedRange(const PiecewisePolynomial& integrated)
{
    ValueRange range = {0.0f, 0.0f};
    const auto evaluate = [&integrated](float t) { return integrated.EvaluateIntegrated(t); };
    for (int i = 0; i < integrated.segmentCount; ++i)
    {
        const float start = integrated.SegmentStart(i);
        if (start >= 1.0f)
            break;
        // The last end time lies past 1, so it is cut back to keep the range within times 0 to 1.
        const float end = std::fmin(integrated.endTimes[i], 1.0f);
        ExtendByTurningPoints(range, integrated.segments[i], start, end - start, evaluate);
        range.Extend(evaluate(end));
    }
    return range;
}

ValueRange DoubleIntegratedRange(const TwoSegmentPolynomial& doubleIntegrated)
{
    return SampledDoubleIntegralRange(doubleIntegrated);
}

ValueRange DoubleIntegratedRange(const PiecewisePolynomial& doubleIntegrated)
{
    return SampledDoubleIntegralRange(doubleIntegrated);
}

int SolveCubic(float p, float q, float r, float s, float roots[3])
{
    if (std::fabs(p) < 0.0001f)
        return SolveQuadratic(q, r, s, roots);
    // Dividing by p gives the form CardanoRoot expects. Doubles limit the rounding error, since a
    // small p makes the quotients large.
    const float root = static_cast<float>(CardanoRoot(static_cast<double>(q) / p, static_cast<double>(r) / p, static_cast<double>(s) / p));
    roots[0] = root;
    // Dividing the cubic by (x - root) leaves a quadratic for the other real roots, if there are
    // any. For x^3 - 6x^2 + 11x - 6 the first root is 3, the rest is x^2 - 3x + 2, and the result
    // is 3, 1, 2: the roots are not sorted.
    return 1 + SolveQuadratic(p, root * p + q, root * q + r + root * root * p, roots + 1);
}
