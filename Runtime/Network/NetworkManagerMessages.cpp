// The per-frame update: packets taken from the transport and dispatched by their message ID,
// the join handshakes of server, client, NAT facilitator and relay proxy, and the state pass.
#include <cmath>

#include "Platform/NetKit/NatPunchthroughClient.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// The inner message of a relayed packet starts after its ID and the client's packed address.
constexpr size_t kRelayHeaderBytes = 1 + 6;
constexpr size_t kTimestampBytes = 1 + 8;

// The message ID, behind a timestamp when the packet is longer than the timestamp.
uint8_t PacketMessageID(const uint8_t* data, size_t length)
{
    if (length == 0)
        return 0;
    if (data[0] == NetKit::kMessageTimestamp && length > kTimestampBytes)
        return data[kTimestampBytes];
    return data[0];
}
}

void NetworkManager::NetworkUpdate()
{
    NetKit::PacketPtr packet;
    if (m_MessageQueueRunning)
        packet = m_Peer->Receive(NetKit::kReceiveLeavingRPC);
    FailDirectConnectOnTimeOut();
    UpdateConnectionTester();
    StartQueuedPing();
    while (packet != nullptr)
    {
        MasterServerLink* const masterServer =
            dynamic_cast<MasterServerLink*>(GetManagerPtrFromContext(kMasterServerInterfaceSlot));
        if (masterServer != nullptr && !packet->sender.IsUnassigned() &&
            (packet->sender == m_MasterServerAddress || packet->sender == masterServer->GetMasterServerAddress()))
            masterServer->HandleMasterServerPacket(*packet);
        else
            DispatchPacket(*packet);
        packet.reset();
        // A handler may stop the queue: the rest waits in the transport.
        if (!m_MessageQueueRunning)
            break;
        packet = m_Peer->Receive(NetKit::kReceiveLeavingRPC);
    }
    SendStatePass();
}

void NetworkManager::FailDirectConnectOnTimeOut()
{
    if (!m_DirectConnectPending)
        return;
    const double elapsed = std::floor(Now()) - std::floor(m_DirectConnectStart);
    if (elapsed <= kDirectConnectTimeout)
        return;
    m_DirectConnectPending = false;
    LogError("Unable to connect internally to NAT target(s), no response.");
    SendNetworkMessage(kOnFailedToConnect, kConnectionInternalDirectConnectFailed);
}

void NetworkManager::SendStatePass()
{
    if (!m_Peer->IsActive())
        return;
    const double now = Now();
    if (!(now > m_LastStateSendTime + 1.0 / m_SendRate) || m_Players.empty())
        return;
    const NetKit::PeerAddress own = GetOwnAddress();
    m_StateScratch.passTime = GetNetworkTimeMilliseconds();
    for (NetworkViewInterface::Node* node = m_SyncedViews.Begin(); node != m_SyncedViews.End();)
    {
        NetworkViewInterface& view = *node->GetOwner();
        node = node->GetNext();
        if (!IsSendingGroupEnabled(static_cast<int>(view.GetGroup())))
            continue;
        if (IsServer())
            view.SendToAllButOwner(*this);
        else if (view.GetOwnerAddress() == own)
            view.SendState(*this, m_ServerAddress, false);
    }
    m_StateScratch.passTime.reset();
    m_LastStateSendTime = now;
}

