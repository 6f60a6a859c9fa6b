// The per-frame update: packets taken from the transport and dispatched by their message ID,
// the join handshakes of server, client, NAT facilitator and relay proxy, and the state pass.
#include <algorithm>
#include <cmath>

#include "Platform/NetKit/NatPunchthroughClient.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkMessageInfo.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// The inner message of a relayed packet starts after its ID and the client's packed address.
constexpr size_t kRelayHeaderBytes = 1 + 6;
// An ID byte and eight bytes of time. The real message ID follows at index 9, or at 7 + 9 = 16 in
// a relayed packet.
constexpr size_t kTimestampBytes = 1 + 8;

// The message ID, behind a timestamp when the packet is longer than the timestamp.
uint8_t PacketMessageID(const uint8_t* data, size_t length)
{
    // An empty packet gives 0, and a timestamp with nothing behind it gives the timestamp's own
    // ID. Ten bytes is the shortest packet whose ID is read from behind a timestamp.
    if (length == 0)
        return 0;
    if (data[0] == NetKit::kMessageTimestamp && length > kTimestampBytes)
        return data[kTimestampBytes];
    return data[0];
}
}

// One frame: the first packet is taken, the time-outs run, packets are dispatched until none is
// left or a handler stops the queue, and state is sent. With the queue stopped no packet is taken,
// yet the time-outs and the state pass still run. Since the time-outs come before the dispatch, a
// pong fetched in the very frame the wait runs out is too late.
void NetworkManager::NetworkUpdate()
{
    NetKit::PacketPtr packet;
    // In this mode remote calls come out as ordinary packets. They keep their place among the
    // other messages and reach HandleRPCPacket through DispatchPacket.
    if (m_Session.IsMessageQueueRunning())
        packet = m_Context.Peer().Receive(NetKit::kReceiveLeavingRPC);
    FailDirectConnectOnTimeOut();
    ExpireRelayedJoins();
    ExpireDirectJoins();
    // The context asks the system for its addresses: only a tester that exists is given one.
    if (m_Services.HasConnectionTester())
        m_Services.UpdateConnectionTester(TesterContext());
    m_Services.StartQueuedPing();
    // What remotes send may be refused as often as they send it: its lines are throttled.
    const NetworkLog::RemoteInputScope remoteInput(Log());
    while (packet != nullptr)
    {
        MasterServerLink* const masterServer =
            dynamic_cast<MasterServerLink*>(GetManagerPtrFromContext(kMasterServerInterfaceSlot));
        // Two addresses can name the master server, the service link's and the interface's own,
        // and packets from either bypass DispatchPacket. The unassigned test comes first: an
        // address that is not set could otherwise match a packet without a sender.
        if (masterServer != nullptr && !packet->sender.IsUnassigned() &&
            (packet->sender == m_Services.GetMasterServerAddress() ||
             packet->sender == masterServer->GetMasterServerAddress()))
            masterServer->HandleMasterServerPacket(*packet);
        else
            DispatchPacket(*packet);
        packet.reset();
        // A handler may stop the queue: the rest waits in the transport.
        if (!m_Session.IsMessageQueueRunning())
            break;
        packet = m_Context.Peer().Receive(NetKit::kReceiveLeavingRPC);
    }
    // Comes after the packets, so the pass starts from what they changed this frame.
    m_StateSync.SendStatePass();
}

// Ends an address-list connect to which no host answered. Both times are cut to whole seconds, so
// the real wait is between just over 5 and 6 seconds. Started at 10.9, it is still waiting at
// 15.95 (15 - 10 = 5) and fails at 16.0 (16 - 10 = 6); started at 10.0, it also fails at 16.0.
void NetworkManager::FailDirectConnectOnTimeOut()
{
    if (!m_Session.IsDirectConnectPending())
        return;
    const double elapsed = std::floor(m_Context.Now()) - std::floor(m_Session.GetDirectConnectStart());
    if (elapsed <= kDirectConnectTimeout)
        return;
    // Ended before the scripts are told, so that a new attempt made in their handler is not
    // cancelled on return.
    m_Session.EndDirectConnect();
    Log().Error("Unable to connect internally to NAT target(s), no response.");
    SendNetworkMessage(kOnFailedToConnect, kConnectionInternalDirectConnectFailed);
}

