#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "Platform/NetKit/BitStream.h"
#include "Platform/NetKit/NetPeerInterface.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Network/DirectJoins.h"
#include "Runtime/Network/NetworkContext.h"
#include "Runtime/Network/NetworkInstantiation.h"
#include "Runtime/Network/NetworkServiceLink.h"
#include "Runtime/Network/NetworkSession.h"
#include "Runtime/Network/NetworkStateSync.h"
#include "Runtime/Network/RPCRouter.h"
#include "Runtime/Network/RelayedJoins.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"

struct MessageIdentifier;

// The high-level networking's global manager (class 149, manager-context slot 13). It owns the
// engine's transport peer and is made of parts that share it (NetworkContext): the session and
// its players (NetworkSession), the views and their state synchronization (NetworkStateSync),
// remote procedure calls and the server's buffer of them (RPCRouter), view IDs and network
// instantiation (NetworkInstantiation), and the links to the NAT facilitator, the relay proxy,
// the master server and the connection tester (NetworkServiceLink). The manager starts and ends
// connections, runs the joins and dispatches what arrives to the part it is for. Scripts and the
// player loop reach it on the main thread only.
class NetworkManager : public GlobalGameManager
{
    TAMSO_OBJECT_CLASS(NetworkManager, GlobalGameManager)
    DECLARE_OBJECT_SERIALIZE()

public:
    static constexpr int32_t kProtocolVersion = 1;
    // The longest an address-list connect waits for a pong, in whole seconds.
    static constexpr int kDirectConnectTimeout = 5;

    NetworkManager(MemLabelId label, ObjectCreationMode mode);
    ~NetworkManager() override;

    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    bool ExcludeFromReferenceScan() const override { return true; }
    void NetworkUpdate() override;
    // At application quit: disconnects and puts the service settings back to their defaults.
    void NetworkShutdown() override;

    // The parts, which scripts and the views reach directly.
    NetworkContext& GetContext() { return m_Context; }
    const NetworkContext& GetContext() const { return m_Context; }
    NetworkSession& GetSession() { return m_Session; }
    const NetworkSession& GetSession() const { return m_Session; }
    NetworkServiceLink& GetServices() { return m_Services; }
    const NetworkServiceLink& GetServices() const { return m_Services; }
    RPCRouter& GetRPC() { return m_RPC; }
    const RPCRouter& GetRPC() const { return m_RPC; }
    NetworkInstantiation& GetInstantiation() { return m_Instantiation; }
    const NetworkInstantiation& GetInstantiation() const { return m_Instantiation; }
    NetworkStateSync& GetStateSync() { return m_StateSync; }
    const NetworkStateSync& GetStateSync() const { return m_StateSync; }

    // Peer set-up and connections. Each returns a NetworkConnectionError.
    // A running game is disconnected (200 ms) first; security and the incoming password stay.
    NetworkConnectionError InitializeServer(int connections, int listenPort, bool useNat);
    // Refused while the transport is active.
    void InitializeSecurity();
    NetworkConnectionError Connect(const char* host, int remotePort, int localPort, const char* password);
    NetworkConnectionError ConnectToIPs(const std::vector<EngineString>& hosts, int remotePort, int localPort,
                                        const char* password);
    NetworkConnectionError ConnectToGuid(const NetKit::PeerGuid& guid, const char* password);
    // Always leaves the peer disconnected; resetSecurity also turns security off and clears the
    // incoming password.
    void Disconnect(int blockMilliseconds, bool resetSecurity = true);
    void CloseConnection(NetworkPlayer player, bool sendNotification);
    // At most 255 bytes count; empty means none.
    void SetIncomingPassword(const EngineString& password);
    EngineString GetIncomingPassword() const;
    bool HasIncomingPassword() const;
    // -1 takes the number of player records.
    void SetMaxConnections(int connections);

    // Players. -2 on a server using the proxy answers with the proxy's values; a player not in
    // the table with the empty address, port 0, GUID "0".
    EngineString GetPlayerAddressText(NetworkPlayer player) const;
    uint16_t GetPlayerPort(NetworkPlayer player) const;
    EngineString GetPlayerGuidText(NetworkPlayer player) const;
    EngineString GetLocalGuidText() const;
    EngineString GetExternalAddressText() const;
    uint16_t GetExternalPort() const;
    // The last measured round trip in milliseconds; -1 for a player not in the table.
    int GetLastPing(NetworkPlayer player) const;