void NetworkManager::DispatchPacket(const NetKit::NetPacket& packet)
{
    const NetKit::PeerAddress& sender = packet.sender;
    const NetKit::NetString senderText = sender.ToString();
    const uint8_t id = PacketMessageID(packet.GetData(), packet.GetLength());
    switch (id)
    {
    case 1:
        break;
    case NetKit::kMessageRPC:
    {
        NetKit::NetString error;
        if (!m_Peer->HandleRPCPacket(packet.GetData(), packet.GetLength(), sender, error))
            LogError("%s", error.c_str());
        break;
    }
    case NetKit::kMessageConnectionAccepted:
        OnConnectionAccepted(sender);
        break;
    case NetKit::kMessageConnectionAttemptFailed:
    case NetKit::kMessageAlreadyConnected:
    case NetKit::kMessageNoFreeIncomingConnections:
    case NetKit::kMessageKeyMismatch:
    case NetKit::kMessageBanned:
    case NetKit::kMessageInvalidPassword:
        OnConnectionRefused(sender, id);
        break;
    case NetKit::kMessageNewIncomingConnection:
        OnNewIncomingConnection(sender);
        break;
    case NetKit::kMessageDisconnectionNotification:
    case NetKit::kMessageConnectionLost:
        OnLinkEnded(packet, id);
        break;
    case NetKit::kMessageModifiedPacket:
        LogError("A packet has been tampered with in transit.");
        break;
    case NetKit::kMessagePong:
        OnPong(sender);
        break;
    case NetKit::kMessageNatTargetNotConnected:
    case NetKit::kMessageNatTargetConnectionLost:
    case NetKit::kMessageNatPunchthroughFailed:
    case NetKit::kMessageNatPunchthroughSucceeded:
        OnNatResult(packet, id);
        break;
    case kStateUpdateMessage:
    case kStateInitialMessage:
        m_Scratch.AssignBytes(packet.GetData(), packet.GetLength());
        MsgStateUpdate(sender);
        break;
    case kMsgClientWelcome:
        MsgClientWelcome(packet);
        break;
    case kMsgRemoveRPCs:
        MsgRemoveRPCs(packet);
        break;
    case kMsgClientHello:
        m_Scratch.AssignBytes(packet.GetData(), packet.GetLength());
        m_Scratch.IgnoreBits(8);
        MsgClientHello(sender, packet.guid, false, sender);
        break;
    case kMsgProxyRelayed:
        OnProxyRelayed(packet);
        break;
    case kMsgProxyServerHello:
        OnProxyServerHello(packet);
        break;
    default:
        LogError("Unhandled message %d from %s", id, senderText.c_str());
        break;
    }
}

void NetworkManager::OnConnectionRefused(const NetKit::PeerAddress& sender, uint8_t id)
{
    const NetKit::NetString senderText = sender.ToString();
    switch (id)
    {
    case NetKit::kMessageConnectionAttemptFailed:
        LogError("The connection request to %s failed. Are you sure the server can be connected to?",
                 senderText.c_str());
        break;
    case NetKit::kMessageAlreadyConnected:
        LogError("Failed to connect to %s because this system is already connected. This can occur when the network "
                 "connection is disconnected too quickly for the remote system to receive the disconnect "
                 "notification, for example when using Network.Disconnect(0).",
                 senderText.c_str());
        break;
    case NetKit::kMessageNoFreeIncomingConnections:
        LogError("The system we attempted to connect to is not accepting new connections.");
        break;
    case NetKit::kMessageKeyMismatch:
        LogError("We preset an RSA public key which does not match what the system we connected to is using.");
        break;
    case NetKit::kMessageBanned:
        LogError("We are banned from the system we attempted to connect to.");
        break;
    default:  // kMessageInvalidPassword
        if (sender == m_ProxyAddress)
            LogError("The proxy server is using a password and has refused our connection because we did not set it "
                     "correctly.");
        else
            LogError("The remote system is using a password and has refused our connection because we did not set "
                     "the correct password.");
        break;
    }
    SendNetworkMessage(kOnFailedToConnect, id);
}

void NetworkManager::OnNewIncomingConnection(const NetKit::PeerAddress& sender)
{
    if (m_ConnectionTester != nullptr && sender == m_ConnectionTester->GetAddress())
    {
        // The tester reached this server from outside.
        m_ConnectionTester->ReportConnectedBack();
        m_LastTestStatus = kPublicIPIsConnectable;
    }
    else if (IsServer())
        LogInfo("New connection established (%s)", sender.ToString().c_str());
    else
    {
        m_Peer->CloseConnection(sender, true);
        LogError("New incoming connection but not a server.");
    }
}

