#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "Runtime/Graphics/Image/ImageSizes.h"
#include "Runtime/Graphics/Texture/CompressedImageDecoding.h"
#include "Runtime/Graphics/TextureFormat.h"

namespace
{
typedef std::array<int, 4> Pixel;

// Opaque 5-5-5 colour B in the high half, opaque 5-5-4 colour A in the low half.
uint32_t OpaqueColours(int ar, int ag, int ab, int br, int bg, int bb, bool modeFlag = false)
{
    const uint32_t a = 0x8000u | (ar << 10) | (ag << 5) | (ab << 1) | (modeFlag ? 1u : 0u);
    const uint32_t b = 0x8000u | (br << 10) | (bg << 5) | bb;
    return (b << 16) | a;
}

void PutBlock(std::vector<uint8_t>& data, size_t block, uint32_t modulation, uint32_t colours)
{
    for (int i = 0; i < 4; ++i)
    {
        data[block * 8 + i] = static_cast<uint8_t>(modulation >> (8 * i));
        data[block * 8 + 4 + i] = static_cast<uint8_t>(colours >> (8 * i));
    }
}

struct Decoded
{
    int width;
    std::vector<uint8_t> rgba;
    Pixel At(int x, int y) const
    {
        const uint8_t* p = &rgba[(y * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

Decoded Decode(int format, int width, int height, const std::vector<uint8_t>& source)
{
    Decoded result{width, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    EXPECT_TRUE(DecodeCompressedImage(static_cast<TextureFormat>(format), width, height, source.data(), width, height,
                                      result.rgba.data()));
    return result;
}

const Pixel kRed = {255, 0, 0, 255};
const Pixel kBlue = {0, 0, 255, 255};

TEST(PVRTCDecoderTests, FourBitImageOfEightByEightReadsTwoByTwoBlocksInMortonOrder)
{
    ASSERT_EQ(32, CalculateImageSize(8, 8, kTexFormatPVRTC_RGB4));
    std::vector<uint8_t> data(32);
    const uint32_t redBlue = OpaqueColours(31, 0, 0, 0, 0, 31);
    for (size_t block = 0; block < 4; ++block)
        PutBlock(data, block, block == 1 ? 0xFFFFFFFFu : 0u, redBlue);
    const Decoded image = Decode(kTexFormatPVRTC_RGB4, 8, 8, data);
    // The second block in memory is the one below the first.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(x < 4 && y >= 4 ? kBlue : kRed, image.At(x, y)) << x << "," << y;
}

TEST(PVRTCDecoderTests, ModulationWeighsTheTwoColours)
{
    std::vector<uint8_t> data(32);
    // Row 0 of every block: values 0, 1, 2, 3.
    const uint32_t modulation = (1u << 2) | (2u << 4) | (3u << 6);
    for (size_t block = 0; block < 4; ++block)
        PutBlock(data, block, modulation, OpaqueColours(31, 0, 0, 0, 0, 31));
    const Decoded standard = Decode(kTexFormatPVRTC_RGBA4, 8, 8, data);
    EXPECT_EQ(kRed, standard.At(0, 0));
    EXPECT_EQ((Pixel{159, 0, 96, 255}), standard.At(1, 0)); // 3/8 of B
    EXPECT_EQ((Pixel{96, 0, 159, 255}), standard.At(2, 0)); // 5/8 of B
    EXPECT_EQ(kBlue, standard.At(3, 0));

    for (size_t block = 0; block < 4; ++block)
        PutBlock(data, block, modulation, OpaqueColours(31, 0, 0, 0, 0, 31, true));
    const Decoded punchThrough = Decode(kTexFormatPVRTC_RGBA4, 8, 8, data);
    EXPECT_EQ((Pixel{128, 0, 128, 255}), punchThrough.At(1, 0));
    EXPECT_EQ((Pixel{128, 0, 128, 0}), punchThrough.At(2, 0));
    EXPECT_EQ(kBlue, punchThrough.At(3, 0));
}

TEST(PVRTCDecoderTests, ColoursBlendBetweenBlockCentresAndWrapAtTheEdges)
{
    std::vector<uint8_t> data(32);
    // Left column of blocks (memory 0 and 1) red, right column (2 and 3) blue; modulation 0.
    for (size_t block = 0; block < 4; ++block)
        PutBlock(data, block, 0, block < 2 ? OpaqueColours(31, 0, 0, 0, 0, 0) : OpaqueColours(0, 0, 15, 0, 0, 0));
    const Decoded image = Decode(kTexFormatPVRTC_RGB4, 8, 8, data);
    EXPECT_EQ(kRed, image.At(2, 3));
    EXPECT_EQ(kBlue, image.At(6, 3));
    EXPECT_EQ((Pixel{128, 0, 128, 255}), image.At(4, 3));
    EXPECT_EQ((Pixel{128, 0, 128, 255}), image.At(0, 3)); // between block 0 and the wrapped block 1
    EXPECT_EQ((Pixel{191, 0, 64, 255}), image.At(3, 3));
}

TEST(PVRTCDecoderTests, TranslucentColoursCarryTheirAlpha)
{
    std::vector<uint8_t> data(32);
    // Colour A: alpha 3 of 7, red 15 of 15, green 0, blue 0.
    const uint32_t colours = (0x3u << 12) | (0xFu << 8);
    for (size_t block = 0; block < 4; ++block)
        PutBlock(data, block, 0, colours);
    EXPECT_EQ((Pixel{255, 0, 0, 109}), Decode(kTexFormatPVRTC_RGBA4, 8, 8, data).At(5, 5));
}

TEST(PVRTCDecoderTests, TwoBitBlocksAreEightByFour)
{
    ASSERT_EQ(32, CalculateImageSize(16, 8, kTexFormatPVRTC_RGB2));
    std::vector<uint8_t> data(32);
    // Direct mode: one bit per pixel; the first block in memory has its top row set.
    for (size_t block = 0; block < 4; ++block)
        PutBlock(data, block, block == 0 ? 0xFFu : 0u, OpaqueColours(31, 0, 0, 0, 0, 31));
    const Decoded image = Decode(kTexFormatPVRTC_RGB2, 16, 8, data);
    for (int x = 0; x < 16; ++x)
    {
        EXPECT_EQ(x < 8 ? kBlue : kRed, image.At(x, 0)) << x;
        EXPECT_EQ(kRed, image.At(x, 1)) << x;
    }
}

TEST(PVRTCDecoderTests, TwoBitInterpolatedModeFillsTheOtherPixelsFromTheirNeighbours)
{
    std::vector<uint8_t> data(32);
    // Every stored value 3 (full B) except the flag bit of entry 0, which picks the average of
    // the four neighbours; so every pixel ends at B but the stored pixel 0 (value 2, 5/8).
    for (size_t block = 0; block < 4; ++block)
        PutBlock(data, block, 0xFFFFFFFEu, OpaqueColours(31, 0, 0, 0, 0, 31, true));
    const Decoded image = Decode(kTexFormatPVRTC_RGBA2, 16, 8, data);
    EXPECT_EQ((Pixel{96, 0, 159, 255}), image.At(0, 0));
    // Neighbour of pixel 0: (5 + 8 + 8 + 8 + 2) / 4 = 7 eighths.
    EXPECT_EQ((Pixel{32, 0, 223, 255}), image.At(1, 0));
    EXPECT_EQ(kBlue, image.At(3, 2));
}

TEST(PVRTCDecoderTests, SmallImagesStillReadTwoBlocksPerAxis)
{
    std::vector<uint8_t> data(static_cast<size_t>(CalculateImageSize(4, 4, kTexFormatPVRTC_RGB4)));
    ASSERT_EQ(32u, data.size());
    for (size_t block = 0; block < 4; ++block)
        PutBlock(data, block, 0xFFFFFFFFu, OpaqueColours(31, 0, 0, 0, 0, 31));
    EXPECT_EQ(kBlue, Decode(kTexFormatPVRTC_RGB4, 4, 4, data).At(3, 3));
}

TEST(PVRTCDecoderTests, ASmallerDestinationGetsTheTopLeftCorner)
{
    std::vector<uint8_t> data(32);
    for (size_t block = 0; block < 4; ++block)
        PutBlock(data, block, block == 2 ? 0xFFFFFFFFu : 0u, OpaqueColours(31, 0, 0, 0, 0, 31));
    std::vector<uint8_t> corner(6 * 2 * 4, 0xEE);
    ASSERT_TRUE(DecodeCompressedImage(kTexFormatPVRTC_RGB4, 8, 8, data.data(), 6, 2, corner.data()));
    EXPECT_EQ(255, corner[0]);               // (0, 0) red
    EXPECT_EQ(255, corner[5 * 4 + 2]);       // (5, 0) blue: the block right of the first
}
} // namespace
