#pragma once

#include <cstdint>

#include "Platform/NetKit/PeerAddress.h"
#include "Runtime/Utilities/EngineString.h"

// A player index: 0 is the server, 1, 2, 3, ... the clients in the order the server accepted
// them; the special values below.
typedef int32_t NetworkPlayer;

enum : NetworkPlayer
{
    kServerPlayer = 0,
    kNoPlayer = -1,    // not connected, not found, or any player where a filter is taken
    kProxyPlayer = -2  // on a server using the relay proxy: the proxy itself
};

// The bit of a group number in a group mask: groups 0 to 31; any other number selects no bit.
constexpr uint32_t GroupBit(int32_t group)
{
    return group >= 0 && group < 32 ? uint32_t(1) << group : 0u;
}

inline constexpr uint32_t kAllGroups = 0xFFFFFFFFu;

// One entry of the network manager's player table.
struct NetworkPlayerRecord
{
    NetworkPlayer playerID = kNoPlayer;
    // The player's slot in the views' scope and initial-state bits; 0 for the server's record on
    // a client.
    int32_t initIndex = 0;
    // Where the player's messages come from and go to (a relayed client's own address).
    NetKit::PeerAddress address;
    uint32_t receiveGroups = kAllGroups; // groups whose state, instantiations and calls are taken from it
    uint32_t sendGroups = kAllGroups;    // groups whose state and calls are sent to it
    bool disconnecting = false;          // its departure is being announced: nothing more is sent
    bool relayed = false;                // reached through the relay proxy
    EngineString guidText;               // its GUID as the server saw it; empty for the server on a client
};
