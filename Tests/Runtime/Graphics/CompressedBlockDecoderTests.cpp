/*
 * These tests build compressed blocks bit by bit and compare the decoded pixels with values worked
 * out by hand. For ETC2, BlockWord assembles a 64-bit block, and Decode runs it through the
 * single-block decoder or its bytes are joined into a small image for the whole-image functions.
 * For DXT, DXT1Block packs the colour part and DecompressBlocks decodes it. Guard bytes and
 * prefilled buffers show that clipped or refused images leave the remaining memory untouched.
 */
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "Runtime/Graphics/Texture/DXTDecoder.h"
#include "Runtime/Graphics/Texture/ETCDecoder.h"
#include "Runtime/Graphics/TextureFormat.h"

namespace
{
typedef std::array<uint8_t, 4> RGBA8;

// Builds a 64-bit block word field by field; stored big-endian as the formats read it.
struct BlockWord
{
    // The value is ORed in without a mask, so it must fit its field and the field must still be
    // zero. Only low determines the position; high shows the field's range at the call.
    BlockWord& Set(int high, int low, uint64_t value)
    {
        word |= value << low;
        (void)high;
        return *this;
    }
    // Pixel i (numbered column by column) gets the 2-bit index.
    BlockWord& Index(int i, int index)
    {
        // The two bits of an index lie 16 positions apart. Index(4, 3) sets bits 20 and 4 and
        // addresses row 0, column 1, because pixels are numbered down the columns.
        word |= uint64_t(index >> 1) << (16 + i);
        word |= uint64_t(index & 1) << i;
        return *this;
    }
    // Bits 63 to 56 become the first byte, whatever the byte order of the machine.
    std::vector<uint8_t> Bytes() const
    {
        std::vector<uint8_t> bytes(8);
        for (int i = 0; i < 8; ++i)
            bytes[i] = static_cast<uint8_t>(word >> (56 - 8 * i));
        return bytes;
    }
    uint64_t word = 0;
};

// Decoded pixels are stored row by row, unlike the indices in the block: pixel 1 of
// BlockWord::Index is row 1, column 0 and therefore entry 4 here.
RGBA8 TilePixel(const ETC2BlockPixels& pixels, int row, int column)
{
    const int entry = row * 4 + column;
    return RGBA8{pixels.rgb[entry][0], pixels.rgb[entry][1], pixels.rgb[entry][2], pixels.alpha[entry]};
}

ETC2BlockPixels Decode(const BlockWord& block, ETC2AlphaMode mode)
{
    ETC2BlockPixels pixels;
    // The temporary vector from Bytes() lives until the end of this statement, so its pointer is
    // valid for the whole call.
    DecodeETC2Block(block.Bytes().data(), mode, pixels);
    return pixels;
}

// The first base colour (10, 20, 5) expands from 5 bits to (82, 165, 41). The 3-bit differences
// are signed, so 7 means -1, and the second base is (12, 19, 5) or (99, 156, 41). Modifier tables
// 3 and 5 supply 13 / 42 and 24 / 80, and bit 32 splits the block into a top and a bottom half.
// Bit 33 selects differential mode in opaque blocks, but in punch-through blocks it tells whether
// the block is fully opaque.
BlockWord DifferentialBlock(bool diffBit)
{
    BlockWord block;
    block.Set(63, 59, 10).Set(58, 56, 2).Set(55, 51, 20).Set(50, 48, 7).Set(47, 43, 5).Set(42, 40, 0);
    block.Set(39, 37, 3).Set(36, 34, 5).Set(33, 33, diffBit ? 1 : 0).Set(32, 32, 1);
    return block;
}

// One pixel of a decoded block: row and column in the tile, and its colour.
struct TilePixelValue
{
    int row;
    int column;
    RGBA8 rgba;
};

// A block in one of the colour modes and the pixels it decodes to.
struct BlockModeCase
{
    const char* name;
    BlockWord block;
    ETC2AlphaMode mode;
    std::vector<TilePixelValue> pixels;
};

// gtest finds this overload by the argument's type and prints the name instead of the raw bytes of
// the case.
void PrintTo(const BlockModeCase& c, std::ostream* out)
{
    *out << c.name;
}

template<class Colour>
std::vector<TilePixelValue> EveryPixel(Colour colour)
{
    std::vector<TilePixelValue> pixels;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            pixels.push_back({row, column, colour(row, column)});
    return pixels;
}

std::vector<BlockModeCase> BlockModeCases()
{
    BlockWord differential = DifferentialBlock(true);
    // Pixel 0 lies in the top half and pixel 2 in the bottom half, so each uses a different base
    // colour and table.
    differential.Index(0, 1).Index(2, 3);

    // Each 4-bit channel is multiplied by 17, giving (255, 136, 0) and (17, 34, 51). Bit 32 stays
    // clear, so the halves are left and right, and pixel 12, at row 0 of the last column, belongs
    // to the second one.
    BlockWord individual;
    individual.Set(63, 60, 0xF).Set(59, 56, 0x1).Set(55, 52, 0x8).Set(51, 48, 0x2).Set(47, 44, 0x0).Set(43, 40, 0x3);
    individual.Set(39, 37, 7).Set(36, 34, 0);
    individual.Index(0, 3).Index(12, 1);

    // Bit 58 makes the red difference -4 on a base of 0. That sum is out of range, which is what
    // selects T mode. The colours are (0, 255, 0) and (136, 136, 136), and distance entry 2 is 11,
    // hence 147 and 125 around the second colour.
    BlockWord tMode;
    tMode.Set(58, 58, 1).Set(55, 52, 0xF).Set(47, 44, 8).Set(43, 40, 8).Set(39, 36, 8).Set(35, 34, 1).Set(33, 33, 1);
    tMode.Index(1, 1).Index(2, 2).Index(3, 3);

    // Green selects this mode by overflowing: its base reads 31 and its difference 1, while red
    // stays in range. The colours are (17, 17, 170) and (34, 51, 68). The first is the smaller as
    // a packed number, so the lowest bit of the distance entry is 0; entry 4 is 23, and 17 + 23 =
    // 40.
    BlockWord hMode;
    hMode.Set(62, 59, 1).Set(55, 53, 7).Set(52, 52, 1).Set(51, 51, 1).Set(49, 47, 2);
    hMode.Set(46, 43, 2).Set(42, 39, 3).Set(38, 35, 4).Set(34, 34, 1).Set(33, 33, 1);
    hMode.Index(1, 1).Index(2, 2).Index(3, 3);

    // Red and green stay in range and blue overflows with 31 + 2, which selects planar mode. The
    // same bits also hold the origin's blue, 28, which expands to 113. Red reaches 255 at the
    // horizontal end, green at the vertical end, and blue is equal at all three points.
    BlockWord planar;
    planar.Set(47, 45, 7).Set(44, 43, 3).Set(41, 39, 4).Set(38, 34, 31).Set(33, 33, 1).Set(32, 32, 1);
    planar.Set(24, 19, 28).Set(12, 6, 127).Set(5, 0, 28);
    // The end colour belongs to position 4, just outside the block, so position 3 gets (3 * 255 +
    // 2) / 4 = 191 and not 255.
    static const uint8_t ramp[4] = {0, 64, 128, 191};

    return {
        {"AllZeroBlockIsIndividualModeWithSmallestModifier", BlockWord(), kETC2Opaque,
         EveryPixel([](int, int) { return RGBA8{2, 2, 2, 255}; })},
        {"DifferentialModeWithFlippedSubBlocks", differential, kETC2Opaque,
         {{0, 0, {124, 207, 83, 255}},   // base 1 + 42
          {1, 3, {95, 178, 54, 255}},    // base 1 + 13
          {2, 0, {19, 76, 0, 255}},      // base 2 - 80, clamped
          {3, 3, {123, 180, 65, 255}}}}, // base 2 + 24
        {"IndividualModeUsesFourBitColours", individual, kETC2Opaque,
         {{0, 0, {72, 0, 0, 255}},      // (255, 136, 0) - 183
          {1, 0, {255, 183, 47, 255}},  // + 47
          {0, 3, {25, 42, 59, 255}}}},  // (17, 34, 51) + 8
        {"TModePaintsFromTwoColoursAndDistance", tMode, kETC2Opaque,
         {{0, 0, {0, 255, 0, 255}},
          {1, 0, {147, 147, 147, 255}},
          {2, 0, {136, 136, 136, 255}},
          {3, 0, {125, 125, 125, 255}}}},
        {"HModeDistanceIncludesColourOrdering", hMode, kETC2Opaque,
         {{0, 0, {40, 40, 193, 255}},
          {1, 0, {0, 0, 147, 255}},
          {2, 0, {57, 74, 91, 255}},
          {3, 0, {11, 28, 45, 255}}}},
        {"PlanarModeInterpolatesAcrossTheBlock", planar, kETC2PunchThrough,
         EveryPixel([](int row, int column) { return RGBA8{ramp[column], ramp[row], 113, 255}; })},
    };
}

class ETCBlockModes : public testing::TestWithParam<BlockModeCase>
{
};

TEST_P(ETCBlockModes, DecodeToTheirPixels)
{
    const BlockModeCase& c = GetParam();
    const ETC2BlockPixels pixels = Decode(c.block, c.mode);
    for (const TilePixelValue& expected : c.pixels)
        EXPECT_EQ(expected.rgba, TilePixel(pixels, expected.row, expected.column))
            << "row " << expected.row << ", column " << expected.column;
}

// The suffix becomes part of the test's name, so case names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(ETCDecoder, ETCBlockModes, testing::ValuesIn(BlockModeCases()),
                         [](const testing::TestParamInfo<BlockModeCase>& info) { return std::string(info.param.name); });

