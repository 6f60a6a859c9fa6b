#include "Runtime/Network/NetworkManager.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "Platform/NetKit/NatPunchthroughClient.h"
#include "Platform/NetKit/NetClock.h"
#include "Platform/NetKit/NetPeer.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Network/NetworkAddresses.h"
#include "Runtime/Network/NetworkRPC.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Threads/TimeSinceStartup.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
enum NetLogKind
{
    kNetLogInfo,
    kNetLogTrace,
    kNetLogError
};

constexpr int kServerStartBlockMilliseconds = 200;
constexpr int kQuitBlockMilliseconds = 100;

const char* const kFacilitatorLookupFailed =
    "Cannot resolve facilitator address, make sure you are connected to the internet before connecting to a server "
    "with NAT punchthrough enabled";
const char* const kProxyLookupFailed =
    "Cannot resolve proxy address, make sure you are connected to the internet before connecting to a server.";
const char* const kConnectStartFailed = "Failed to initialize network connection before connecting.";

void NetLogV(int debugLevel, NetLogKind kind, const Object* context, const char* format, va_list args)
{
    const int needed = kind == kNetLogError ? 0 : (kind == kNetLogInfo ? 1 : 2);
    if (debugLevel < needed)
        return;
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length < 0)
        return;
    EngineString text(static_cast<size_t>(length), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    LogStringToConsole(text.c_str(), 0, __FILE__, __LINE__, kind == kNetLogError ? kError : kLog,
                       context != nullptr ? context->GetInstanceID() : 0);
}

int SlotDebugLevel()
{
    const NetworkManager* const manager = GetNetworkManagerPtr();
    return manager != nullptr ? manager->GetDebugLevel() : 0;
}

// A service address from text; the port stays when the text names none.
bool SetServiceAddress(NetKit::PeerAddress& address, const char* text)
{
    NetKit::PeerAddress parsed = address;
    if (text == nullptr || !parsed.SetFromText(text))
        return false;
    address = parsed;
    return true;
}

}

NetKit::PeerAddress NetworkManager::UnsetServiceAddress(uint16_t port)
{
    NetKit::PeerAddress address;
    address.binaryAddress = 0;
    address.port = port;
    return address;
}

void NetLog(const Object* context, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    NetLogV(SlotDebugLevel(), kNetLogInfo, context, format, args);
    va_end(args);
}

void NetLogFull(const Object* context, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    NetLogV(SlotDebugLevel(), kNetLogTrace, context, format, args);
    va_end(args);
}

void NetError(const Object* context, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    NetLogV(SlotDebugLevel(), kNetLogError, context, format, args);
    va_end(args);
}

void NetworkManager::LogInfo(const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    NetLogV(m_DebugLevel, kNetLogInfo, nullptr, format, args);
    va_end(args);
}

void NetworkManager::LogTrace(const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    NetLogV(m_DebugLevel, kNetLogTrace, nullptr, format, args);
    va_end(args);
}

void NetworkManager::LogError(const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    NetLogV(m_DebugLevel, kNetLogError, nullptr, format, args);
    va_end(args);
}

bool NetworkManagerSettings::IsValid() const
{
    return maxViewIDBatchesPerPlayer >= 1 && maxBufferedRPCsPerPlayer >= 1;
}

NetworkManager::NetworkManager(MemLabelId label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode),
      m_Peer(TAMSO_NEW_OWNED(NetKit::NetPeer, kMemNetwork)()),
      m_FacilitatorAddress(UnsetServiceAddress(kDefaultFacilitatorPort)),
      m_ProxyAddress(UnsetServiceAddress(kDefaultProxyPort)),
      m_TesterAddress(UnsetServiceAddress(kDefaultTesterPort)),
      m_Clock(&GetTimeSinceStartup),
      m_PublicAddressQuery([] { return ::HavePublicAddress(); })
{
    m_Allocator.Reset(ViewIDBatchAllocator::kDefaultBatchSize, m_MinimumViewIDs, kServerPlayer, kNoPlayer);
    RegisterReservedRPCs();
}

NetworkManager::~NetworkManager()
{
    ShutdownTesterAndPings();
    m_Peer->Shutdown(0);
    if (m_NatClient != nullptr && m_UseNat)
        m_Peer->DetachPlugin(*m_NatClient);
}

template<class TransferFunction>
void NetworkManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_DebugLevel, "m_DebugLevel");
    transfer.Transfer(m_SendRate, "m_Sendrate");
    transfer.Transfer(m_AssetToPrefab, "m_AssetToPrefab");
}

