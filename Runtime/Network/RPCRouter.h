#pragma once

#include <cstdint>
#include <optional>

#include "Platform/NetKit/BitStream.h"
#include "Platform/NetKit/NetPacket.h"
#include "Platform/NetKit/PeerAddress.h"
#include "Runtime/Network/NetworkContext.h"
#include "Runtime/Network/NetworkPlayer.h"
#include "Runtime/Network/NetworkTypes.h"
#include "Runtime/Network/NetworkViewID.h"
#include "Runtime/Network/RPCBuffer.h"
#include "Runtime/Network/RPCMode.h"

class NetworkSession;
class NetworkServiceLink;

// Where one call goes: a peer the transport holds a link to, with the relay prefix the proxy
// needs when the call is for someone behind it.
struct RelayTarget
{
    NetKit::PeerAddress link;
    uint8_t prefix = 0; // 0, kMsgProxyToServer or kMsgProxyToPlayer
    NetKit::PeerAddress destination;

    static RelayTarget Direct(const NetKit::PeerAddress& address) { return {address, 0, address}; }
    static RelayTarget ToServerThroughProxy(const NetKit::PeerAddress& proxy)
    {
        return {proxy, kMsgProxyToServer, NetKit::PeerAddress::Unassigned()};
    }
    static RelayTarget ToPlayerThroughProxy(const NetKit::PeerAddress& proxy, const NetKit::PeerAddress& player)
    {
        return {proxy, kMsgProxyToPlayer, player};
    }
};

// The network manager's remote procedure calls: sending by mode or to one player, relaying
// through the server and the relay proxy, and the server's buffer that replays calls to players
// who join later. A data block is the call's bits: the view's header and its arguments.
class RPCRouter
{
public:
    RPCRouter(NetworkContext& context, const NetworkSession& session, const NetworkServiceLink& services);

    // How this peer reaches a player (through the proxy when the player is relayed), and the
    // server it is a client of.
    RelayTarget TargetOf(const NetworkPlayerRecord& player) const;
    RelayTarget ServerTarget() const;
    // The call in the transport's call format behind the target's relay prefix, reliable and
    // ordered; false when the transport refused it.
    bool SendRPCMessage(const char* name, const uint8_t* data, uint32_t bitCount, std::optional<NetKit::NetTime> time,
                        const RelayTarget& target);

    void SendRPCByMode(const char* name, RPCMode mode, const NetKit::BitStream& data, const NetworkViewID& viewID,
                       int group);
    void SendRPCToPlayer(const char* name, const NetworkPlayerRecord& player, const NetKit::BitStream& data, int group);
    void BroadcastRPC(const char* name, const uint8_t* data, uint32_t bitCount, NetKit::PacketPriority priority,
                      const NetKit::PeerAddress& excluded, std::optional<NetKit::NetTime> time, int group);
    // Server: forwards a received call by its mode and buffers the buffered ones.
    void ForwardRPC(const char* name, RPCMode mode, const NetworkViewID& viewID, int group,
                    std::optional<NetKit::NetTime> time, const NetKit::PeerAddress& sender, const uint8_t* data,
                    uint32_t bitCount);
    void RelayRPCToPlayer(const char* name, const NetKit::BitStream& data, NetworkPlayer player);

    // The buffer. False, nothing buffered, when the sender holds its limit of buffered calls.
    bool AddRPCToBuffer(const char* name, NetworkPlayer sender, const NetworkViewID& viewID, int group,
                        const uint8_t* data, uint32_t bitCount);
    void SendBufferedRPCs(const NetworkPlayerRecord& player);
    // Removes the calls of the player (-1: any), of the view (unassigned: any) whose group is in
    // the mask; a client asks the server to.
    void RemoveRPCs(NetworkPlayer player, const NetworkViewID& viewID, uint32_t groupMask);
    // A client's remove command (server).
    void OnRemoveRPCs(const NetKit::NetPacket& packet);
    const RPCBuffer& GetBuffer() const { return m_Buffer; }
    void ClearBuffer() { m_Buffer.Clear(); }

private:
    NetworkContext& m_Context;
    const NetworkSession& m_Session;
    const NetworkServiceLink& m_Services;
    RPCBuffer m_Buffer;
    // Outgoing calls: their relay prefix, time and the transport's call message.
    NetKit::BitStream m_RPCMessage;
    // Remove commands, going out or read.
    NetKit::BitStream m_Command;
};
