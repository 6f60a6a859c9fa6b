// Remote procedure calls: sending by mode or to one player, relaying through the server and the
// relay proxy, and the server's buffer that replays calls to players who join later.
#include "Runtime/Network/RPCRouter.h"

#include "Platform/NetKit/NetClock.h"
#include "Platform/NetKit/RPCMessage.h"
#include "Runtime/Network/NetworkServiceLink.h"
#include "Runtime/Network/NetworkSession.h"

// The context, session and service link are held by reference and must outlive the router; the
// buffer also keeps a reference to the context's log.
RPCRouter::RPCRouter(NetworkContext& context, const NetworkSession& session, const NetworkServiceLink& services)
    : m_Context(context), m_Session(session), m_Services(services), m_Buffer(context.log)
{
}

// For a relayed player the link is the proxy, and the player's own address becomes the destination
// written into the message.
RelayTarget RPCRouter::TargetOf(const NetworkPlayerRecord& player) const
{
    return player.relayed ? RelayTarget::ToPlayerThroughProxy(m_Services.GetKnownProxyAddress(), player.address)
                          : RelayTarget::Direct(player.address);
}

// With the proxy in use the session's server address serves as the link itself, and the prefix
// alone marks the call as meant for the server.
RelayTarget RPCRouter::ServerTarget() const
{
    const NetKit::PeerAddress& server = m_Session.GetServerAddress();
    return m_Services.GetUseProxy() ? RelayTarget::ToServerThroughProxy(server) : RelayTarget::Direct(server);
}

// Builds the message in the shared m_RPCMessage, so calls must not overlap. The order on the wire
// is prefix, player address (only for a player behind the proxy), then the call; a direct message
// starts with the call itself.
bool RPCRouter::SendRPCMessage(const char* name, const uint8_t* data, uint32_t bitCount,
                               std::optional<NetKit::NetTime> time, const RelayTarget& target)
{
    m_RPCMessage.Reset();
    if (target.prefix != 0)
        m_RPCMessage.WriteUInt8(target.prefix);
    if (target.prefix == kMsgProxyToPlayer)
        m_RPCMessage.WriteAddress(target.destination);
    if (!NetKit::WriteRPCMessage(m_RPCMessage, name, data, bitCount, time))
        return false;
    return m_Context.Peer().Send(m_RPCMessage, NetKit::kPriorityHigh, NetKit::kReliableOrdered, 0, target.link);
}

// Sends the data bits as they are: mode and viewID are not added to the message. On the server
// they decide whether and how the call is buffered; the client path does not read them.
void RPCRouter::SendRPCByMode(const char* name, RPCMode mode, const NetKit::BitStream& data,
                              const NetworkViewID& viewID, int group)
{
    const uint32_t bitCount = static_cast<uint32_t>(data.GetNumberOfBitsUsed());
    if (m_Session.IsServer())
    {
        // An unassigned address is passed as the excluded one because the call has no remote
        // sender to leave out.
        BroadcastRPC(name, data.GetData(), bitCount, NetKit::kPriorityHigh, NetKit::PeerAddress::Unassigned(),
                     NetKit::GetNetTime(), group);
        m_Context.log.Info("Sent RPC call '%s' to all connected clients\n", name);
        // Stored under the server's own player ID, which RPCBuffer::Add exempts from the
        // per-player limit.
        if (IsRPCBuffered(mode))
            AddRPCToBuffer(name, m_Session.GetPlayerID(), viewID, group, data.GetData(), bitCount);
        return;
    }
    if (!m_Session.IsClient())
        return;
    const NetKit::PeerAddress& serverAddress = m_Session.GetServerAddress();
    const NetworkPlayerRecord* const server = m_Session.FindPlayerByAddress(serverAddress);
    if (m_Services.GetUseProxy() && server != nullptr && (server->sendGroups & GroupBit(group)) != 0)
    {
        m_Context.log.Trace("Performing proxied RPC '%s' to server %s", name, serverAddress.ToString().c_str());
        if (!SendRPCMessage(name, data.GetData(), bitCount, NetKit::GetNetTime(),
                            RelayTarget::ToServerThroughProxy(serverAddress)))
            m_Context.log.Error("Couldn't send proxied RPC function '%s' to proxy server\n", name);
        return;
    }
    if (!SendRPCMessage(name, data.GetData(), bitCount, NetKit::GetNetTime(), RelayTarget::Direct(serverAddress)))
        m_Context.log.Error("Couldn't send RPC function '%s' to server\n", name);
}

