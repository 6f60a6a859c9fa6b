/*
 * Checks the image view, the owning buffer and the routines that pad, copy, expand and downsample
 * raw image memory. The tests lay out a few bytes by hand, run one routine and compare the result
 * byte for byte. Where a routine must leave memory alone, the bytes around its output are preset
 * to a marker such as 0xEE or 0x5A, so a stray write shows up. Pixel-based code is expected to
 * decline block-compressed formats, either by holding no data or by changing nothing.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Graphics/Image/CompressedBlockCopy.h"
#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Runtime/Graphics/Image/ImageEdgePadding.h"
#include "Runtime/Graphics/Image/MipmapGeneration.h"
#include "SurfaceTestUtilities.h"

namespace
{
TEST(ImageRef, KeepsDataOnlyForPositiveSizeAndPixelFormat)
{
    uint8_t pixels[64] = {};
    EXPECT_EQ(pixels, ImageRef(kTexFormatRGBA32, 4, 4, 16, pixels).GetImageData());
    EXPECT_EQ(pixels, ImageRef(kTexFormatBGRA32, 1, 1, 4, pixels).GetImageData());
    // A view that cannot address its pixels drops the pointer it was given, so callers can test
    // GetImageData() for null instead of checking format and size themselves.
    EXPECT_EQ(nullptr, ImageRef(kTexFormatDXT1, 4, 4, 16, pixels).GetImageData());
    EXPECT_EQ(nullptr, ImageRef(kTexFormatAlpha16, 4, 4, 16, pixels).GetImageData());
    EXPECT_EQ(nullptr, ImageRef(kTexFormatRGBA32, 0, 4, 16, pixels).GetImageData());
    EXPECT_EQ(nullptr, ImageRef(kTexFormatRGBA32, 4, -1, 16, pixels).GetImageData());
}

TEST(ImageRef, ClipKeepsTheInsidePartOfTheRectangle)
{
    struct Case
    {
        int x, y, width, height;
        int clippedWidth, clippedHeight;
        int offset; // bytes from the image start, -1 for no data
    };
    // The image is 10 x 4 with 4-byte pixels, so a row is 40 bytes and (2, 1) starts at 1 * 40 + 2
    // * 4 = 48. A negative origin shortens the rectangle: x = -2 with width 5 covers -2 to 2,
    // which leaves 3 columns from offset 0. A rectangle wholly outside, such as x = -5 with width
    // 4, ends at size 0 rather than a negative size, and has no data.
    const Case cases[] = {
        {2, 1, 3, 2, 3, 2, 1 * 40 + 2 * 4}, {-2, 0, 5, 1, 3, 1, 0},     {0, -3, 2, 5, 2, 2, 0},
        {3, 0, 10, 1, 7, 1, 12},            {12, 0, 2, 2, 0, 2, -1},     {-5, 0, 4, 1, 0, 1, -1},
        {0, 4, 1, 1, 1, 0, -1},
    };
    std::vector<uint8_t> pixels(10 * 4 * 4);
    const ImageRef image(kTexFormatRGBA32, 10, 4, 40, pixels.data());
    for (const Case& c : cases)
    {
        ImageRef clipped;
        ClipImageRef(clipped, image, c.x, c.y, c.width, c.height);
        EXPECT_EQ(c.clippedWidth, clipped.GetWidth()) << c.x << "," << c.y;
        EXPECT_EQ(c.clippedHeight, clipped.GetHeight()) << c.x << "," << c.y;
        // The clipped view still walks the parent's memory, so it keeps the parent's stride of 40
        // even when nothing is left of it.
        EXPECT_EQ(40, clipped.GetRowBytes());
        EXPECT_EQ(c.offset < 0 ? nullptr : pixels.data() + c.offset, clipped.GetImageData()) << c.x << "," << c.y;
    }
}

TEST(ImageRef, FlipReversesRows)
{
    TestPixels pixels(1, 3, kTexFormatAlpha8, {1, 2, 3});
    FlipImageY(pixels.Image());
    EXPECT_EQ((std::vector<uint8_t>{3, 2, 1}), pixels.bytes);
}

TEST(ImageBuffer, AllocatesOnlyForPixelFormats)
{
    const ImageBuffer rgba(5, 3, kTexFormatRGBA32);
    ASSERT_NE(nullptr, rgba.GetImageData());
    EXPECT_EQ(20, rgba.GetRowBytes());
    // The block must start on a 16-byte boundary although the rows themselves are packed: 5 pixels
    // of 4 bytes give a stride of 20.
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(rgba.GetImageData()) % 16);
    std::memset(rgba.GetImageData(), 0xAB, 5 * 3 * 4 + 16); // the spare bytes are part of the block

    const ImageBuffer compressed(4, 4, kTexFormatDXT5);
    EXPECT_EQ(nullptr, compressed.GetImageData());
    const ImageBuffer empty(0, 4, kTexFormatRGB24);
    EXPECT_EQ(nullptr, empty.GetImageData());
}

TEST(ImageBuffer, ReinitReusesALargeEnoughBlock)
{
    ImageBuffer buffer(64, 64, kTexFormatRGBA32);
    uint8_t* const block = buffer.GetImageData();
    // The first block holds 64 * 64 * 4 = 16384 bytes and the new size needs 4096, so the pointer
    // must not change while width and stride do.
    buffer.Reinit(32, 32, kTexFormatRGBA32, false);
    EXPECT_EQ(block, buffer.GetImageData());
    EXPECT_EQ(32, buffer.GetWidth());
    EXPECT_EQ(128, buffer.GetRowBytes());

    buffer.Reinit(32, 32, kTexFormatRGBA32, true);
    EXPECT_EQ(block, buffer.GetImageData()); // same measure

    // 128 * 64 * 3 = 24576 bytes no longer fit in 16384, so the buffer has to grow; filling the
    // full new size touches its last byte.
    buffer.Reinit(128, 64, kTexFormatRGB24, false);
    ASSERT_NE(nullptr, buffer.GetImageData());
    std::memset(buffer.GetImageData(), 1, 128 * 64 * 3);

    // A compressed format takes the data away, yet the buffer stays usable: the next Reinit with a
    // pixel format has data again.
    buffer.Reinit(8, 8, kTexFormatDXT1, false);
    EXPECT_EQ(nullptr, buffer.GetImageData());
    buffer.Reinit(2, 2, kTexFormatAlpha8, false);
    EXPECT_NE(nullptr, buffer.GetImageData());
}

TEST(ImageBuffer, ConvertFromItselfChangesFormatAndSize)
{
    ImageBuffer buffer(2, 1, kTexFormatRGBA32);
    const std::vector<uint8_t> pixels = Words32({0x00000000, 0xFFFFFFFF});
    std::memcpy(buffer.GetImageData(), pixels.data(), pixels.size());

    buffer.ReformatIfNeeded(3, 1, kTexFormatRGBA32, 2);
    ASSERT_EQ(3, buffer.GetWidth());
    // Stretching two pixels to three with mode 2 puts the middle one halfway between 0 and 255;
    // 127.5 is cut to 0x7F. Word index 1 is that middle pixel.
    EXPECT_EQ(0x7F7F7F7Fu, Word32(std::vector<uint8_t>(buffer.GetImageData(), buffer.GetImageData() + 12), 1));

    // Source and destination are the same object, so the old pixels must stay readable until the
    // conversion has used them. Alpha8 keeps one byte per pixel, hence the stride of 3.
    buffer.ConvertFrom(buffer, 3, 1, kTexFormatAlpha8, 0);
    EXPECT_EQ(kTexFormatAlpha8, buffer.GetFormat());
    EXPECT_EQ(3, buffer.GetRowBytes());
    EXPECT_EQ((std::vector<uint8_t>{0x00, 0x7F, 0xFF}), std::vector<uint8_t>(buffer.GetImageData(), buffer.GetImageData() + 3));

    uint8_t* const block = buffer.GetImageData();
    // Size and format already match, so the call must keep the same block.
    buffer.ReformatIfNeeded(3, 1, kTexFormatAlpha8, 0);
    EXPECT_EQ(block, buffer.GetImageData());
}

TEST(ImagePadding, RepeatsLastValidColumnAndRow)
{
    TestPixels pixels(4, 3, kTexFormatAlpha8, {1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 0, 0});
    // Only the top left 2 x 2 pixels are valid. Each valid row is extended with its last valid
    // value, and row 2 then repeats the padded row 1, so the corner receives 4.
    PadImageByEdgeReplication(pixels.Image(), 2, 2);
    EXPECT_EQ((std::vector<uint8_t>{1, 2, 2, 2, 3, 4, 4, 4, 3, 4, 4, 4}), pixels.bytes);

    TestPixels full(2, 2, kTexFormatRGB24, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    const std::vector<uint8_t> before = full.bytes;
    // With the valid area equal to the whole image there is nothing to pad, and no byte may
    // change.
    PadImageByEdgeReplication(full.Image(), 2, 2);
    EXPECT_EQ(before, full.bytes);
}

TEST(CompressedBlocks, CopyIntoLargerImageAndClearTheRest)
{
    std::vector<uint8_t> source(8);
    for (int i = 0; i < 8; ++i)
        source[i] = static_cast<uint8_t>(i + 1);
    // DXT1 stores 4 x 4 pixels in 8 bytes. The 3 x 2 source rounds up to one block, and the 8 x 8
    // destination holds four blocks, or 32 bytes. The last argument decides whether the other 24
    // bytes are kept or zeroed.
    std::vector<uint8_t> destination(4 * 8, 0xEE);
    CopyCompressedBlocks(kTexFormatDXT1, source.data(), 3, 2, destination.data(), 8, 8, false);
    EXPECT_EQ(source, std::vector<uint8_t>(destination.begin(), destination.begin() + 8));
    EXPECT_EQ(std::vector<uint8_t>(24, 0xEE), std::vector<uint8_t>(destination.begin() + 8, destination.end()));

    CopyCompressedBlocks(kTexFormatDXT1, source.data(), 3, 2, destination.data(), 8, 8, true);
    EXPECT_EQ(source, std::vector<uint8_t>(destination.begin(), destination.begin() + 8));
    EXPECT_EQ(std::vector<uint8_t>(24, 0), std::vector<uint8_t>(destination.begin() + 8, destination.end()));

    // A width of 5 rounds up to two DXT5 blocks of 16 bytes, so the second block has to be cleared
    // although just one pixel column uses it.
    std::vector<uint8_t> wide(16 * 2, 0xEE);
    CopyCompressedBlocks(kTexFormatDXT5, std::vector<uint8_t>(16, 7).data(), 4, 4, wide.data(), 5, 4, true);
    EXPECT_EQ(std::vector<uint8_t>(16, 7), std::vector<uint8_t>(wide.begin(), wide.begin() + 16));
    EXPECT_EQ(std::vector<uint8_t>(16, 0), std::vector<uint8_t>(wide.begin() + 16, wide.end()));
}

TEST(CompressedBlocks, DXT1ExpandsToOpaqueDXT5)
{
    std::vector<uint8_t> source(16);
    for (int i = 0; i < 16; ++i)
        source[i] = static_cast<uint8_t>(i);
    // The destination row has room for three blocks but the source has two, so the third must keep
    // its marker bytes.
    std::vector<uint8_t> destination(3 * 16, 0xEE);
    ExpandDXT1BlocksToDXT5(source.data(), 8, 4, destination.data(), 12);
    for (int block = 0; block < 2; ++block)
    {
        // A DXT5 block is 8 alpha bytes followed by a DXT1-style colour block. With both alpha
        // endpoints at 255 and each 3-bit index at 7, the alpha decodes to 255 throughout.
        EXPECT_EQ(std::vector<uint8_t>(8, 0xFF),
                  std::vector<uint8_t>(destination.begin() + block * 16, destination.begin() + block * 16 + 8));
        EXPECT_EQ(std::vector<uint8_t>(source.begin() + block * 8, source.begin() + block * 8 + 8),
                  std::vector<uint8_t>(destination.begin() + block * 16 + 8, destination.begin() + block * 16 + 16));
    }
    EXPECT_EQ(std::vector<uint8_t>(16, 0xEE), std::vector<uint8_t>(destination.begin() + 32, destination.end()));
}

TEST(Mipmaps, EachLevelIsTheBilinearHalfOfThePrevious)
{
    // 4 x 2, then 2 x 1, then 1 x 1.
    std::vector<uint8_t> chain = {0, 100, 200, 40, 20, 60, 80, 120, 0xEE, 0xEE, 0xEE, 0xEE};
    // Levels lie directly after one another: 8 bytes, then 2, then 1. The first texel of level 1
    // is (0 + 100 + 20 + 60) / 4 = 45, the second (200 + 40 + 80 + 120) / 4 = 110, and level 2 is
    // their mean 77.5 cut to 77. Byte 11 lies past the chain.
    GenerateMipmaps(chain.data(), 4, 2, 1, kTexFormatAlpha8);
    EXPECT_EQ(45, chain[8]);
    EXPECT_EQ(110, chain[9]);
    EXPECT_EQ(77, chain[10]);
    EXPECT_EQ(0xEE, chain[11]);
}

TEST(Mipmaps, VolumeLevelsAveragePairsOfSlices)
{
    // 3 x 2 x 3: level 1 is 1 x 1 x 1 from slices 0 and 1; slice 2 takes no part.
    std::vector<uint8_t> chain(18 + 2, 0xEE);
    std::fill(chain.begin(), chain.begin() + 6, 10);
    std::fill(chain.begin() + 6, chain.begin() + 12, 30);
    std::fill(chain.begin() + 12, chain.begin() + 18, 250);
    GenerateMipmaps(chain.data(), 3, 2, 3, kTexFormatAlpha8);
    // Level 1 starts right after the 3 * 2 * 3 = 18 bytes of level 0 and holds (10 + 30) / 2 = 20.
    // Had the slice of 250 been mixed in, the value would be higher.
    EXPECT_EQ(20, chain[18]);
    EXPECT_EQ(0xEE, chain[19]);
}

TEST(Mipmaps, CompressedFormatsAreLeftAlone)
{
    // Room for the 4 x 4, 2 x 2 and 1 x 1 levels, each of which takes one whole 8-byte block.
    std::vector<uint8_t> chain(8 + 8 + 8, 0x5A);
    GenerateMipmaps(chain.data(), 4, 4, 1, kTexFormatDXT1);
    EXPECT_EQ(std::vector<uint8_t>(24, 0x5A), chain);
}
} // namespace
