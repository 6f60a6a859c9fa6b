/*
 * Reweights and composes transforms for layer blending. The additive operator shrinks the source
 * toward the identity with TransformWeight and then composes it onto the destination, while the
 * override operator interpolates each part directly. Both split scales into sign and magnitude.
 */
#include "Runtime/Animation/Eval/Math/XformBlend.h"

#include <cmath>

namespace velmoro::math
{
namespace
{
// +1 when the sign bit is clear (+0 included), -1 when it is set (-0 included).
float SignOf(float value)
{
    return std::signbit(value) ? -1.0f : 1.0f;
}

// The weighted scale lane of the additive operator: sign(s)·|s|^w.
float AddScaleLane(float s, float w)
{
    // The power is taken of |s| because pow gives NaN for a negative base and a fractional
    // exponent: s = -4 at w = 0.5 gives -2.
    return SignOf(s) * std::pow(std::fabs(s), w);
}

// The scale lane of the override operator: |d|^(1−w)·|s|^w, with s's sign above w = 0.5.
float OverrideScaleLane(float d, float s, float w)
{
    // For d = 4, s = -1 and w = 0.5 the magnitude is 2 · 1 = 2 and the sign is still d's, so the
    // lane is +2.
    const float magnitude = std::pow(std::fabs(d), 1.0f - w) * std::pow(std::fabs(s), w);
    return (w > 0.5f ? SignOf(s) : SignOf(d)) * magnitude;
}

float4 Cross(const float4& a, const float4& b)
{
    return float4(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f);
}
}

float4 quatRotateExpanded(const float4& q, const float4& v)
{
    const float4 u(q.x, q.y, q.z, 0.0f);
    return 2.0f * ((q.w * q.w - 0.5f) * v + dot(u, v) * u + q.w * Cross(u, v));
}

xform TransformWeight(const xform& x, float w)
{
    xform r;
    r.t = w * x.t;
    r.q = normalize(float4(w * x.q.x, w * x.q.y, w * x.q.z, x.q.w));
    r.s = float4(AddScaleLane(x.s.x, w), AddScaleLane(x.s.y, w), AddScaleLane(x.s.z, w), AddScaleLane(x.s.w, w));
    return r;
}

xform TransformMulInverse(const xform& b, const xform& a)
{
    const float4 inverseRotation = quatConj(a.q);
    const float4 inverseTranslation = rcp(a.s) * quatMulVec(inverseRotation, -a.t);
    xform r;
    r.t = b.t + quatMulVec(b.q, b.s * inverseTranslation);
    r.q = normalize(quatMul(b.q, inverseRotation));
    r.s = b.s * rcp(a.s);
    return r;
}

xform TransformPower(const xform& x, uint64_t n)
{
    xform result;
    xform square = x;
    bool first = true;
    while (n != 0)
    {
        if ((n & 1u) != 0)
        {
            // Copying the first factor, rather than multiplying it into the identity, returns x
            // unrounded for n = 1. For n = 5 (binary 101) the result is x, then x · x⁴.
            result = first ? square : xformMul(result, square);
            first = false;
        }
        n >>= 1;
        if (n != 0)
            square = xformMul(square, square);
    }
    return result;
}

void xformLayerAdd(xform& d, const xform& s, float w)
{
    const xform weighted = TransformWeight(s, w);
    // Must come before the rotation and scale are updated, since the source translation is placed
    // by their old values.
    d.t = d.t + quatRotateExpanded(d.q, d.s * weighted.t);
    d.q = normalize(quatMul(d.q, weighted.q));
    d.s = d.s * weighted.s;
}

void xformLayerOverride(xform& d, const xform& s, float w)
{
    d.t = d.t + w * (s.t - d.t);
    const float4 source = std::signbit(dot(d.q, s.q)) ? -s.q : s.q;
    d.q = normalize(d.q + w * (source - d.q));
    d.s = float4(OverrideScaleLane(d.s.x, s.s.x, w), OverrideScaleLane(d.s.y, s.s.y, w), OverrideScaleLane(d.s.z, s.s.z, w),
                 OverrideScaleLane(d.s.w, s.s.w, w));
}
}
