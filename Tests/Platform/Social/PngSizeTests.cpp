/*
 * Checks that ReadPngSize takes the width and height from a PNG header, and that it gives no value
 * when the header is altered, cut short or absent.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Platform/Social/PngSize.h"

namespace
{
// A 4 x 3 RGBA picture.
const std::vector<uint8_t> kPicture = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
    0x04, 0x00, 0x00, 0x00, 0x03, 0x08, 0x06, 0x00, 0x00, 0x00, 0xb4, 0xf4, 0xae, 0xc6, 0x00, 0x00, 0x00, 0x12, 0x49,
    0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x19, 0x33, 0x10, 0x14, 0x00, 0x00, 0x61, 0xed,
    0x17, 0xe9, 0x91, 0x6c, 0x13, 0x04, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

TEST(PngSize, TheHeaderChunkGivesTheSize)
{
    const std::optional<PngSize> size = ReadPngSize(kPicture.data(), kPicture.size());
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 4);
    EXPECT_EQ(size->height, 3);
}

TEST(PngSize, DamagedHeadersAreRefused)
{
    struct Case
    {
        const char* what;
        size_t offset;
        uint8_t value;
        size_t keep;
    };
    // Width is big-endian at offsets 16 to 19, so clearing byte 19 turns 4 into 0 and 0x80 at
    // offset 16 sets the top bit. The last case writes back the byte already there, so only the
    // 23-byte length is at fault.
    const Case cases[] = {
        {"signature", 1, 'X', kPicture.size()},
        {"chunk type", 12, 'X', kPicture.size()},
        {"zero width", 19, 0, kPicture.size()},
        {"width above 2^31 - 1", 16, 0x80, kPicture.size()},
        {"cut short", 0, 0x89, 23},
    };
    for (const Case& test : cases)
    {
        std::vector<uint8_t> bytes = kPicture;
        bytes[test.offset] = test.value;
        bytes.resize(test.keep);
        EXPECT_FALSE(ReadPngSize(bytes.data(), bytes.size())) << test.what;
    }
    EXPECT_FALSE(ReadPngSize(nullptr, 0));
}
}
