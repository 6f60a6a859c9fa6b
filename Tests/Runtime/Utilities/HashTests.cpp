/*
 * Compares three Murmur hash functions with fixed results, using texts whose lengths leave
 * different tails after the whole blocks. The rows share one struct with a 64-bit seed and result,
 * and the 32-bit functions get the seed narrowed. One more test hashes from an odd address.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Utilities/Hash.h"

namespace
{
struct HashCase
{
    const char* text;
    uint64_t seed;
    uint64_t expected;
};
}

TEST(MurmurHash2, MatchesReferenceValues)
{
    // Values of the reference algorithm; 0x9747b28c is the seed the shader hashes use.
    const HashCase cases[] = {
        {"", 0, 0x0},
        {"", 0x9747b28c, 0x106e08d9},
        {"a", 0x9747b28c, 0xa2d0b27c},
        {"abc", 0x9747b28c, 0x1c94221b},
        {"Hello, world!", 0x9747b28c, 0xbeba9b12},
        {"The quick brown fox jumps over the lazy dog", 0x9747b28c, 0x1d84d036},
    };
    for (const HashCase& test : cases)
        EXPECT_EQ(MurmurHash2(test.text, std::strlen(test.text), static_cast<uint32_t>(test.seed)), test.expected)
            << '"' << test.text << '"';
}

TEST(MurmurHash2A, MatchesReferenceValues)
{
    // This function takes four bytes at a time: "abcd" leaves no tail, while "hello world" with 11
    // bytes leaves three.
    const HashCase cases[] = {
        {"", 0, 0x0},
        {"", 1, 0xee23d1b5},  // the zero tail and the zero length are still mixed
        {"a", 0, 0x0803888b},
        {"abcd", 0x1234, 0x98424557},
        {"hello world", 1, 0x4a3dcb73},
        {"The quick brown fox", 0x9747b28c, 0x9b1bc81d},
    };
    for (const HashCase& test : cases)
        EXPECT_EQ(MurmurHash2A(test.text, std::strlen(test.text), static_cast<uint32_t>(test.seed)), test.expected)
            << '"' << test.text << '"';
}

TEST(MurmurHash2A, ReadsUnalignedData)
{
    alignas(8) char buffer[16] = {};
    // The text starts one byte past an aligned address, so none of its four-byte blocks is
    // aligned. The result must equal the table row for the same text and seed 1.
    std::memcpy(buffer + 1, "hello world", 11);
    EXPECT_EQ(MurmurHash2A(buffer + 1, 11, 1), 0x4a3dcb73u);
}

TEST(MurmurHash64A, MatchesReferenceValues)
{
    // Blocks are eight bytes here: "abcdefgh" is exactly one, "abcdefghijk" is one plus three tail
    // bytes, and the last row is nothing but a tail.
    const HashCase cases[] = {
        {"", 0xDEADBEEF186726FEull, 0xe2ef2636501701d7ull},
        {"abcdefgh", 0, 0xafdb0257ff41aa98ull},
        {"abcdefghijk", 0xDEADBEEF186726FEull, 0x47c5312e7c829bfcull},
        {"\x01\x02\x03", 7, 0x437eafd3cf47727aull},
    };
    for (const HashCase& test : cases)
        EXPECT_EQ(MurmurHash64A(test.text, std::strlen(test.text), test.seed), test.expected) << '"' << test.text << '"';
}
