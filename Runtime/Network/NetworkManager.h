#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "Platform/NetKit/BitStream.h"
#include "Platform/NetKit/NetKitTypes.h"
#include "Platform/NetKit/NetPeerInterface.h"
#include "Platform/NetKit/PeerAddress.h"
#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/BaseClasses/DynamicBitset.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Network/ConnectionTester.h"
#include "Runtime/Network/NetworkMessageInfo.h"
#include "Runtime/Network/NetworkPlayer.h"
#include "Runtime/Network/NetworkViewID.h"
#include "Runtime/Network/NetworkViewInterface.h"
#include "Runtime/Network/PingTime.h"
#include "Runtime/Network/RPCMode.h"
#include "Runtime/Network/ViewIDBatchAllocator.h"
#include "Runtime/Serialize/ObjectSerialize.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/GUID.h"
#include "Runtime/Utilities/dynamic_array.h"

struct MessageIdentifier;
namespace NetKit
{
class NatPunchthroughClient;
}
namespace Tamso
{
class Component;
class GameObject;
}

enum NetworkPeerType : int
{
    kPeerDisconnected = 0,
    kPeerServer = 1,
    kPeerClient = 2
};

// What the start and connect operations return, and what OnFailedToConnect carries (the
// transport's failure IDs besides the values below).
enum NetworkConnectionError : int
{
    kConnectionNoError = 0,
    kConnectionInternalDirectConnectFailed = -5, // no address of a list answered within 5 s
    kConnectionEmptyConnectTarget = -4,
    kConnectionIncorrectParameters = -3,
    kConnectionCreateSocketOrThreadFailure = -2,
    kConnectionAlreadyConnectedToAnotherServer = -1
};

// The debug levels scripts name; the manager keeps any number (see NetworkManager).
enum NetworkLogLevel : int
{
    kNetworkLogOff = 0,
    kNetworkLogInformational = 1,
    kNetworkLogFull = 3
};

// The engine messages of the manager and the relay proxy.
enum NetworkEngineMessage : uint8_t
{
    kMsgClientWelcome = 129,
    kMsgRemoveRPCs = 130,
    kMsgClientHello = 131,
    kMsgProxyClientHello = 132,
    kMsgProxyToServer = 133,
    kMsgProxyToPlayer = 134,
    kMsgProxyRelayed = 135,
    kMsgProxyServerHello = 136
};

// One call of the server's RPC buffer, replayed to every player that joins later.
struct BufferedRPC
{
    EngineString name;
    NetworkViewID viewID;          // unassigned for calls buffered without a view
    NetworkPlayer sender = kNoPlayer;
    int32_t group = 0;
    NetKit::NetBytes arguments;    // the call's data as whole bytes
};

// Settings of the manager that no stored field holds.
struct NetworkManagerSettings
{
    // Looked up while the service's address is unset.
    EngineString facilitatorHost = "localhost";
    EngineString proxyHost = "localhost";
    EngineString testerHost = "localhost";
    // A public address the local address is found against (nothing is sent to it).
    EngineString localAddressProbe = "192.0.2.1";
    // What one client may hold on a server; a request beyond is refused with an error line.
    int32_t maxViewIDBatchesPerPlayer = 64;
    int32_t maxBufferedRPCsPerPlayer = 4096;

    bool IsValid() const;
};

// What the views' state sends reuse from pass to pass: the packed stream and the two target lists,
// and during a state pass its one network time, stamped on every message of the pass.
struct NetworkStateScratch
{
    std::optional<NetKit::NetTime> passTime;
    NetKit::BitStream stream;
    // Arrays whose append is inline: each view of a pass appends to one of them.
    dynamic_array<const NetworkPlayerRecord*> updates{kMemNetwork};
    dynamic_array<const NetworkPlayerRecord*> initials{kMemNetwork};
};

// Seconds of a monotonic clock: the manager's send interval and connect time-out read it.
typedef double (*NetworkClockFunction)();
// Whether this machine has a public address.
typedef bool (*PublicAddressQuery)();

// The master-server interface's share of the manager's transport. The manager in its slot that
// implements it is handed the packets from its master server's address (or the one the manager
// was told) and is told before the manager disconnects.
class MasterServerLink
{
public:
    virtual void HandleMasterServerPacket(const NetKit::NetPacket& packet) = 0;
    virtual NetKit::PeerAddress GetMasterServerAddress() const = 0;
    // Unregisters this host and closes the link to the master server.
    virtual void OnNetworkDisconnect() = 0;

protected:
    ~MasterServerLink() = default;
};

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