TEST(ETCDecoder, PunchThroughIndexTwoIsTransparentWhenNotOpaque)
{
    BlockWord block = DifferentialBlock(false);
    // Index 2 would subtract the small modifier in an opaque block. Here it clears the pixel,
    // colour included, and index 0 leaves the base colour unchanged.
    block.Index(0, 1).Index(1, 2).Index(4, 3);
    const ETC2BlockPixels pixels = Decode(block, kETC2PunchThrough);
    EXPECT_EQ((RGBA8{124, 207, 83, 255}), TilePixel(pixels, 0, 0));
    EXPECT_EQ((RGBA8{0, 0, 0, 0}), TilePixel(pixels, 1, 0));
    EXPECT_EQ((RGBA8{40, 123, 0, 255}), TilePixel(pixels, 0, 1)); // - 42
    EXPECT_EQ((RGBA8{82, 165, 41, 255}), TilePixel(pixels, 1, 1)); // index 0 has no modifier

    // With the opaque bit set, index 2 is an ordinary modifier again: 82 - 13 = 69.
    BlockWord opaque = DifferentialBlock(true);
    opaque.Index(1, 2);
    EXPECT_EQ((RGBA8{69, 152, 28, 255}), TilePixel(Decode(opaque, kETC2PunchThrough), 1, 0));

    // The transparent index also applies in T mode, where it would otherwise paint the second
    // colour.
    BlockWord tMode;
    tMode.Set(58, 58, 1).Set(47, 44, 8).Index(5, 2);
    EXPECT_EQ((RGBA8{0, 0, 0, 0}), TilePixel(Decode(tMode, kETC2PunchThrough), 1, 1));
}

