/*
 * These tests check the generated pixels of built-in textures against fixed values. Most of them
 * pass a per-pixel function to FillPixels, which calls it for each position in a buffer owned by
 * the test, and then sample points where the result is easy to derive. The rotation texels come
 * from a generator object instead, whose successive calls have to give a repeatable sequence.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "Runtime/Graphics/Texture/BuiltinTexturePixels.h"

namespace
{
typedef std::array<int, 4> RGBA;

RGBA ToRGBA(const uint8_t* pixel)
{
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

TEST(BuiltinTexturePixels, RandomRotationsAreTheSameInEveryRun)
{
    // A fresh generator has to start from the same state each time, and the order of the calls
    // matters because each texel is the next one in the sequence.
    RotationRandom random;
    uint8_t texels[3][4];
    for (uint8_t* texel : texels)
        random.NextRotationTexel(texel);
    EXPECT_EQ((RGBA{17, 192, 63, 17}), ToRGBA(texels[0]));
    EXPECT_EQ((RGBA{69, 241, 14, 69}), ToRGBA(texels[2]));
    // Alpha repeats red, and green and blue mirror each other around 127.5.
    EXPECT_EQ(texels[1][0], texels[1][3]);
    // Green and blue are converted to bytes separately, so their sum may miss 255 by one.
    EXPECT_NEAR(255, texels[1][1] + texels[1][2], 1);
}

TEST(BuiltinTexturePixels, FalloffIsACircleAroundTheCentre)
{
    std::vector<uint8_t> pixels(64 * 64);
    FillPixels(pixels.data(), 64, 64, 1, FalloffPixel);
    const auto at = [&pixels](int x, int y) { return static_cast<int>(pixels[y * 64 + x]); };
    EXPECT_EQ(0, at(0, 32));
    EXPECT_EQ(255, at(32, 32));
    // Halfway to the edge the distance is 16 / 32 = 0.5, and 1 - 0.5 * 0.5 = 0.75 gives 191.25,
    // stored as 191. The corner lies beyond the radius and stays at 0.
    EXPECT_EQ(191, at(48, 32));
    EXPECT_EQ(191, at(32, 16));
    EXPECT_EQ(0, at(0, 0));
}

TEST(BuiltinTexturePixels, AttenuationFadesToZeroAtTheLastColumn)
{
    std::vector<uint8_t> pixels(1024);
    FillPixels(pixels.data(), 1024, 1, 1, AttenuationPixel);
    EXPECT_EQ(255, pixels[0]);
    EXPECT_EQ(19, pixels[512]);
    EXPECT_EQ(0, pixels[1023]);
    // 1024 * 0.64 truncates to 655. From there each texel may equal its left neighbour but not
    // exceed it.
    const int fadeStart = static_cast<int>(1024 * 0.64f);
    for (int x = fadeStart + 1; x < 1024; ++x)
        EXPECT_LE(pixels[x], pixels[x - 1]) << x;
    EXPECT_FLOAT_EQ(0.0f, LightAttenuation(1.01f));
}

TEST(BuiltinTexturePixels, FillWalksRowsFromTheBottom)
{
    std::vector<uint8_t> ramp(256 * 2 * 4);
    FillPixels(ramp.data(), 256, 2, 4, GreyscaleRampPixel);
    EXPECT_EQ((RGBA{200, 200, 200, 200}), ToRGBA(&ramp[200 * 4]));
    // The second row repeats the first, so the ramp depends on the column alone.
    EXPECT_EQ((RGBA{200, 200, 200, 200}), ToRGBA(&ramp[(256 + 200) * 4]));

    std::vector<int> visits;
    // A lambda without captures can still reach a variable with static storage, and such a lambda
    // converts to a plain function pointer.
    static std::vector<int>* s_Visits;
    s_Visits = &visits;
    uint8_t unused[6];
    FillPixels(unused, 3, 2, 1, [](uint8_t*, int x, int y, int width, int) { s_Visits->push_back(y * width + x); });
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5}), visits);
}
}
