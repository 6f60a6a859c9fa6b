#pragma once

#include <algorithm>
#include <cstdint>

// The position of block (x, y) in a PVRTC image's block order: the bits of both coordinates
// interleaved up to the smaller axis (y in the lower bit of each pair), the remaining bits of the
// larger axis on top. Block counts that are not powers of two leave holes in the order, so the
// index is kept inside the blocks.
inline uint32_t MortonIndex(uint32_t x, uint32_t y, uint32_t blocksX, uint32_t blocksY)
{
    const uint32_t smaller = std::min(blocksX, blocksY);
    uint32_t index = 0;
    int bit = 0;
    for (uint32_t mask = 1; mask < smaller; mask <<= 1, ++bit)
    {
        if (y & mask)
            index |= 1u << (2 * bit);
        if (x & mask)
            index |= 1u << (2 * bit + 1);
    }
    const uint32_t rest = (blocksX > blocksY ? x : y) >> bit;
    return (index | (rest << (2 * bit))) % (blocksX * blocksY);
}
