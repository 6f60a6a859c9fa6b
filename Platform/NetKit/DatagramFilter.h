#pragma once

#include <cstddef>
#include <cstdint>

#include "Platform/NetKit/PeerAddress.h"

namespace NetKit
{
// What stands between a peer's socket and the peer, as the network between two peers does: it
// sees each datagram the peer receives before the peer reads it, and lets it through, alters its
// bytes in place or drops it. Tests put lossy and hostile networks here (NetPeer::SetDatagramFilter).
// It is called on the peer's service thread.
class DatagramFilter
{
public:
    enum Verdict
    {
        kPass,
        kDrop
    };

    virtual Verdict Filter(const PeerAddress& from, uint8_t* datagram, size_t length) = 0;

protected:
    ~DatagramFilter() = default;
};
}
