#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "Platform/NetKit/NetKitTypes.h"
#include "Runtime/Network/NetworkPlayer.h"
#include "Runtime/Network/NetworkViewID.h"
#include "Runtime/Utilities/EngineString.h"

class NetworkLog;

// One call of the server's RPC buffer, replayed to every player that joins later.
struct BufferedRPC
{
    EngineString name;
    NetworkViewID viewID;          // unassigned for calls buffered without a view
    NetworkPlayer sender = kNoPlayer;
    int32_t group = 0;
    NetKit::NetBytes arguments;    // the call's data as whole bytes
};

// The server's buffer of calls made in a buffered mode, in the order they were made. A client
// fills it only up to its share; the server's own calls are not limited.
class RPCBuffer
{
public:
    typedef std::vector<BufferedRPC, stl_allocator<BufferedRPC, kMemNetwork>> Calls;

    explicit RPCBuffer(const NetworkLog& log) : m_Log(log) {}

    const Calls& GetCalls() const { return m_Calls; }
    // False, nothing buffered, when a sender other than the own player holds the limit of calls.
    bool Add(const char* name, NetworkPlayer sender, NetworkPlayer ownPlayer, int32_t limit, const NetworkViewID& viewID,
             int group, const uint8_t* data, uint32_t bitCount);
    // Removes the calls of the player (-1: any), of the view (unassigned: any) whose group is in
    // the mask, and, when a sender is given, only the ones that sender made.
    void Remove(std::optional<NetworkPlayer> sender, NetworkPlayer player, const NetworkViewID& viewID,
                uint32_t groupMask);
    void Clear() { m_Calls.clear(); }

private:
    size_t CountCallsOf(NetworkPlayer player) const;

    const NetworkLog& m_Log;
    Calls m_Calls;
};
