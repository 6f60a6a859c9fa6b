#pragma once

#include <cstdint>

// Power-of-two rounding on the 32-bit pattern of an int: negative values read as large unsigned
// ones, and 2^31 comes back as the most negative int.

// True for 0 and every power of two, the most negative int included.
constexpr bool IsPowerOfTwo(int32_t value)
{
    const uint32_t bits = static_cast<uint32_t>(value);
    return (bits & (bits - 1U)) == 0U;
}

// The smallest power of two not below the value: 0 for 0 and for every negative value.
constexpr int32_t NextPowerOfTwo(int32_t value)
{
    uint32_t bits = static_cast<uint32_t>(value) - 1U;
    bits |= bits >> 16;
    bits |= bits >> 8;
    bits |= bits >> 4;
    bits |= bits >> 2;
    bits |= bits >> 1;
    return static_cast<int32_t>(bits + 1U);
}

// The nearer of the powers of two around the value, the larger one on a tie.
constexpr int32_t ClosestPowerOfTwo(int32_t value)
{
    const uint32_t next = static_cast<uint32_t>(NextPowerOfTwo(value));
    const uint32_t previous = next >> 1;
    const uint32_t bits = static_cast<uint32_t>(value);
    return static_cast<int32_t>(bits - previous < next - bits ? previous : next);
}