// The high-level networking's global manager (class 149, manager-context slot 13): it owns the
// engine's transport peer and all connection state: whether this peer serves or is a client,
// the player table, the NAT facilitator and relay proxy endpoints, the RPC buffer, the view-ID
// allocator, the network views' lists and the prefabs that can be instantiated over the
// network. Scripts and the player loop reach it on the main thread only.
//
// Log lines go through the debug level (m_DebugLevel): informational ones at 1 and above,
// trace ones at 2 and above, errors unless it is negative.
class NetworkManager : public GlobalGameManager
{
    TAMSO_OBJECT_CLASS(NetworkManager, GlobalGameManager)
    DECLARE_OBJECT_SERIALIZE()

public:
    typedef std::map<GUID, PPtr<Tamso::GameObject>, std::less<GUID>,
                     stl_allocator<std::pair<const GUID, PPtr<Tamso::GameObject>>, kMemNetwork>>
        PrefabMap;
    typedef std::vector<NetworkPlayerRecord, stl_allocator<NetworkPlayerRecord, kMemNetwork>> PlayerTable;
    typedef std::vector<BufferedRPC, stl_allocator<BufferedRPC, kMemNetwork>> RPCBuffer;

    static constexpr uint16_t kDefaultFacilitatorPort = 50005;
    static constexpr uint16_t kDefaultProxyPort = 10746;
    static constexpr uint16_t kDefaultTesterPort = 10737;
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
    int GetMaxConnections() const { return m_MaxConnections; }
    // Attaches or detaches the punch-through plug-in when the value changes.
    void SetUseNat(bool useNat);
    bool GetUseNat() const { return m_UseNat; }

    // Service endpoints. The getters of an unset address (address part 0) look the default host
    // up first.
    NetKit::PeerAddress GetFacilitatorAddress();
    // False, address unchanged, when the text cannot be parsed.
    bool SetFacilitatorAddress(const char* text);
    void SetFacilitatorPort(uint16_t port) { m_FacilitatorAddress.port = port; }
    NetKit::PeerAddress GetProxyAddress();
    bool SetProxyAddress(const char* text);
    void SetProxyPort(uint16_t port) { m_ProxyAddress.port = port; }
    void SetUseProxy(bool useProxy) { m_UseProxy = useProxy; }
    bool GetUseProxy() const { return m_UseProxy; }
    void SetProxyPassword(const EngineString& password) { m_ProxyPassword = password; }
    const EngineString& GetProxyPassword() const { return m_ProxyPassword; }
    // Looks the host up into an address whose address part is 0; logs the message when that
    // fails.
    static void ResolveDefaultHost(NetKit::PeerAddress& address, const char* host, const char* failureMessage);

    NetworkLogLevel GetDebugLevel() const { return static_cast<NetworkLogLevel>(m_DebugLevel); }
    void SetDebugLevel(NetworkLogLevel level) { m_DebugLevel = level; }
    // State passes per second: 0 sends no state, below 0 every frame.
    float GetSendRate() const { return m_SendRate; }
    void SetSendRate(float rate) { m_SendRate = rate; }
    bool IsMessageQueueRunning() const { return m_MessageQueueRunning; }
    void SetMessageQueueRunning(bool running) { m_MessageQueueRunning = running; }

    NetworkPeerType GetPeerType() const { return m_PeerType; }
    bool IsServer() const { return m_PeerType == kPeerServer; }
    bool IsClient() const { return m_PeerType == kPeerClient; }
    NetworkPlayer GetPlayerID() const { return m_PlayerID; }

