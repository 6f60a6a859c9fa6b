/*
 * Encodes texts into a bit stream and decodes them again to check the compressor's size, its
 * length limit and its refusal of damaged input. An encoded text is a compressed count of code
 * bits followed by the codes, and the damage tests build on that layout.
 */
#include <gtest/gtest.h>

#include <string>

#include "Platform/NetKit/StringCompressor.h"

using NetKit::BitStream;
using NetKit::NetString;
using NetKit::StringCompressor;

namespace
{
std::string RoundTrip(const std::string& text, uint32_t limit)
{
    BitStream stream;
    StringCompressor::Get().EncodeString(text.data(), text.size(), limit, stream);
    NetString decoded;
    EXPECT_TRUE(StringCompressor::Get().DecodeString(stream, limit, decoded)) << text.substr(0, 40);
    // The decoder must use up exactly what the encoder wrote, or whatever follows in a stream
    // would be misread.
    EXPECT_EQ(stream.GetNumberOfUnreadBits(), 0u);
    // Built with the length, so that a zero byte inside the text survives.
    return std::string(decoded.data(), decoded.size());
}
}

TEST(NetKitStringCompressor, TextsComeBackWholeBelowTheLimit)
{
    std::string everyByte;
    // An int, because an 8-bit counter could never reach 256 and end the loop.
    for (int byte = 1; byte < 256; ++byte)
        everyByte += static_cast<char>(byte);
    everyByte += '\0';
    for (const std::string& text : {std::string(), std::string("Hello, player 2"), std::string("__RPCNetworkInstantiate"),
                                    std::string("gr\xC3\xBC\xC3\x9F dich"), everyByte})
        EXPECT_EQ(RoundTrip(text, 4096), text);
}

TEST(NetKitStringCompressor, CommonTextCostsLessThanItsBytes)
{
    const std::string text = "the ball rolls into the last level of the maze";
    BitStream stream;
    StringCompressor::Get().EncodeString(text.data(), text.size(), 4096, stream);
    // The text has 46 characters, or 368 bits, so it must take fewer than 245, with the bit count
    // included.
    EXPECT_LT(stream.GetNumberOfBitsUsed(), text.size() * 8 * 2 / 3);
    EXPECT_LT(StringCompressor::Get().CodeLength('e'), StringCompressor::Get().CodeLength(0x01));
}

TEST(NetKitStringCompressor, TheLimitKeepsTheFirstWholeCharactersBelowIt)
{
    EXPECT_EQ(RoundTrip(std::string(4095, 'a'), 4096).size(), 4095u);
    // At most one byte less than the limit is kept: 4096 bytes become 4095.
    EXPECT_EQ(RoundTrip(std::string(4096, 'a'), 4096).size(), 4095u);
    EXPECT_EQ(RoundTrip(std::string(5000, 'a'), 4096), std::string(4095, 'a'));

    // Two-byte characters from byte 0: byte 4094 starts one whose second byte would be 4095.
    std::string twoByte;
    while (twoByte.size() < 5000)
        twoByte += "\xC3\xA9";
    EXPECT_EQ(RoundTrip(twoByte, 4096), twoByte.substr(0, 4094));
    // A three-byte character across the cut goes whole.
    const std::string threeByte = std::string(4093, 'x') + "\xE2\x82\xAC" + "tail";
    EXPECT_EQ(RoundTrip(threeByte, 4096), std::string(4093, 'x'));
    // Bytes that are not UTF-8 are cut plainly.
    const std::string notText(5000, '\x80');
    EXPECT_EQ(RoundTrip(notText, 4096).size(), 4095u);
    // A limit of zero leaves no room at all and must not wrap around to a huge one.
    EXPECT_EQ(StringCompressor::EncodedLength("abc", 3, 0), 0u);
}

TEST(NetKitStringCompressor, DamagedCodesAreRefused)
{
    const StringCompressor& compressor = StringCompressor::Get();
    // Holds a known text, so a refused decode that touches its output shows at the end.
    NetString decoded("kept");

    // A bit count beyond the stream: refused, the read position stays.
    BitStream counted;
    // Promises 500 bits where only 8 follow.
    counted.WriteCompressed(500);
    counted.WriteUInt8(0);
    EXPECT_FALSE(compressor.DecodeString(counted, 4096, decoded));
    EXPECT_EQ(counted.GetReadOffset(), 0u);

    // Codes that end halfway: refused, the read position past the coded bits.
    BitStream whole;
    compressor.EncodeString("abc", 3, 4096, whole);
    uint32_t bits = 0;
    // Takes the count off, which leaves the read position at the first code for the copy below.
    ASSERT_TRUE(whole.ReadCompressed(bits));
    BitStream cut;
    cut.WriteCompressed(bits - 1);
    ASSERT_TRUE(cut.WriteFrom(whole, bits - 1));
    // A bit behind the shortened codes: it must be the only one left unread.
    cut.WriteBit(true);
    EXPECT_FALSE(compressor.DecodeString(cut, 4096, decoded));
    EXPECT_EQ(cut.GetNumberOfUnreadBits(), 1u);

    // A text as long as the limit never comes from an encoder: refused.
    BitStream longText;
    compressor.EncodeString("abcdef", 6, 4096, longText);
    // With a limit of 6 an encoder would keep 5 characters at most.
    EXPECT_FALSE(compressor.DecodeString(longText, 6, decoded));
    EXPECT_EQ(decoded, "kept");

    BitStream empty;
    EXPECT_FALSE(compressor.DecodeString(empty, 4096, decoded));
}
