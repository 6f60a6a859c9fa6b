/*
 * Checks rounding to powers of two and the power-of-two predicate on 32-bit ints, with one table
 * driving both rounding functions.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "Runtime/Math/PowerOfTwo.h"

namespace
{
const int32_t kMostNegative = std::numeric_limits<int32_t>::min();

struct PowerCase
{
    int32_t value;
    int32_t next;
    int32_t closest;
};

// Negative values read as large unsigned ones; above 2^30 the next power is 2^31, the most
// negative int.
const PowerCase kPowerCases[] = {
    {0, 0, 0},
    {1, 1, 1},
    {2, 2, 2},
    {3, 4, 4},
    {5, 8, 4},
    {6, 8, 8},
    {7, 8, 8},
    {12, 16, 16},
    {1000, 1024, 1024},
    {-3, 0, 0},
    {kMostNegative, kMostNegative, kMostNegative},
    {(1 << 30) + 1, kMostNegative, 1 << 30},
};

// 6 is equally far from 4 and 8 and goes to 8, while 5 is nearer to 4. -3 reads as 0xFFFFFFFD,
// whose next power, 2^32, does not fit in 32 bits and becomes 0.
TEST(PowerOfTwo, RoundsUpAndToTheNearerPowerWithTiesGoingUp)
{
    for (const PowerCase& test : kPowerCases)
    {
        EXPECT_EQ(NextPowerOfTwo(test.value), test.next) << test.value;
        EXPECT_EQ(ClosestPowerOfTwo(test.value), test.closest) << test.value;
    }
}

TEST(PowerOfTwo, ZeroAndTheMostNegativeIntCountAsPowers)
{
    // The most negative int has a single bit set, the sign bit.
    for (const int32_t value : {0, 1, 2, 64, 1 << 30, kMostNegative})
        EXPECT_TRUE(IsPowerOfTwo(value)) << value;
    for (const int32_t value : {3, 6, 100, -1, -2})
        EXPECT_FALSE(IsPowerOfTwo(value)) << value;
}
}
