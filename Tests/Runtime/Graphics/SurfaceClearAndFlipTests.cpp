/*
 * Clears and flips small surfaces and compares the raw bytes afterwards. TestPixels holds the
 * storage and hands out a BlitSurface over it, so both functions change its bytes vector directly.
 * Clearing takes one ARGB colour, converts it to the surface's layout and writes the channel
 * groups picked by the flags. Flipping moves whole rows and needs no conversion, so it accepts
 * float surfaces that clearing refuses.
 */
#include <gtest/gtest.h>

#include <vector>

#include "LogCapture.h"
#include "Runtime/Graphics/Image/SurfaceClearAndFlip.h"
#include "SurfaceTestUtilities.h"

namespace
{
// Alpha 0x93, red 0x6D, green 0x0E, blue 0x1E.
constexpr uint32_t kColor = 0x936D0E1E;

TEST(ClearSurface, WritesOnlySelectedChannelGroups)
{
    struct Case
    {
        int flags;
        std::vector<uint8_t> expected;
    };
    // Flag value 1 selects colour, 2 selects alpha and 3 both; unselected bytes keep their old
    // fill.
    const Case cases[] = {{3, {0x6D, 0x0E, 0x1E, 0x93}},
                          {1, {0x6D, 0x0E, 0x1E, 0x44}},
                          {2, {0x11, 0x22, 0x33, 0x93}},
                          {0, {0x11, 0x22, 0x33, 0x44}}};
    for (const Case& c : cases)
    {
        TestPixels pixels(2, 2, kTexFormatRGBA32, Words32({0x44332211, 0x44332211, 0x44332211, 0x44332211}));
        ClearSurface(pixels.Surface(), kColor, c.flags);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(c.expected, std::vector<uint8_t>(pixels.bytes.begin() + i * 4, pixels.bytes.begin() + i * 4 + 4))
                << "flags " << c.flags;
    }
}

TEST(ClearSurface, ConvertsColourToSurfaceLayout)
{
    TestPixels packed(3, 1, kTexFormatARGB4444);
    ClearSurface(packed.Surface(), 0xA9B3D1A2, 3);
    // Each channel keeps its high four bits: A9, B3, D1, A2 become A, B, D, A. Rounding to the
    // nearest step would turn D1 into C, since 209 / 17 is about 12.3.
    EXPECT_EQ(Words16({0xABDA, 0xABDA, 0xABDA}), packed.bytes);

    TestPixels rgb(2, 1, kTexFormatRGB24, {1, 2, 3, 4, 5, 6});
    // RGB24 stores no alpha, so an alpha-only clear must change nothing.
    ClearSurface(rgb.Surface(), kColor, 2);
    EXPECT_EQ((std::vector<uint8_t>{1, 2, 3, 4, 5, 6}), rgb.bytes);
    ClearSurface(rgb.Surface(), kColor, 1);
    EXPECT_EQ((std::vector<uint8_t>{0x6D, 0x0E, 0x1E, 0x6D, 0x0E, 0x1E}), rgb.bytes);
}

TEST(ClearSurface, IntensityFormatsClearAlphaAndLuminance)
{
    TestPixels alpha(2, 1, kTexFormatAlpha8, {7, 7});
    ClearSurface(alpha.Surface(), kColor, 1);
    EXPECT_EQ((std::vector<uint8_t>{7, 7}), alpha.bytes);
    ClearSurface(alpha.Surface(), kColor, 2);
    EXPECT_EQ((std::vector<uint8_t>{0x93, 0x93}), alpha.bytes);

    std::vector<uint8_t> grey(1, 0);
    BlitSurface intensity;
    InitBlitSurface(intensity, 1, 1, 1, GetStandardPixelFormat(kStandardI8), grey.data());
    ClearSurface(intensity, 0xFFFFFFFF, 3);
    // White comes out as 254, not 255, after the conversion to intensity.
    EXPECT_EQ(254, grey[0]);
}

TEST(ClearSurface, FloatSurfacesAreRefused)
{
    TestPixels floats(1, 1, kTexFormatRGBAFloat, std::vector<uint8_t>(16, 5));
    LogCapture capture;
    ClearSurface(floats.Surface(), kColor, 3);
    EXPECT_TRUE(capture.Contains("Clearing float images not supported in player"));
    EXPECT_EQ(std::vector<uint8_t>(16, 5), floats.bytes);
}

TEST(FlipSurfaceRows, ReversesRowOrderInPlace)
{
    TestPixels three(2, 3, kTexFormatRGB24, {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6});
    FlipSurfaceRows(three.Surface());
    // With three rows the outer two swap and the middle one stays.
    EXPECT_EQ((std::vector<uint8_t>{5, 5, 5, 6, 6, 6, 3, 3, 3, 4, 4, 4, 1, 1, 1, 2, 2, 2}), three.bytes);

    TestPixels four(1, 4, kTexFormatRGB565, Words16({1, 2, 3, 4}));
    FlipSurfaceRows(four.Surface());
    EXPECT_EQ(Words16({4, 3, 2, 1}), four.bytes);

    TestPixels one(3, 1, kTexFormatRGBA32, Words32({1, 2, 3}));
    FlipSurfaceRows(one.Surface());
    EXPECT_EQ(Words32({1, 2, 3}), one.bytes);

    std::vector<uint8_t> floatRows(32);
    for (size_t i = 0; i < floatRows.size(); ++i)
        floatRows[i] = static_cast<uint8_t>(i);
    TestPixels floats(1, 2, kTexFormatRGBAFloat, floatRows);
    FlipSurfaceRows(floats.Surface());
    // One float pixel is 16 bytes, so row 1 starts at byte 16 and must now come first.
    EXPECT_EQ(std::vector<uint8_t>(floatRows.begin() + 16, floatRows.end()),
              std::vector<uint8_t>(floats.bytes.begin(), floats.bytes.begin() + 16));
}

TEST(FlipSurfaceRows, LeavesUnflippableSurfacesAlone)
{
    std::vector<uint8_t> bytes = {1, 2, 3, 4};
    PixelFormat none;
    // DXT1 has no per-pixel descriptor, so this one is all zero. The two rows differ, so a swap
    // would show as 3, 4, 1, 2.
    PixelFormatForTextureFormat(none, kTexFormatDXT1);
    BlitSurface surface;
    InitBlitSurface(surface, 2, 2, 2, none, bytes.data());
    FlipSurfaceRows(surface);
    EXPECT_EQ((std::vector<uint8_t>{1, 2, 3, 4}), bytes);
}
} // namespace
