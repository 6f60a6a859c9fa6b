/*
 * Checks the conversion of float colour channels to bytes and back, including NaN and infinite
 * input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Math/Color.h"

namespace
{
struct ByteCase
{
    float value;
    int expected;
};

// Nothing at or below 0 (NaN included), everything above 1 full, rounding half up between.
TEST(ColorBytes, AChannelBecomesTheNearestByteWithinZeroToOne)
{
    // 0.5 scales to 127.5 and rounds up to 128, while 0.49 / 255 stays below the half and gives 0.
    const ByteCase cases[] = {
        {0.0f, 0},      {-0.3f, 0},   {std::numeric_limits<float>::quiet_NaN(), 0}, {-std::numeric_limits<float>::infinity(), 0},
        {1.0f, 255},    {1.2f, 255},  {std::numeric_limits<float>::infinity(), 255},  {0.5f, 128},
        {0.5f / 255.0f, 1}, {0.49f / 255.0f, 0}, {254.5f / 255.0f, 255}, {100.0f / 255.0f, 100},
    };
    for (const ByteCase& c : cases)
        EXPECT_EQ(ColorChannelToByte(c.value), c.expected) << c.value;
}

TEST(ColorBytes, AColourConvertsChannelByChannelAndBackByDividing)
{
    const ColorRGBA32 bytes = ColorToBytes(ColorRGBAf(1.2f, -0.3f, 0.5f, std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(bytes, ColorRGBA32(255, 0, 128, 0));
    // Clamping and rounding are not undone: 1.2 returns as 1 and 0.5 as 128 / 255.
    const ColorRGBAf back = ColorFromBytes(bytes);
    EXPECT_EQ(back, ColorRGBAf(1.0f, 0.0f, 128.0f / 255.0f, 0.0f));
}
}