// Channels are 4-bit values, used for both halves. Table 0 and index 0 still add 2, so a red of 1
// decodes to 17 + 2 = 19.
std::vector<uint8_t> SolidIndividualBlock(int r, int g, int b)
{
    BlockWord block;
    block.Set(63, 60, r).Set(59, 56, r).Set(55, 52, g).Set(51, 48, g).Set(47, 44, b).Set(43, 40, b);
    return block.Bytes();
}

TEST(ETCDecoder, EdgeBlocksWriteOnlyPixelsInsideTheImage)
{
    // 5 x 5 pixels: 2 x 2 blocks of solid colours; the bottom-right block contributes one pixel.
    std::vector<uint8_t> blocks;
    // Red tells the blocks apart: they decode to 2, 19, 36 and 53 in row order.
    for (int i = 0; i < 4; ++i)
    {
        const std::vector<uint8_t> block = SolidIndividualBlock(i, 0, 0);
        blocks.insert(blocks.end(), block.begin(), block.end());
    }
    // The last 8 bytes are a guard behind the image. A decoder that wrote whole 4 x 4 tiles would
    // run into them.
    std::vector<uint8_t> pixels(5 * 5 * 4 + 8, 0xEE);
    ASSERT_TRUE(DecodeETC2RGB(pixels.data(), blocks.data(), blocks.size(), 5, 5));
    auto red = [&](int x, int y) { return pixels[(y * 5 + x) * 4]; };
    EXPECT_EQ(2, red(0, 0));
    EXPECT_EQ(19, red(4, 0));
    EXPECT_EQ(36, red(0, 4));
    EXPECT_EQ(53, red(4, 4));
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(255, pixels[i * 4 + 3]);
    EXPECT_EQ(std::vector<uint8_t>(8, 0xEE), std::vector<uint8_t>(pixels.end() - 8, pixels.end()));
}

