#pragma once

#include <cmath>
#include <cstdint>

#include "Runtime/Animation/Eval/Math/Float4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

// What the Animator's files share of its transform bindings and of the transform changes it
// follows.

// The attribute of a position binding; rotation and scale follow it, so that a transform
// binding's kind (0 position, 1 rotation, 2 scale) is its attribute less this one.
inline constexpr uint32_t kAnimatorPositionAttribute = 1;

// Transform-changed flags the Animator follows and sends.
inline constexpr int kChangedPosition = 1;
inline constexpr int kChangedRotation = 2;
inline constexpr int kChangedScale = 8;

// An evaluated position or scale as the transform stores it.
inline Vector3f ToVector3(const velmoro::math::float4& value)
{
    return Vector3f(value.x, value.y, value.z);
}

// An evaluated rotation normalized as the transform stores it; one of (almost) no length is the
// identity.
inline Quaternionf ToRotation(const velmoro::math::float4& value)
{
    const float length = std::sqrt(velmoro::math::dot(value, value));
    if (!(length > 1e-5f))
        return Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    const float inverse = 1.0f / length;
    return Quaternionf(value.x * inverse, value.y * inverse, value.z * inverse, value.w * inverse);
}
