/*
 * Pins the answers of the texture format queries with tables of numeric codes, and the refusal of
 * DecodeCompressedImage for formats it has no decoder for. Each table row is passed through the
 * queries by a cast, so codes that are not valid formats are tested too. The failing code is
 * printed with each mismatch in these loops.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Graphics/Texture/CompressedImageDecoding.h"
#include "Runtime/Graphics/TextureFormat.h"

namespace
{
TEST(TextureFormatTests, CodesSortIntoValidCompressedAndPlain)
{
    struct Case
    {
        int format;
        bool valid;
        bool compressed;
        int bytesPerPixel;
    };
    // The codes sit around the borders of the ranges: 0, 14, 29 and 60 are invalid, and 37 is a
    // plain format between the compressed 36 and 38. Invalid and compressed codes both report 0
    // bytes per pixel, so that value alone does not tell them apart.
    const Case cases[] = {{0, false, false, 0},  {1, true, false, 1},   {6, true, false, 16}, {7, true, false, 2},
                          {10, true, true, 0},   {13, true, false, 2},  {14, false, false, 0}, {29, false, false, 0},
                          {30, true, true, 0},   {36, true, true, 0},   {37, true, false, 4}, {38, true, true, 0},
                          {59, true, true, 0},   {60, false, false, 0}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.valid, TextureFormatIsValid(static_cast<TextureFormat>(c.format))) << c.format;
        EXPECT_EQ(c.compressed, TextureFormatIsCompressed(static_cast<TextureFormat>(c.format))) << c.format;
        EXPECT_EQ(c.bytesPerPixel, TextureFormatBytesPerPixel(static_cast<TextureFormat>(c.format))) << c.format;
    }
    // Format 6 in the table above reaches this maximum.
    EXPECT_EQ(16, MaxTextureFormatBytesPerPixel());
}

TEST(TextureFormatTests, RowBytesAreWidthTimesPixelBytes)
{
    // 7 pixels of 3 bytes make 21; the row is not padded to a multiple of 4.
    EXPECT_EQ(21, GetRowBytesFromWidthAndFormat(7, kTexFormatRGB24));
    for (const int compressed : {10, 11, 12, 30, 33, 34, 45, 59})
        EXPECT_EQ(0, GetRowBytesFromWidthAndFormat(7, static_cast<TextureFormat>(compressed))) << compressed;
}

TEST(TextureFormatTests, BlockAndMinimumEdges)
{
    struct Case
    {
        int format;
        int blockEdge;
        int minEdge;
    };
    // The two edges are separate facts: 30 to 33 have a block edge of 1 but a minimum edge of 16
    // or 8, so neither can be derived from the other. The compressed code 38 reports 1 for both.
    const Case cases[] = {{4, 1, 1},  {10, 4, 4}, {12, 4, 4},  {30, 1, 16}, {31, 1, 16}, {32, 1, 8}, {33, 1, 8},
                          {34, 4, 4}, {36, 4, 4}, {37, 1, 1},  {38, 1, 1},  {41, 4, 4},  {47, 4, 4}, {48, 1, 1}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.blockEdge, TextureFormatBlockEdge(static_cast<TextureFormat>(c.format))) << c.format;
        EXPECT_EQ(c.minEdge, TextureFormatMinEdge(static_cast<TextureFormat>(c.format))) << c.format;
    }
}

TEST(TextureFormatTests, RenderTextureFormats)
{
    // Indexed by the render format code; the loop bound of 21 has to match the number of entries.
    const int bytes[] = {4, 4, 8, 4, 2, 2, 2, 4, 4, 8, 8, 16, 8, 4, 4, 2, 1, 16, 8, 4, 4};
    for (int format = 0; format < 21; ++format)
    {
        EXPECT_EQ(bytes[format], RenderTextureFormatBytesPerPixel(format)) << format;
        EXPECT_EQ(format == 1 || format == 3, RTFormatIsDepth(format)) << format;
        // Both depth formats, 1 and 3, need the capability, and so do 2, 13 and 15, which are not
        // depth formats.
        const bool filter = format == 1 || format == 2 || format == 3 || format == 13 || format == 15;
        EXPECT_EQ(filter, RTFormatNeedsFilterCapability(format)) << format;
    }
    // The first code past the table gives 0 instead of a size.
    EXPECT_EQ(0, RenderTextureFormatBytesPerPixel(21));
}

TEST(TextureFormatTests, FormatsWithoutADecoderWriteNothing)
{
    const std::vector<uint8_t> source(64, 0x55);
    // Besides compressed formats the list has a plain one and the invalid code 14, which must be
    // refused in the same way.
    for (const int format : {int(kTexFormatDXT1), int(kTexFormatETC_RGB4), int(kTexFormatATC_RGBA8), int(kTexFormatRGBA32), 14})
    {
        // The fill differs from the source bytes, so a partial write or a plain copy would show up
        // in the comparison below.
        std::vector<uint8_t> destination(8 * 8 * 4, 0xAB);
        EXPECT_FALSE(DecodeCompressedImage(static_cast<TextureFormat>(format), 8, 8, source.data(), 8, 8,
                                           destination.data())) << format;
        EXPECT_EQ(std::vector<uint8_t>(8 * 8 * 4, 0xAB), destination) << format;
    }
}
} // namespace