TEST(ETCDecoder, EACAlphaPrecedesTheColourBlock)
{
    BlockWord alpha;
    // Base 100, multiplier 2 and table 13. Index 7 adds 9 * 2 to give 118, index 3 subtracts 10 *
    // 2 to give 80, and pixels left at index 0 subtract 1 * 2 to give 98.
    alpha.Set(63, 56, 100).Set(55, 52, 2).Set(51, 48, 13);
    alpha.word |= uint64_t(7) << 45; // pixel 0
    alpha.word |= uint64_t(3) << 42; // pixel 1 (row 1, column 0)
    BlockWord saturated;
    // The largest modifier of table 0 is 14, so 250 + 14 * 15 goes far past the range and has to
    // be clamped to 255.
    saturated.Set(63, 56, 250).Set(55, 52, 15).Set(51, 48, 0);
    saturated.word |= uint64_t(7) << 45;

    std::vector<uint8_t> blocks = alpha.Bytes();
    const std::vector<uint8_t> color = SolidIndividualBlock(1, 1, 1);
    blocks.insert(blocks.end(), color.begin(), color.end());
    const std::vector<uint8_t> second = saturated.Bytes();
    blocks.insert(blocks.end(), second.begin(), second.end());
    blocks.insert(blocks.end(), color.begin(), color.end());

    std::vector<uint8_t> pixels(8 * 4 * 4);
    ASSERT_TRUE(DecodeETC2RGBA8(pixels.data(), blocks.data(), blocks.size(), 8, 4));
    EXPECT_EQ(118, pixels[3]);
    EXPECT_EQ(80, pixels[8 * 4 + 3]);
    EXPECT_EQ(98, pixels[1 * 4 + 3]);
    EXPECT_EQ(19, pixels[0]);
    EXPECT_EQ(255, pixels[4 * 4 + 3]);
}

TEST(ETCDecoder, TruncatedSourceIsRefused)
{
    // Three blocks of 8 bytes are one too few for the four blocks of an 8 x 8 image.
    const std::vector<uint8_t> blocks(8 * 3);
    std::vector<uint8_t> pixels(8 * 8 * 4, 0xEE);
    LogCapture capture;
    EXPECT_FALSE(DecodeETC2RGBA1(pixels.data(), blocks.data(), blocks.size(), 8, 8));
    EXPECT_TRUE(capture.Contains("Cannot decode ETC2 image data: 24 bytes for a 8x8 image that needs 32"));
    EXPECT_EQ(std::vector<uint8_t>(pixels.size(), 0xEE), pixels);
    // With alpha a block takes 16 bytes, so even the two blocks of a 4 x 8 image need 32.
    EXPECT_FALSE(DecodeETC2RGBA8(pixels.data(), blocks.data(), blocks.size(), 4, 8));
}

// Colours and indices are stored low byte first. The lowest two bits of indices belong to the
// top-left pixel, and the following pairs continue along the row.
std::vector<uint8_t> DXT1Block(uint16_t c0, uint16_t c1, uint32_t indices)
{
    return {static_cast<uint8_t>(c0), static_cast<uint8_t>(c0 >> 8), static_cast<uint8_t>(c1), static_cast<uint8_t>(c1 >> 8),
            static_cast<uint8_t>(indices), static_cast<uint8_t>(indices >> 8), static_cast<uint8_t>(indices >> 16),
            static_cast<uint8_t>(indices >> 24)};
}