IMPLEMENT_OBJECT_SERIALIZE(NetworkManager)

void NetworkManager::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    RebuildPrefabReverseMap();
}

void NetworkManager::RebuildPrefabReverseMap()
{
    m_PrefabToAsset.clear();
    // The map runs in GUID order, and an entry already there stays: the first GUID of a
    // prefab wins.
    for (const auto& [guid, prefab] : m_AssetToPrefab)
    {
        if (prefab.GetInstanceID() != 0)
            m_PrefabToAsset.emplace(prefab.GetInstanceID(), guid);
    }
}

void NetworkManager::SetPrefabMap(const PrefabMap& prefabs)
{
    m_AssetToPrefab = prefabs;
    RebuildPrefabReverseMap();
}

const GUID* NetworkManager::FindPrefabGUID(int prefabInstanceID) const
{
    const auto found = m_PrefabToAsset.find(prefabInstanceID);
    return found != m_PrefabToAsset.end() ? &found->second : nullptr;
}

void NetworkManager::SetSettings(const NetworkManagerSettings& settings)
{
    if (settings.IsValid())
        m_Settings = settings;
}

void NetworkManager::SetClock(NetworkClockFunction clock)
{
    m_Clock = clock != nullptr ? clock : &GetTimeSinceStartup;
}

void NetworkManager::ReplaceTransport(OwnedPtr<NetKit::NetPeerInterface, kMemNetwork> transport)
{
    if (transport == nullptr)
        return;
    if (m_NatClient != nullptr && m_UseNat)
        m_Peer->DetachPlugin(*m_NatClient);
    m_Peer->Shutdown(0);
    m_Peer = std::move(transport);
    if (m_NatClient != nullptr && m_UseNat)
        m_Peer->AttachPlugin(*m_NatClient);
    RegisterReservedRPCs();
}

void NetworkManager::RegisterReservedRPCs()
{
    m_Peer->RegisterRPC("__RPCNetworkInstantiate", &OnNetworkInstantiate, this);
    m_Peer->RegisterRPC("__RPCReceiveViewIDBatch", &OnReceiveViewIDBatch, this);
    m_Peer->RegisterRPC("__RPCRequestViewIDBatch", &OnRequestViewIDBatch, this);
    m_Peer->RegisterRPC("__RPCNetworkDestroy", &OnNetworkDestroy, this);
    RegisterScriptRPCNames(*this);
}

void NetworkManager::ResolveDefaultHost(NetKit::PeerAddress& address, const char* host, const char* failureMessage)
{
    if (address.binaryAddress != 0)
        return;
    NetKit::PeerAddress resolved = address;
    if (!resolved.SetFromText(host))
    {
        ErrorString(failureMessage);
        return;
    }
    address.binaryAddress = resolved.binaryAddress;
}

NetKit::PeerAddress NetworkManager::GetFacilitatorAddress()
{
    ResolveDefaultHost(m_FacilitatorAddress, m_Settings.facilitatorHost.c_str(), kFacilitatorLookupFailed);
    return m_FacilitatorAddress;
}

bool NetworkManager::SetFacilitatorAddress(const char* text)
{
    return SetServiceAddress(m_FacilitatorAddress, text);
}

NetKit::PeerAddress NetworkManager::GetProxyAddress()
{
    ResolveDefaultHost(m_ProxyAddress, m_Settings.proxyHost.c_str(), kProxyLookupFailed);
    return m_ProxyAddress;
}

bool NetworkManager::SetProxyAddress(const char* text)
{
    return SetServiceAddress(m_ProxyAddress, text);
}

bool NetworkManager::StartTransport(uint16_t connections, uint16_t localPort)
{
    NetKit::PeerStartup startup;
    startup.maxConnections = connections;
    startup.localPort = localPort;
    startup.sleepMilliseconds = 1;
    return m_Peer->Startup(startup);
}

bool NetworkManager::ConnectTransport(const NetKit::PeerAddress& address, const EngineString& password)
{
    const NetKit::NetString host = address.ToString(false);
    NetKit::ConnectDesc connect;
    connect.host = host.c_str();
    connect.port = address.port;
    connect.password = reinterpret_cast<const uint8_t*>(password.data());
    connect.passwordLength = password.size();
    return m_Peer->Connect(connect);
}

