/*
 * Checks particle colours from the bottom up: the integer blend of two colours, a gradient
 * evaluated directly, the baked form of that gradient, and the modes that pick between colours and
 * gradients. The gradient tests set keys, bake them into an OptimizedGradient and compare
 * EvaluatePrepared with Gradient::Evaluate or with colours worked out by hand. Comparisons are
 * exact to the last bit of a channel, so a change of rounding in the blend or the bake shows up
 * here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Particles/Curves/MinMaxGradient.h"

namespace
{
// Returns an AssertionResult so that a failed EXPECT_TRUE prints both colours. The int casts make
// the channels print as numbers, not as characters.
testing::AssertionResult SameColor(ColorRGBA32 expected, ColorRGBA32 actual)
{
    if (expected == actual)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "expected (" << int(expected.r) << ", " << int(expected.g) << ", " << int(expected.b) << ", "
                                       << int(expected.a) << ") got (" << int(actual.r) << ", " << int(actual.g) << ", "
                                       << int(actual.b) << ", " << int(actual.a) << ")";
}

// The weight runs from 0 to 256, not 255, so 256 gives exactly the second colour. Each product is
// divided by 256 and rounded down, also when it is negative: 100 to 50 at 64 is 100 + floor(-12.5)
// = 87, and 10 to 0 at weight 1 is already 9, while 30 to 255 at weight 1 is still 30.
TEST(ParticleColor, BlendColorMixesEachChannelByTheWeight)
{
    const struct
    {
        ColorRGBA32 a, b;
        uint32_t w;
        ColorRGBA32 expected;
    } cases[] = {
        {ColorRGBA32(1, 2, 3, 4), ColorRGBA32(250, 251, 252, 253), 0, ColorRGBA32(1, 2, 3, 4)},
        {ColorRGBA32(1, 2, 3, 4), ColorRGBA32(250, 251, 252, 253), 256, ColorRGBA32(250, 251, 252, 253)},
        {ColorRGBA32(0, 0, 0, 0), ColorRGBA32(255, 255, 255, 255), 128, ColorRGBA32(127, 127, 127, 127)},
        // Falling channels next to rising ones, in both words.
        {ColorRGBA32(200, 10, 100, 50), ColorRGBA32(100, 20, 50, 250), 64, ColorRGBA32(175, 12, 87, 100)},
        {ColorRGBA32(10, 200, 30, 40), ColorRGBA32(0, 0, 255, 255), 1, ColorRGBA32(9, 199, 30, 40)},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(SameColor(c.expected, BlendColor(c.a, c.b, c.w))) << "weight " << c.w;
}

// Red at 0.2 to blue at 0.8, opaque to half transparent.
Gradient RedToBlue()
{
    Gradient gradient;
    const Gradient::ColorKey colors[2] = {{ColorRGBAf(1, 0, 0), 0.2f}, {ColorRGBAf(0, 0, 1), 0.8f}};
    const Gradient::AlphaKey alphas[2] = {{1.0f, 0.2f}, {0.5f, 0.8f}};
    gradient.SetKeys(colors, 2, alphas, 2);
    return gradient;
}

// Before 0.2 and after 0.8 nothing is extrapolated: the end keys hold, and NaN counts as a time
// before the first key. The last alpha of 0.5 is 127.5 in bytes and rounds up to 128. The baked
// form must follow the same rules.
TEST(ParticleColor, TimesOutsideTheKeysEvaluateAtTheNearestKey)
{
    const Gradient gradient = RedToBlue();
    OptimizedGradient prepared;
    gradient.Bake(prepared);
    const ColorRGBA32 first(255, 0, 0, 255);
    const ColorRGBA32 last(0, 0, 255, 128);
    const struct
    {
        float time;
        ColorRGBA32 expected;
    } cases[] = {{-1.0f, first}, {std::numeric_limits<float>::quiet_NaN(), first}, {0.0f, first}, {1.0f, last}, {5.0f, last}};
    for (const auto& c : cases)
    {
        EXPECT_TRUE(SameColor(c.expected, gradient.Evaluate(c.time))) << c.time;
        EXPECT_TRUE(SameColor(c.expected, EvaluatePrepared(prepared, c.time))) << c.time;
    }
}

// Colour and alpha keys lie at different times, so the bake has to merge both lists: 0, 0.3 and 1
// with 0, 0.55 and 0.9 make five distinct times. At a time that only one list has a key for, the
// other list's value must be interpolated into the baked key.
TEST(ParticleColor, ThePreparedFormAgreesWithTheGradientAtEveryKeyTime)
{
    Gradient gradient;
    const Gradient::ColorKey colors[3] = {{ColorRGBAf(1, 0.5f, 0), 0.0f}, {ColorRGBAf(0, 1, 0.25f), 0.3f}, {ColorRGBAf(0.2f, 0, 1), 1.0f}};
    const Gradient::AlphaKey alphas[3] = {{1.0f, 0.0f}, {0.1f, 0.55f}, {0.9f, 0.9f}};
    gradient.SetKeys(colors, 3, alphas, 3);
    OptimizedGradient prepared;
    gradient.Bake(prepared);
    ASSERT_EQ(5, prepared.count);
    for (int k = 0; k < prepared.count; ++k)
    {
        // Baked times are 16-bit fractions of 65535. Going back from the stored integer, not from
        // the original float, lands the lookup on the key itself.
        const float time = static_cast<float>(prepared.times[k]) / 65535.0f;
        EXPECT_TRUE(SameColor(gradient.Evaluate(time), EvaluatePrepared(prepared, time))) << prepared.times[k];
    }
}

TEST(ParticleColor, ThePreparedFormBlendsByTheBakedReciprocal)
{
    // Red to blue over the whole range: at 0.25 the time is 16384, the reciprocal 257 and the
    // weight (16384 * 257) >> 16 = 64.
    Gradient gradient;
    const Gradient::ColorKey colors[2] = {{ColorRGBAf(1, 0, 0), 0.0f}, {ColorRGBAf(0, 0, 1), 1.0f}};
    const Gradient::AlphaKey alphas[2] = {{1.0f, 0.0f}, {1.0f, 1.0f}};
    gradient.SetKeys(colors, 2, alphas, 2);
    OptimizedGradient prepared;
    gradient.Bake(prepared);
    // With weight 64, red is 255 + floor(-63.75) = 191 and blue is floor(63.75) = 63. They add up
    // to 254, as both round down.
    EXPECT_TRUE(SameColor(ColorRGBA32(191, 0, 63, 255), EvaluatePrepared(prepared, 0.25f)));
}

// With two keys at 0.4 the interval between them is zero, and the direct evaluation gives the
// first key of each list at times before, on and after it: red, with alpha 0.2 * 255 = 51. The
// baked form deliberately differs here, so the two must not be compared for such a gradient.
TEST(ParticleColor, KeysAtOneTimeNeverDivideByZero)
{
    Gradient gradient;
    const Gradient::ColorKey colors[2] = {{ColorRGBAf(1, 0, 0), 0.4f}, {ColorRGBAf(0, 1, 0), 0.4f}};
    const Gradient::AlphaKey alphas[2] = {{0.2f, 0.4f}, {1.0f, 0.4f}};
    gradient.SetKeys(colors, 2, alphas, 2);
    for (const float time : {0.0f, 0.4f, 0.9f})
        EXPECT_TRUE(SameColor(ColorRGBA32(255, 0, 0, 51), gradient.Evaluate(time))) << time;
    // Every key at one time bakes one colour: the prepared form is opaque white.
    OptimizedGradient prepared;
    gradient.Bake(prepared);
    EXPECT_EQ(1, prepared.count);
    EXPECT_TRUE(SameColor(ColorRGBA32(255, 255, 255, 255), EvaluatePrepared(prepared, 0.4f)));
}

// The second argument of Evaluate is the random byte that serves as blend weight. The single
// colour and single gradient modes are checked at byte 0 only, where a blend would have shown the
// min source instead of the max.
TEST(ParticleColor, EachMinMaxGradientModeTakesItsSources)
{
    MinMaxGradient gradient;
    gradient.maxGradient = RedToBlue();
    gradient.minColor = ColorRGBA32(10, 20, 30, 40);
    gradient.maxColor = ColorRGBA32(210, 220, 230, 240);
    gradient.minMaxState = kMinMaxGradientColor;
    EXPECT_TRUE(SameColor(gradient.maxColor, gradient.Evaluate(0.5f, 0)));
    gradient.minMaxState = kMinMaxGradientGradient;
    EXPECT_TRUE(SameColor(gradient.maxGradient.Evaluate(0.5f), gradient.Evaluate(0.5f, 0)));
    gradient.minMaxState = kMinMaxGradientRandomBetweenColors;
    EXPECT_TRUE(SameColor(gradient.minColor, gradient.Evaluate(0.5f, 0)));
    // A byte stops at 255 while the full weight is 256, so the max colour is never quite reached:
    // red is 10 + floor(200 * 255 / 256) = 209, not 210.
    EXPECT_TRUE(SameColor(BlendColor(gradient.minColor, gradient.maxColor, 255), gradient.Evaluate(0.5f, 255)));
    // The default min gradient is white: byte 0 gives white.
    for (const int16_t state : {int16_t(kMinMaxGradientRandomBetweenGradients), int16_t(7)})
    {
        // A state outside the named modes, here 7, has to act as the random blend of gradients.
        gradient.minMaxState = state;
        EXPECT_TRUE(SameColor(ColorRGBA32(255, 255, 255, 255), gradient.Evaluate(0.0f, 0)));
        // Time 0 lies before the max gradient's first key at 0.2, so the blend is between white
        // and pure red; at 128 it gives (255, 127, 127, 255).
        EXPECT_TRUE(SameColor(BlendColor(ColorRGBA32(255, 255, 255, 255), ColorRGBA32(255, 0, 0, 255), 128), gradient.Evaluate(0.0f, 128)));
    }
}

TEST(ParticleColor, OnlyTheRandomBlendOfGradientsPreparesTheMinGradient)
{
    MinMaxGradient gradient;
    gradient.maxGradient = RedToBlue();
    gradient.minMaxState = kMinMaxGradientGradient;
    OptimizedGradient max;
    OptimizedGradient min;
    // No bake yields a count of -1, so finding it unchanged later proves that min was not written.
    // A caller must therefore not read min in the single gradient mode.
    min.count = -1;
    gradient.PrepareForEvaluation(max, min);
    // The colour and alpha keys of RedToBlue share their two times, so they merge into two baked
    // keys.
    EXPECT_EQ(2, max.count);
    EXPECT_EQ(-1, min.count);
    gradient.minMaxState = kMinMaxGradientRandomBetweenGradients;
    gradient.PrepareForEvaluation(max, min);
    EXPECT_EQ(2, min.count);
}
}
