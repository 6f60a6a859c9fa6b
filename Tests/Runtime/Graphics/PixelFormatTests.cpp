/*
 * Checks the descriptors that PixelFormatForTextureFormat builds and the helpers that read them.
 * ForTexture wraps that call, and the tests compare its result with masks, flags, standard formats
 * and other descriptors. The channel masks define a layout; bit counts and top bits are derived
 * from them, so equality leaves them out.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Graphics/Image/PixelFormat.h"
#include "Runtime/Graphics/TextureFormat.h"

namespace
{
PixelFormat ForTexture(int textureFormat)
{
    PixelFormat format;
    PixelFormatForTextureFormat(format, static_cast<TextureFormat>(textureFormat));
    return format;
}

TEST(PixelFormat, MaskBitInfoGivesCountAndTopBit)
{
    struct Case
    {
        uint32_t mask;
        int count;
        int top;
    };
    // 0xF800 has bits 11 to 15 set, so count 5 and top 15. An empty mask has no top bit and yields
    // 255.
    const Case cases[] = {{0xF800, 5, 15}, {0x07E0, 6, 10}, {0, 0, 255}, {0xFF000000, 8, 31}, {0x1, 1, 0}};
    for (const Case& c : cases)
    {
        uint8_t count, top;
        MaskBitInfo(c.mask, count, top);
        EXPECT_EQ(c.count, count) << std::hex << c.mask;
        EXPECT_EQ(c.top, top) << std::hex << c.mask;
    }
}

TEST(PixelFormat, TextureFormatsMapToStandardFormatsOnlyFor4444_565_BGRA32)
{
    EXPECT_EQ(kStandardARGB4444, FindStandardPixelFormat(ForTexture(kTexFormatARGB4444)));
    EXPECT_EQ(kStandardRGB565, FindStandardPixelFormat(ForTexture(kTexFormatRGB565)));
    // Bytes B, G, R, A read as a little-endian word put alpha in the top byte, which is the
    // ARGB8888 layout.
    EXPECT_EQ(kStandardARGB8888, FindStandardPixelFormat(ForTexture(kTexFormatBGRA32)));
    for (int format : {kTexFormatAlpha8, kTexFormatRGB24, kTexFormatRGBA32, kTexFormatARGB32, kTexFormatRGBAFloat,
                       kTexFormatRGB24Alternate, kTexFormatRGBA4444, kTexFormatDXT1})
        EXPECT_EQ(kNotStandardFormat, FindStandardPixelFormat(ForTexture(format))) << format;
}

TEST(PixelFormat, EqualityIgnoresDerivedCountsButNotLayout)
{
    // Both have four 8-bit channels, but at different positions.
    EXPECT_FALSE(PixelFormatsEqual(ForTexture(kTexFormatRGBA32), ForTexture(kTexFormatARGB32)));
    EXPECT_TRUE(PixelFormatsEqual(ForTexture(kTexFormatRGB24), ForTexture(kTexFormatRGB24Alternate)));

    PixelFormat changed = ForTexture(kTexFormatRGB565);
    changed.bitCounts[kChannelRed] = 7;
    changed.topBits[kChannelGreen] = 3;
    EXPECT_TRUE(PixelFormatsEqual(changed, ForTexture(kTexFormatRGB565)));
}

TEST(PixelFormat, DescriptorsCarryKindSizeAndDerivedBits)
{
    const PixelFormat alpha8 = ForTexture(kTexFormatAlpha8);
    // The kind flags share one word with the bits per pixel, here 8.
    EXPECT_EQ(kPixelFormatInteger | kPixelFormatIntensity | 8u, alpha8.flagsAndBits);
    EXPECT_EQ(0u, alpha8.blueMask);
    EXPECT_EQ(0xFFu, alpha8.alphaMask);
    EXPECT_EQ(255, alpha8.topBits[kChannelBlue]);
    EXPECT_EQ(0, alpha8.topBits[kChannelRed]); // intensity formats leave red and green entries at 0
    EXPECT_EQ(7, alpha8.topBits[kChannelAlpha]);

    const PixelFormat floats = ForTexture(kTexFormatRGBAFloat);
    EXPECT_EQ(kPixelFormatFloat | kPixelFormatColor | 128u, floats.flagsAndBits);
    // 128 bits per pixel divided by 8.
    EXPECT_EQ(16, BytesPerPixel(floats));
    EXPECT_FALSE(IsIntegerFormat(floats));

    const PixelFormat rgba = ForTexture(kTexFormatRGBA4444);
    EXPECT_EQ(0xF000u, rgba.redMask);
    EXPECT_EQ(0x000Fu, rgba.alphaMask);
    EXPECT_EQ(2, BytesPerPixel(rgba));
}

TEST(PixelFormat, FormatsWithoutDescriptorAreAllZero)
{
    const uint8_t zero[sizeof(PixelFormat)] = {};
    for (int format : {0, 9, int(kTexFormatDXT1), int(kTexFormatETC2_RGB), 60})
    {
        PixelFormat descriptor;
        // The 0xAB fill exposes bytes the call fails to write; memcmp spans the whole struct, so
        // padding must be cleared too.
        std::memset(&descriptor, 0xAB, sizeof(descriptor));
        PixelFormatForTextureFormat(descriptor, static_cast<TextureFormat>(format));
        EXPECT_EQ(0, std::memcmp(zero, &descriptor, sizeof(descriptor))) << format;
    }
}
} // namespace
