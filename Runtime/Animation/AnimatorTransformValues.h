#pragma once

#include <cstdint>

// What the Animator's files share of its transform bindings and of the transform changes it
// follows.

// The attribute of a position binding; rotation and scale follow it, so that a transform
// binding's kind (0 position, 1 rotation, 2 scale) is its attribute less this one.
inline constexpr uint32_t kAnimatorPositionAttribute = 1;

// Transform-changed flags the Animator follows and sends.
inline constexpr int kChangedPosition = 1;
inline constexpr int kChangedRotation = 2;
inline constexpr int kChangedScale = 8;