NetworkConnectionError NetworkManager::InitializeServer(int connections, int listenPort, bool useNat)
{
    Disconnect(kServerStartBlockMilliseconds, false);
    m_MaxConnections = connections;
    SetUseNat(useNat);
    const int links = connections + 2;
    if (connections < 0 || links > NetKit::PeerStartup::kMaxConnections || listenPort < 0 || listenPort > 0xFFFF ||
        !StartTransport(static_cast<uint16_t>(links), static_cast<uint16_t>(listenPort)))
    {
        LogError("Failed to initialize network interface. Is the listen port already in use?");
        return kConnectionCreateSocketOrThreadFailure;
    }
    m_Peer->SetMaximumIncomingConnections(static_cast<uint16_t>(connections));
    m_PlayerID = kServerPlayer;
    m_LastPlayerID = 0;
    m_SendingGroups = kAllGroups;

    m_Allocator.Reset(ViewIDBatchAllocator::kDefaultBatchSize, m_MinimumViewIDs, kServerPlayer, kNoPlayer);
    m_Allocator.FeedBatch(m_Allocator.AllocateBatch(kServerPlayer));

    m_PeerType = kPeerServer;
    LogInfo("Running as server. Player ID is 0.");

    if (m_UseNat && !m_Peer->IsConnected(GetFacilitatorAddress()))
    {
        if (!ConnectTransport(m_FacilitatorAddress, EngineString()))
            LogError("Failed to connect to NAT facilitator\n");
    }
    if (m_UseProxy)
    {
        // OnServerInitialized follows when the proxy answers.
        if (!ConnectTransport(GetProxyAddress(), m_ProxyPassword))
            LogError("Failed to connect to proxy server at %s.", m_ProxyAddress.ToString().c_str());
        return kConnectionNoError;
    }
    SendNetworkMessage(kOnServerInitialized, m_PlayerID);
    return kConnectionNoError;
}

void NetworkManager::InitializeSecurity()
{
    if (m_Peer->IsActive())
    {
        LogError("You may not be connected when initializing security layer.");
        return;
    }
    m_Peer->InitializeSecurity();
}

NetworkConnectionError NetworkManager::Connect(const char* host, int remotePort, int localPort, const char* password)
{
    Disconnect(kServerStartBlockMilliseconds, true);
    if (localPort < 0 || localPort > 0xFFFF || !StartTransport(2, static_cast<uint16_t>(localPort)))
    {
        LogError("%s", kConnectStartFailed);
        return kConnectionCreateSocketOrThreadFailure;
    }
    return ConnectToHost(host, static_cast<uint16_t>(remotePort), password);
}

NetworkConnectionError NetworkManager::ConnectToHost(const char* host, uint16_t port, const char* password)
{
    SetUseNat(false);
    const EngineString passwordText(password != nullptr ? password : "");
    if (m_UseProxy)
    {
        if (!ConnectTransport(GetProxyAddress(), m_ProxyPassword))
        {
            LogError("Failed to connect to proxy server at %s\n", m_ProxyAddress.ToString().c_str());
            return kConnectionCreateSocketOrThreadFailure;
        }
        LogInfo("Sent connect request to proxy at %s\n", m_ProxyAddress.ToString().c_str());
        NetKit::PeerAddress server;
        server.port = port;
        if (host != nullptr && server.SetFromText(host))
            m_ServerAddress = server;
        if (!passwordText.empty())
            m_ConnectPassword = passwordText;
    }
    else
    {
        NetKit::ConnectDesc connect;
        connect.host = host;
        connect.port = port;
        connect.password = reinterpret_cast<const uint8_t*>(passwordText.data());
        connect.passwordLength = passwordText.size();
        if (!m_Peer->Connect(connect))
        {
            LogError("Failed to connect. This is caused by an incorrect parameters, internal error or too many "
                     "existing connections.");
            return kConnectionIncorrectParameters;
        }
    }
    LogInfo("Running as client. No player ID set yet.");
    return kConnectionNoError;
}

NetworkConnectionError NetworkManager::ConnectToIPs(const std::vector<EngineString>& hosts, int remotePort,
                                                    int localPort, const char* password)
{
    if (hosts.empty())
    {
        LogError("Empty host IP list given in Connect\n");
        return kConnectionEmptyConnectTarget;
    }
    if (hosts.size() == 1)
        return Connect(hosts.front().c_str(), remotePort, localPort, password);
    if (password != nullptr && password[0] != '\0')
        m_ConnectPassword = password;
    for (const EngineString& host : hosts)
    {
        if (host.empty())
            continue;
        if (!m_Peer->IsActive() &&
            (localPort < 0 || localPort > 0xFFFF || !StartTransport(2, static_cast<uint16_t>(localPort))))
        {
            LogError("%s", kConnectStartFailed);
            return kConnectionCreateSocketOrThreadFailure;
        }
        m_Peer->Ping(host.c_str(), static_cast<uint16_t>(remotePort));
        m_DirectConnectPending = true;
        m_DirectConnectStart = Now();
    }
    return kConnectionNoError;
}

