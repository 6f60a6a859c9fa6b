/*
 * Turns a view ID into text and into the bit form that peers exchange, and reads that form back.
 * GetCompactForm picks the shortest layout that holds the ID and builds it in a CompactWord, Write
 * puts that word into the stream, and Read looks at the leading bits to learn the layout before it
 * reads the fields. Both directions must agree on prefixes, field widths and byte order, so a
 * change to one needs the same change in the other.
 */
#include "Runtime/Network/NetworkViewID.h"

#include <cstdio>

namespace
{
// A field of the compact form: the value's little-endian bytes, low byte first, the last giving
// only its remaining low bits.
// The compact form built up as the top bits of one word, written in a single step.
class CompactWord
{
public:
    void Bits(uint32_t value, size_t count)
    {
        // Earlier bits sit higher in the word. The value must fit in count bits, or it would spill
        // into the field before it.
        m_Word |= uint64_t(value) << (64 - m_Count - count);
        m_Count += count;
    }
    // A field: the value's little-endian bytes, low byte first, the last giving only its
    // remaining low bits.
    void Field(uint32_t value, size_t count)
    {
        // Example: ID 1000 (0x3E8) in 10 bits goes out as 0xE8, then the two bits 11.
        for (; count >= 8; count -= 8, value >>= 8)
            Bits(value & 0xFF, 8);
        if (count != 0)
            Bits(value & ((1u << count) - 1), count);
    }
    NetworkViewID::CompactForm Form() const { return {m_Word, m_Count}; }

private:
    uint64_t m_Word = 0;
    size_t m_Count = 0;
};

bool ReadField(NetKit::BitStream& stream, uint32_t& value, size_t bits)
{
    uint8_t bytes[4] = {};
    if (!stream.ReadBits(bytes, bits, true))
        return false;
    value = uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) | (uint32_t(bytes[3]) << 24);
    return true;
}
}

void NetworkViewID::SetAllocatedID(uint32_t id)
{
    // Equality compares the prefix, but the compact form of an allocated ID does not carry it: a
    // leftover prefix would make this ID differ from the one a peer reads.
    m_LevelPrefix = 0;
    m_ID = id;
    m_Type = kAllocated;
}

void NetworkViewID::SetSceneID(uint32_t id)
{
    m_ID = id;
    m_Type = kScene;
}

NetKit::NetString NetworkViewID::ToString() const
{
    char text[64];
    if (IsSceneID())
        std::snprintf(text, sizeof(text), "SceneID: %lu Level Prefix: %lu", static_cast<unsigned long>(m_ID),
                      static_cast<unsigned long>(m_LevelPrefix));
    else
        std::snprintf(text, sizeof(text), "AllocatedID: %ld", static_cast<long>(static_cast<int32_t>(m_ID)));
    return text;
}

NetworkViewID::CompactForm NetworkViewID::GetCompactForm() const
{
    CompactWord word;
    if (IsSceneID())
    {
        if (m_ID <= kMaxShortSceneID && m_LevelPrefix <= kMaxShortLevelPrefix)
        {
            word.Bits(0, 2);
            word.Field(m_LevelPrefix, 4);
            word.Field(m_ID, 10);
        }
        else if (m_ID <= kMaxSceneID && m_LevelPrefix <= kMaxLevelPrefix)
        {
            // Binary 100: long form, not reserved, scene. 3 + 15 + 14 bits make 32.
            word.Bits(4, 3);
            word.Field(m_LevelPrefix, 15);
            word.Field(m_ID, 14);
        }
        else
            return CompactForm();
    }
    else if (m_ID <= kMaxShortAllocatedID)
    {
        word.Bits(1, 2);
        word.Field(m_ID, 14);
    }
    else if (m_ID <= kMaxAllocatedID)
    {
        word.Bits(5, 3);
        word.Field(m_ID, 29);
    }
    else
        return CompactForm();
    return word.Form();
}

bool NetworkViewID::Write(NetKit::BitStream& stream) const
{
    const CompactForm form = GetCompactForm();
    if (form.bitCount == 0)
        return false;
    stream.WriteTopBits(form.word, form.bitCount);
    return true;
}

bool NetworkViewID::Read(NetKit::BitStream& stream)
{
    *this = NetworkViewID();
    // The shortest form takes 16 bits, so the short-form reads below cannot run out.
    if (stream.GetNumberOfUnreadBits() < 16)
        return false;
    bool longForm = false;
    bool second = false;
    stream.ReadBit(longForm);
    stream.ReadBit(second);
    if (!longForm)
    {
        if (second)
            return ReadField(stream, m_ID, 14);
        m_Type = kScene;
        return ReadField(stream, m_LevelPrefix, 4) && ReadField(stream, m_ID, 10);
    }
    if (stream.GetNumberOfUnreadBits() < (second ? 62u : 30u))
    {
        *this = NetworkViewID();
        return false;
    }
    bool allocated = false;
    stream.ReadBit(allocated);
    if (!allocated)
        m_Type = kScene;
    if (second)
        return true;
    if (allocated)
        return ReadField(stream, m_ID, 29);
    return ReadField(stream, m_LevelPrefix, 15) && ReadField(stream, m_ID, 14);
}
