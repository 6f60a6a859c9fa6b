#pragma once

#include <cstddef>
#include <cstdint>

#include "Platform/NetKit/NetKitTypes.h"
#include "Platform/NetKit/NetPeerInterface.h"
#include "Platform/NetKit/PeerAddress.h"

namespace NetKit
{
// The calls a peer knows by name, and the running of a received one through its handler.
class RPCRegistry
{
public:
    // An empty name or a missing handler is ignored; a name registered again takes the new
    // handler.
    void Register(const char* name, RPCHandler handler, void* userData);
    // Runs a received call (ID 11, or 27 with a time and then 11) on the peer. False with the
    // reason in error for a damaged call or an unknown name.
    bool Handle(NetPeerInterface& peer, const uint8_t* data, size_t length, const PeerAddress& sender,
                NetString& error) const;

private:
    struct Entry
    {
        NetString name;
        RPCHandler handler;
        void* userData;
    };

    NetVector<Entry> m_Entries;
};
}
