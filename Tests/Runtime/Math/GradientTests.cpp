/*
 * Checks how a gradient stores colour and alpha keys, samples them, and bakes them into one merged
 * table. Each test builds a gradient through the key setters, then reads it back through stored
 * keys, sampled colours or the baked arrays. Key times are kept as 16-bit values, where 65535
 * stands for time 1, and sampled channels are bytes rounded down. Colour and alpha share one key
 * array but have separate counts and times, so setting one kind must not disturb the other.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Math/Gradient.h"

namespace
{
// The alpha of 1 given here does not reach the stored keys: setting colour keys leaves the alpha
// bytes alone, as the sorting test shows with keys 2 and 3.
Gradient::ColorKey ColorKey(float r, float g, float b, float time)
{
    return Gradient::ColorKey{ColorRGBAf(r, g, b, 1.0f), time};
}

// Black to white over 0..1, opaque.
Gradient BlackToWhite()
{
    const Gradient::ColorKey keys[] = {ColorKey(0, 0, 0, 0.0f), ColorKey(1, 1, 1, 1.0f)};
    Gradient gradient;
    gradient.SetColorKeys(keys, 2);
    return gradient;
}

void ExpectColor(const ColorRGBA32& actual, int r, int g, int b, int a)
{
    EXPECT_EQ(actual.r, r);
    EXPECT_EQ(actual.g, g);
    EXPECT_EQ(actual.b, b);
    EXPECT_EQ(actual.a, a);
}
}

TEST(GradientDefaults, WhiteAndOpaqueEverywhere)
{
    const Gradient gradient;
    EXPECT_EQ(gradient.GetNumColorKeys(), 2);
    EXPECT_EQ(gradient.GetNumAlphaKeys(), 2);
    EXPECT_EQ(gradient.GetColorTime(1), 65535);
    EXPECT_EQ(gradient.GetAlphaTime(1), 65535);
    // Times outside 0..1 are sampled too, since a default gradient must answer for them without a
    // special case.
    for (float t : {-1.0f, 0.0f, 0.3f, 1.0f, 7.0f})
        ExpectColor(gradient.Evaluate(t), 255, 255, 255, 255);
}

TEST(GradientKeys, OneKeyFillsTheWholeRange)
{
    // A single key is stored twice, at times 0 and 65535, and its own time of 0.3 is dropped.
    // Sampling can therefore rely on having two keys.
    const Gradient::ColorKey red = ColorKey(1, 0, 0, 0.3f);
    Gradient gradient;
    gradient.SetColorKeys(&red, 1);
    EXPECT_EQ(gradient.GetNumColorKeys(), 2);
    EXPECT_EQ(gradient.GetColorTime(0), 0);
    EXPECT_EQ(gradient.GetColorTime(1), 65535);
    for (float t : {0.0f, 0.3f, 0.9f})
        ExpectColor(gradient.Evaluate(t), 255, 0, 0, 255);
}

TEST(GradientKeys, SortedByTimeWithEqualTimesInInputOrder)
{
    const Gradient::ColorKey keys[] = {ColorKey(1, 0, 0, 0.8f), ColorKey(0, 1, 0, 0.2f), ColorKey(0, 0, 1, 0.8f),
                                       ColorKey(1, 1, 1, 0.2f)};
    Gradient gradient;
    gradient.SetColorKeys(keys, 4);
    // The added 0.5 rounds to the nearest step before the cast truncates: 0.2 gives 13107 and 0.8
    // gives 52428.
    const uint16_t t02 = static_cast<uint16_t>(0.2f * 65535.0f + 0.5f);
    const uint16_t t08 = static_cast<uint16_t>(0.8f * 65535.0f + 0.5f);
    const struct
    {
        uint16_t time;
        // In terms of input positions the sorted order is 1, 3, 0, 2. Green stays before white and
        // red before blue, so the sort has to be stable.
        uint8_t r, g, b;
    } expected[] = {{t02, 0, 255, 0}, {t02, 255, 255, 255}, {t08, 255, 0, 0}, {t08, 0, 0, 255}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(gradient.GetColorTime(i), expected[i].time) << i;
        // The alpha bytes stay where they were: opaque in keys 0 and 1 only.
        ExpectColor(gradient.GetKey(i), expected[i].r, expected[i].g, expected[i].b, i < 2 ? 255 : 0);
    }
}

TEST(GradientKeys, OnlyTheFirstEightKeysAreTaken)
{
    std::vector<Gradient::ColorKey> keys;
    // The times fall from 1.0 to 0.1, and the last two keys, at 0.2 and 0.1, are red. Sorting
    // before cutting to eight would put those red keys first, so a red value of 0 in every kept
    // key proves that the cut comes first.
    for (int i = 0; i < 10; ++i)
        keys.push_back(ColorKey(i < 8 ? 0.0f : 1.0f, 0, 0, 1.0f - i * 0.1f));
    Gradient gradient;
    gradient.SetColorKeys(keys.data(), static_cast<int>(keys.size()));
    EXPECT_EQ(gradient.GetNumColorKeys(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(gradient.GetKey(i).r, 0) << i;
    // The earliest kept key is input 7, at time 0.3. As 0.3 * 65535 is 19660.5, right at a
    // rounding edge, the expected value repeats the same float expression instead of using a
    // literal.
    EXPECT_EQ(gradient.GetColorTime(0), static_cast<uint16_t>((1.0f - 7 * 0.1f) * 65535.0f + 0.5f));
}

TEST(GradientKeys, AlphaKeysLeaveTheColourBytes)
{
    // An alpha key is written as alpha first, then time.
    const Gradient::AlphaKey alphas[] = {{0.0f, 0.0f}, {1.0f, 1.0f}};
    Gradient gradient = BlackToWhite();
    gradient.SetAlphaKeys(alphas, 2);
    ExpectColor(gradient.GetKey(0), 0, 0, 0, 0);
    ExpectColor(gradient.GetKey(1), 255, 255, 255, 255);
    ExpectColor(gradient.Evaluate(0.5f), 127, 127, 127, 127);
}

TEST(GradientEvaluate, FixedPointInterpolation)
{
    const Gradient rising = BlackToWhite();
    // A rising channel gives 255 * 128 / 256 = 127.5, which is cut to 127.
    ExpectColor(rising.Evaluate(0.5f), 127, 127, 127, 255);
    ExpectColor(rising.Evaluate(-0.5f), 0, 0, 0, 255);
    ExpectColor(rising.Evaluate(1.5f), 255, 255, 255, 255);

    // A falling channel rounds down too: 255 + floor(-255 * 128 / 256) = 127.
    const Gradient::ColorKey falling[] = {ColorKey(1, 1, 1, 0.0f), ColorKey(0, 0, 0, 1.0f)};
    Gradient gradient;
    gradient.SetColorKeys(falling, 2);
    ExpectColor(gradient.Evaluate(0.5f), 127, 127, 127, 255);
    // At a quarter of the way the weight is 64 of 256: 255 + floor(-63.75) = 255 - 64 = 191.
    ExpectColor(gradient.Evaluate(0.25f), 191, 191, 191, 255);
}

TEST(GradientEvaluate, OutsideTheKeyTimesTheNearestKeyHolds)
{
    const Gradient::ColorKey keys[] = {ColorKey(1, 0, 0, 0.25f), ColorKey(0, 0, 1, 0.75f)};
    Gradient gradient;
    gradient.SetColorKeys(keys, 2);
    ExpectColor(gradient.Evaluate(0.1f), 255, 0, 0, 255);
    ExpectColor(gradient.Evaluate(0.9f), 0, 0, 255, 255);
    // The midpoint is measured between the two keys, not over 0..1. Red falls and blue rises, and
    // both round down to 127, so they add up to 254.
    ExpectColor(gradient.Evaluate(0.5f), 127, 0, 127, 255);
}

TEST(GradientBake, DistinctTimesWithReciprocals)
{
    // The alpha key at 0.5 has no colour key beside it, so the baked entry there takes an
    // interpolated colour of 127 and the alpha key's own 0.
    const Gradient::AlphaKey alphas[] = {{1.0f, 0.0f}, {0.0f, 0.5f}, {1.0f, 1.0f}};
    Gradient gradient = BlackToWhite();
    gradient.SetAlphaKeys(alphas, 3);
    OptimizedGradient baked;
    gradient.Bake(baked);
    ASSERT_EQ(baked.count, 3);
    EXPECT_EQ(baked.times[0], 0u);
    EXPECT_EQ(baked.times[1], 32768u);
    EXPECT_EQ(baked.times[2], 65535u);
    // Entry k belongs to the span from time k-1 to time k. Both values match 2^24 / span,
    // truncated, plus one: spans of 32768 and 32767 each give 512 + 1.
    EXPECT_EQ(baked.reciprocals[1], 513u);
    EXPECT_EQ(baked.reciprocals[2], 513u);
    ExpectColor(baked.colors[0], 0, 0, 0, 255);
    ExpectColor(baked.colors[1], 127, 127, 127, 0);
    ExpectColor(baked.colors[2], 255, 255, 255, 255);
}

TEST(GradientBake, DuplicatesRemovedAndTimesSorted)
{
    // Colour times 0, 0.5, 1 and alpha times 0, 0.25, 1 share their two ends, so the six keys
    // leave four distinct times.
    const Gradient::ColorKey colors[] = {ColorKey(0, 0, 0, 0.0f), ColorKey(1, 0, 0, 0.5f), ColorKey(1, 1, 1, 1.0f)};
    const Gradient::AlphaKey alphas[] = {{1.0f, 0.0f}, {1.0f, 0.25f}, {1.0f, 1.0f}};
    Gradient gradient;
    gradient.SetKeys(colors, 3, alphas, 3);
    OptimizedGradient baked;
    gradient.Bake(baked);
    ASSERT_EQ(baked.count, 4);
    const uint32_t times[] = {0, 16384, 32768, 65535};
    const uint32_t reciprocals[] = {0, 1025, 1025, 513};
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ(baked.times[k], times[k]) << k;
        // Dividing by 65535 turns a stored time back into the 0..1 input, so each baked colour is
        // held against ordinary sampling at the same point.
        EXPECT_EQ(baked.colors[k], gradient.Evaluate(times[k] / 65535.0f)) << k;
        if (k > 0)
        {
            EXPECT_EQ(baked.reciprocals[k], reciprocals[k]) << k;
        }
    }
}
