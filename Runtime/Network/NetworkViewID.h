#pragma once

#include <cstddef>
#include <cstdint>

#include "Platform/NetKit/BitStream.h"
#include "Platform/NetKit/NetKitTypes.h"

// The name of a networked object, the same on every peer: scene view IDs come with a level and
// carry its level prefix, allocated ones are handed out at run time. All zero is unassigned.
class NetworkViewID
{
public:
    enum Type : uint32_t
    {
        kAllocated = 0,
        kScene = 1
    };

    // The largest values the compact form can carry.
    static constexpr uint32_t kMaxShortSceneID = 1023;
    static constexpr uint32_t kMaxShortLevelPrefix = 15;
    static constexpr uint32_t kMaxSceneID = 16383;
    static constexpr uint32_t kMaxLevelPrefix = 32767;
    static constexpr uint32_t kMaxShortAllocatedID = 16383;
    static constexpr uint32_t kMaxAllocatedID = 0x1FFFFFFF;

    NetworkViewID() = default;
    constexpr NetworkViewID(uint32_t levelPrefix, uint32_t id, uint32_t type)
        : m_LevelPrefix(levelPrefix), m_ID(id), m_Type(type)
    {
    }

    static constexpr NetworkViewID Unassigned() { return NetworkViewID(); }

    uint32_t GetLevelPrefix() const { return m_LevelPrefix; }
    uint32_t GetIDValue() const { return m_ID; }
    uint32_t GetType() const { return m_Type; }
    bool IsSceneID() const { return m_Type == kScene; }

    // {0, id, allocated}.
    void SetAllocatedID(uint32_t id);
    void SetSceneID(uint32_t id);
    void SetLevelPrefix(uint32_t prefix) { m_LevelPrefix = prefix; }

    // "SceneID: %lu Level Prefix: %lu" for a scene ID, otherwise "AllocatedID: %ld".
    NetKit::NetString ToString() const;

    // The compact form: 16 bits for a scene ID below 1024 with a prefix up to 15 and for an
    // allocated ID up to 16383, 32 bits for the rest within the limits above. An ID beyond them
    // is not written: false, the stream unchanged.
    bool Write(NetKit::BitStream& stream) const;
    // The compact form as the top bitCount bits of word, the bits below them 0; a bitCount of 0
    // for an ID beyond the limits. Lets a caller write it in one step with other bits.
    struct CompactForm
    {
        uint64_t word = 0;
        size_t bitCount = 0;
    };
    CompactForm GetCompactForm() const;
    // Reads the compact form; false, with every field cleared, when the stream is too short.
    // The reserved 64-bit form reads as ID 0 and consumes only its three prefix bits.
    bool Read(NetKit::BitStream& stream);

    // The stored form: the ID and the type; the level prefix is never stored.
    static const char* GetTypeString() { return "NetworkViewID"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_ID, "m_ID");
        transfer.Transfer(m_Type, "m_Type");
    }

    friend bool operator==(const NetworkViewID& a, const NetworkViewID& b)
    {
        return a.m_LevelPrefix == b.m_LevelPrefix && a.m_ID == b.m_ID && a.m_Type == b.m_Type;
    }
    friend bool operator!=(const NetworkViewID& a, const NetworkViewID& b) { return !(a == b); }

private:
    uint32_t m_LevelPrefix = 0;
    uint32_t m_ID = 0;
    uint32_t m_Type = kAllocated;
};