NetworkConnectionError NetworkManager::ConnectToGuid(const NetKit::PeerGuid& guid, const char* password)
{
    SetUseNat(true);
    Disconnect(kServerStartBlockMilliseconds, true);
    if (!StartTransport(2, 0))
    {
        LogError("%s", kConnectStartFailed);
        return kConnectionCreateSocketOrThreadFailure;
    }
    if (!ConnectTransport(GetFacilitatorAddress(), EngineString()))
    {
        LogError("Failed to connect to NAT facilitator at %s\n", m_FacilitatorAddress.ToString().c_str());
        return kConnectionCreateSocketOrThreadFailure;
    }
    LogInfo("Sent connect request to facilitator at %s\n", m_FacilitatorAddress.ToString().c_str());
    if (password != nullptr && password[0] != '\0')
        m_ConnectPassword = password;
    m_NatTarget = guid;
    return kConnectionNoError;
}

void NetworkManager::Disconnect(int blockMilliseconds, bool resetSecurity)
{
    if (MasterServerLink* const link = dynamic_cast<MasterServerLink*>(GetManagerPtrFromContext(kMasterServerInterfaceSlot)))
        link->OnNetworkDisconnect();
    m_Peer->Shutdown(static_cast<uint32_t>(std::max(blockMilliseconds, 0)));
    // Scripts still see the old peer type and players here.
    if (m_PeerType == kPeerServer || m_PeerType == kPeerClient)
        SendNetworkMessage(kOnDisconnectedFromServer, NetKit::kMessageDisconnectionNotification);
    if (resetSecurity)
    {
        m_Peer->DisableSecurity();
        m_Peer->SetIncomingPassword(nullptr, 0);
    }
    ResetConnectionState();
}

void NetworkManager::ResetConnectionState()
{
    m_Players.clear();
    m_PeerType = kPeerDisconnected;
    m_MessageQueueRunning = true;
    m_SendingGroups = 0;
    m_LevelPrefix = 0;
    m_RPCBuffer.clear();
    m_ServerAddress = NetKit::PeerAddress::Unassigned();
    m_ConnectPassword.clear();
    m_PlayerID = kNoPlayer;
    m_LastPlayerID = 0;
    m_LastStateSendTime = -1.0;
    m_DirectConnectPending = false;
    m_InitIndices.Resize(0);
    for (NetworkViewInterface::Node* node = m_AllViews.Begin(); node != m_AllViews.End(); node = node->GetNext())
        node->GetOwner()->ClearInitialState();
}

void NetworkManager::NetworkShutdown()
{
    const InputManager* const input = GetInputManagerPtr();
    if (input == nullptr || !input->m_ShouldQuit)
        return;
    Disconnect(kQuitBlockMilliseconds, true);
    SetMinimumAllocatableViewIDs(ViewIDBatchAllocator::kDefaultMinimum);
    SetUseNat(false);
    m_MaxConnections = 0;
    m_FacilitatorAddress = UnsetServiceAddress(kDefaultFacilitatorPort);
    m_ProxyAddress = UnsetServiceAddress(kDefaultProxyPort);
    m_UseProxy = false;
    m_ProxyPassword.clear();
    m_TesterAddress = UnsetServiceAddress(kDefaultTesterPort);
    ShutdownTesterAndPings();
}

void NetworkManager::CloseConnection(NetworkPlayer player, bool sendNotification)
{
    const NetworkPlayerRecord* const record = FindPlayerByID(player);
    if (record == nullptr)
    {
        LogError("Couldn't close connection because the player is not connected.");
        return;
    }
    // The record goes when the transport reports the link's end.
    m_Peer->CloseConnection(record->address, sendNotification);
}

void NetworkManager::SetIncomingPassword(const EngineString& password)
{
    m_Peer->SetIncomingPassword(reinterpret_cast<const uint8_t*>(password.data()),
                                std::min(password.size(), NetKit::kMaxPasswordLength));
}