// Sorts by message ID. Whether the sender may send such a message is left to the handlers, as with
// the proxy's address in OnProxyRelayed.
void NetworkManager::DispatchPacket(const NetKit::NetPacket& packet)
{
    const NetKit::PeerAddress& sender = packet.sender;
    const NetKit::NetString senderText = sender.ToString();
    const uint8_t id = PacketMessageID(packet.GetData(), packet.GetLength());
    switch (id)
    {
    // Dropped silently, where the default branch would log an error.
    case 1:
        break;
    case NetKit::kMessageRPC:
    {
        NetKit::NetString error;
        // The called function runs inside this call, so the queue may be stopped or the player
        // table changed when it returns.
        if (!m_Context.Peer().HandleRPCPacket(packet.GetData(), packet.GetLength(), sender, error))
            Log().Error("%s", error.c_str());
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
        Log().Error("A packet has been tampered with in transit.");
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
        // The whole packet goes in, and ReceiveState starts reading at its first byte. The relayed
        // case in OnProxyRelayed sets its read offset to match.
        m_Scratch.AssignBytes(packet.GetData(), packet.GetLength());
        m_StateSync.ReceiveState(m_Scratch, sender);
        break;
    case kMsgClientWelcome:
        MsgClientWelcome(packet);
        break;
    case kMsgRemoveRPCs:
        m_RPC.OnRemoveRPCs(packet);
        break;
    case kMsgClientHello:
    {
        m_Scratch.AssignBytes(packet.GetData(), packet.GetLength());
        // Steps over the message ID to the version. A direct client is its own sender, so its
        // address serves both as the link to answer on and as the player's address.
        m_Scratch.IgnoreBits(8);
        int32_t version = 0;
        m_Scratch.ReadInt32(version);
        MsgClientHello(sender, packet.guid, false, sender, version);
        break;
    }
    case kMsgRelayedJoinChallenge:
        OnRelayedJoinChallenge(packet);
        break;
    case kMsgRelayedJoinRefused:
        OnRelayedJoinRefused(packet);
        break;
    case kMsgProxyRelayed:
        OnProxyRelayed(packet);
        break;
    case kMsgProxyServerHello:
        OnProxyServerHello(packet);
        break;
    default:
        Log().Error("Unhandled message %d from %s", id, senderText.c_str());
        break;
    }
}

// Serves the transport's own refusals and those a server sends through the proxy, which
// OnRelayedJoinRefused passes on. The cases differ in the log text alone; the ID itself goes to
// the scripts as the reason.
void NetworkManager::OnConnectionRefused(const NetKit::PeerAddress& sender, uint8_t id)
{
    const NetKit::NetString senderText = sender.ToString();
    switch (id)
    {
    case NetKit::kMessageConnectionAttemptFailed:
        Log().Error("The connection request to %s failed. Are you sure the server can be connected to?",
                 senderText.c_str());
        break;
    case NetKit::kMessageAlreadyConnected:
        Log().Error("Failed to connect to %s because this system is already connected. This can occur when the network "
                 "connection is disconnected too quickly for the remote system to receive the disconnect "
                 "notification, for example when using Network.Disconnect(0).",
                 senderText.c_str());
        break;
    case NetKit::kMessageNoFreeIncomingConnections:
        Log().Error("The system we attempted to connect to is not accepting new connections.");
        break;
    case NetKit::kMessageKeyMismatch:
        Log().Error("We preset an RSA public key which does not match what the system we connected to is using.");
        break;
    case NetKit::kMessageBanned:
        Log().Error("We are banned from the system we attempted to connect to.");
        break;
    default:  // kMessageInvalidPassword
        // Proxy and game server can each ask for a password, and the address tells which of them
        // refused.
        if (sender == m_Services.GetKnownProxyAddress())
            Log().Error("The proxy server is using a password and has refused our connection because we did not set it "
                     "correctly.");
        else
            Log().Error("The remote system is using a password and has refused our connection because we did not set "
                     "the correct password.");
        break;
    }
    SendNetworkMessage(kOnFailedToConnect, id);
}

void NetworkManager::OnNewIncomingConnection(const NetKit::PeerAddress& sender)
{
    // Asked first because a tester's connection belongs to a test and is no player. It may also
    // reach a peer that is not a server, where the last branch would close it.
    if (m_Services.IsConnectionTester(sender))
        m_Services.OnTesterConnectedBack();
    else if (m_Session.IsServer())
    {
        Log().Info("New connection established (%s)", sender.ToString().c_str());
        // The link is up, but the client is no player until its hello arrives. MsgClientHello
        // takes the entry out again; ExpireDirectJoins closes the link if the deadline passes
        // first. The setting is in milliseconds and the clock in seconds: 2500 adds 2.5.
        m_DirectJoins.Add(sender, m_Context.Now() + m_Context.settings.transport.joinTimeoutMilliseconds / 1000.0);
    }
    else
    {
        m_Context.Peer().CloseConnection(sender, true);
        Log().Error("New incoming connection but not a server.");
    }
}

// What follows depends on who accepted. A facilitator's link leads to a NAT punch or, on a server,
// to nothing more; a server's link to its proxy leads to a request for relaying. Those cases
// return early, and what falls through is a client's link, over which it sends its hello.
void NetworkManager::OnConnectionAccepted(const NetKit::PeerAddress& sender)
{
    const NetKit::NetString senderText = sender.ToString();
    const NetworkLog& log = Log();
    NetKit::NetPeerInterface& peer = m_Context.Peer();
    const NetKit::PeerAddress& facilitator = m_Services.GetKnownFacilitatorAddress();
    const bool fromFacilitator = sender == facilitator;
    const bool fromProxy = sender == m_Services.GetKnownProxyAddress();
    if (fromFacilitator && m_Services.GetUseNat() && !m_Session.IsServer())
    {
        const NetKit::PeerGuid& target = m_Session.GetNatTarget();
        log.Info("Connected to facilitator at %s\n", senderText.c_str());
        log.Info("Doing NAT punch through to %s using %s\n", target.ToString().c_str(), senderText.c_str());
        // The target is not connected yet. The outcome of the punch arrives as a NAT message, and
        // OnNatResult goes on from there.
        if (NetKit::NatPunchthroughClient* const client = m_Services.GetNatClient())
            client->OpenNAT(target, facilitator);
        return;
    }
    if (fromFacilitator && m_Session.IsServer())
    {
        log.Info("Connected to facilitator at %s\n", senderText.c_str());
        return;
    }
    if (fromProxy && m_Session.IsServer())
    {
        if (!m_Services.GetUseProxy())
        {
            Log().Error("Connected to proxy server but proxy support not enabled.");
            return;
        }
        // The proxy's answer, with the port it relays on, comes to OnProxyServerHello.
        m_Scratch.Reset();
        m_Scratch.WriteUInt8(kMsgProxyServerHello);
        m_Scratch.WriteInt32(1);
        if (peer.Send(m_Scratch, NetKit::kPriorityHigh, NetKit::kReliableOrdered, 0, sender))
            log.Info("Sending init req. to proxy server at %s", senderText.c_str());
        else
            Log().Error("Failed to send server init to proxy server.");
        return;
    }

    // A client's link is up: greet the server, directly or through the proxy.
    m_Scratch.Reset();
    bool sent = false;
    if (m_Services.GetUseProxy())
    {
        m_Scratch.WriteUInt8(kMsgProxyClientHello);
        m_Scratch.WriteInt32(1);
        // At this point the address is still the game server's, which tells the proxy whom to
        // relay to. MsgClientWelcome replaces it with the proxy's.
        m_Scratch.WriteAddress(m_Session.GetServerAddress());
        // The password is not given to the proxy, where it would travel in the clear: the server
        // challenges relayed clients itself (RelayedJoins).
        m_Scratch.WriteBit(false);
        m_Scratch.WriteBit(m_Services.GetUseNat());
        m_Scratch.WriteInt32(1);
        sent = peer.Send(m_Scratch, NetKit::kPriorityHigh, NetKit::kReliableOrdered, 0, sender);
        if (sent)
            log.Info("Sending init req. to %s, relayed through proxy", m_Session.GetServerAddress().ToString().c_str());
    }
    else
    {
        // Whoever accepted becomes the server. Without a proxy, MsgClientWelcome compares the
        // sender of a welcome with this address.
        m_Session.SetServerAddress(sender);
        m_Scratch.WriteUInt8(kMsgClientHello);
        m_Scratch.WriteInt32(kProtocolVersion);
        sent = peer.Send(m_Scratch, NetKit::kPriorityHigh, NetKit::kReliableOrdered, 0, sender);
    }
    if (!sent)
        Log().Error("Failed to send client init to server.");
    log.Info("Connected to %s\n", senderText.c_str());
}

// The order of the tests matters. Links to services are told apart first, so that losing one is
// not taken for a player leaving or for the end of the game. What remains is a player on a server,
// and the server itself on a client.
void NetworkManager::OnLinkEnded(const NetKit::NetPacket& packet, uint8_t id)
{
    const NetKit::PeerAddress& sender = packet.sender;
    const NetKit::NetString senderText = sender.ToString();
    if (m_Session.IsServer() &&
        (sender == m_Services.GetMasterServerAddress() || sender == m_Services.GetPreviousFacilitatorAddress()))
        return;
    if (m_Services.IsConnectionTester(sender))
        return;
    if (sender == m_Services.GetKnownFacilitatorAddress() && m_Session.IsServer())
    {
        // Reopened at once. A failure is logged and nothing more, since the players already joined
        // do not depend on this link.
        if (m_Context.ConnectTo(m_Services.GetKnownFacilitatorAddress(), EngineString()))
            LogString("Connection lost to NAT facilitator, reconnecting.\n");
        else
            Log().Error("Failed to reconnect to NAT facilitator at %s\n", senderText.c_str());
        return;
    }
    if (sender == m_Services.GetKnownProxyAddress())
    {
        Log().Trace("Lost connection to proxy server at %s", senderText.c_str());
        if (m_Session.IsClient())
            SendNetworkMessage(kOnDisconnectedFromServer, id);
        // The clients still to answer a challenge can answer no more.
        m_RelayedJoins.Clear();
        // Recounts from the player table; on a client it does nothing.
        UpdateIncomingSlots();
        return;
    }
    // Forget answers true for a client that has not said hello. It has no player record, so
    // PlayerDisconnected would report it as unknown. The scripts were not told that it came and
    // are not told that it left.
    if (m_Session.IsServer() && m_DirectJoins.Forget(sender))
    {
        Log().Info("A client left before it said hello (%s)", senderText.c_str());
        return;
    }
    if (m_Session.IsServer())
    {
        Log().Info("A client has disconnected from this server. Player ID %d, IP %s",
                   m_Session.GetPlayerIDFromAddress(sender), senderText.c_str());
        PlayerDisconnected(sender);
        return;
    }
    LogString("The server has disconnected from the client. Most likely the server has shut down.");
    ServerDisconnected(id);
}

// The first address to answer wins. The wait ends here, so later pongs from the other hosts of the
// list are logged and start no second connection.
void NetworkManager::OnPong(const NetKit::PeerAddress& sender)
{
    LogString(FormatString("Received pong from %s", sender.ToString().c_str()).c_str());
    if (!m_Session.IsDirectConnectPending())
        return;
    m_Session.EndDirectConnect();
    // A local copy, so the text stays valid whatever ConnectToHost does to the session.
    const EngineString password = m_Session.GetConnectPassword();
    ConnectToHost(sender.ToString(false).c_str(), sender.port, password.c_str());
}

// Takes up the attempt that OnConnectionAccepted started at the facilitator. Both peers of a punch
// get a result, but the one that began it is the one that connects or tells its scripts of the
// failure.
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
            Log().Error("NAT target %s not connected to NAT facilitator %s\n", target.ToString().c_str(),
                     senderText.c_str());
        else
            Log().Error("Connection to target %s lost\n", target.ToString().c_str());
        SendNetworkMessage(kOnFailedToConnect, id);
        break;
    }
    case NetKit::kMessageNatPunchthroughFailed:
    {
        NetKit::BitStream in(packet.GetData(), packet.GetLength());
        bool initiated = false;
        in.IgnoreBits(8);
        // The bit behind the message ID says whether this peer began the attempt. One that cannot
        // be read counts as not begun here, so it is logged without a message to the scripts.
        if (in.ReadBit(initiated) && initiated)
        {
            Log().Error("Initiating NAT punchthrough attempt to target %s failed\n", packet.guid.ToString().c_str());
            SendNetworkMessage(kOnFailedToConnect, id);
        }
        else
            Log().Error("Receiving NAT punchthrough attempt from target %s failed\n", packet.guid.ToString().c_str());
        break;
    }
    default:
        // The second byte marks a success in the same way. The peer that began goes on to connect,
        // with the password kept in the session, and the address punched through becomes the
        // server's. The other peer just logs the success.
        if (packet.GetLength() > 1 && packet.GetData()[1] != 0)
        {
            Log().Info("Successfully performed NAT punchthrough to %s\n", senderText.c_str());
            m_Session.SetServerAddress(packet.sender);
            if (!m_Context.ConnectTo(packet.sender, m_Session.GetConnectPassword()))
                Log().Error("Failed to connect. This is caused by an incorrect parameters, internal error or too many "
                         "existing connections.");
        }
        else
            Log().Info("Successfully accepted NAT punchthrough connection from %s\n", senderText.c_str());
        break;
    }
}