    // Players. -2 on a server using the proxy answers with the proxy's values; a player not in
    // the table with the empty address, port 0, GUID "0".
    std::vector<NetworkPlayer> GetConnectionIDs() const;
    EngineString GetPlayerAddressText(NetworkPlayer player) const;
    uint16_t GetPlayerPort(NetworkPlayer player) const;
    EngineString GetPlayerGuidText(NetworkPlayer player) const;
    EngineString GetLocalGuidText() const;
    EngineString GetExternalAddressText() const;
    uint16_t GetExternalPort() const;
    uint16_t GetLocalPort() const { return m_Peer->GetBoundPort(); }
    // The last measured round trip in milliseconds (both); -1 for a player not in the table.
    int GetLastPing(NetworkPlayer player) const;
    int GetAveragePing(NetworkPlayer player) const { return GetLastPing(player); }
    const NetworkPlayerRecord* FindPlayerByAddress(const NetKit::PeerAddress& address) const;
    const NetworkPlayerRecord* FindPlayerByID(NetworkPlayer player) const;
    NetworkPlayer GetPlayerIDFromAddress(const NetKit::PeerAddress& address) const;
    NetKit::PeerAddress GetPlayerAddress(NetworkPlayer player) const;
    PlayerTable GetPlayerTable() const { return m_Players; }
    // The table itself: valid until a player joins or leaves.
    const PlayerTable& GetPlayers() const { return m_Players; }
    size_t GetPlayerCount() const { return m_Players.size(); }
    // Slots of the views' per-player bits, free ones included.
    size_t GetPlayerSlotCount() const { return m_InitIndices.BitCount(); }
    NetKit::PeerAddress GetOwnAddress() const { return m_Peer->GetInternalAddress(); }
    NetKit::PeerAddress GetServerAddress() const { return m_ServerAddress; }
    uint16_t GetRelayPort() const { return m_RelayPort; }

    // Group masks: group g (0 to 31) is bit g.
    void SetReceivingEnabled(NetworkPlayer player, int group, bool enabled);
    void SetSendingEnabledGlobal(int group, bool enabled);
    void SetSendingEnabledForPlayer(NetworkPlayer player, int group, bool enabled);
    bool IsSendingGroupEnabled(int group) const { return (m_SendingGroups & GroupBit(group)) != 0; }
    uint32_t GetSendingGroups() const { return m_SendingGroups; }
    bool IsPlayerReceivingGroup(const NetKit::PeerAddress& address, int group) const;
    // Logs, and answers false, for an address without a record.
    bool IsPlayerSendingGroup(const NetKit::PeerAddress& address, int group) const;

    void SetLevelPrefix(int prefix) { m_LevelPrefix = prefix; }
    int GetLevelPrefix() const { return m_LevelPrefix; }
    // The transport clock, in seconds and in milliseconds.
    double GetNetworkTime() const;
    NetKit::NetTime GetNetworkTimeMilliseconds() const;

    // The views' lists.
    NetworkViewInterface* FindView(const NetworkViewID& id) const;
    void AddSyncedView(NetworkViewInterface::Node& node) { m_SyncedViews.PushBack(node); }
    void AddUnsyncedView(NetworkViewInterface::Node& node) { m_UnsyncedViews.PushBack(node); }
    void AddView(NetworkViewInterface::Node& node) { m_AllViews.PushBack(node); }
    NetworkStateScratch& GetStateScratch() { return m_StateScratch; }

    // RPC routing. A data block is the call's bits: the view's header and its arguments.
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
    // False, nothing buffered, when the sender holds its limit of buffered calls.
    bool AddRPCToBuffer(const char* name, NetworkPlayer sender, const NetworkViewID& viewID, int group,
                        const uint8_t* data, uint32_t bitCount);
    void SendBufferedRPCs(const NetworkPlayerRecord& player);
    // Removes the calls of the player (-1: any), of the view (unassigned: any) whose group is in
    // the mask; a client asks the server to.
    void RemoveRPCs(NetworkPlayer player, const NetworkViewID& viewID, uint32_t groupMask);
    void RegisterRPC(const char* name, NetKit::RPCHandler handler, void* userData);
    const RPCBuffer& GetRPCBuffer() const { return m_RPCBuffer; }