void NetworkManager::OnConnectionAccepted(const NetKit::PeerAddress& sender)
{
    const NetKit::NetString senderText = sender.ToString();
    const bool fromFacilitator = sender == m_FacilitatorAddress;
    const bool fromProxy = sender == m_ProxyAddress;
    if (fromFacilitator && m_UseNat && !IsServer())
    {
        LogInfo("Connected to facilitator at %s\n", senderText.c_str());
        LogInfo("Doing NAT punch through to %s using %s\n", m_NatTarget.ToString().c_str(), senderText.c_str());
        if (m_NatClient != nullptr)
            m_NatClient->OpenNAT(m_NatTarget, m_FacilitatorAddress);
        return;
    }
    if (fromFacilitator && IsServer())
    {
        LogInfo("Connected to facilitator at %s\n", senderText.c_str());
        return;
    }
    if (fromProxy && IsServer())
    {
        if (!m_UseProxy)
        {
            LogError("Connected to proxy server but proxy support not enabled.");
            return;
        }
        m_Scratch.Reset();
        m_Scratch.WriteUInt8(kMsgProxyServerHello);
        m_Scratch.WriteInt32(1);
        if (m_Peer->Send(m_Scratch, NetKit::kPriorityHigh, NetKit::kReliableOrdered, 0, sender))
            LogInfo("Sending init req. to proxy server at %s", senderText.c_str());
        else
            LogError("Failed to send server init to proxy server.");
        return;
    }

    // A client's link is up: greet the server, directly or through the proxy.
    m_Scratch.Reset();
    bool sent = false;
    if (m_UseProxy)
    {
        m_Scratch.WriteUInt8(kMsgProxyClientHello);
        m_Scratch.WriteInt32(1);
        m_Scratch.WriteAddress(m_ServerAddress);
        // The password is not given to the proxy: relayed clients join under the proxy's own
        // password, and the field would carry it in the clear.
        m_Scratch.WriteBit(false);
        m_Scratch.WriteBit(m_UseNat);
        m_Scratch.WriteInt32(1);
        sent = m_Peer->Send(m_Scratch, NetKit::kPriorityHigh, NetKit::kReliableOrdered, 0, sender);
        if (sent)
            LogInfo("Sending init req. to %s, relayed through proxy", m_ServerAddress.ToString().c_str());
    }
    else
    {
        m_ServerAddress = sender;
        m_Scratch.WriteUInt8(kMsgClientHello);
        m_Scratch.WriteInt32(kProtocolVersion);
        sent = m_Peer->Send(m_Scratch, NetKit::kPriorityHigh, NetKit::kReliableOrdered, 0, sender);
    }
    if (!sent)
        LogError("Failed to send client init to server.");
    LogInfo("Connected to %s\n", senderText.c_str());
}

void NetworkManager::OnLinkEnded(const NetKit::NetPacket& packet, uint8_t id)
{
    const NetKit::PeerAddress& sender = packet.sender;
    const NetKit::NetString senderText = sender.ToString();
    if (IsServer() && (sender == m_MasterServerAddress || sender == m_PreviousFacilitatorAddress))
        return;
    if (m_ConnectionTester != nullptr && sender == m_ConnectionTester->GetAddress())
        return;
    if (sender == m_FacilitatorAddress && IsServer())
    {
        if (ConnectTransport(m_FacilitatorAddress, EngineString()))
            LogString("Connection lost to NAT facilitator, reconnecting.\n");
        else
            LogError("Failed to reconnect to NAT facilitator at %s\n", senderText.c_str());
        return;
    }
    if (sender == m_ProxyAddress)
    {
        LogTrace("Lost connection to proxy server at %s", senderText.c_str());
        if (IsClient())
            SendNetworkMessage(kOnDisconnectedFromServer, id);
        return;
    }
    if (IsServer())
    {
        LogInfo("A client has disconnected from this server. Player ID %d, IP %s", GetPlayerIDFromAddress(sender),
                senderText.c_str());
        PlayerDisconnected(sender);
        return;
    }
    LogString("The server has disconnected from the client. Most likely the server has shut down.");
    ServerDisconnected(id);
}