// Unwraps a client's message and handles it under the client's address instead of the proxy's, so
// that player lookups, remote calls and state updates find the right player.
void NetworkManager::OnProxyRelayed(const NetKit::NetPacket& packet)
{
    const NetKit::NetString senderText = packet.sender.ToString();
    // Only the proxy this server uses may speak for its clients.
    if (!m_Session.IsServer() || !m_Services.GetUseProxy() || packet.sender != m_Services.GetKnownProxyAddress())
    {
        Log().Error("Relayed message from %s dropped: it is not the relay proxy of this server", senderText.c_str());
        return;
    }
    const uint8_t* const data = packet.GetData();
    const size_t length = packet.GetLength();
    NetKit::PeerAddress client;
    m_Scratch.AssignBytes(data, length);
    m_Scratch.IgnoreBits(8);
    // Byte 0 is the message ID, bytes 1 to 6 the client's address, and the inner message starts at
    // byte 7. A plain inner message needs at least 8 bytes in the packet. One behind a timestamp
    // has its ID at index 16 and needs at least 17.
    const bool hasInner = m_Scratch.ReadAddress(client) && length > kRelayHeaderBytes &&
                          (data[kRelayHeaderBytes] != NetKit::kMessageTimestamp ||
                           length > kRelayHeaderBytes + kTimestampBytes);
    // No message ID is negative, so -1 sends a packet without a whole inner message to the default
    // branch, where it is logged.
    const int inner = !hasInner ? -1 : data[kRelayHeaderBytes] == NetKit::kMessageTimestamp
                                           ? data[kRelayHeaderBytes + kTimestampBytes]
                                           : data[kRelayHeaderBytes];
    const NetKit::NetString clientText = client.ToString();
    switch (inner)
    {
    case NetKit::kMessageRPC:
    {
        NetKit::NetString error;
        // The call is given the inner bytes and the client's address, so the function called sees
        // the client as its sender.
        if (!m_Context.Peer().HandleRPCPacket(data + kRelayHeaderBytes, length - kRelayHeaderBytes, client, error))
            Log().Error("Error receiving proxy RPC: %s", error.c_str());
        break;
    }
    case NetKit::kMessageDisconnectionNotification:
        // A client still answering the password challenge is simply dropped: it has no player
        // record, and the scripts have not heard of it.
        if (m_RelayedJoins.Forget(client))
            break;
        Log().Info("A proxied client has disconnected from this server. Player ID %d, IP %s",
                   m_Session.GetPlayerIDFromAddress(client), clientText.c_str());
        PlayerDisconnected(client);
        break;
    case kStateUpdateMessage:
    case kStateInitialMessage:
        Log().Trace("State update from client %s, through proxy", clientText.c_str());
        // The stream holds the whole packet: 7 * 8 = 56 bits lead to the first byte of the inner
        // message.
        m_Scratch.SetReadOffset(kRelayHeaderBytes * 8);
        m_StateSync.ReceiveState(m_Scratch, client);
        break;
    case kMsgClientHello:
    {
        int32_t proxyVersion = 0;
        int32_t version = 0;
        // (7 + 1) * 8 = 64 bits step over the header and the inner ID. The proxy's version stands
        // before the client's.
        m_Scratch.SetReadOffset((kRelayHeaderBytes + 1) * 8);
        m_Scratch.ReadInt32(proxyVersion);
        Log().Trace("Proxy version %d", proxyVersion);
        m_Scratch.ReadInt32(version);
        OnRelayedHello(packet.sender, packet.guid, client, version);
        break;
    }
    case kMsgRelayedJoinAnswer:
        // OnRelayedJoinAnswer goes on reading m_Scratch from this offset, so nothing may touch the
        // stream between the two lines.
        m_Scratch.SetReadOffset((kRelayHeaderBytes + 1) * 8);
        OnRelayedJoinAnswer(packet.sender, client);
        break;
    default:
        Log().Error("Unhandled relayed message %d from %s", inner, clientText.c_str());
        break;
    }
}

