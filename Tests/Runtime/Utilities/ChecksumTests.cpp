/*
 * Compares the CRC32 and digest functions with published check values and, for CRC32, with zlib. A
 * CRC is built by Begin, any number of Updates and one End, and the tests rely on the running
 * value carrying over between pieces.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <zlib.h>

#include "Runtime/Utilities/CRC32.h"
#include "Runtime/Utilities/Digest.h"
#include "Runtime/Utilities/Word.h"

namespace
{
uint32_t CRCOf(const std::string& text)
{
    return CRC32End(CRC32Update(CRC32Begin(), text.data(), text.size()));
}
}

TEST(CRC32, CheckValueAndNoBytes)
{
    EXPECT_EQ(CRCOf("123456789"), 0xCBF43926u);
    EXPECT_EQ(CRC32End(CRC32Begin()), 0u);
    // A null pointer is accepted with a size of zero and leaves the running value unchanged.
    EXPECT_EQ(CRC32End(CRC32Update(CRC32Begin(), nullptr, 0)), 0u);
}

TEST(CRC32, AnySplitMatchesOnePieceAndZlib)
{
    std::string text;
    // As 37 is odd, 256 steps pass through all byte values, so 1000 bytes include zeros and values
    // above 127.
    for (int i = 0; i < 1000; ++i)
        text.push_back(static_cast<char>((i * 37 + 11) & 0xFF));
    const uint32_t whole = CRCOf(text);
    EXPECT_EQ(whole, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(text.data()), text.size())));
    for (const size_t pieceSize : {size_t(1), size_t(3), size_t(64), size_t(999)})
    {
        uint32_t crc = CRC32Begin();
        // The last piece may be short: size 64 leaves 40 bytes and size 999 leaves one.
        for (size_t at = 0; at < text.size(); at += pieceSize)
            crc = CRC32Update(crc, text.data() + at, std::min(pieceSize, text.size() - at));
        EXPECT_EQ(CRC32End(crc), whole) << pieceSize;
    }
}

TEST(Digest, SHA1HexIsFortyLowercaseDigits)
{
    EXPECT_EQ(std::string(ComputeSHA1Hex(nullptr, 0).c_str()), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(std::string(ComputeSHA1Hex("abc", 3).c_str()), "a9993e364706816aba3e25717850c26c9cd0d89d");
    const std::string url = "http://example.invalid/bundles/Level One.tamso3d?v=2";
    const EngineString hex = ComputeSHA1Hex(url.data(), url.size());
    ASSERT_EQ(hex.size(), 40u);
    for (const char c : hex)
        EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << hex.c_str();
}

TEST(Digest, MD5AndSHA1DigestBytes)
{
    struct Case
    {
        DigestKind kind;
        const char* text;
        const char* hex;
    };
    const Case cases[] = {
        {kDigestMD5, "", "d41d8cd98f00b204e9800998ecf8427e"},
        {kDigestMD5, "abc", "900150983cd24fb0d6963f7d28e17f72"},
        {kDigestSHA1, "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
    };
    for (const Case& c : cases)
    {
        // The buffer fits the largest digest, and only the kind's own size is turned into hex: 16
        // bytes for MD5, 20 for SHA1.
        uint8_t digest[kMaxDigestSize];
        ComputeDigest(c.kind, c.text, std::char_traits<char>::length(c.text), digest);
        EXPECT_EQ(std::string(BytesToHexString(digest, GetDigestSize(c.kind)).c_str()), c.hex) << c.text;
    }
}