void NetworkManager::OnPong(const NetKit::PeerAddress& sender)
{
    LogString(FormatString("Received pong from %s", sender.ToString().c_str()).c_str());
    if (!m_DirectConnectPending)
        return;
    m_DirectConnectPending = false;
    const EngineString password = m_ConnectPassword;
    ConnectToHost(sender.ToString(false).c_str(), sender.port, password.c_str());
}

void NetworkManager::OnNatResult(const NetKit::NetPacket& packet, uint8_t id)
{
    const NetKit::NetString senderText = packet.sender.ToString();
    switch (id)
    {
    case NetKit::kMessageNatTargetNotConnected:
    case NetKit::kMessageNatTargetConnectionLost:
    {
        NetKit::PeerGuid target;
        NetKit::ReadNatGuidMessage(packet.GetData(), packet.GetLength(), target);
        if (id == NetKit::kMessageNatTargetNotConnected)
            LogError("NAT target %s not connected to NAT facilitator %s\n", target.ToString().c_str(),
                     senderText.c_str());
        else
            LogError("Connection to target %s lost\n", target.ToString().c_str());
        SendNetworkMessage(kOnFailedToConnect, id);
        break;
    }
    case NetKit::kMessageNatPunchthroughFailed:
    {
        NetKit::BitStream in(packet.GetData(), packet.GetLength());
        bool initiated = false;
        in.IgnoreBits(8);
        if (in.ReadBit(initiated) && initiated)
        {
            LogError("Initiating NAT punchthrough attempt to target %s failed\n", packet.guid.ToString().c_str());
            SendNetworkMessage(kOnFailedToConnect, id);
        }
        else
            LogError("Receiving NAT punchthrough attempt from target %s failed\n", packet.guid.ToString().c_str());
        break;
    }
    default:
        if (packet.GetLength() > 1 && packet.GetData()[1] != 0)
        {
            LogInfo("Successfully performed NAT punchthrough to %s\n", senderText.c_str());
            m_ServerAddress = packet.sender;
            if (!ConnectTransport(packet.sender, m_ConnectPassword))
                LogError("Failed to connect. This is caused by an incorrect parameters, internal error or too many "
                         "existing connections.");
        }
        else
            LogInfo("Successfully accepted NAT punchthrough connection from %s\n", senderText.c_str());
        break;
    }
}

void NetworkManager::OnProxyRelayed(const NetKit::NetPacket& packet)
{
    const NetKit::NetString senderText = packet.sender.ToString();
    // Only the proxy this server uses may speak for its clients.
    if (!IsServer() || !m_UseProxy || packet.sender != m_ProxyAddress)
    {
        LogError("Relayed message from %s dropped: it is not the relay proxy of this server", senderText.c_str());
        return;
    }
    const uint8_t* const data = packet.GetData();
    const size_t length = packet.GetLength();
    NetKit::PeerAddress client;
    m_Scratch.AssignBytes(data, length);
    m_Scratch.IgnoreBits(8);
    const bool hasInner = m_Scratch.ReadAddress(client) && length > kRelayHeaderBytes &&
                          (data[kRelayHeaderBytes] != NetKit::kMessageTimestamp ||
                           length > kRelayHeaderBytes + kTimestampBytes);
    const int inner = !hasInner ? -1 : data[kRelayHeaderBytes] == NetKit::kMessageTimestamp
                                           ? data[kRelayHeaderBytes + kTimestampBytes]
                                           : data[kRelayHeaderBytes];
    const NetKit::NetString clientText = client.ToString();
    switch (inner)
    {
    case NetKit::kMessageRPC:
    {
        NetKit::NetString error;
        if (!m_Peer->HandleRPCPacket(data + kRelayHeaderBytes, length - kRelayHeaderBytes, client, error))
            LogError("Error receiving proxy RPC: %s", error.c_str());
        break;
    }
    case NetKit::kMessageDisconnectionNotification:
        LogInfo("A proxied client has disconnected from this server. Player ID %d, IP %s",
                GetPlayerIDFromAddress(client), clientText.c_str());
        PlayerDisconnected(client);
        break;
    case kStateUpdateMessage:
    case kStateInitialMessage:
        LogTrace("State update from client %s, through proxy", clientText.c_str());
        m_Scratch.SetReadOffset(kRelayHeaderBytes * 8);
        MsgStateUpdate(client);
        break;
    case kMsgClientHello:
    {
        int32_t proxyVersion = 0;
        m_Scratch.SetReadOffset((kRelayHeaderBytes + 1) * 8);
        m_Scratch.ReadInt32(proxyVersion);
        LogTrace("Proxy version %d", proxyVersion);
        MsgClientHello(packet.sender, packet.guid, true, client);
        break;
    }
    default:
        LogError("Unhandled relayed message %d from %s", inner, clientText.c_str());
        break;
    }
}

