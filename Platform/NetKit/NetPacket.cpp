/*
 * Builds a packet and its bytes in a single allocation, so both are freed together.
 */
#include "Platform/NetKit/NetPacket.h"

#include <cstring>
#include <new>

namespace NetKit
{
// The bytes start right behind the object, so it may only be constructed in a block with that much
// room, as Allocate provides.
NetPacket::NetPacket(size_t length) : m_Data(reinterpret_cast<uint8_t*>(this + 1)), m_Length(length)
{
}

PacketPtr NetPacket::Allocate(size_t length)
{
    void* block = MallocWithLabel(sizeof(NetPacket) + length, alignof(NetPacket), kMemNetwork, kAllocateOptionNone,
                                  __FILE__, __LINE__);
    return PacketPtr(new (block) NetPacket(length));
}

PacketPtr NetPacket::Create(size_t length)
{
    PacketPtr packet = Allocate(length);
    std::memset(packet->m_Data, 0, length);
    return packet;
}

PacketPtr NetPacket::Create(const uint8_t* data, size_t length)
{
    PacketPtr packet = Allocate(length);
    // An empty packet may come with a null pointer, which memcpy must not be given.
    if (length != 0)
        std::memcpy(packet->m_Data, data, length);
    return packet;
}
}
