/*
 * Produces unit quaternions that turn about the y axis only, either extracted from a rotation or
 * built from an angle in degrees.
 */
#include "Runtime/Animation/Eval/Motion/MotionFrame.h"

#include <cmath>

namespace velmoro
{
namespace
{
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kHalfPiBelow = 1.5707954f; // eight units in the last place below π/2
}

math::float4 YawRotation(const math::float4& q)
{
    // Without a y or w part nothing is left to normalise, and the division would give NaN.
    if (q.y == 0.0f && q.w == 0.0f)
        return math::quatIdentity();
    return math::normalize(math::float4(0.0f, q.y, 0.0f, q.w));
}

math::float4 OrientationOffsetRotation(float offsetDegrees)
{
    const float theta = offsetDegrees * kDegreesToRadians;
    const float sign = theta < 0.0f ? -1.0f : 1.0f;
    float half = sign * ((std::fabs(theta) * 0.5f + kHalfPi) - kHalfPi);
    half = half < -kHalfPiBelow ? -kHalfPiBelow : (half > kHalfPiBelow ? kHalfPiBelow : half);
    // Normalising (0, tan h, 0, 1) gives (0, sin h, 0, cos h): 90 degrees has tan 1 and yields y =
    // w = 0.7071.
    return math::normalize(math::float4(0.0f, std::tan(half), 0.0f, 1.0f));
}
}