    // The transport clock, in seconds and in milliseconds.
    double GetNetworkTime() const;
    NetKit::NetTime GetNetworkTimeMilliseconds() const;

    // Whether this peer's player owns the view ID.
    bool IsViewIDMine(const NetworkViewID& id) const;

    // The connection tester (NetworkServiceLink). A ConnectionTesterStatus: the last one unless it
    // is -1 or force is set, else what a new test answers.
    ConnectionTesterStatus TestConnection(bool natTest, bool force)
    {
        return m_Services.TestConnection(natTest, force, TesterContext());
    }
    bool HavePublicAddress() const;
    // This machine's address towards the probe address of the settings.
    EngineString GetLocalIP() const;

    void SetSettings(const NetworkManagerSettings& settings);
    void SetClock(NetworkClockFunction clock);
    // Stands another transport in for the kit's peer (tests); the reserved calls are registered
    // with it.
    void ReplaceTransport(OwnedPtr<NetKit::NetPeerInterface, kMemNetwork> transport);

private:
    // Dispatch and the joins (NetworkManagerMessages.cpp).
    void DispatchPacket(const NetKit::NetPacket& packet);
    void OnConnectionAccepted(const NetKit::PeerAddress& sender);
    // A connection attempt the other side refused or could not take: the reason logged, then
    // "OnFailedToConnect" with it.
    void OnConnectionRefused(const NetKit::PeerAddress& sender, uint8_t id);
    void OnNewIncomingConnection(const NetKit::PeerAddress& sender);
    void OnLinkEnded(const NetKit::NetPacket& packet, uint8_t id);
    void OnPong(const NetKit::PeerAddress& sender);
    void OnNatResult(const NetKit::NetPacket& packet, uint8_t id);
    void OnProxyRelayed(const NetKit::NetPacket& packet);
    void OnProxyServerHello(const NetKit::NetPacket& packet);
    void MsgClientHello(const NetKit::PeerAddress& sender, const NetKit::PeerGuid& senderGuid, bool relayed,
                        const NetKit::PeerAddress& clientAddress, int32_t version);
    // The joins of relayed clients (RelayedJoins): a server with a password challenges them, a
    // client answers and hears the refusal; relayed players take slots from the direct ones.
    void OnRelayedHello(const NetKit::PeerAddress& proxy, const NetKit::PeerGuid& proxyGuid,
                        const NetKit::PeerAddress& client, int32_t version);
    void OnRelayedJoinAnswer(const NetKit::PeerAddress& proxy, const NetKit::PeerAddress& client);
    void RefuseRelayedClient(const NetKit::PeerAddress& proxy, const NetKit::PeerAddress& client, uint8_t id);
    // The proxy's relayed client that has waited longest for its join is refused to make room.
    void GiveWayRelayed(const NetKit::PeerGuid& proxyGuid);
    // The slots players and direct clients still to say hello take.
    size_t CountTakenSlots() const;
    void ExpireRelayedJoins();
    // Direct clients that joined the transport and said no hello in the join time are let go.
    void ExpireDirectJoins();
    void OnRelayedJoinChallenge(const NetKit::NetPacket& packet);
    void OnRelayedJoinRefused(const NetKit::NetPacket& packet);
    void UpdateIncomingSlots();
    void MsgClientWelcome(const NetKit::NetPacket& packet);
    void PlayerDisconnected(const NetKit::PeerAddress& address);
    void ServerDisconnected(int reason);
    void FailDirectConnectOnTimeOut();

    // Connections (NetworkManager.cpp).
    NetworkConnectionError ConnectToHost(const char* host, uint16_t port, const char* password);
    bool StartTransport(uint16_t connections, uint16_t localPort);
    void ResetConnectionState();
    void RegisterReservedRPCs();
    ConnectionTesterContext TesterContext() const;
    void SendNetworkMessage(const MessageIdentifier& message, std::optional<int> argument = std::nullopt);
    const NetworkLog& Log() const { return m_Context.log; }

    NetworkContext m_Context;
    NetworkSession m_Session;
    NetworkServiceLink m_Services;
    RPCRouter m_RPC;
    NetworkInstantiation m_Instantiation;
    NetworkStateSync m_StateSync;
    RelayedJoins m_RelayedJoins;
    DirectJoins m_DirectJoins;
    // Engine messages of the joins are built here, incoming ones parsed here.
    NetKit::BitStream m_Scratch;
};

NetworkManager& GetNetworkManager();
NetworkManager* GetNetworkManagerPtr();

// Supplies the class to the engine's class list.
void RegisterNetworkManagerClass();