void NetworkManager::OnProxyServerHello(const NetKit::NetPacket& packet)
{
    // Anyone connected could send this message, so it counts just on a server that uses the proxy,
    // and from that proxy's address.
    if (!m_Session.IsServer() || !m_Services.GetUseProxy() || packet.sender != m_Services.GetKnownProxyAddress())
    {
        Log().Error("Unhandled message %d from %s", kMsgProxyServerHello, packet.sender.ToString().c_str());
        return;
    }
    NetKit::BitStream in(packet.GetData(), packet.GetLength());
    int32_t proxyVersion = 0;
    uint16_t relayPort = 0;
    in.IgnoreBits(8);
    in.ReadInt32(proxyVersion);
    Log().Trace("Proxy version %d", proxyVersion);
    in.ReadUInt16(relayPort);
    // Port 0 means that the proxy had none to give. The scripts get OnServerInitialized in both
    // cases and tell them apart by the argument. The port is stored before they are told, so a
    // handler can already use it.
    if (relayPort != 0)
    {
        m_Services.SetRelayPort(relayPort);
        Log().Trace("Successfully initialized relay service from proxy server. Using port %u.", relayPort);
        SendNetworkMessage(kOnServerInitialized, kProxyPlayer);
    }
    else
    {
        Log().Trace("Failed to initialize relay service from proxy server. No available ports reported.");
        SendNetworkMessage(kOnServerInitialized, kNoPlayer);
    }
}

