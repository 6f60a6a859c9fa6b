#pragma once

#include <algorithm>

namespace PhysicsKit
{
// What the cloth solver uses for a stiffness, thickness or density of 0.
inline constexpr float kSmallestPositive = 1e-5f;

inline float AtLeastSmallest(float value)
{
    return std::max(value, kSmallestPositive);
}
}
