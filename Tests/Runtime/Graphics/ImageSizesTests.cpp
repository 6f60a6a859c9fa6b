/*
 * Checks the arithmetic that turns image dimensions and a format into byte counts. A table covers
 * single images, and the later tests cover the number of mip levels and the sum over a chain.
 */
#include <gtest/gtest.h>

#include "Runtime/Graphics/Image/ImageSizes.h"
#include "Runtime/Graphics/TextureFormat.h"

namespace
{
TEST(ImageSizes, ImageSizeFollowsEachFormatFamily)
{
    struct Case
    {
        int width, height, format;
        int32_t expected;
    };
    // DXT1 at 5 x 5 rounds up to 2 x 2 blocks of 8 bytes, giving 32, while RGB24 at 7 x 3 is 7 * 3
    // * 3 = 63 with no row padding.
    const Case cases[] = {
        {5, 5, kTexFormatDXT1, 32},        {1, 1, kTexFormatPVRTC_RGB2, 32}, {1, 1, kTexFormatPVRTC_RGB4, 32},
        {3, 3, kTexFormatETC_RGB4, 8},     {13, 13, 49, 144},                {7, 5, kTexFormatDXT5, 64},
        {5, 5, kTexFormatETC2_RGBA8, 25},  {39, 1, 38, 0},                   {10, 10, 49, 64},
        {16, 16, 51, 64},                  {17, 17, 51, 144},                {12, 12, 53, 16},
        {7, 3, kTexFormatRGB24, 63},       {4, 4, kTexFormatRGBAFloat, 256}, {3, 3, 14, 0},
        {9, 9, 48, 144},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, CalculateImageSize(c.width, c.height, static_cast<TextureFormat>(c.format)))
            << c.width << "x" << c.height << " format " << c.format;
}

TEST(ImageSizes, MipCountFromLargestSide)
{
    EXPECT_EQ(9, CalculateMipCount(256, 64, 1));
    EXPECT_EQ(1, CalculateMipCount(1, 1, 1));
    // Halving rounds down: 255, 127, 63, 31, 15, 7, 3, 1 is 8 levels.
    EXPECT_EQ(8, CalculateMipCount(255, 1, 1));
    EXPECT_EQ(1, CalculateMipCount(0, 0, 0));
    EXPECT_EQ(6, CalculateMipCount(2, 3, 32));
}

TEST(ImageSizes, MipChainSumsLevelsDownToOnePixel)
{
    EXPECT_EQ(84, CalculateFullMipChainSize(4, 4, kTexFormatRGBA32));
    EXPECT_EQ(8 + 4 + 2 + 1, CalculateFullMipChainSize(8, 1, kTexFormatAlpha8));
    // The 2 x 2 level still takes a whole 8-byte block.
    EXPECT_EQ(32 + 8 + 8, CalculateMipChainSize(8, 8, kTexFormatDXT1, 3));
    EXPECT_EQ(4 * 40, CalculateMipChainSize(1, 1, kTexFormatRGBA32, 40)); // shifts past 31 stay at 1 x 1
    EXPECT_EQ(0, CalculateMipChainSize(0, 4, kTexFormatRGBA32, 3));
    EXPECT_EQ(0, CalculateMipChainSize(4, 4, kTexFormatRGBA32, 0));
}
} // namespace