// Without an incoming password the client joins at once. With one it is sent a challenge, and
// MsgClientHello is put off until OnRelayedJoinAnswer gets the right answer.
void NetworkManager::OnRelayedHello(const NetKit::PeerAddress& proxy, const NetKit::PeerGuid& proxyGuid,
                                    const NetKit::PeerAddress& client, int32_t version)
{
    const NetworkLog& log = Log();
    // A repeated hello must not give a client a second player record or start its challenge anew.
    if (m_Session.FindPlayerByAddress(client) != nullptr || m_RelayedJoins.IsPending(client))
    {
        log.Error("Client hello from %s ignored: the client has joined already", client.ToString().c_str());
        return;
    }
    // Players and direct clients still to say hello take the slots; relayed clients still to
    // answer take none, so that those that never answer keep nobody out. One proxy link has a
    // bounded number of them waiting: the one that waited longest gives way.
    if (CountTakenSlots() >= static_cast<size_t>(std::max(m_Session.GetMaxConnections(), 0)))
    {
        // With a limit of 8, six players and two direct clients still to say hello fill the
        // server. A negative limit counts as 0 in the test above; cast as it is, it would become a
        // huge number and let everyone in.
        log.Info("Relayed client %s refused: the server holds its most connections", client.ToString().c_str());
        RefuseRelayedClient(proxy, client, NetKit::kMessageNoFreeIncomingConnections);
        return;
    }
    if (!HasIncomingPassword())
    {
        MsgClientHello(proxy, proxyGuid, true, client, version);
        return;
    }
    m_Scratch.Reset();
    m_Scratch.WriteUInt8(kMsgProxyToPlayer);
    m_Scratch.WriteAddress(client);
    if (m_RelayedJoins.CountPendingFrom(proxyGuid) >= static_cast<size_t>(m_Context.settings.maxPendingRelayedJoinsPerProxy))
        GiveWayRelayed(proxyGuid);
    const double answerSeconds = m_Context.settings.transport.joinTimeoutMilliseconds / 1000.0;
    if (!m_RelayedJoins.Challenge(client, proxyGuid, version, m_Context.Peer().GetGuid().value, m_Context.Now(),
                                  answerSeconds, m_Scratch) ||
        !m_Context.Peer().Send(m_Scratch, NetKit::kPriorityHigh, NetKit::kReliableOrdered, 0, proxy))
    {
        // Were the client left pending, its next hello would be ignored as a repeated one.
        // Forgetting it lets it try again.
        m_RelayedJoins.Forget(client);
        log.Error("Failed to send the password challenge to relayed client %s", client.ToString().c_str());
        return;
    }
    log.Trace("Sent the password challenge to relayed client %s", client.ToString().c_str());
}

// The search is limited to one proxy link, so a crowd of waiting clients pushes out its own
// members. The reason sent is a failed attempt and not a wrong password, because the client has
// given no answer.
void NetworkManager::GiveWayRelayed(const NetKit::PeerGuid& proxyGuid)
{
    NetKit::PeerAddress client;
    if (!m_RelayedJoins.TakeOldest(proxyGuid, client))
        return;
    Log().Error("Relayed client %s gave way to a newer client of its proxy: it had not answered the password "
                "challenge",
                client.ToString().c_str());
    RefuseRelayedClient(m_Services.GetKnownProxyAddress(), client, NetKit::kMessageConnectionAttemptFailed);
}

