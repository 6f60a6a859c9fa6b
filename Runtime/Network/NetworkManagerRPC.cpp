// Remote procedure calls: sending by mode or to one player, relaying through the server and the
// relay proxy, and the server's buffer that replays calls to players who join later.
#include "Platform/NetKit/RPCMessage.h"
#include "Runtime/Network/NetworkManager.h"

NetworkManager::RelayTarget NetworkManager::TargetOf(const NetworkPlayerRecord& player) const
{
    return player.relayed ? RelayTarget::ToPlayerThroughProxy(m_ProxyAddress, player.address)
                          : RelayTarget::Direct(player.address);
}

bool NetworkManager::SendRPCMessage(const char* name, const uint8_t* data, uint32_t bitCount,
                                    std::optional<NetKit::NetTime> time, const RelayTarget& target)
{
    m_RPCMessage.Reset();
    if (target.prefix != 0)
        m_RPCMessage.WriteUInt8(target.prefix);
    if (target.prefix == kMsgProxyToPlayer)
        m_RPCMessage.WriteAddress(target.destination);
    if (!NetKit::WriteRPCMessage(m_RPCMessage, name, data, bitCount, time))
        return false;
    return m_Peer->Send(m_RPCMessage, NetKit::kPriorityHigh, NetKit::kReliableOrdered, 0, target.link);
}

void NetworkManager::SendRPCByMode(const char* name, RPCMode mode, const NetKit::BitStream& data,
                                   const NetworkViewID& viewID, int group)
{
    const uint32_t bitCount = static_cast<uint32_t>(data.GetNumberOfBitsUsed());
    if (IsServer())
    {
        BroadcastRPC(name, data.GetData(), bitCount, NetKit::kPriorityHigh, NetKit::PeerAddress::Unassigned(),
                     GetNetworkTimeMilliseconds(), group);
        LogInfo("Sent RPC call '%s' to all connected clients\n", name);
        if ((mode & kRPCBufferedBit) != 0)
            AddRPCToBuffer(name, m_PlayerID, viewID, group, data.GetData(), bitCount);
        return;
    }
    if (!IsClient())
        return;
    const NetworkPlayerRecord* const server = FindPlayerByAddress(m_ServerAddress);
    if (m_UseProxy && server != nullptr && (server->sendGroups & GroupBit(group)) != 0)
    {
        LogTrace("Performing proxied RPC '%s' to server %s", name, m_ServerAddress.ToString().c_str());
        if (!SendRPCMessage(name, data.GetData(), bitCount, GetNetworkTimeMilliseconds(),
                            RelayTarget::ToServerThroughProxy(m_ServerAddress)))
            LogError("Couldn't send proxied RPC function '%s' to proxy server\n", name);
        return;
    }
    if (!SendRPCMessage(name, data.GetData(), bitCount, GetNetworkTimeMilliseconds(),
                        RelayTarget::Direct(m_ServerAddress)))
        LogError("Couldn't send RPC function '%s' to server\n", name);
}

void NetworkManager::SendRPCToPlayer(const char* name, const NetworkPlayerRecord& player, const NetKit::BitStream& data,
                                     int group)
{
    if (!IsPlayerSendingGroup(player.address, group))
        return;
    RelayTarget target = RelayTarget::Direct(player.address);
    if (IsServer() && player.relayed)
    {
        LogTrace("Server sending specific target RPC '%s' to %s", name, player.address.ToString().c_str());
        target = RelayTarget::ToPlayerThroughProxy(m_ProxyAddress, player.address);
    }
    else if (IsClient() && m_UseProxy)
    {
        LogTrace("Client sending specific target RPC '%s' to %s", name, player.address.ToString().c_str());
        target = RelayTarget::ToServerThroughProxy(m_ServerAddress);
    }
    if (!SendRPCMessage(name, data.GetData(), static_cast<uint32_t>(data.GetNumberOfBitsUsed()),
                        GetNetworkTimeMilliseconds(), target))
        LogError("Couldn't send RPC function '%s'\n", name);
}

void NetworkManager::BroadcastRPC(const char* name, const uint8_t* data, uint32_t bitCount,
                                  NetKit::PacketPriority, const NetKit::PeerAddress& excluded,
                                  std::optional<NetKit::NetTime> time, int group)
{
    // The table is read afresh at every step.
    for (size_t i = 0; i < m_Players.size(); ++i)
    {
        const NetworkPlayerRecord player = m_Players[i];
        if (player.address == excluded || !IsPlayerSendingGroup(player.address, group) || player.disconnecting)
            continue;
        if (!SendRPCMessage(name, data, bitCount, time, TargetOf(player)))
            LogError(player.relayed ? "Couldn't send RPC function '%s' through proxy\n" : "Couldn't send RPC function '%s'\n",
                     name);
    }
}

void NetworkManager::ForwardRPC(const char* name, RPCMode mode, const NetworkViewID& viewID, int group,
                                std::optional<NetKit::NetTime> time, const NetKit::PeerAddress& sender,
                                const uint8_t* data, uint32_t bitCount)
{
    LogTrace("Relay RPC - name: %s - mode %d - sender %s", name, mode & 3, sender.ToString().c_str());
    if (!IsServer())
        return;
    const int receivers = mode & 3;
    if (receivers == kRPCOthers || receivers == kRPCAll)
        BroadcastRPC(name, data, bitCount, NetKit::kPriorityHigh, sender, time, group);
    if ((mode & kRPCBufferedBit) != 0)
        AddRPCToBuffer(name, GetPlayerIDFromAddress(sender), viewID, group, data, bitCount);
}

