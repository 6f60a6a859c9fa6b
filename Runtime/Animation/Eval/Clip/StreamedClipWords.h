#pragma once

#include <cstdint>
#include <cstring>

namespace velmoro
{
// The words of a streamed clip: each frame is its time and its key count, then its keys, each
// a curve index and the four cubic coefficients.
inline constexpr uint32_t kFrameHeaderWords = 2;
inline constexpr uint32_t kKeyWords = 5;

// A stored word read as the float whose bits it holds.
inline float WordAsFloat(uint32_t word)
{
    float value;
    std::memcpy(&value, &word, sizeof(value));
    return value;
}
}