RGBA8 PixelAt(const std::vector<uint8_t>& pixels, int width, int x, int y)
{
    const size_t at = (static_cast<size_t>(y) * width + x) * 4;
    return RGBA8{pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
}

TEST(DXTDecoder, DXT1FourAndThreeColourModes)
{
    // The order of the two colours selects the mode. With the larger first, indices 2 and 3 are
    // blends by thirds, 170 and 85. In the second block the smaller comes first, so index 2 is the
    // half blend, 127, and index 3 is transparent black.
    std::vector<uint8_t> blocks = DXT1Block(0xF800, 0x001F, 0b11100100); // pixels 0-3 use indices 0-3
    const std::vector<uint8_t> threeColor = DXT1Block(0x001F, 0xF800, 0b11100100);
    blocks.insert(blocks.end(), threeColor.begin(), threeColor.end());
    std::vector<uint8_t> pixels(8 * 4 * 4);
    ASSERT_TRUE(DecompressBlocks(kTexFormatDXT1, 8, 4, blocks.data(), blocks.size(), 8, 4, pixels.data()));
    EXPECT_EQ((RGBA8{255, 0, 0, 255}), PixelAt(pixels, 8, 0, 0));
    EXPECT_EQ((RGBA8{0, 0, 255, 255}), PixelAt(pixels, 8, 1, 0));
    EXPECT_EQ((RGBA8{170, 0, 85, 255}), PixelAt(pixels, 8, 2, 0));
    EXPECT_EQ((RGBA8{85, 0, 170, 255}), PixelAt(pixels, 8, 3, 0));
    EXPECT_EQ((RGBA8{127, 0, 127, 255}), PixelAt(pixels, 8, 6, 0));
    EXPECT_EQ((RGBA8{0, 0, 0, 0}), PixelAt(pixels, 8, 7, 0));
}

TEST(DXTDecoder, DXT3AndDXT5Alpha)
{
    // Alpha takes 4 bits per pixel, low nibble first: F becomes 255 and 8 becomes 8 * 17 = 136.
    std::vector<uint8_t> dxt3 = {0x8F, 0, 0, 0, 0, 0, 0, 0};
    const std::vector<uint8_t> white = DXT1Block(0xFFFF, 0xFFFF, 0);
    dxt3.insert(dxt3.end(), white.begin(), white.end());
    std::vector<uint8_t> pixels(4 * 4 * 4);
    ASSERT_TRUE(DecompressBlocks(kTexFormatDXT3, 4, 4, dxt3.data(), dxt3.size(), 4, 4, pixels.data()));
    EXPECT_EQ((RGBA8{255, 255, 255, 255}), PixelAt(pixels, 4, 0, 0));
    EXPECT_EQ((RGBA8{255, 255, 255, 136}), PixelAt(pixels, 4, 1, 0));
    EXPECT_EQ((RGBA8{255, 255, 255, 0}), PixelAt(pixels, 4, 2, 0));

    // Alpha indices 0, 1, 2 on the first three pixels: 255, 0 and (6 * 255) / 7.
    std::vector<uint8_t> dxt5 = {255, 0, 0b10001000, 0, 0, 0, 0, 0};
    dxt5.insert(dxt5.end(), white.begin(), white.end());
    ASSERT_TRUE(DecompressBlocks(kTexFormatDXT5, 4, 4, dxt5.data(), dxt5.size(), 4, 4, pixels.data()));
    EXPECT_EQ(255, PixelAt(pixels, 4, 0, 0)[3]);
    EXPECT_EQ(0, PixelAt(pixels, 4, 1, 0)[3]);
    EXPECT_EQ(218, PixelAt(pixels, 4, 2, 0)[3]);
    EXPECT_EQ(255, PixelAt(pixels, 4, 3, 0)[3]);
}

TEST(DXTDecoder, DestinationClipsTheBlocks)
{
    const std::vector<uint8_t> block = DXT1Block(0xF800, 0xF800, 0);
    std::vector<uint8_t> pixels(2 * 2 * 4 + 4, 0xEE);
    ASSERT_TRUE(DecompressBlocks(kTexFormatDXT1, 2, 2, block.data(), block.size(), 2, 2, pixels.data()));
    EXPECT_EQ((RGBA8{255, 0, 0, 255}), PixelAt(pixels, 2, 1, 1));
    // Row 2 lies just past the 2 x 2 image, so this reads the four guard bytes.
    EXPECT_EQ((RGBA8{0xEE, 0xEE, 0xEE, 0xEE}), PixelAt(pixels, 2, 0, 2));
}

TEST(DXTDecoder, RefusesShortSourceAndOtherFormats)
{
    const std::vector<uint8_t> block(8);
    std::vector<uint8_t> pixels(8 * 4 * 4, 0xEE);
    LogCapture capture;
    EXPECT_FALSE(DecompressBlocks(kTexFormatDXT1, 8, 4, block.data(), block.size(), 8, 4, pixels.data()));
    EXPECT_TRUE(capture.Contains("Cannot decode DXT image data: 8 bytes for a 8x4 image that needs 16"));
    EXPECT_FALSE(DecompressBlocks(kTexFormatDXT5, 4, 4, block.data(), block.size(), 4, 4, pixels.data()));
    // Eight bytes would be enough for this image, so here it is the format that causes the
    // refusal.
    EXPECT_FALSE(DecompressBlocks(kTexFormatETC2_RGB, 4, 4, block.data(), block.size(), 4, 4, pixels.data()));
    EXPECT_EQ(std::vector<uint8_t>(pixels.size(), 0xEE), pixels);
}
} // namespace