// Relayed players are in the player table and count like direct ones. No direct client counts
// twice: MsgClientHello takes it out of m_DirectJoins before it adds the player.
size_t NetworkManager::CountTakenSlots() const
{
    return m_Session.GetPlayers().size() + m_DirectJoins.GetCount();
}

// Expects m_Scratch to stand at the start of the answer, where OnProxyRelayed left it. Besides the
// verdict, Check gives back the proxy's GUID and the version, which MsgClientHello needs to finish
// the join begun by OnRelayedHello.
void NetworkManager::OnRelayedJoinAnswer(const NetKit::PeerAddress& proxy, const NetKit::PeerAddress& client)
{
    NetKit::PeerGuid proxyGuid;
    int32_t version = 0;
    const RelayedJoins::Verdict verdict = m_RelayedJoins.Check(client, m_Scratch, m_Context.Peer().GetIncomingPassword(),
                                                               m_Context.Peer().GetGuid().value, proxyGuid, version);
    switch (verdict)
    {
    case RelayedJoins::kAccepted:
        // The slots are counted again in there: this client held none while it answered, and
        // others may have taken the last.
        MsgClientHello(proxy, proxyGuid, true, client, version);
        break;
    case RelayedJoins::kWrongPassword:
    {
        // Answers to wrong passwords are few a second, each held back until its turn.
        const uint32_t answers = m_Context.settings.transport.wrongPasswordAnswersPerSecond;
        double waited = 0.0;
        // False means that too many refusals are waiting already, and the client is turned away at
        // once with a different reason. Otherwise nothing is sent from here: ExpireRelayedJoins
        // sends the refusal when TakeDueRefusals hands it the client. A wait of 0.25 is logged as
        // 250 ms.
        if (!m_RelayedJoins.HoldBackRefusal(client, m_Context.Now(), answers, waited))
        {
            Log().Error("Wrong passwords of relayed clients come faster than the %u a second that are answered: %s "
                        "was refused as a failed attempt, unanswered",
                        answers, client.ToString().c_str());
            RefuseRelayedClient(proxy, client, NetKit::kMessageConnectionAttemptFailed);
        }
        else if (waited > 0.0)
            Log().Error("Wrong passwords of relayed clients are answered at most %u times a second: the answer to %s "
                        "waits %d ms",
                        answers, client.ToString().c_str(), static_cast<int>(waited * 1000.0));
        else
            Log().Info("Relayed client %s refused: it did not give the password", client.ToString().c_str());
        break;
    }
    case RelayedJoins::kNotChallenged:
        Log().Error("Password answer from relayed client %s ignored: it was not challenged or is damaged",
                    client.ToString().c_str());
        break;
    }
}

// Addressed to the client but sent to the proxy: the message ID and the address in front are for
// the proxy, and the refusal behind them is what OnRelayedJoinRefused reads on the client.
void NetworkManager::RefuseRelayedClient(const NetKit::PeerAddress& proxy, const NetKit::PeerAddress& client, uint8_t id)
{
    m_Scratch.Reset();
    m_Scratch.WriteUInt8(kMsgProxyToPlayer);
    m_Scratch.WriteAddress(client);
    RelayedJoins::WriteRefusal(id, m_Scratch);
    if (!m_Context.Peer().Send(m_Scratch, NetKit::kPriorityHigh, NetKit::kReliableOrdered, 0, proxy))
        Log().Error("Failed to send the refusal to relayed client %s", client.ToString().c_str());
}

void NetworkManager::ExpireRelayedJoins()
{
    // Held refusals are tested as well as pending clients, since a client whose answer was wrong
    // may still be owed its refusal when nobody else is waiting.
    if (m_RelayedJoins.GetPendingCount() == 0 && !m_RelayedJoins.HasHeldRefusals())
        return;
    const double now = m_Context.Now();
    const NetKit::PeerAddress& proxy = m_Services.GetKnownProxyAddress();
    // The two loops give different reasons. A client that answered wrongly hears of the password;
    // one that let the time run out hears of a failed attempt, as it gave no password to reject.
    for (const NetKit::PeerAddress& client : m_RelayedJoins.TakeDueRefusals(now))
    {
        Log().Info("Relayed client %s refused: it did not give the password", client.ToString().c_str());
        RefuseRelayedClient(proxy, client, NetKit::kMessageInvalidPassword);
    }
    for (const NetKit::PeerAddress& client : m_RelayedJoins.TakeExpired(now))
    {
        Log().Info("Relayed client %s refused: it did not answer the password challenge in time",
                   client.ToString().c_str());
        RefuseRelayedClient(proxy, client, NetKit::kMessageConnectionAttemptFailed);
    }
}

void NetworkManager::ExpireDirectJoins()
{
    if (m_DirectJoins.GetCount() == 0)
        return;
    // NetworkUpdate opens its own scope after this call, so the lines logged here need one of
    // their own. Remote peers can cause them as often as they connect and stay silent.
    const NetworkLog::RemoteInputScope remoteInput(Log());
    for (const NetKit::PeerAddress& client : m_DirectJoins.TakeExpired(m_Context.Now()))
    {
        Log().Error("Client %s joined but said no hello in time: its link was closed", client.ToString().c_str());
        m_Context.Peer().CloseConnection(client, true);
    }
}

