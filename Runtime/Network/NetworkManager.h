#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "Platform/NetKit/BitStream.h"
#include "Platform/NetKit/NetPeerInterface.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Network/NetworkContext.h"
#include "Runtime/Network/NetworkInstantiation.h"
#include "Runtime/Network/NetworkServiceLink.h"
#include "Runtime/Network/NetworkSession.h"
#include "Runtime/Network/NetworkStateSync.h"
#include "Runtime/Network/RPCRouter.h"
#include "Runtime/Network/RelayedJoins.h"
#include "Runtime/Serialize/ObjectSerialize.h"

struct MessageIdentifier;
struct NetworkMessageInfo;
namespace Tamso
{
class Component;
}

// Tells the script components of a network-instantiated clone that they were instantiated,
// registered by the networking's scripting side; while none is registered nothing is told.
class INetworkInstantiateMessages
{
public:
    // One script component; the info carries the send time, the sender and the unassigned view ID.
    virtual void OnNetworkInstantiate(Tamso::Component& script, const NetworkMessageInfo& info) = 0;

protected:
    ~INetworkInstantiateMessages() = default;
};
INetworkInstantiateMessages* GetINetworkInstantiateMessages();
void SetINetworkInstantiateMessages(INetworkInstantiateMessages* messages);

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
    typedef NetworkInstantiation::PrefabMap PrefabMap;
    typedef NetworkSession::PlayerTable PlayerTable;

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
    int GetMaxConnections() const { return m_Session.GetMaxConnections(); }
    // Attaches or detaches the punch-through plug-in when the value changes.
    void SetUseNat(bool useNat) { m_Services.SetUseNat(useNat); }
    bool GetUseNat() const { return m_Services.GetUseNat(); }

    // Service endpoints (NetworkServiceLink).
    NetKit::PeerAddress GetFacilitatorAddress() { return m_Services.GetFacilitatorAddress(); }
    bool SetFacilitatorAddress(const char* text) { return m_Services.SetFacilitatorAddress(text); }
    void SetFacilitatorPort(uint16_t port) { m_Services.SetFacilitatorPort(port); }
    NetKit::PeerAddress GetProxyAddress() { return m_Services.GetProxyAddress(); }
    bool SetProxyAddress(const char* text) { return m_Services.SetProxyAddress(text); }
    void SetProxyPort(uint16_t port) { m_Services.SetProxyPort(port); }
    void SetUseProxy(bool useProxy) { m_Services.SetUseProxy(useProxy); }
    bool GetUseProxy() const { return m_Services.GetUseProxy(); }
    void SetProxyPassword(const EngineString& password) { m_Services.SetProxyPassword(password); }
    const EngineString& GetProxyPassword() const { return m_Services.GetProxyPassword(); }

    NetworkLogLevel GetDebugLevel() const { return static_cast<NetworkLogLevel>(m_Context.log.GetLevel()); }
    void SetDebugLevel(NetworkLogLevel level) { m_Context.log.SetLevel(level); }
    float GetSendRate() const { return m_StateSync.GetSendRate(); }
    void SetSendRate(float rate) { m_StateSync.SetSendRate(rate); }
    bool IsMessageQueueRunning() const { return m_Session.IsMessageQueueRunning(); }
    void SetMessageQueueRunning(bool running) { m_Session.SetMessageQueueRunning(running); }

    // The session (NetworkSession).
    NetworkPeerType GetPeerType() const { return m_Session.GetPeerType(); }
    bool IsServer() const { return m_Session.IsServer(); }
    bool IsClient() const { return m_Session.IsClient(); }
    NetworkPlayer GetPlayerID() const { return m_Session.GetPlayerID(); }

    // Players. -2 on a server using the proxy answers with the proxy's values; a player not in
    // the table with the empty address, port 0, GUID "0".
    std::vector<NetworkPlayer> GetConnectionIDs() const { return m_Session.GetConnectionIDs(); }
    EngineString GetPlayerAddressText(NetworkPlayer player) const;
    uint16_t GetPlayerPort(NetworkPlayer player) const;
    EngineString GetPlayerGuidText(NetworkPlayer player) const;
    EngineString GetLocalGuidText() const;
    EngineString GetExternalAddressText() const;
    uint16_t GetExternalPort() const;
    uint16_t GetLocalPort() const { return m_Context.Peer().GetBoundPort(); }
    // The last measured round trip in milliseconds (both); -1 for a player not in the table.
    int GetLastPing(NetworkPlayer player) const;
    int GetAveragePing(NetworkPlayer player) const { return GetLastPing(player); }
    const NetworkPlayerRecord* FindPlayerByAddress(const NetKit::PeerAddress& address) const
    {
        return m_Session.FindPlayerByAddress(address);
    }
    const NetworkPlayerRecord* FindPlayerByID(NetworkPlayer player) const { return m_Session.FindPlayerByID(player); }
    NetworkPlayer GetPlayerIDFromAddress(const NetKit::PeerAddress& address) const
    {
        return m_Session.GetPlayerIDFromAddress(address);
    }
    NetKit::PeerAddress GetPlayerAddress(NetworkPlayer player) const { return m_Session.GetPlayerAddress(player); }
    PlayerTable GetPlayerTable() const { return m_Session.GetPlayers(); }
    // The table itself: valid until a player joins or leaves.
    const PlayerTable& GetPlayers() const { return m_Session.GetPlayers(); }
    size_t GetPlayerCount() const { return m_Session.GetPlayers().size(); }
    size_t GetPlayerSlotCount() const { return m_Session.GetPlayerSlotCount(); }
    NetKit::PeerAddress GetOwnAddress() const { return m_Context.Peer().GetInternalAddress(); }
    NetKit::PeerAddress GetServerAddress() const { return m_Session.GetServerAddress(); }
    uint16_t GetRelayPort() const { return m_Services.GetRelayPort(); }

    // Group masks: group g (0 to 31) is bit g.
    void SetReceivingEnabled(NetworkPlayer player, int group, bool enabled)
    {
        m_Session.SetReceivingEnabled(player, group, enabled);
    }
    void SetSendingEnabledGlobal(int group, bool enabled) { m_Session.SetSendingEnabledGlobal(group, enabled); }
    void SetSendingEnabledForPlayer(NetworkPlayer player, int group, bool enabled)
    {
        m_Session.SetSendingEnabledForPlayer(player, group, enabled);
    }
    bool IsSendingGroupEnabled(int group) const { return m_Session.IsSendingGroupEnabled(group); }
    uint32_t GetSendingGroups() const { return m_Session.GetSendingGroups(); }
    bool IsPlayerReceivingGroup(const NetKit::PeerAddress& address, int group) const
    {
        return m_Session.IsPlayerReceivingGroup(address, group);
    }
    bool IsPlayerSendingGroup(const NetKit::PeerAddress& address, int group) const
    {
        return m_Session.IsPlayerSendingGroup(address, group);
    }

    void SetLevelPrefix(int prefix) { m_Session.SetLevelPrefix(prefix); }
    int GetLevelPrefix() const { return m_Session.GetLevelPrefix(); }
    // The transport clock, in seconds and in milliseconds.
    double GetNetworkTime() const;
    NetKit::NetTime GetNetworkTimeMilliseconds() const;

    // The views (NetworkStateSync).
    NetworkViewInterface* FindView(const NetworkViewID& id) const { return m_StateSync.FindView(id); }
    void AddSyncedView(NetworkViewInterface::Node& node) { m_StateSync.AddSyncedView(node); }
    void AddUnsyncedView(NetworkViewInterface::Node& node) { m_StateSync.AddUnsyncedView(node); }
    void AddView(NetworkViewInterface::Node& node) { m_StateSync.AddView(node); }
    NetworkStateScratch& GetStateScratch() { return m_StateSync.GetStateScratch(); }

    // RPC routing (RPCRouter).
    void SendRPCByMode(const char* name, RPCMode mode, const NetKit::BitStream& data, const NetworkViewID& viewID,
                       int group)
    {
        m_RPC.SendRPCByMode(name, mode, data, viewID, group);
    }
    void SendRPCToPlayer(const char* name, const NetworkPlayerRecord& player, const NetKit::BitStream& data, int group)
    {
        m_RPC.SendRPCToPlayer(name, player, data, group);
    }
    void BroadcastRPC(const char* name, const uint8_t* data, uint32_t bitCount, NetKit::PacketPriority priority,
                      const NetKit::PeerAddress& excluded, std::optional<NetKit::NetTime> time, int group)
    {
        m_RPC.BroadcastRPC(name, data, bitCount, priority, excluded, time, group);
    }
    void ForwardRPC(const char* name, RPCMode mode, const NetworkViewID& viewID, int group,
                    std::optional<NetKit::NetTime> time, const NetKit::PeerAddress& sender, const uint8_t* data,
                    uint32_t bitCount)
    {
        m_RPC.ForwardRPC(name, mode, viewID, group, time, sender, data, bitCount);
    }
    void RelayRPCToPlayer(const char* name, const NetKit::BitStream& data, NetworkPlayer player)
    {
        m_RPC.RelayRPCToPlayer(name, data, player);
    }
    bool AddRPCToBuffer(const char* name, NetworkPlayer sender, const NetworkViewID& viewID, int group,
                        const uint8_t* data, uint32_t bitCount)
    {
        return m_RPC.AddRPCToBuffer(name, sender, viewID, group, data, bitCount);
    }
    void SendBufferedRPCs(const NetworkPlayerRecord& player) { m_RPC.SendBufferedRPCs(player); }
    void RemoveRPCs(NetworkPlayer player, const NetworkViewID& viewID, uint32_t groupMask)
    {
        m_RPC.RemoveRPCs(player, viewID, groupMask);
    }
    void RegisterRPC(const char* name, NetKit::RPCHandler handler, void* userData)
    {
        m_Context.Peer().RegisterRPC(name, handler, userData);
    }
    const RPCBuffer::Calls& GetRPCBuffer() const { return m_RPC.GetBuffer().GetCalls(); }

    // View IDs, instantiation and destruction (NetworkInstantiation).
    NetworkViewID AllocateViewID() { return m_Instantiation.AllocateViewID(); }
    bool IsViewIDMine(const NetworkViewID& id) const { return GetViewIDOwner(id) == GetPlayerID(); }
    NetworkPlayer GetViewIDOwner(const NetworkViewID& id) const { return m_Instantiation.GetViewIDOwner(id); }
    int GetMinimumAllocatableViewIDs() const { return m_Instantiation.GetMinimumAllocatableViewIDs(); }
    void SetMinimumAllocatableViewIDs(int minimum) { m_Instantiation.SetMinimumAllocatableViewIDs(minimum); }
    const ViewIDBatchAllocator& GetViewIDAllocator() const { return m_Instantiation.GetAllocator(); }
    Object* Instantiate(Object& prefab, const Vector3f& position, const Quaternionf& rotation, int group)
    {
        return m_Instantiation.Instantiate(prefab, position, rotation, group);
    }
    void DestroyView(const NetworkViewID& id) { m_Instantiation.DestroyView(id); }
    void DestroyPlayerObjects(NetworkPlayer player) { m_Instantiation.DestroyPlayerObjects(player); }
    const PrefabMap& GetPrefabMap() const { return m_Instantiation.GetPrefabMap(); }
    void SetPrefabMap(const PrefabMap& prefabs) { m_Instantiation.SetPrefabMap(prefabs); }
    const GUID* FindPrefabGUID(int prefabInstanceID) const { return m_Instantiation.FindPrefabGUID(prefabInstanceID); }

    // The connection tester and pings (NetworkServiceLink). A ConnectionTesterStatus: the last
    // one unless it is -1 or force is set, else what a new test answers.
    ConnectionTesterStatus TestConnection(bool natTest, bool force)
    {
        return m_Services.TestConnection(natTest, force, TesterContext());
    }
    void SetConnectionTesterAddress(const NetKit::PeerAddress& address) { m_Services.SetConnectionTesterAddress(address); }
    NetKit::PeerAddress GetConnectionTesterAddress() const { return m_Services.GetConnectionTesterAddress(); }
    ConnectionTesterStatus GetLastConnectionTestStatus() const { return m_Services.GetLastConnectionTestStatus(); }
    bool HavePublicAddress() const;
    // This machine's address towards the probe address of the settings.
    EngineString GetLocalIP() const;
    void QueuePing(PingTime& ping) { m_Services.QueuePing(ping); }
    bool IsPingRunning() const { return m_Services.IsPingRunning(); }

    // For the master-server interface.
    NetKit::NetPeerInterface& GetTransportPeer() { return m_Context.Peer(); }
    void SetMasterServerAddress(const NetKit::PeerAddress& address) { m_Services.SetMasterServerAddress(address); }
    void SwitchFacilitator(const NetKit::PeerAddress& address) { m_Services.SwitchFacilitator(address); }

    void SetSettings(const NetworkManagerSettings& settings);
    const NetworkManagerSettings& GetSettings() const { return m_Context.settings; }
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
    // client answers and hears the refusal; relayed clients take slots from the direct ones.
    void OnRelayedHello(const NetKit::PeerAddress& proxy, const NetKit::PeerGuid& proxyGuid,
                        const NetKit::PeerAddress& client, int32_t version);
    void OnRelayedJoinAnswer(const NetKit::PeerAddress& proxy, const NetKit::PeerAddress& client);
    void RefuseRelayedClient(const NetKit::PeerAddress& proxy, const NetKit::PeerAddress& client, uint8_t id);
    void ExpireRelayedJoins();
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
    // Engine messages of the joins are built here, incoming ones parsed here.
    NetKit::BitStream m_Scratch;
};

NetworkManager& GetNetworkManager();
NetworkManager* GetNetworkManagerPtr();

// Supplies the class to the engine's class list.
void RegisterNetworkManagerClass();
