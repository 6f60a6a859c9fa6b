/*
 * Builds the bytes that the streaming tests feed to the code under test. Each appending method
 * returns the writer itself, so one chain of calls lays out a header by hand; the free functions
 * make members from a seed, pack them and take the packed stream apart again.
 */
#include "StreamFixtures.h"

#include <gtest/gtest.h>

#include "Runtime/Streaming/WebStreamHeader.h"
#include "Runtime/Utilities/CRC32.h"

ByteWriter& ByteWriter::U32(uint32_t value)
{
    // The highest byte goes first whatever the machine's own order: 0x01020304 is appended as 01
    // 02 03 04.
    for (int shift = 24; shift >= 0; shift -= 8)
        m_Bytes.push_back(static_cast<uint8_t>(value >> shift));
    return *this;
}

ByteWriter& ByteWriter::Str(const std::string& text)
{
    Raw(text);
    m_Bytes.push_back(0);
    return *this;
}

ByteWriter& ByteWriter::Raw(const std::string& text)
{
    m_Bytes.insert(m_Bytes.end(), text.begin(), text.end());
    return *this;
}

ByteWriter& ByteWriter::Fill(size_t count, uint8_t value)
{
    m_Bytes.insert(m_Bytes.end(), count, value);
    return *this;
}

Bytes PatternBytes(size_t count, uint32_t seed)
{
    Bytes bytes(count);
    uint32_t state = seed * 2654435761u + 1;
    for (size_t i = 0; i < count; ++i)
    {
        // Unsigned arithmetic wraps, so a seed gives the same noise on every run. It fills the two
        // lowest bits of a byte, which is at most 12 * 16 + 3 = 195.
        state = state * 1103515245u + 12345u;
        // Runs of a few values with noise: LZMA shrinks it, but not to nothing.
        bytes[i] = static_cast<uint8_t>((i / 7 % 13) * 16 + ((state >> 16) & 3));
    }
    return bytes;
}

WebStreamMember Member(const std::string& name, size_t size, uint32_t seed)
{
    return {name, PatternBytes(size, seed)};
}

Bytes Pack(const WebStreamPackDefinition& definition)
{
    Bytes stream;
    std::string error;
    // EXPECT, because ASSERT cannot be used in a function that returns a value; the caller goes on
    // with whatever the packer left.
    EXPECT_TRUE(PackWebStream(definition, stream, error)) << error;
    return stream;
}

uint32_t MembersCRC(const std::vector<WebStreamMember>& members)
{
    uint32_t crc = CRC32Begin();
    for (const WebStreamMember& member : members)
        crc = CRC32Update(crc, member.bytes.data(), member.bytes.size());
    return CRC32End(crc);
}

Bytes BodyOf(const Bytes& stream)
{
    WebStreamHeader header;
    EXPECT_EQ(ParseWebStreamHeader(header, stream.data(), stream.data() + stream.size()), kWebStreamHeaderParsed);
    return Bytes(stream.begin() + header.headerSize, stream.end());
}
