#pragma once

#include <cstddef>
#include <cstdint>

#include "Platform/NetKit/NetKitTypes.h"
#include "Platform/NetKit/PeerAddress.h"

namespace NetKit
{
// One message a peer received, or one event of its links (then a single ID byte, or the ID and
// its fields). A timestamped message's time is already on the receiver's clock.
struct NetPacket
{
    PeerAddress sender;
    PeerGuid guid;  // unassigned for unconnected senders (pongs)
    NetBytes data;

    const uint8_t* GetData() const { return data.data(); }
    size_t GetLength() const { return data.size(); }
    size_t GetBitSize() const { return data.size() * 8; }
};
}