    // View IDs, instantiation and destruction.
    NetworkViewID AllocateViewID();
    bool IsViewIDMine(const NetworkViewID& id) const { return GetViewIDOwner(id) == m_PlayerID; }
    NetworkPlayer GetViewIDOwner(const NetworkViewID& id) const { return m_Allocator.GetOwner(id); }
    int GetMinimumAllocatableViewIDs() const { return m_MinimumViewIDs; }
    void SetMinimumAllocatableViewIDs(int minimum);
    const ViewIDBatchAllocator& GetViewIDAllocator() const { return m_Allocator; }
    // The clone (of the prefab argument's kind: a game object or a component), or null.
    Object* Instantiate(Object& prefab, const Vector3f& position, const Quaternionf& rotation, int group);
    void DestroyView(const NetworkViewID& id);
    void DestroyPlayerObjects(NetworkPlayer player);
    const PrefabMap& GetPrefabMap() const { return m_AssetToPrefab; }
    // Replaces the map (the data builder fills it); the reverse map follows.
    void SetPrefabMap(const PrefabMap& prefabs);
    // The GUID of a prefab in the map, or null.
    const GUID* FindPrefabGUID(int prefabInstanceID) const;

    // The connection tester (NetworkManagerTester.cpp). A ConnectionTesterStatus: the last one
    // unless it is -1 or force is set, else what a new test answers.
    ConnectionTesterStatus TestConnection(bool natTest, bool force);
    // A new tester address: the test status goes back to -1.
    void SetConnectionTesterAddress(const NetKit::PeerAddress& address);
    NetKit::PeerAddress GetConnectionTesterAddress() const { return m_TesterAddress; }
    ConnectionTesterStatus GetLastConnectionTestStatus() const { return m_LastTestStatus; }
    bool HavePublicAddress() const { return m_PublicAddressQuery(); }
    void SetPublicAddressQuery(PublicAddressQuery query);
    // This machine's address towards the probe address of the settings.
    EngineString GetLocalIP() const;
    // Runs the ping on the worker now, or when the pings queued before it are done; the queue
    // holds a reference until then.
    void QueuePing(PingTime& ping);
    bool IsPingRunning() const { return m_PingWorker.IsRunning(); }

    // For the master-server interface.
    NetKit::NetPeerInterface& GetTransportPeer() { return *m_Peer; }
    void SetMasterServerAddress(const NetKit::PeerAddress& address) { m_MasterServerAddress = address; }
    void SwitchFacilitator(const NetKit::PeerAddress& address);

    void SetSettings(const NetworkManagerSettings& settings);
    const NetworkManagerSettings& GetSettings() const { return m_Settings; }
    void SetClock(NetworkClockFunction clock);
    // Stands another transport in for the kit's peer (tests); the reserved calls are registered
    // with it.
    void ReplaceTransport(OwnedPtr<NetKit::NetPeerInterface, kMemNetwork> transport);

private:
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
    // How this peer reaches a player: through the proxy when the player is relayed.
    RelayTarget TargetOf(const NetworkPlayerRecord& player) const;

