/*
 * Gives the tests tolerant comparisons and short builders for rotations and transforms. The
 * transform comparison runs the vector one on each part, and both return a gtest result that
 * carries the failure text.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Animation/Eval/Math/Xform.h"

// Comparisons of the library's vectors and transforms within a tolerance.
namespace velmoro::test
{
inline testing::AssertionResult Near(const math::float4& expected, const math::float4& actual, float tolerance)
{
    const float lanes[4][2] = {{expected.x, actual.x}, {expected.y, actual.y}, {expected.z, actual.z}, {expected.w, actual.w}};
    for (const auto& lane : lanes)
    {
        // Written as a negated <= so that a NaN lane fails, since any comparison with NaN is
        // false. The bound is inclusive, so a tolerance of 0 demands equal lanes.
        if (!(std::fabs(lane[0] - lane[1]) <= tolerance))
            return testing::AssertionFailure() << "expected (" << expected.x << ", " << expected.y << ", " << expected.z << ", "
                                               << expected.w << ") got (" << actual.x << ", " << actual.y << ", " << actual.z
                                               << ", " << actual.w << ")";
    }
    return testing::AssertionSuccess();
}

inline testing::AssertionResult Near(const math::xform& expected, const math::xform& actual, float tolerance)
{
    if (testing::AssertionResult t = Near(expected.t, actual.t, tolerance); !t)
        return t << " in t";
    // Quaternions are compared by lane, so q and -q differ here although they are the same
    // rotation.
    if (testing::AssertionResult q = Near(expected.q, actual.q, tolerance); !q)
        return q << " in q";
    if (testing::AssertionResult s = Near(expected.s, actual.s, tolerance); !s)
        return s << " in s";
    return testing::AssertionSuccess();
}

// The rotation of `angle` radians about a unit axis.
inline math::float4 AxisAngle(float x, float y, float z, float angle)
{
    // A quaternion holds half the angle: 60 degrees about Y gives y = 0.5 and w = 0.866.
    const float s = std::sin(angle * 0.5f);
    return math::float4(x * s, y * s, z * s, std::cos(angle * 0.5f));
}

inline math::xform Transform(const math::float4& t, const math::float4& q, const math::float4& s)
{
    math::xform x;
    x.t = t;
    x.q = q;
    x.s = s;
    return x;
}
}
