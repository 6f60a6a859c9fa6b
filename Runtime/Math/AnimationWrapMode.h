#pragma once

#include <cstdint>

// How a clip's time maps past its ends, as scripts number the modes (kWrapOnce is also their clamp).
// Stored as int, so other numbers are kept as they are.
enum AnimationWrapMode : int32_t
{
    kWrapDefault = 0,       // no wrapping: the state stops at the clip's end
    kWrapOnce = 1,          // clamped, and the state stops at the end
    kWrapLoop = 2,
    kWrapPingPong = 4,
    kWrapClampForever = 8   // clamped, and the state plays on
};