    // Dispatch (NetworkManagerMessages.cpp).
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
                        const NetKit::PeerAddress& clientAddress);
    void MsgClientWelcome(const NetKit::NetPacket& packet);
    void MsgStateUpdate(const NetKit::PeerAddress& sender);
    void MsgRemoveRPCs(const NetKit::NetPacket& packet);
    void PlayerDisconnected(const NetKit::PeerAddress& address);
    void ServerDisconnected(int reason);
    int32_t AllocateInitIndex();
    void SendStatePass();
    void FailDirectConnectOnTimeOut();
    void UpdateConnectionTester();
    void StartQueuedPing();
    ConnectionTester& GetConnectionTester();
    ConnectionTesterContext TesterContext() const;
    void ShutdownTesterAndPings();
    static NetKit::PeerAddress UnsetServiceAddress(uint16_t port);

    // Connections (NetworkManager.cpp).
    NetworkConnectionError ConnectToHost(const char* host, uint16_t port, const char* password);
    bool StartTransport(uint16_t connections, uint16_t localPort);
    bool ConnectTransport(const NetKit::PeerAddress& address, const EngineString& password);
    void ResetConnectionState();
    void RegisterReservedRPCs();
    void SendNetworkMessage(const MessageIdentifier& message, std::optional<int> argument = std::nullopt);
    // Log lines under this manager's debug level.
    void LogInfo(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    void LogTrace(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    void LogError(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    NetworkPlayerRecord* FindRecordByAddress(const NetKit::PeerAddress& address);
    NetworkPlayerRecord* FindRecordByID(NetworkPlayer player);
    double Now() const { return m_Clock(); }

    // RPC routing (NetworkManagerRPC.cpp).
    bool SendRPCMessage(const char* name, const uint8_t* data, uint32_t bitCount, std::optional<NetKit::NetTime> time,
                        const RelayTarget& target);
    size_t CountBufferedRPCsOf(NetworkPlayer player) const;
    void RemoveRPCsSentBy(std::optional<NetworkPlayer> sender, NetworkPlayer player, const NetworkViewID& viewID, uint32_t groupMask);

    // View IDs and instantiation (NetworkManagerInstantiate.cpp).
    static void OnRequestViewIDBatch(const NetKit::RPCCall& call, void* manager);
    static void OnReceiveViewIDBatch(const NetKit::RPCCall& call, void* manager);
    static void OnNetworkInstantiate(const NetKit::RPCCall& call, void* manager);
    static void OnNetworkDestroy(const NetKit::RPCCall& call, void* manager);
    Object* InstantiateFromData(const uint8_t* data, uint32_t bitCount, const NetKit::PeerAddress& sender,
                                NetKit::NetTime time);
    void DestroyViewGameObject(NetworkViewInterface& view);
    void RebuildPrefabReverseMap();

    bool m_MessageQueueRunning = true;
    float m_SendRate = 15.0F;
    double m_LastStateSendTime = -1.0;
    NetworkPeerType m_PeerType = kPeerDisconnected;
    NetworkPlayer m_PlayerID = kNoPlayer;
    NetworkPlayer m_LastPlayerID = 0;
    int m_MinimumViewIDs = ViewIDBatchAllocator::kDefaultMinimum;
    OwnedPtr<NetKit::NetPeerInterface, kMemNetwork> m_Peer;
    int m_LevelPrefix = 0;
    // Outgoing engine messages are built here, incoming ones parsed here.
    NetKit::BitStream m_Scratch;
    // Outgoing calls: their relay prefix, time and the transport's call message.
    NetKit::BitStream m_RPCMessage;
    NetKit::PeerAddress m_ServerAddress;
    EngineString m_ConnectPassword;
    NetKit::PeerGuid m_NatTarget;
    RPCBuffer m_RPCBuffer;
    NetworkViewInterface::ViewList m_SyncedViews;
    NetworkViewInterface::ViewList m_UnsyncedViews;
    NetworkViewInterface::ViewList m_AllViews;
    NetworkStateScratch m_StateScratch;
    PlayerTable m_Players;
    int m_DebugLevel = 0;
    ViewIDBatchAllocator m_Allocator;
    uint32_t m_SendingGroups = 0;
    bool m_UseNat = false;
    OwnedPtr<NetKit::NatPunchthroughClient, kMemNetwork> m_NatClient;
    NetKit::PeerAddress m_FacilitatorAddress;
    bool m_DirectConnectPending = false;
    double m_DirectConnectStart = 0.0;
    NetKit::PeerAddress m_MasterServerAddress;
    NetKit::PeerAddress m_PreviousFacilitatorAddress;
    DynamicBitset m_InitIndices;
    int m_MaxConnections = 0;
    NetKit::PeerAddress m_ProxyAddress;
    bool m_UseProxy = false;
    EngineString m_ProxyPassword;
    uint16_t m_RelayPort = 0;
    PrefabMap m_AssetToPrefab;
    std::map<int, GUID, std::less<int>, stl_allocator<std::pair<const int, GUID>, kMemNetwork>> m_PrefabToAsset;
    OwnedPtr<ConnectionTester, kMemNetwork> m_ConnectionTester;
    ConnectionTesterStatus m_LastTestStatus = kTesterUndetermined;
    NetKit::PeerAddress m_TesterAddress;
    PingWorker m_PingWorker;
    std::vector<PingTime*, stl_allocator<PingTime*, kMemNetwork>> m_PingQueue;
    NetworkManagerSettings m_Settings;
    NetworkClockFunction m_Clock;
    PublicAddressQuery m_PublicAddressQuery;
};

NetworkManager& GetNetworkManager();
NetworkManager* GetNetworkManagerPtr();

// The manager's log lines, each under the debug level of the manager in its slot (0 when none):
// informational ones at 1 and above, trace ones at 2 and above, errors unless it is negative.
void NetLog(const Object* context, const char* format, ...) __attribute__((format(printf, 2, 3)));
void NetLogFull(const Object* context, const char* format, ...) __attribute__((format(printf, 2, 3)));
void NetError(const Object* context, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Supplies the class to the engine's class list.
void RegisterNetworkManagerClass();