EngineString NetworkManager::GetIncomingPassword() const
{
    const NetKit::NetBytes password = m_Peer->GetIncomingPassword();
    return EngineString(password.begin(), password.end());
}

bool NetworkManager::HasIncomingPassword() const
{
    return !m_Peer->GetIncomingPassword().empty();
}

void NetworkManager::SetMaxConnections(int connections)
{
    if (connections == -1)
        connections = static_cast<int>(m_Players.size());
    connections = std::clamp(connections, 0, int(NetKit::PeerStartup::kMaxConnections));
    m_Peer->SetMaximumIncomingConnections(static_cast<uint16_t>(connections));
    m_MaxConnections = connections;
}

void NetworkManager::SetUseNat(bool useNat)
{
    if (useNat == m_UseNat)
        return;
    m_UseNat = useNat;
    if (useNat)
    {
        if (m_NatClient == nullptr)
            m_NatClient = TAMSO_NEW_OWNED(NetKit::NatPunchthroughClient, kMemNetwork)();
        m_Peer->AttachPlugin(*m_NatClient);
    }
    else if (m_NatClient != nullptr)
        m_Peer->DetachPlugin(*m_NatClient);
}

void NetworkManager::SwitchFacilitator(const NetKit::PeerAddress& address)
{
    m_Peer->CloseConnection(m_FacilitatorAddress, true);
    m_PreviousFacilitatorAddress = m_FacilitatorAddress;
    m_FacilitatorAddress = address;
    if (m_Peer->IsConnected(m_PreviousFacilitatorAddress) && !ConnectTransport(m_FacilitatorAddress, EngineString()))
        LogError("Internal problem connecting to new facilitator address");
}

const NetworkPlayerRecord* NetworkManager::FindPlayerByAddress(const NetKit::PeerAddress& address) const
{
    const auto found = std::find_if(m_Players.begin(), m_Players.end(),
                                    [&address](const NetworkPlayerRecord& record) { return record.address == address; });
    return found != m_Players.end() ? &*found : nullptr;
}

const NetworkPlayerRecord* NetworkManager::FindPlayerByID(NetworkPlayer player) const
{
    const auto found = std::find_if(m_Players.begin(), m_Players.end(),
                                    [player](const NetworkPlayerRecord& record) { return record.playerID == player; });
    return found != m_Players.end() ? &*found : nullptr;
}

NetworkPlayerRecord* NetworkManager::FindRecordByAddress(const NetKit::PeerAddress& address)
{
    return const_cast<NetworkPlayerRecord*>(FindPlayerByAddress(address));
}

NetworkPlayerRecord* NetworkManager::FindRecordByID(NetworkPlayer player)
{
    return const_cast<NetworkPlayerRecord*>(FindPlayerByID(player));
}

NetworkPlayer NetworkManager::GetPlayerIDFromAddress(const NetKit::PeerAddress& address) const
{
    const NetworkPlayerRecord* const record = FindPlayerByAddress(address);
    return record != nullptr ? record->playerID : kNoPlayer;
}

NetKit::PeerAddress NetworkManager::GetPlayerAddress(NetworkPlayer player) const
{
    const NetworkPlayerRecord* const record = FindPlayerByID(player);
    return record != nullptr ? record->address : NetKit::PeerAddress::Unassigned();
}

std::vector<NetworkPlayer> NetworkManager::GetConnectionIDs() const
{
    std::vector<NetworkPlayer> players;
    players.reserve(m_Players.size());
    for (const NetworkPlayerRecord& record : m_Players)
        players.push_back(record.playerID);
    return players;
}

EngineString NetworkManager::GetPlayerAddressText(NetworkPlayer player) const
{
    if (player == kProxyPlayer && IsServer() && m_UseProxy)
        return EngineString(m_ProxyAddress.ToString(false).c_str());
    const NetworkPlayerRecord* const record = FindPlayerByID(player);
    return record != nullptr ? EngineString(record->address.ToString(false).c_str()) : EngineString();
}

uint16_t NetworkManager::GetPlayerPort(NetworkPlayer player) const
{
    if (player == kProxyPlayer && IsServer() && m_UseProxy)
        return m_RelayPort;
    const NetworkPlayerRecord* const record = FindPlayerByID(player);
    return record != nullptr ? record->address.port : 0;
}

EngineString NetworkManager::GetPlayerGuidText(NetworkPlayer player) const
{
    if (player == kProxyPlayer && IsServer() && m_UseProxy)
        return EngineString(m_Peer->GetGuidFromAddress(m_ProxyAddress).ToString().c_str());
    const NetworkPlayerRecord* const record = FindPlayerByID(player);
    return record != nullptr ? record->guidText : EngineString("0");
}