void RPCRouter::SendRPCToPlayer(const char* name, const NetworkPlayerRecord& player, const NetKit::BitStream& data,
                                int group)
{
    // A closed group drops the call without a log line or an error to the caller.
    if (!m_Session.IsPlayerSendingGroup(player.address, group))
        return;
    RelayTarget target = RelayTarget::Direct(player.address);
    if (m_Session.IsServer() && player.relayed)
    {
        m_Context.log.Trace("Server sending specific target RPC '%s' to %s", name, player.address.ToString().c_str());
        target = RelayTarget::ToPlayerThroughProxy(m_Services.GetKnownProxyAddress(), player.address);
    }
    else if (m_Session.IsClient() && m_Services.GetUseProxy())
    {
        m_Context.log.Trace("Client sending specific target RPC '%s' to %s", name, player.address.ToString().c_str());
        target = RelayTarget::ToServerThroughProxy(m_Session.GetServerAddress());
    }
    if (!SendRPCMessage(name, data.GetData(), static_cast<uint32_t>(data.GetNumberOfBitsUsed()), NetKit::GetNetTime(),
                        target))
        m_Context.log.Error("Couldn't send RPC function '%s'\n", name);
}

void RPCRouter::BroadcastRPC(const char* name, const uint8_t* data, uint32_t bitCount, NetKit::PacketPriority,
                             const NetKit::PeerAddress& excluded, std::optional<NetKit::NetTime> time, int group)
{
    // The table is read afresh at every step.
    const NetworkSession::PlayerTable& players = m_Session.GetPlayers();
    for (size_t i = 0; i < players.size(); ++i)
    {
        // The record is copied, so the address and flags used below stay valid even if the table
        // changes during a send.
        const NetworkPlayerRecord player = players[i];
        if (player.address == excluded || !m_Session.IsPlayerSendingGroup(player.address, group) || player.disconnecting)
            continue;
        // A failed send is logged and the loop goes on, so one player's failure does not cost the
        // others the call.
        if (!SendRPCMessage(name, data, bitCount, time, TargetOf(player)))
            m_Context.log.Error(player.relayed ? "Couldn't send RPC function '%s' through proxy\n"
                                               : "Couldn't send RPC function '%s'\n",
                                name);
    }
}

void RPCRouter::ForwardRPC(const char* name, RPCMode mode, const NetworkViewID& viewID, int group,
                           std::optional<NetKit::NetTime> time, const NetKit::PeerAddress& sender, const uint8_t* data,
                           uint32_t bitCount)
{
    // Receivers and buffering are separate bits: mode 6 gives 6 & 3 = 2, kRPCAll, and has the
    // buffered bit set, so it is broadcast and buffered; mode 4 gives 0, so it is buffered without
    // a broadcast.
    const RPCMode receivers = GetRPCReceivers(mode);
    m_Context.log.Trace("Relay RPC - name: %s - mode %d - sender %s", name, static_cast<int>(receivers), sender.ToString().c_str());
    if (!m_Session.IsServer())
        return;
    // The sender is left out even for kRPCAll, and the time it gave is passed on unchanged.
    if (receivers == kRPCOthers || receivers == kRPCAll)
        BroadcastRPC(name, data, bitCount, NetKit::kPriorityHigh, sender, time, group);
    if (IsRPCBuffered(mode))
        AddRPCToBuffer(name, m_Session.GetPlayerIDFromAddress(sender), viewID, group, data, bitCount);
}

