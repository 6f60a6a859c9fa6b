#pragma once

#include <cstddef>
#include <cstdint>

#include "Platform/NetKit/NetKitTypes.h"
#include "Platform/NetKit/PeerAddress.h"
#include "Runtime/Allocator/OwnedPtr.h"

namespace NetKit
{
// One message a peer received, or one event of its links (then a single ID byte, or the ID and
// its fields). A timestamped message's time is already on the receiver's clock. A packet and its
// bytes are one block.
class NetPacket
{
public:
    // A packet of the length with its bytes zeroed.
    static OwnedPtr<NetPacket, kMemNetwork> Create(size_t length);
    static OwnedPtr<NetPacket, kMemNetwork> Create(const uint8_t* data, size_t length);

    NetPacket(const NetPacket&) = delete;
    NetPacket& operator=(const NetPacket&) = delete;

    const uint8_t* GetData() const { return m_Data; }
    uint8_t* GetData() { return m_Data; }
    size_t GetLength() const { return m_Length; }
    size_t GetBitSize() const { return m_Length * 8; }
    // The first byte; 0 for an empty packet.
    uint8_t GetFirstByte() const { return m_Length != 0 ? m_Data[0] : 0; }

    PeerAddress sender;
    PeerGuid guid;  // unassigned for unconnected senders (pongs)

private:
    explicit NetPacket(size_t length);
    // The block of the packet and its bytes, which follow it.
    static OwnedPtr<NetPacket, kMemNetwork> Allocate(size_t length);

    uint8_t* m_Data;
    size_t m_Length;
};

typedef OwnedPtr<NetPacket, kMemNetwork> PacketPtr;
}
