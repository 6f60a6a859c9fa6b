#pragma once

#include <cstdint>

namespace velmoro
{
// Which body parts of a humanoid a layer animates, one bit each: bit i lies in word0 at
// position i for i < 32, else in word1 at i - 32. Bit 0 is the root, bit m + 1 body muscle m
// (1 to 52), bits 53 to 56 the four goals, 57 and 58 the fingers of the left and the right
// hand. Bits 59 to 63 are unused.
struct HumanPoseMask
{
    uint32_t word0 = 0;
    uint32_t word1 = 0;
};

inline constexpr uint32_t kHumanPoseMaskBitCount = 59;
inline constexpr uint32_t kHumanPoseMaskRootBit = 0;

// Sets bits 0 to 58: all of word0 and the low 27 bits of word1.
inline void SetFullBodyMask(HumanPoseMask& mask)
{
    mask.word0 = 0xFFFFFFFFu;
    mask.word1 = 0x07FFFFFFu;
}

// Whether `bit` is set; a bit above 58 always reads as clear.
inline bool HumanPoseMaskBit(const HumanPoseMask& mask, uint32_t bit)
{
    if (bit >= kHumanPoseMaskBitCount)
        return false;
    const uint32_t word = bit < 32 ? mask.word0 : mask.word1;
    return ((word >> (bit % 32)) & 1u) != 0;
}
}