void RPCRouter::RelayRPCToPlayer(const char* name, const NetKit::BitStream& data, NetworkPlayer player)
{
    const NetworkPlayerRecord* const record = m_Session.FindPlayerByID(player);
    if (record == nullptr)
    {
        m_Context.log.Error("Couldn't relay RPC call '%s' because the player %d is not connected", name, player);
        return;
    }
    if (record->relayed)
        m_Context.log.Trace("Server sending proxied relay specific target RPC '%s' to %s", name,
                            record->address.ToString().c_str());
    // Stamped with this peer's present time; unlike ForwardRPC, the method takes no time from the
    // original call.
    if (!SendRPCMessage(name, data.GetData(), static_cast<uint32_t>(data.GetNumberOfBitsUsed()), NetKit::GetNetTime(),
                        TargetOf(*record)))
        m_Context.log.Error("Couldn't relay RPC call '%s'", name);
}

bool RPCRouter::AddRPCToBuffer(const char* name, NetworkPlayer sender, const NetworkViewID& viewID, int group,
                               const uint8_t* data, uint32_t bitCount)
{
    // The limit is read from the settings on each call, so lowering it refuses new calls but
    // leaves those already held.
    return m_Buffer.Add(name, sender, m_Session.GetPlayerID(), m_Context.settings.maxBufferedRPCsPerPlayer, viewID,
                        group, data, bitCount);
}

void RPCRouter::SendBufferedRPCs(const NetworkPlayerRecord& player)
{
    // Read once, so the whole replay carries one time rather than the times at which the calls
    // were first made.
    const NetKit::NetTime time = NetKit::GetNetTime();
    for (const BufferedRPC& call : m_Buffer.GetCalls())
    {
        // The buffer holds whole bytes, so a call of 13 bits goes out as 2 * 8 = 16, with three
        // surplus bits at the end.
        const uint32_t bitCount = static_cast<uint32_t>(call.arguments.size() * 8);
        if (!SendRPCMessage(call.name.c_str(), call.arguments.data(), bitCount, time, TargetOf(player)))
            m_Context.log.Error(player.relayed ? "Couldn't send buffered RPCs to proxied client"
                                               : "Couldn't send buffered RPCs to client");
    }
}

void RPCRouter::RemoveRPCs(NetworkPlayer player, const NetworkViewID& viewID, uint32_t groupMask)
{
    // A peer that is not a client edits its own buffer at once, whoever made the calls.
    if (!m_Session.IsClient())
    {
        m_Buffer.Remove(std::nullopt, player, viewID, groupMask);
        return;
    }
    m_Command.Reset();
    m_Command.WriteUInt8(kMsgRemoveRPCs);
    m_Command.WriteInt32(player);
    // The result is kept until the send: a view that could not be written stops the command from
    // going out. OnRemoveRPCs reads the fields in this same order.
    const bool written = viewID.Write(m_Command);
    m_Command.WriteUInt32(groupMask);
    if (written &&
        m_Context.Peer().Send(m_Command, NetKit::kPriorityHigh, NetKit::kReliableOrdered, 0, m_Session.GetServerAddress()))
        m_Context.log.Info("Sent remove RPCs player command to server");
    else
        m_Context.log.Error("Failed to send remove RPCs command to network");
}

void RPCRouter::OnRemoveRPCs(const NetKit::NetPacket& packet)
{
    const NetworkPlayerRecord* const record = m_Session.FindPlayerByAddress(packet.sender);
    if (!m_Session.IsServer() || record == nullptr)
    {
        m_Context.log.Error("Remove RPCs command from %s ignored: it is not a client of this server",
                            packet.sender.ToString().c_str());
        return;
    }
    m_Command.AssignBytes(packet.GetData(), packet.GetLength());
    // Skips the message type byte that RemoveRPCs wrote first.
    m_Command.IgnoreBits(8);
    int32_t player = kNoPlayer;
    NetworkViewID viewID;
    uint32_t groupMask = 0;
    // A packet that is too short fails one of the reads, and nothing is removed on a partly read
    // command.
    if (!m_Command.ReadInt32(player) || !viewID.Read(m_Command) || !m_Command.ReadUInt32(groupMask))
    {
        m_Context.log.Error("Damaged remove RPCs command from %s ignored", packet.sender.ToString().c_str());
        return;
    }
    // A client removes only the calls it sent itself.
    m_Buffer.Remove(record->playerID, player, viewID, groupMask);
}