// The client's half of the password check. The peer type stays disconnected until
// MsgClientWelcome, so that test limits the answer to a peer that is still joining, and the
// address test limits it to a challenge from its own proxy.
void NetworkManager::OnRelayedJoinChallenge(const NetKit::NetPacket& packet)
{
    if (!m_Services.GetUseProxy() || packet.sender != m_Services.GetKnownProxyAddress() ||
        m_Session.GetPeerType() != kPeerDisconnected)
    {
        Log().Error("Unhandled message %d from %s", kMsgRelayedJoinChallenge, packet.sender.ToString().c_str());
        return;
    }
    m_Scratch.AssignBytes(packet.GetData(), packet.GetLength());
    m_Scratch.IgnoreBits(8);
    // A stream of its own, because the challenge is still being read from m_Scratch while the
    // answer is written.
    NetKit::BitStream answer;
    answer.WriteUInt8(kMsgProxyToServer);
    if (!RelayedJoins::Answer(m_Scratch, m_Session.GetConnectPassword(), m_Context.Peer().GetGuid().value, answer) ||
        !m_Context.Peer().Send(answer, NetKit::kPriorityHigh, NetKit::kReliableOrdered, 0, packet.sender))
        Log().Error("Failed to answer the server's password challenge through the proxy");
}

void NetworkManager::OnRelayedJoinRefused(const NetKit::NetPacket& packet)
{
    if (!m_Services.GetUseProxy() || packet.sender != m_Services.GetKnownProxyAddress() ||
        m_Session.GetPeerType() != kPeerDisconnected)
    {
        Log().Error("Unhandled message %d from %s", kMsgRelayedJoinRefused, packet.sender.ToString().c_str());
        return;
    }
    // The reasons a server gives: no slot, the password, no answer in time.
    const uint8_t given = packet.GetLength() > 1 ? packet.GetData()[1] : 0;
    // Another value, or a packet with no reason byte, counts as a failed attempt, so the scripts
    // get one of three known reasons whatever was sent.
    const uint8_t id = given == NetKit::kMessageNoFreeIncomingConnections || given == NetKit::kMessageInvalidPassword
                           ? given
                           : static_cast<uint8_t>(NetKit::kMessageConnectionAttemptFailed);
    // The server refused, not the proxy: the proxy's link goes with the attempt.
    m_Context.Peer().CloseConnection(packet.sender, true);
    // Given the server's address, OnConnectionRefused reports a wrong password as the remote
    // system's and not as the proxy's.
    OnConnectionRefused(m_Session.GetServerAddress(), id);
}

// Turns a hello into a player: record, view ID batches, welcome, buffered calls, and last the
// scripts. The sender is the link to answer on and clientAddress is who the player is; the two
// differ for a relayed client, whose sender is the proxy.
void NetworkManager::MsgClientHello(const NetKit::PeerAddress& sender, const NetKit::PeerGuid& senderGuid, bool relayed,
                                    const NetKit::PeerAddress& clientAddress, int32_t version)
{
    const NetworkLog& log = Log();
    if (!m_Session.IsServer() || m_Session.FindPlayerByAddress(clientAddress) != nullptr)
    {
        log.Error("Client hello from %s ignored: %s", clientAddress.ToString().c_str(),
                  m_Session.IsServer() ? "the client has joined already" : "this peer is not a server");
        return;
    }
    // A client takes a slot only while one is free: the players, and for a relayed client the
    // direct clients still to say hello, may have taken the last meanwhile.
    if (!relayed)
        m_DirectJoins.Forget(sender);
    // With a limit of 4, three players and one direct client still to say hello, a relayed client
    // counts 4 and is refused. The direct client counts the 3 players and gets in, since it
    // already holds its place on the transport.
    const size_t taken = relayed ? CountTakenSlots() : m_Session.GetPlayers().size();
    if (taken >= static_cast<size_t>(std::max(m_Session.GetMaxConnections(), 0)))
    {
        log.Error("Client hello from %s refused: the server holds its most connections", clientAddress.ToString().c_str());
        if (relayed)
            RefuseRelayedClient(sender, clientAddress, NetKit::kMessageNoFreeIncomingConnections);
        else
            m_Context.Peer().CloseConnection(sender, true);
        return;
    }
    // Taken after the refusals, so a client turned away uses up no player ID.
    const NetworkPlayer player = m_Session.TakeNextPlayerID();
    log.Trace("Network protocol version %d connected", version);

    NetworkPlayerRecord record;
    record.playerID = player;
    record.initIndex = m_Session.AllocateInitIndex(m_StateSync.GetAllViews());
    // For a relayed client this is the GUID of the proxy's link, so players behind one proxy share
    // it. The address is what tells them apart.
    record.guidText = senderGuid.ToString().c_str();
    record.relayed = relayed;
    record.address = relayed ? clientAddress : sender;
    m_Scratch.Reset();
    if (relayed)
    {
        log.Info("Registering new proxied client %s", clientAddress.ToString().c_str());
        m_Scratch.WriteUInt8(kMsgProxyToPlayer);
        m_Scratch.WriteAddress(clientAddress);
    }
    // Added before the slots are recounted, because UpdateIncomingSlots counts the relayed players
    // in the table.
    m_Session.AddPlayer(record);
    if (relayed)
        UpdateIncomingSlots();

    const int32_t batchSize = m_Instantiation.GetAllocator().GetBatchSize();
    const NetKit::NetVector<int32_t> handedOut = m_Instantiation.HandOutInitialBatches(player);
    // MsgClientWelcome reads these fields in the same order, so the two have to change together.
    // With two batches the welcome is 1 + 5 * 4 + 2 * 4 = 29 bytes; for a relayed client the 7
    // bytes for the proxy stand in front.
    m_Scratch.WriteUInt8(kMsgClientWelcome);
    m_Scratch.WriteInt32(1);
    m_Scratch.WriteInt32(m_Session.GetPlayerID());
    m_Scratch.WriteInt32(player);
    m_Scratch.WriteInt32(batchSize);
    m_Scratch.WriteInt32(static_cast<int32_t>(handedOut.size()));
    for (const int32_t batch : handedOut)
        m_Scratch.WriteInt32(batch);
    log.Trace("Allocated %d batches of size %d for player %d", static_cast<int>(handedOut.size()), batchSize, player);

    if (m_Context.Peer().Send(m_Scratch, NetKit::kPriorityHigh, NetKit::kReliableOrdered, 0, sender))
        log.Info("Sent initalization to player %d", player);
    else
        log.Error("Failed to send initialization message to new client");
    // Sent after the welcome, since the client has no player ID and no record of the server until
    // it has read that. The scripts come last and find the player fully set up.
    m_RPC.SendBufferedRPCs(record);
    SendNetworkMessage(kOnPlayerConnected, player);
}

