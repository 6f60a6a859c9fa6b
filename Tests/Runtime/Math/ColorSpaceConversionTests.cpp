/*
 * Checks the conversions between gamma and linear space piece by piece, at the joins and with NaN,
 * and then as a round trip.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Math/ColorSpaceConversion.h"

namespace
{
struct CurveCase
{
    float value;
    float expected;
};

// The linear piece, the power curve below 1, and the bare power from 1 on (no 1.055 scale).
TEST(ColorSpaceConversion, DecodingFollowsTheSRGBPiecesAndTheBarePowerFromOne)
{
    // 0.04045 still belongs to the linear piece. Negative input follows the same line and keeps
    // its sign.
    const CurveCase cases[] = {
        {0.0f, 0.0f},
        {0.04045f, 0.04045f / 12.92f},
        {-0.5f, -0.5f / 12.92f},
        {0.5f, powf((0.5f + 0.055f) / 1.055f, 2.4f)},
        {1.0f, 1.0f},
        {2.0f, powf(2.0f, 2.4f)},
    };
    for (const CurveCase& test : cases)
        EXPECT_FLOAT_EQ(GammaToLinearSpace(test.value), test.expected) << test.value;
    EXPECT_TRUE(std::isnan(GammaToLinearSpace(std::numeric_limits<float>::quiet_NaN())));
}

TEST(ColorSpaceConversion, EncodingUsesThe041666PowerAndNoScaleAboveOne)
{
    // Unlike decoding, encoding cuts negative input off at 0.
    const CurveCase cases[] = {
        {-1.0f, 0.0f},
        {0.0f, 0.0f},
        {0.001f, 0.001f * 12.92f},
        {0.5f, powf(0.5f, 0.41666f) * 1.055f - 0.055f},
        {1.0f, 1.0f},
        {2.0f, powf(2.0f, 0.41666f)},
    };
    for (const CurveCase& test : cases)
        EXPECT_FLOAT_EQ(LinearToGammaSpace(test.value), test.expected) << test.value;
    // A literal checks the bare power without relying on the expression used in the table.
    EXPECT_NEAR(LinearToGammaSpace(2.0f), 1.3348337f, 1e-6f);
    EXPECT_TRUE(std::isnan(LinearToGammaSpace(std::numeric_limits<float>::quiet_NaN())));
}

TEST(ColorSpaceConversion, EncodingUndoesDecodingInTheUnitRange)
{
    // 0.41666 is only close to 1 / 2.4, so the round trip is not exact.
    for (const float value : {0.01f, 0.2f, 0.5f, 0.9f})
        EXPECT_NEAR(LinearToGammaSpace(GammaToLinearSpace(value)), value, 1e-4f) << value;
}
}
