#pragma once

#include "Platform/NetKit/NetPeerInterface.h"
#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Network/NetworkLog.h"
#include "Runtime/Network/NetworkTypes.h"
#include "Runtime/Utilities/EngineString.h"

// What the parts of one network manager share: the engine's transport peer, the manager's log,
// its settings and its clock. The manager owns it and hands it to each part it is made of.
struct NetworkContext
{
    explicit NetworkContext(OwnedPtr<NetKit::NetPeerInterface, kMemNetwork> transport, NetworkClockFunction clockFunction)
        : peer(std::move(transport)), clock(clockFunction)
    {
    }

    NetKit::NetPeerInterface& Peer() const { return *peer; }
    double Now() const { return clock(); }
    // Starts joining the address with the password; false when the transport refused.
    bool ConnectTo(const NetKit::PeerAddress& address, const EngineString& password) const;

    OwnedPtr<NetKit::NetPeerInterface, kMemNetwork> peer;
    NetworkLog log;
    NetworkManagerSettings settings;
    NetworkClockFunction clock;
};