// The client's end of the join. The welcome has to come from the link the hello went out on, and
// the test for a disconnected peer type means that a second welcome changes nothing.
void NetworkManager::MsgClientWelcome(const NetKit::NetPacket& packet)
{
    const NetKit::PeerAddress& sender = packet.sender;
    const NetKit::PeerAddress expected =
        m_Services.GetUseProxy() ? m_Services.GetKnownProxyAddress() : m_Session.GetServerAddress();
    if (m_Session.GetPeerType() != kPeerDisconnected || sender != expected)
    {
        Log().Error("Welcome from %s ignored: this peer is not joining it", sender.ToString().c_str());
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
        // The batch count is held against the bits left, at 32 a batch, so that BeginClient is not
        // sent past the end of the message. The product is taken in 64 bits: 134217728 batches
        // need 2^32 bits, which would come out as 0 in 32.
        Log().Error("Damaged welcome from %s refused: batch size %d, %d batches", sender.ToString().c_str(), batchSize,
                    batchCount);
        m_Context.Peer().CloseConnection(sender, true);
        return;
    }
    // Reads the batches from where m_Scratch stands now, so it has to come before anything else
    // uses the stream.
    m_Instantiation.BeginClient(batchSize, serverPlayer, ownPlayer, m_Scratch, batchCount);

    NetworkPlayerRecord server;
    server.playerID = serverPlayer;
    server.initIndex = 0;
    server.address = sender;
    m_Session.BeginClient(ownPlayer, server);
    // So far the session held the game server's address, which went into the hello to the proxy.
    // From here on it names the link this client really has.
    if (m_Services.GetUseProxy())
        m_Session.SetServerAddress(m_Services.GetKnownProxyAddress());
    // Told last, when player ID, server record and view ID batches are in place, so a handler can
    // already instantiate objects.
    SendNetworkMessage(kOnConnectedToServer);
    Log().Info("Set player ID to %d\n", ownPlayer);
}

// The scripts are told while the player is still in the table, so a handler can look up its
// address; the record goes afterwards.
void NetworkManager::PlayerDisconnected(const NetKit::PeerAddress& address)
{
    NetworkPlayerRecord* record = m_Session.FindRecordByAddress(address);
    if (record == nullptr)
    {
        Log().Error("A client which was not in the connected player list disconnected. ???");
        return;
    }
    record->disconnecting = true;
    SendNetworkMessage(kOnPlayerDisconnected, record->playerID);
    // Scripts may have changed the table meanwhile.
    record = m_Session.FindRecordByAddress(address);
    if (record == nullptr)
        return;
    // Copied before RemovePlayer, after which the record must not be read. The slots are recounted
    // just for a relayed player, since a direct one leaving does not change the number of relayed
    // players.
    const bool relayed = record->relayed;
    m_Session.RemovePlayer(*record);
    if (relayed)
        UpdateIncomingSlots();
}

void NetworkManager::UpdateIncomingSlots()
{
    if (!m_Session.IsServer())
        return;
    // Relayed clients that are still joining take no slot of the transport: they give way to a
    // direct client that says hello.
    size_t relayed = 0;
    for (const NetworkPlayerRecord& player : m_Session.GetPlayers())
        relayed += player.relayed ? 1 : 0;
    // The transport does not see relayed players, so they are taken off its limit: 10 connections
    // with 3 relayed players leave 7 for direct clients. If the limit was lowered below the
    // relayed count, the difference is negative and becomes 0; without that, -2 would turn into
    // 65534 in the cast.
    const int direct = std::max(m_Session.GetMaxConnections() - static_cast<int>(relayed), 0);
    m_Context.Peer().SetMaximumIncomingConnections(static_cast<uint16_t>(direct));
}

// The scripts are told before the session ends, so their handler still finds this peer a client
// with its player ID.
void NetworkManager::ServerDisconnected(int reason)
{
    SendNetworkMessage(kOnDisconnectedFromServer, reason);
    m_Session.EndClient();
}