void NetworkManager::OnProxyServerHello(const NetKit::NetPacket& packet)
{
    if (!IsServer() || !m_UseProxy || packet.sender != m_ProxyAddress)
    {
        LogError("Unhandled message %d from %s", kMsgProxyServerHello, packet.sender.ToString().c_str());
        return;
    }
    NetKit::BitStream in(packet.GetData(), packet.GetLength());
    int32_t proxyVersion = 0;
    uint16_t relayPort = 0;
    in.IgnoreBits(8);
    in.ReadInt32(proxyVersion);
    LogTrace("Proxy version %d", proxyVersion);
    in.ReadUInt16(relayPort);
    if (relayPort != 0)
    {
        m_RelayPort = relayPort;
        LogTrace("Successfully initialized relay service from proxy server. Using port %u.", relayPort);
        SendNetworkMessage(kOnServerInitialized, kProxyPlayer);
    }
    else
    {
        LogTrace("Failed to initialize relay service from proxy server. No available ports reported.");
        SendNetworkMessage(kOnServerInitialized, kNoPlayer);
    }
}

void NetworkManager::MsgClientHello(const NetKit::PeerAddress& sender, const NetKit::PeerGuid& senderGuid, bool relayed,
                                    const NetKit::PeerAddress& clientAddress)
{
    if (!IsServer() || FindPlayerByAddress(clientAddress) != nullptr)
    {
        LogError("Client hello from %s ignored: %s", clientAddress.ToString().c_str(),
                 IsServer() ? "the client has joined already" : "this peer is not a server");
        return;
    }
    const NetworkPlayer player = ++m_LastPlayerID;
    int32_t version = 0;
    m_Scratch.ReadInt32(version);
    LogTrace("Network protocol version %d connected", version);

    NetworkPlayerRecord record;
    record.playerID = player;
    record.initIndex = AllocateInitIndex();
    record.guidText = senderGuid.ToString().c_str();
    record.relayed = relayed;
    record.address = relayed ? clientAddress : sender;
    m_Scratch.Reset();
    if (relayed)
    {
        LogInfo("Registering new proxied client %s", clientAddress.ToString().c_str());
        m_Scratch.WriteUInt8(kMsgProxyToPlayer);
        m_Scratch.WriteAddress(clientAddress);
    }
    m_Players.push_back(record);

    const int32_t batchSize = m_Allocator.GetBatchSize();
    int32_t batches = m_MinimumViewIDs < 1 ? 0 : (m_MinimumViewIDs - 1) / batchSize + 1;
    if (batches > m_Settings.maxViewIDBatchesPerPlayer)
    {
        LogError("A new client can hold at most %d view ID batches: %d were asked for",
                 m_Settings.maxViewIDBatchesPerPlayer, batches);
        batches = m_Settings.maxViewIDBatchesPerPlayer;
    }
    NetKit::NetVector<int32_t> handedOut;
    for (int32_t i = 0; i < batches; ++i)
    {
        const int32_t batch = m_Allocator.AllocateBatch(player);
        if (batch < 0)
            break;
        handedOut.push_back(batch);
    }
    m_Scratch.WriteUInt8(kMsgClientWelcome);
    m_Scratch.WriteInt32(1);
    m_Scratch.WriteInt32(m_PlayerID);
    m_Scratch.WriteInt32(player);
    m_Scratch.WriteInt32(batchSize);
    m_Scratch.WriteInt32(static_cast<int32_t>(handedOut.size()));
    for (const int32_t batch : handedOut)
        m_Scratch.WriteInt32(batch);
    LogTrace("Allocated %d batches of size %d for player %d", static_cast<int>(handedOut.size()), batchSize, player);

    if (m_Peer->Send(m_Scratch, NetKit::kPriorityHigh, NetKit::kReliableOrdered, 0, sender))
        LogInfo("Sent initalization to player %d", player);
    else
        LogError("Failed to send initialization message to new client");
    SendBufferedRPCs(record);
    SendNetworkMessage(kOnPlayerConnected, player);
}