void NetworkManager::RelayRPCToPlayer(const char* name, const NetKit::BitStream& data, NetworkPlayer player)
{
    const NetworkPlayerRecord* const record = FindPlayerByID(player);
    if (record == nullptr)
    {
        LogError("Couldn't relay RPC call '%s' because the player %d is not connected", name, player);
        return;
    }
    if (record->relayed)
        LogTrace("Server sending proxied relay specific target RPC '%s' to %s", name, record->address.ToString().c_str());
    if (!SendRPCMessage(name, data.GetData(), static_cast<uint32_t>(data.GetNumberOfBitsUsed()),
                        GetNetworkTimeMilliseconds(), TargetOf(*record)))
        LogError("Couldn't relay RPC call '%s'", name);
}

size_t NetworkManager::CountBufferedRPCsOf(NetworkPlayer player) const
{
    size_t count = 0;
    for (const BufferedRPC& call : m_RPCBuffer)
        count += call.sender == player ? 1 : 0;
    return count;
}

bool NetworkManager::AddRPCToBuffer(const char* name, NetworkPlayer sender, const NetworkViewID& viewID, int group,
                                    const uint8_t* data, uint32_t bitCount)
{
    // The server's own calls are not limited; a client's fill the buffer only up to its share.
    if (sender != m_PlayerID)
    {
        const size_t held = CountBufferedRPCsOf(sender);
        if (held >= static_cast<size_t>(m_Settings.maxBufferedRPCsPerPlayer))
        {
            LogError("Player %d holds %d buffered RPC calls, the most one player may: '%s' was not buffered", sender,
                     static_cast<int>(held), name);
            return false;
        }
    }
    BufferedRPC call;
    call.name = name;
    call.viewID = viewID;
    call.sender = sender;
    call.group = group;
    call.arguments.assign(data, data + (bitCount + 7) / 8);
    m_RPCBuffer.push_back(std::move(call));
    LogInfo("Added RPC '%s' to buffer.", name);
    return true;
}

void NetworkManager::SendBufferedRPCs(const NetworkPlayerRecord& player)
{
    const NetKit::NetTime time = GetNetworkTimeMilliseconds();
    for (const BufferedRPC& call : m_RPCBuffer)
    {
        const uint32_t bitCount = static_cast<uint32_t>(call.arguments.size() * 8);
        if (!SendRPCMessage(call.name.c_str(), call.arguments.data(), bitCount, time, TargetOf(player)))
            LogError(player.relayed ? "Couldn't send buffered RPCs to proxied client" : "Couldn't send buffered RPCs to client");
    }
}

void NetworkManager::RemoveRPCs(NetworkPlayer player, const NetworkViewID& viewID, uint32_t groupMask)
{
    if (!IsClient())
    {
        RemoveRPCsSentBy(std::nullopt, player, viewID, groupMask);
        return;
    }
    m_Scratch.Reset();
    m_Scratch.WriteUInt8(kMsgRemoveRPCs);
    m_Scratch.WriteInt32(player);
    const bool written = viewID.Write(m_Scratch);
    m_Scratch.WriteUInt32(groupMask);
    if (written && m_Peer->Send(m_Scratch, NetKit::kPriorityHigh, NetKit::kReliableOrdered, 0, m_ServerAddress))
        LogInfo("Sent remove RPCs player command to server");
    else
        LogError("Failed to send remove RPCs command to network");
}

void NetworkManager::RemoveRPCsSentBy(std::optional<NetworkPlayer> sender, NetworkPlayer player, const NetworkViewID& viewID,
                                      uint32_t groupMask)
{
    const bool anyView = viewID == NetworkViewID::Unassigned();
    int removed = 0;
    for (auto call = m_RPCBuffer.begin(); call != m_RPCBuffer.end();)
    {
        const bool matches = (groupMask & GroupBit(call->group)) != 0 && (anyView || call->viewID == viewID) &&
                             (player == kNoPlayer || player == call->sender) &&
                             (!sender.has_value() || *sender == call->sender);
        if (!matches)
        {
            ++call;
            continue;
        }
        LogInfo("RPC %s with %s, player ID %d and group %d, removed from RPC buffer.", call->name.c_str(),
                call->viewID.ToString().c_str(), call->sender, call->group);
        call = m_RPCBuffer.erase(call);
        ++removed;
    }
    LogInfo("%d RPC function were removed with RemoveRPC", removed);
}

void NetworkManager::MsgRemoveRPCs(const NetKit::NetPacket& packet)
{
    const NetworkPlayerRecord* const record = FindPlayerByAddress(packet.sender);
    if (!IsServer() || record == nullptr)
    {
        LogError("Remove RPCs command from %s ignored: it is not a client of this server",
                 packet.sender.ToString().c_str());
        return;
    }
    m_Scratch.AssignBytes(packet.GetData(), packet.GetLength());
    m_Scratch.IgnoreBits(8);
    int32_t player = kNoPlayer;
    NetworkViewID viewID;
    uint32_t groupMask = 0;
    if (!m_Scratch.ReadInt32(player) || !viewID.Read(m_Scratch) || !m_Scratch.ReadUInt32(groupMask))
    {
        LogError("Damaged remove RPCs command from %s ignored", packet.sender.ToString().c_str());
        return;
    }
    // A client removes only the calls it sent itself.
    RemoveRPCsSentBy(record->playerID, player, viewID, groupMask);
}

void NetworkManager::RegisterRPC(const char* name, NetKit::RPCHandler handler, void* userData)
{
    m_Peer->RegisterRPC(name, handler, userData);
}
