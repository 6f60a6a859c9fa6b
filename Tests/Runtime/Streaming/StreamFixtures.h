#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Tools/DataBuilder/WebStreamPacker.h"

typedef std::vector<uint8_t> Bytes;

// Big-endian fields and NUL-ended strings, for hand-made headers and directories.
class ByteWriter
{
public:
    ByteWriter& U32(uint32_t value);
    ByteWriter& Str(const std::string& text);  // with its NUL
    ByteWriter& Raw(const std::string& text);  // without a NUL
    ByteWriter& Fill(size_t count, uint8_t value = 0);
    const Bytes& Get() const { return m_Bytes; }
    size_t Size() const { return m_Bytes.size(); }

private:
    Bytes m_Bytes;
};

// Bytes that compress somewhat, the same for a seed.
Bytes PatternBytes(size_t count, uint32_t seed);

// A member of the given size.
WebStreamMember Member(const std::string& name, size_t size, uint32_t seed);

// A packed stream; fails the test when the packer refuses.
Bytes Pack(const WebStreamPackDefinition& definition);

// The CRC-32 of the members' bytes in order.
uint32_t MembersCRC(const std::vector<WebStreamMember>& members);

// The body of a packed stream (from its header size on).
Bytes BodyOf(const Bytes& stream);