int32_t NetworkManager::AllocateInitIndex()
{
    for (size_t bit = 0; bit < m_InitIndices.BitCount(); ++bit)
    {
        if (m_InitIndices.Test(bit))
            continue;
        m_InitIndices.Assign(bit, true);
        const int32_t index = static_cast<int32_t>(bit);
        for (NetworkViewInterface::Node* node = m_AllViews.Begin(); node != m_AllViews.End(); node = node->GetNext())
        {
            node->GetOwner()->SetInitialStateSent(index, false);
            node->GetOwner()->SetScopeIndex(index, true);
        }
        return index;
    }
    const int32_t index = static_cast<int32_t>(m_InitIndices.BitCount());
    m_InitIndices.Resize(m_InitIndices.BitCount() + 1, true);
    for (NetworkViewInterface::Node* node = m_AllViews.Begin(); node != m_AllViews.End(); node = node->GetNext())
        node->GetOwner()->SetScopeIndex(index, true);
    return index;
}

void NetworkManager::MsgClientWelcome(const NetKit::NetPacket& packet)
{
    const NetKit::PeerAddress& sender = packet.sender;
    const NetKit::PeerAddress expected = m_UseProxy ? m_ProxyAddress : m_ServerAddress;
    if (m_PeerType != kPeerDisconnected || sender != expected)
    {
        LogError("Welcome from %s ignored: this peer is not joining it", sender.ToString().c_str());
        return;
    }
    m_Scratch.AssignBytes(packet.GetData(), packet.GetLength());
    m_Scratch.IgnoreBits(8);
    int32_t leading = 0;
    int32_t serverPlayer = 0;
    int32_t ownPlayer = 0;
    int32_t batchSize = 0;
    int32_t batchCount = 0;
    const bool read = m_Scratch.ReadInt32(leading) && m_Scratch.ReadInt32(serverPlayer) &&
                      m_Scratch.ReadInt32(ownPlayer) && m_Scratch.ReadInt32(batchSize) &&
                      m_Scratch.ReadInt32(batchCount);
    // A welcome this peer cannot live by closes the link.
    if (!read || batchSize <= 0 || (batchCount > 0 && uint64_t(batchCount) * 32 > m_Scratch.GetNumberOfUnreadBits()))
    {
        LogError("Damaged welcome from %s refused: batch size %d, %d batches", sender.ToString().c_str(), batchSize,
                 batchCount);
        m_Peer->CloseConnection(sender, true);
        return;
    }
    m_PlayerID = ownPlayer;
    m_Allocator.Reset(batchSize, m_MinimumViewIDs, serverPlayer, ownPlayer);
    for (int32_t i = 0; i < batchCount; ++i)
    {
        int32_t batch = 0;
        m_Scratch.ReadInt32(batch);
        if (!m_Allocator.ReceiveBatch(batch))
            LogError("View ID batch %d of size %d is out of range and was ignored", batch, batchSize);
    }

    NetworkPlayerRecord server;
    server.playerID = serverPlayer;
    server.initIndex = 0;
    server.address = sender;
    m_Players.push_back(server);
    m_PeerType = kPeerClient;
    m_SendingGroups = kAllGroups;
    if (m_UseProxy)
        m_ServerAddress = m_ProxyAddress;
    SendNetworkMessage(kOnConnectedToServer);
    LogInfo("Set player ID to %d\n", ownPlayer);
}