EngineString NetworkManager::GetLocalGuidText() const
{
    return EngineString(m_Peer->GetGuid().ToString().c_str());
}

EngineString NetworkManager::GetExternalAddressText() const
{
    return EngineString(m_Peer->GetExternalAddress(NetKit::PeerAddress::Unassigned()).ToString(false).c_str());
}

uint16_t NetworkManager::GetExternalPort() const
{
    return m_Peer->GetExternalAddress(NetKit::PeerAddress::Unassigned()).port;
}

int NetworkManager::GetLastPing(NetworkPlayer player) const
{
    const NetworkPlayerRecord* const record = FindPlayerByID(player);
    return record != nullptr ? m_Peer->GetLastPing(record->address) : -1;
}

void NetworkManager::SetReceivingEnabled(NetworkPlayer player, int group, bool enabled)
{
    NetworkPlayerRecord* const record = FindRecordByID(player);
    if (record == nullptr)
    {
        LogError("SetReceivingEnabled failed because the player is not connected.");
        return;
    }
    record->receiveGroups = enabled ? (record->receiveGroups | GroupBit(group)) : (record->receiveGroups & ~GroupBit(group));
}

void NetworkManager::SetSendingEnabledGlobal(int group, bool enabled)
{
    m_SendingGroups = enabled ? (m_SendingGroups | GroupBit(group)) : (m_SendingGroups & ~GroupBit(group));
}

void NetworkManager::SetSendingEnabledForPlayer(NetworkPlayer player, int group, bool enabled)
{
    NetworkPlayerRecord* const record = FindRecordByID(player);
    if (record == nullptr)
    {
        LogError("SetSendingEnabled failed because the player is not connected.");
        return;
    }
    LogInfo(enabled ? "Enabling sending group %d for player %d" : "Disabling sending group %d for player %d", group,
            player);
    record->sendGroups = enabled ? (record->sendGroups | GroupBit(group)) : (record->sendGroups & ~GroupBit(group));
}

bool NetworkManager::IsPlayerReceivingGroup(const NetKit::PeerAddress& address, int group) const
{
    const NetworkPlayerRecord* const record = FindPlayerByAddress(address);
    return record != nullptr && (record->receiveGroups & GroupBit(group)) != 0;
}

bool NetworkManager::IsPlayerSendingGroup(const NetKit::PeerAddress& address, int group) const
{
    const NetworkPlayerRecord* const record = FindPlayerByAddress(address);
    if (record == nullptr)
    {
        NetLog(nullptr, "NetworkPlayer instance not found for address %s, probably not connected",
               address.ToString().c_str());
        return false;
    }
    return (record->sendGroups & GroupBit(group)) != 0;
}

double NetworkManager::GetNetworkTime() const
{
    return static_cast<double>(NetKit::GetNetTime()) / 1000.0;
}

NetKit::NetTime NetworkManager::GetNetworkTimeMilliseconds() const
{
    return NetKit::GetNetTime();
}

NetworkViewInterface* NetworkManager::FindView(const NetworkViewID& id) const
{
    for (const NetworkViewInterface::ViewList* list : {&m_SyncedViews, &m_UnsyncedViews})
    {
        for (NetworkViewInterface::Node* node = list->Begin(); node != list->End(); node = node->GetNext())
        {
            if (node->GetOwner()->GetViewID() == id)
                return node->GetOwner();
        }
    }
    ErrorString(FormatString("View ID %s not found during lookup. Strange behaviour may occur", id.ToString().c_str()).c_str());
    return nullptr;
}

void NetworkManager::SendNetworkMessage(const MessageIdentifier& message, std::optional<int> argument)
{
    MessageData data = argument.has_value() ? MessageData::FromInt(*argument) : MessageData();
    SendMessageToAllActiveGameObjects(message, data);
}

NetworkManager& GetNetworkManager()
{
    return *GetNetworkManagerPtr();
}

NetworkManager* GetNetworkManagerPtr()
{
    Object* const manager = GetManagerPtrFromContext(kNetworkManagerSlot);
    return manager != nullptr && manager->GetClassID() == ClassID(NetworkManager) ? static_cast<NetworkManager*>(manager)
                                                                                   : nullptr;
}

void RegisterNetworkManagerClass()
{
    RegisterClassImplementation<NetworkManager>();
}
