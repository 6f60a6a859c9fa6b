/*
 * Checks the functions that read, write, sample and clear pixels directly in image memory.
 * Single-pixel access takes coordinates outside the image and either clamps or repeats them, while
 * rectangle access refuses anything out of bounds. Reading accepts more formats than writing; an
 * unsupported format logs an error and yields opaque white, a false result or untouched pixels,
 * depending on the function. The DXT1 cases use blocks of one solid colour each, so the red value
 * of a pixel tells which block it was read from.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "LogCapture.h"
#include "Runtime/Graphics/Texture/ImagePixels.h"
#include "SurfaceTestUtilities.h"

namespace
{
typedef std::vector<uint8_t> Bytes;

::testing::AssertionResult SameColor(const ColorRGBA32& expected, const ColorRGBA32& actual)
{
    if (expected == actual)
        return ::testing::AssertionSuccess();
    // The channels are bytes and would print as characters, so they are cast to int.
    return ::testing::AssertionFailure() << "expected (" << int(expected.r) << ", " << int(expected.g) << ", "
                                         << int(expected.b) << ", " << int(expected.a) << ") got (" << int(actual.r) << ", "
                                         << int(actual.g) << ", " << int(actual.b) << ", " << int(actual.a) << ")";
}

::testing::AssertionResult NearColor(const ColorRGBAf& expected, const ColorRGBAf& actual)
{
    const float tolerance = 1e-5f;
    // The comparisons are written so that a NaN channel fails: NaN is never less than or equal to
    // the tolerance.
    if (std::fabs(expected.r - actual.r) <= tolerance && std::fabs(expected.g - actual.g) <= tolerance &&
        std::fabs(expected.b - actual.b) <= tolerance && std::fabs(expected.a - actual.a) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected (" << expected.r << ", " << expected.g << ", " << expected.b << ", "
                                         << expected.a << ") got (" << actual.r << ", " << actual.g << ", " << actual.b
                                         << ", " << actual.a << ")";
}

// Takes the TestPixels format, an int, and passes it on as a TextureFormat; clamping is the
// default because most callers read inside the image.
ColorRGBA32 Read32(TestPixels& pixels, int x, int y, bool clamp = true)
{
    return GetPixel32FromImage(pixels.bytes.data(), pixels.width, pixels.height,
                               static_cast<TextureFormat>(pixels.format), clamp, x, y);
}

TEST(ImagePixels, GetPixel32WidensEveryFormat)
{
    struct Case
    {
        int format;
        Bytes pixel;
        ColorRGBA32 expected;
    };
    // In the 4444 formats the second and fourth nibbles are widened by repetition and the first
    // and third by a shift. ARGB4444 0x1234 thus gives red 0x22 = 34, green 0x30 = 48, blue 0x44 =
    // 68 and alpha 0x10 = 16. RGB565 repeats the high bits in each field: in 0x0410 green 32
    // becomes 128 + 2 = 130 and blue 16 becomes 128 + 4 = 132.
    const Case cases[] = {
        {kTexFormatAlpha8, {0x80}, {255, 255, 255, 0x80}},
        {kTexFormatARGB4444, Words16({0xFFFF}), {255, 240, 255, 240}},
        {kTexFormatRGBA4444, Words16({0xFFFF}), {240, 255, 240, 255}},
        {kTexFormatARGB4444, Words16({0x1234}), {34, 48, 68, 16}},
        {kTexFormatRGB24, {1, 2, 3}, {1, 2, 3, 255}},
        {kTexFormatRGBA32, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {kTexFormatARGB32, {4, 1, 2, 3}, {1, 2, 3, 4}},
        {kTexFormatRGB565, Words16({0xF800}), {255, 0, 0, 255}},
        {kTexFormatRGB565, Words16({0x0410}), {0, 130, 132, 255}},
        {kTexFormatBGRA32, {3, 2, 1, 4}, {1, 2, 3, 4}},
    };
    for (const Case& c : cases)
    {
        TestPixels pixels(1, 1, c.format, c.pixel);
        EXPECT_TRUE(SameColor(c.expected, Read32(pixels, 0, 0))) << "format " << c.format;
    }
}

TEST(ImagePixels, GetPixel32OfUnsupportedFormatsIsOpaqueWhite)
{
    // The memory is all zero, so a white result can come only from the fallback and not from the
    // data.
    const Bytes data(64, 0);
    for (const TextureFormat format :
         {kTexFormatRGBAFloat, kTexFormatRGB24Alternate, kTexFormatPVRTC_RGB4, kTexFormatETC2_RGBA8})
    {
        LogCapture capture;
        const ColorRGBA32 read = GetPixel32FromImage(data.data(), 1, 1, format, true, 0, 0);
        EXPECT_TRUE(SameColor(ColorRGBA32(255, 255, 255, 255), read));
        EXPECT_TRUE(capture.Contains("Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8 or DXT"))
            << format;
    }
}

TEST(ImagePixels, CoordinatesClampOrRepeat)
{
    TestPixels pixels(4, 2, kTexFormatAlpha8, {10, 11, 12, 13, 20, 21, 22, 23});
    struct Case
    {
        int x, y;
        bool clamp;
        uint8_t expected;
    };
    // Repeating must wrap negative values upwards: on a width of 4, -1 and -5 both land on column
    // 3, while -4 lands on column 0. Vertically, -1 wraps to row 1, and 7 clamps to row 1.
    const Case cases[] = {{-1, 0, false, 13}, {-1, 0, true, 10}, {5, 0, false, 11}, {5, 0, true, 13},
                          {-5, 1, false, 23}, {-4, 0, false, 10}, {0, -1, false, 20}, {2, 7, true, 22}};
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Read32(pixels, c.x, c.y, c.clamp).a) << c.x << "," << c.y << " clamp " << c.clamp;
}

TEST(ImagePixels, SetPixelQuantizesEachChannel)
{
    TestPixels rgba(2, 1, kTexFormatRGBA32);
    SetPixelInImage(rgba.Image(), 0, 0, true, ColorRGBAf(1.2f, -0.1f, 0.5f, 1.0f));
    // Column -1 repeats to column 1 of 2. NaN is stored as 0, and 0.998 * 255 = 254.49 rounds down
    // to 254, whereas 0.5 * 255 = 127.5 above rounds up to 128.
    SetPixelInImage(rgba.Image(), -1, 0, false, ColorRGBAf(std::numeric_limits<float>::quiet_NaN(), 0.2f, 0.998f, 0.0f));
    EXPECT_EQ((Bytes{255, 0, 128, 255, 0, 51, 254, 0}), rgba.bytes);

    TestPixels argb(1, 1, kTexFormatARGB32);
    // Alpha is stored first in ARGB32: 0.25 * 255 = 63.75 rounds to 64.
    SetPixelInImage(argb.Image(), 0, 0, true, ColorRGBAf(0.0f, 0.5f, 1.0f, 0.25f));
    EXPECT_EQ((Bytes{64, 0, 128, 255}), argb.bytes);

    TestPixels packed(1, 1, kTexFormatRGB565);
    // (3, 3) clamps to the single pixel. Green 0.5 becomes 32 in its 6-bit field, and alpha has no
    // place in this format.
    SetPixelInImage(packed.Image(), 3, 3, true, ColorRGBAf(1.0f, 0.5f, 0.0f, 1.0f));
    EXPECT_EQ(Words16({0xF800 | (32 << 5)}), packed.bytes);

    TestPixels alpha(1, 1, kTexFormatAlpha8);
    SetPixelInImage(alpha.Image(), 0, 0, true, ColorRGBAf(0.0f, 0.0f, 0.0f, 0.5f));
    EXPECT_EQ(Bytes{128}, alpha.bytes);
}

TEST(ImagePixels, SetPixelRefusesOtherFormats)
{
    // RGBA4444 can be read but not written, so the word must keep its value.
    TestPixels pixels(1, 1, kTexFormatRGBA4444, Words16({0x1234}));
    LogCapture capture;
    SetPixelInImage(pixels.Image(), 0, 0, true, ColorRGBAf(1, 1, 1, 1));
    EXPECT_TRUE(capture.Contains("Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8"));
    EXPECT_EQ(Words16({0x1234}), pixels.bytes);
}

TEST(ImagePixels, BilinearSamplesTexelsAtIntegerCoordinates)
{
    // Each pixel repeats one byte in its four channels, so an expected colour is a single number
    // whatever the channel order.
    TestPixels pixels(2, 2, kTexFormatRGBA32, Words32({0x00000000, 0xFFFFFFFF, 0x80808080, 0x40404040}));
    const uint8_t* data = pixels.bytes.data();
    EXPECT_TRUE(NearColor(ColorRGBAf(0, 0, 0, 0), GetPixelBilinearFromImage(data, 2, 2, kTexFormatRGBA32, true, 0, 0)));
    // The coordinate is multiplied by the size and a whole result hits a texel exactly, so 0.25 *
    // 2 = 0.5 lies halfway between texels 0 and 1. There is no half-texel offset.
    EXPECT_TRUE(NearColor(ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f),
                          GetPixelBilinearFromImage(data, 2, 2, kTexFormatRGBA32, true, 0.25f, 0)));
    // Past the last texel: clamped, or blended with the first texel when repeating.
    EXPECT_TRUE(NearColor(ColorRGBAf(1, 1, 1, 1), GetPixelBilinearFromImage(data, 2, 2, kTexFormatRGBA32, true, 0.75f, 0)));
    // 0.75 * 2 = 1.5 lies between texel 1 and the one after it. Repeating makes that neighbour
    // texel 0, giving (1 + 0) / 2; clamping makes it texel 1 again, giving 1.
    EXPECT_TRUE(NearColor(ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f),
                          GetPixelBilinearFromImage(data, 2, 2, kTexFormatRGBA32, false, 0.75f, 0)));
    const float quarter = 0x40 / 255.0f, half = 0x80 / 255.0f;
    // Halfway in both directions the four texels weigh 0.25 each, about 0.438 in total.
    const float centre = 0.25f * (0.0f + 1.0f + half + quarter);
    EXPECT_TRUE(NearColor(ColorRGBAf(centre, centre, centre, centre),
                          GetPixelBilinearFromImage(data, 2, 2, kTexFormatRGBA32, true, 0.25f, 0.25f)));

    TestPixels alpha(1, 1, kTexFormatAlpha8, {51});
    // With a single texel, repeating brings even -2.6 back to that texel. Alpha8 reads as white
    // with alpha 51 / 255 = 0.2.
    EXPECT_TRUE(NearColor(ColorRGBAf(1, 1, 1, 0.2f), GetPixelBilinearFromImage(alpha.bytes.data(), 1, 1, kTexFormatAlpha8, false, 0.3f, -2.6f)));
}

TEST(ImagePixels, BilinearOfPackedFormatsIsOpaqueWhite)
{
    TestPixels pixels(2, 2, kTexFormatRGB565);
    LogCapture capture;
    EXPECT_TRUE(NearColor(ColorRGBAf(1, 1, 1, 1),
                          GetPixelBilinearFromImage(pixels.bytes.data(), 2, 2, kTexFormatRGB565, true, 0.5f, 0.5f)));
    EXPECT_TRUE(capture.Contains("Unsupported texture format"));
}

TEST(ImagePixels, GetPixelsReadsRectanglesRowByRow)
{
    // Rows are 5 pixels of 2 bytes, or 10 bytes, so assuming rows padded to 4 bytes would misread
    // the second one. The rectangle covers columns 3 and 4, words 3, 4, 8 and 9, and the colours
    // come out packed to its own width of 2.
    TestPixels packed(5, 2, kTexFormatRGB565, Words16({0, 0, 0, 0xF800, 0x001F, 0, 0, 0, 0x07E0, 0xFFFF}));
    ColorRGBAf colors[4];
    ASSERT_TRUE(GetPixelsFromImage(packed.bytes.data(), 5, 2, kTexFormatRGB565, 3, 0, 2, 2, colors));
    EXPECT_TRUE(NearColor(ColorRGBAf(1, 0, 0, 1), colors[0]));
    EXPECT_TRUE(NearColor(ColorRGBAf(0, 0, 1, 1), colors[1]));
    EXPECT_TRUE(NearColor(ColorRGBAf(0, 1, 0, 1), colors[2]));
    EXPECT_TRUE(NearColor(ColorRGBAf(1, 1, 1, 1), colors[3]));

    TestPixels rgb(2, 1, kTexFormatRGB24, {0, 51, 255, 102, 0, 0});
    ASSERT_TRUE(GetPixelsFromImage(rgb.bytes.data(), 2, 1, kTexFormatRGB24, 0, 0, 2, 1, colors));
    EXPECT_TRUE(NearColor(ColorRGBAf(0, 0.2f, 1, 1), colors[0]));
    EXPECT_TRUE(NearColor(ColorRGBAf(0.4f, 0, 0, 1), colors[1]));
}

TEST(ImagePixels, GetPixelsReportsTheLastFailingBound)
{
    struct Case
    {
        int x, y, width, height;
        const char* message;
    };
    // In the fourth case both x = -1 and y + height = 5 are out of bounds, yet just the later
    // vertical check is reported.
    const Case cases[] = {{-1, 0, 2, 2, "Texture rectangle is out of bounds (-1 < 0)"},
                          {0, -2, 2, 2, "Texture rectangle is out of bounds (-2 < 0)"},
                          {3, 0, 2, 2, "Texture rectangle is out of bounds (3 + 2 > 4)"},
                          {-1, 3, 2, 2, "Texture rectangle is out of bounds (3 + 2 > 4)"},
                          {0, 0, 0, 2, "Width and height must be positive"}};
    const Bytes data(4 * 4 * 4);
    ColorRGBAf colors[4];
    for (const Case& c : cases)
    {
        LogCapture capture;
        EXPECT_FALSE(GetPixelsFromImage(data.data(), 4, 4, kTexFormatRGBA32, c.x, c.y, c.width, c.height, colors));
        EXPECT_TRUE(capture.Contains(c.message)) << capture.Text();
        // However many bounds fail, exactly one message may be logged.
        EXPECT_EQ(1, capture.Count("Texture rectangle") + capture.Count("must be positive"));
    }
    LogCapture capture;
    // GetPixel32FromImage reads ARGB4444, but the rectangle version refuses it.
    EXPECT_FALSE(GetPixelsFromImage(data.data(), 4, 4, kTexFormatARGB4444, 0, 0, 1, 1, colors));
    EXPECT_TRUE(capture.Contains("Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8 or DXT"));
}

// A DXT1 image whose blocks are solid colours: block i has red 8 * i (565 red field i).
Bytes SolidDXT1Blocks(int blocks)
{
    Bytes data;
    for (int i = 0; i < blocks; ++i)
    {
        // Both endpoints get the same colour and the index bytes are 0, so all 16 pixels take
        // endpoint 0. Equal endpoints select the DXT1 mode in which index 3 means transparent
        // black, so the zero indices matter. The cast drops high bits, so the colours repeat after
        // 32 blocks.
        const uint16_t color = static_cast<uint16_t>(i << 11);
        data.insert(data.end(), {static_cast<uint8_t>(color), static_cast<uint8_t>(color >> 8), static_cast<uint8_t>(color),
                                 static_cast<uint8_t>(color >> 8), 0, 0, 0, 0});
    }
    return data;
}

// Widens the 5-bit red field to 8 bits by repeating its top bits: block 9 gives 72 + 2 = 74. Pass
// a value below 32, since the field itself wraps there.
uint8_t BlockRed(int block)
{
    return static_cast<uint8_t>((block << 3) | (block >> 2));
}

TEST(ImagePixels, DXTBlockRowsAreCeilingOfWidthApart)
{
    // 6 x 8: two blocks per row; pixel (0, 4) lies in block 2.
    const Bytes data = SolidDXT1Blocks(4);
    // A width of 6 needs two blocks per row; rounding down to one would take this pixel from block
    // 1 instead of 2.
    EXPECT_EQ(BlockRed(2), GetPixel32FromImage(data.data(), 6, 8, kTexFormatDXT1, true, 0, 4).r);
    EXPECT_EQ(BlockRed(3), GetPixel32FromImage(data.data(), 6, 8, kTexFormatDXT1, true, 5, 7).r);
    // Column -1 repeats to column 5 of the real width, not to column 7 of the padded blocks,
    // though both lie in block 1.
    EXPECT_EQ(BlockRed(1), GetPixel32FromImage(data.data(), 6, 8, kTexFormatDXT1, false, -1, 0).r);

    ColorRGBAf colors[4];
    // The 2 x 2 rectangle at (3, 3) straddles the point where the four blocks meet, so each result
    // pixel comes from a different block.
    ASSERT_TRUE(GetPixelsFromImage(data.data(), 6, 8, kTexFormatDXT1, 3, 3, 2, 2, colors));
    EXPECT_FLOAT_EQ(BlockRed(0) / 255.0f, colors[0].r);
    EXPECT_FLOAT_EQ(BlockRed(1) / 255.0f, colors[1].r);
    EXPECT_FLOAT_EQ(BlockRed(2) / 255.0f, colors[2].r);
    EXPECT_FLOAT_EQ(BlockRed(3) / 255.0f, colors[3].r);
}

TEST(ImagePixels, DXTRectanglesDecodeTheWholeBlocksAroundThem)
{
    const Bytes data = SolidDXT1Blocks(4); // 8 x 8
    std::vector<ColorRGBAf> colors(16);
    // Columns and rows 1 to 3 lie inside block 0, which is black, so none of the nine results may
    // show red from a neighbouring block.
    ASSERT_TRUE(GetPixelsFromImage(data.data(), 8, 8, kTexFormatDXT1, 1, 1, 3, 3, colors.data()));
    for (int i = 0; i < 9; ++i)
        EXPECT_FLOAT_EQ(0.0f, colors[i].r);
    // The 4 x 4 rectangle starts in the middle of block 0, and its corners, indices 0, 3, 12 and
    // 15, fall in blocks 0 to 3.
    ASSERT_TRUE(GetPixelsFromImage(data.data(), 8, 8, kTexFormatDXT1, 2, 2, 4, 4, colors.data()));
    EXPECT_FLOAT_EQ(BlockRed(0) / 255.0f, colors[0].r);
    EXPECT_FLOAT_EQ(BlockRed(1) / 255.0f, colors[3].r);
    EXPECT_FLOAT_EQ(BlockRed(2) / 255.0f, colors[12].r);
    EXPECT_FLOAT_EQ(BlockRed(3) / 255.0f, colors[15].r);

    // 32 x 32 decodes through a heap buffer.
    const Bytes large = SolidDXT1Blocks(64);
    std::vector<ColorRGBAf> all(32 * 32);
    ASSERT_TRUE(GetPixelsFromImage(large.data(), 32, 32, kTexFormatDXT1, 0, 0, 32, 32, all.data()));
    // Eight blocks make a row, so pixel (4, 4) lies in block 1 * 8 + 1 = 9.
    EXPECT_FLOAT_EQ(BlockRed(9) / 255.0f, all[4 * 32 + 4].r);
    EXPECT_FLOAT_EQ(BlockRed(56 & 31) / 255.0f, all[31 * 32].r); // block 56: the 5-bit red field wraps
    // 3.5 / 32 scales back to column 3.5, halfway between the last column of black block 0 and the
    // first of block 1, so the sample has to blend across a block border.
    const ColorRGBAf bilinear = GetPixelBilinearFromImage(large.data(), 32, 32, kTexFormatDXT1, true, 3.5f / 32, 0);
    EXPECT_FLOAT_EQ(0.5f * BlockRed(1) / 255.0f, bilinear.r);
}

TEST(ImagePixels, SetPixelsWritesRectangles)
{
    const ColorRGBAf colors[4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 0}};
    TestPixels packed(5, 2, kTexFormatRGB565);
    // The rectangle fills words 3, 4, 8 and 9 and the zeros around it must survive. The fourth
    // colour has alpha 0 but still writes 0xFFFF, because RGB565 has no alpha.
    ASSERT_TRUE(SetPixelsInImage(packed.bytes.data(), 5, 2, kTexFormatRGB565, 3, 0, 2, 2, 4, colors));
    EXPECT_EQ(Words16({0, 0, 0, 0xF800, 0x07E0, 0, 0, 0, 0x001F, 0xFFFF}), packed.bytes);

    TestPixels argb(2, 1, kTexFormatARGB32);
    // The array holds four colours and the rectangle needs two; a larger array is accepted and the
    // surplus ignored.
    ASSERT_TRUE(SetPixelsInImage(argb.bytes.data(), 2, 1, kTexFormatARGB32, 0, 0, 2, 1, 4, colors));
    EXPECT_EQ((Bytes{255, 255, 0, 0, 255, 0, 255, 0}), argb.bytes);
}

TEST(ImagePixels, SetPixelsRefusesMisuseLeavingPixelsAlone)
{
    struct Case
    {
        int format, x, y, width, height, arraySize;
        const char* message;
    };
    // BGRA32 is refused here although it can be read. In the third case 2 * 2 pixels need four
    // colours but three are announced, and in the last one x + width = 3 exceeds the width of 2.
    const Case cases[] = {
        {kTexFormatDXT5, 0, 0, 1, 1, 1, "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8"},
        {kTexFormatBGRA32, 0, 0, 1, 1, 1, "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8"},
        {kTexFormatRGBA32, 0, 0, 2, 2, 3, "Array size must be at least width*height"},
        {kTexFormatRGBA32, 0, 0, -1, 2, 4, "Width and height must be positive"},
        {kTexFormatRGBA32, 1, 1, 2, 1, 4, "Texture rectangle is out of bounds"},
    };
    const ColorRGBAf colors[4] = {};
    for (const Case& c : cases)
    {
        // The pattern fills the whole 2 x 2 RGBA32 image, so a partial write before the refusal
        // would show.
        Bytes data(2 * 2 * 4, 0x5A);
        LogCapture capture;
        EXPECT_FALSE(SetPixelsInImage(data.data(), 2, 2, static_cast<TextureFormat>(c.format), c.x, c.y, c.width,
                                      c.height, c.arraySize, colors));
        EXPECT_TRUE(capture.Contains(c.message)) << capture.Text();
        EXPECT_EQ(Bytes(16, 0x5A), data);
    }
}

TEST(ImagePixels, ClearImageTakesBytesInRGBAOrder)
{
    TestPixels pixels(2, 1, kTexFormatRGBA32);
    ClearImage(pixels.Image(), ColorRGBA32(0x6D, 0x0E, 0x1E, 0x93), 3);
    EXPECT_EQ((Bytes{0x6D, 0x0E, 0x1E, 0x93, 0x6D, 0x0E, 0x1E, 0x93}), pixels.bytes);

    TestPixels packed(1, 1, kTexFormatARGB4444);
    ClearImage(packed.Image(), ColorRGBA32(0xB3, 0xD1, 0xA2, 0xA9), 3);
    // The colour is given as red, green, blue, alpha, and the packed format keeps the high nibble
    // of each: alpha 0xA9, red 0xB3, green 0xD1 and blue 0xA2 make 0xABDA.
    EXPECT_EQ(Words16({0xABDA}), packed.bytes);
}
} // namespace