void NetworkManager::MsgStateUpdate(const NetKit::PeerAddress& sender)
{
    uint8_t kind = 0;
    double time = -1.0;
    if (!m_Scratch.ReadUInt8(kind))
        return;
    if (kind == NetKit::kMessageTimestamp)
    {
        uint64_t milliseconds = 0;
        if (!m_Scratch.ReadUInt64(milliseconds) || !m_Scratch.ReadUInt8(kind))
            return;
        time = static_cast<double>(milliseconds) / 1000.0;
    }
    NetworkViewID viewID;
    viewID.Read(m_Scratch);
    NetworkViewInterface* const view = FindView(viewID);
    if (view == nullptr)
    {
        LogError("Received state update for view id' %s' but the NetworkView doesn't exist", viewID.ToString().c_str());
        return;
    }
    const int group = static_cast<int>(view->GetGroup());
    const NetworkPlayerRecord* const record = FindPlayerByAddress(sender);
    if (record == nullptr || (record->receiveGroups & GroupBit(group)) == 0)
    {
        LogInfo("Received state update for view '%s' and ignored it because the channel %d is disabled.\n",
                viewID.ToString().c_str(), group);
        return;
    }
    if (IsClient())
    {
        if (view->GetOwnerAddress().binaryAddress != 0)
        {
            LogError("State update for an object this players owns has been received. Packet was ignored.");
            return;
        }
        if (sender != (m_UseProxy ? m_ProxyAddress : m_ServerAddress))
        {
            LogError("State update was received from someone else than the server. Packet was ignored. Sender was %s",
                     sender.ToString().c_str());
            return;
        }
    }
    else if (GetViewIDOwner(viewID) != record->playerID)
    {
        // A client speaks only for the views it owns.
        LogError("State update for view '%s' from player %d, who does not own it. Packet was ignored.",
                 viewID.ToString().c_str(), record->playerID);
        return;
    }
    NetworkMessageInfo info;
    info.timeStamp = time;
    info.sender = record->playerID;
    info.viewID = viewID;
    view->UnpackState(m_Scratch, info, static_cast<NetworkStateMessage>(kind));
}

void NetworkManager::PlayerDisconnected(const NetKit::PeerAddress& address)
{
    NetworkPlayerRecord* record = FindRecordByAddress(address);
    if (record == nullptr)
    {
        LogError("A client which was not in the connected player list disconnected. ???");
        return;
    }
    record->disconnecting = true;
    SendNetworkMessage(kOnPlayerDisconnected, record->playerID);
    // Scripts may have changed the table meanwhile.
    record = FindRecordByAddress(address);
    if (record == nullptr)
        return;
    if (record->initIndex >= 0 && static_cast<size_t>(record->initIndex) < m_InitIndices.BitCount())
        m_InitIndices.Assign(static_cast<size_t>(record->initIndex), false);
    m_Players.erase(m_Players.begin() + (record - m_Players.data()));
}

void NetworkManager::ServerDisconnected(int reason)
{
    SendNetworkMessage(kOnDisconnectedFromServer, reason);
    m_PeerType = kPeerDisconnected;
    m_Players.clear();
}
