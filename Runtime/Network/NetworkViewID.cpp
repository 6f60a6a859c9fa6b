#include "Runtime/Network/NetworkViewID.h"

#include <cstdio>

namespace
{
// A field of the compact form: the value's little-endian bytes, low byte first, the last giving
// only its remaining low bits.
void WriteField(NetKit::BitStream& stream, uint32_t value, size_t bits)
{
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    stream.WriteBits(bytes, bits, true);
}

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

bool NetworkViewID::Write(NetKit::BitStream& stream) const
{
    if (IsSceneID())
    {
        if (m_ID <= kMaxShortSceneID && m_LevelPrefix <= kMaxShortLevelPrefix)
        {
            stream.WriteBit(false);
            stream.WriteBit(false);
            WriteField(stream, m_LevelPrefix, 4);
            WriteField(stream, m_ID, 10);
            return true;
        }
        if (m_ID > kMaxSceneID || m_LevelPrefix > kMaxLevelPrefix)
            return false;
        stream.WriteBit(true);
        stream.WriteBit(false);
        stream.WriteBit(false);
        WriteField(stream, m_LevelPrefix, 15);
        WriteField(stream, m_ID, 14);
        return true;
    }
    if (m_ID <= kMaxShortAllocatedID)
    {
        stream.WriteBit(false);
        stream.WriteBit(true);
        WriteField(stream, m_ID, 14);
        return true;
    }
    if (m_ID > kMaxAllocatedID)
        return false;
    stream.WriteBit(true);
    stream.WriteBit(false);
    stream.WriteBit(true);
    WriteField(stream, m_ID, 29);
    return true;
}

bool NetworkViewID::Read(NetKit::BitStream& stream)
{
    *this = NetworkViewID();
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
