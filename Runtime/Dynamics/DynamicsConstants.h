#pragma once

#include <bit>

// Values the physics components share.

// The least size a collider gives the kit (a radius, height or length), and the least mass of a
// wheel.
inline constexpr float kSmallestColliderSize = 1e-5f;
// The wake-up counter a body is woken with: 0.4 s, as the float of bits 0x3ECCCCCC.
inline constexpr float kWakeCounter = std::bit_cast<float>(0x3ECCCCCCu);
// The order the physics components update in: before the scripts' default order of 0.
inline constexpr int kPhysicsComponentExecutionOrder = -1;
// Logged when the kit refuses a collider's description.
inline constexpr char kIllegalColliderParameters[] =
    "This collider has some illegal parameters. Choose 'Reset' in the component popup menu to fix it.";
