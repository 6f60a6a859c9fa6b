/*
 * Runs the life of a network session: it starts the transport as a server or client, ends
 * connections, and answers questions about players, addresses and time. The work is split among
 * parts that share m_Context, with its transport, log, settings and clock, while m_Session holds
 * the role and the players. Each start first goes through Disconnect, except a connect to several
 * hosts, which reuses a transport that is already running. Disconnect stops the transport, tells
 * scripts, and only then clears the session, so a start must store its new session values after
 * that call.
 */
#include "Runtime/Network/NetworkManager.h"

#include <algorithm>

#include "Platform/NetKit/NetClock.h"
#include "Platform/NetKit/NetPeer.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Network/NetworkAddresses.h"
#include "Runtime/Network/NetworkRPC.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Threads/TimeSinceStartup.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// Also the time a client's connect allows for closing the previous session.
constexpr int kServerStartBlockMilliseconds = 200;
constexpr int kQuitBlockMilliseconds = 100;

const char* const kConnectStartFailed = "Failed to initialize network connection before connecting.";
}

// The parts keep references to one another: m_Instantiation is given m_StateSync, which in turn is
// given the allocator living inside m_Instantiation. C++ constructs members in the order the class
// declares them, not in the order of this list, so moving a declaration can change what already
// exists when a constructor runs.
NetworkManager::NetworkManager(MemLabelId label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode),
      m_Context(TAMSO_NEW_OWNED(NetKit::NetPeer, kMemNetwork)(), &GetTimeSinceStartup),
      m_Session(m_Context.log),
      m_Services(m_Context),
      m_RPC(m_Context, m_Session, m_Services),
      m_Instantiation(m_Context, m_Session, m_RPC, m_StateSync),
      m_StateSync(m_Context, m_Session, m_Services, m_Instantiation.GetAllocator())
{
    RegisterReservedRPCs();
}

NetworkManager::~NetworkManager()
{
    // The services stop using the transport before it shuts down. Unlike Disconnect, this sends no
    // message to scripts and does not wait.
    m_Services.ShutdownTesterAndPings();
    m_Context.Peer().Shutdown(0);
    m_Services.DetachFromTransport();
}

template<class TransferFunction>
void NetworkManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The same code loads and saves, so each value goes through a local: loading overwrites it,
    // while saving hands the setter the value it already had. Only the forward prefab map is
    // transferred; AwakeAfterLoad derives the reverse one from it.
    int debugLevel = m_Context.log.GetLevel();
    transfer.Transfer(debugLevel, "m_DebugLevel");
    m_Context.log.SetLevel(static_cast<NetworkLogLevel>(debugLevel));
    float sendRate = m_StateSync.GetSendRate();
    transfer.Transfer(sendRate, "m_Sendrate");
    m_StateSync.SetSendRate(sendRate);
    transfer.Transfer(m_Instantiation.GetStoredPrefabMap(), "m_AssetToPrefab");
}

IMPLEMENT_OBJECT_SERIALIZE(NetworkManager)

void NetworkManager::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    m_Instantiation.RebuildPrefabReverseMap();
}

void NetworkManager::SetSettings(const NetworkManagerSettings& settings)
{
    // Invalid settings are ignored as a whole and the previous ones stay. The transport bounds are
    // read in StartTransport, so a change to them does not reach a transport that is already
    // running.
    if (settings.IsValid())
        m_Context.settings = settings;
}

void NetworkManager::SetClock(NetworkClockFunction clock)
{
    // Null brings back the default clock, so the context is never left without one.
    m_Context.clock = clock != nullptr ? clock : &GetTimeSinceStartup;
}

void NetworkManager::ReplaceTransport(OwnedPtr<NetKit::NetPeerInterface, kMemNetwork> transport)
{
    if (transport == nullptr)
        return;
    // The services must let go of the old transport before the assignment below destroys it. The
    // new one knows none of the reserved calls, so they are registered again once it is in place.
    m_Services.DetachFromTransport();
    m_Context.Peer().Shutdown(0);
    m_Context.peer = std::move(transport);
    m_Services.AttachToTransport();
    RegisterReservedRPCs();
}

void NetworkManager::RegisterReservedRPCs()
{
    m_Instantiation.RegisterReservedRPCs();
    RegisterScriptRPCNames(*this);
}

bool NetworkManager::StartTransport(uint16_t connections, uint16_t localPort)
{
    NetKit::PeerStartup startup;
    startup.maxConnections = connections;
    startup.localPort = localPort;
    startup.sleepMilliseconds = 1;
    startup.bounds = m_Context.settings.transport;
    return m_Context.Peer().Startup(startup);
}

NetworkConnectionError NetworkManager::InitializeServer(int connections, int listenPort, bool useNat)
{
    // Security is kept here, unlike in the client paths: InitializeSecurity refuses to run on an
    // active transport, so a server has to call it before this method, and a reset would undo it
    // along with the incoming password.
    Disconnect(kServerStartBlockMilliseconds, false);
    m_Session.SetMaxConnections(connections);
    m_Services.SetUseNat(useNat);
    // Two links beside the players' (the facilitator and the master server), counted once the
    // players' count is known to leave room for them.
    const bool countFits = connections >= 0 && connections <= NetKit::PeerStartup::kMaxConnections - 2;
    // The ranges are tested before the casts, since a uint16_t would wrap: port 65536 would become
    // 0. The || also keeps the transport from starting on a bad value. With 32 players allowed, it
    // starts with 34 links.
    if (!countFits || listenPort < 0 || listenPort > 0xFFFF ||
        !StartTransport(static_cast<uint16_t>(connections + 2), static_cast<uint16_t>(listenPort)))
    {
        Log().Error("Failed to initialize network interface. Is the listen port already in use?");
        return kConnectionCreateSocketOrThreadFailure;
    }
    NetKit::NetPeerInterface& peer = m_Context.Peer();
    // Incoming links are limited to the players' count, which keeps the two extra ones free for
    // links this side opens itself.
    peer.SetMaximumIncomingConnections(static_cast<uint16_t>(connections));
    m_Instantiation.BeginServer();
    m_Session.BeginServer();
    Log().Info("Running as server. Player ID is 0.");

    // A facilitator that can't be reached is logged but does not stop the server from starting.
    if (m_Services.GetUseNat() && !peer.IsConnected(m_Services.GetFacilitatorAddress()))
    {
        if (!m_Context.ConnectTo(m_Services.GetKnownFacilitatorAddress(), EngineString()))
            Log().Error("Failed to connect to NAT facilitator\n");
    }
    if (m_Services.GetUseProxy())
    {
        // OnServerInitialized follows when the proxy answers.
        if (!m_Context.ConnectTo(m_Services.GetProxyAddress(), m_Services.GetProxyPassword()))
            Log().Error("Failed to connect to proxy server at %s.", m_Services.GetKnownProxyAddress().ToString().c_str());
        return kConnectionNoError;
    }
    // Without a proxy the server is ready at once, so scripts are told before this method returns.
    SendNetworkMessage(kOnServerInitialized, m_Session.GetPlayerID());
    return kConnectionNoError;
}

void NetworkManager::InitializeSecurity()
{
    if (m_Context.Peer().IsActive())
    {
        Log().Error("You may not be connected when initializing security layer.");
        return;
    }
    m_Context.Peer().InitializeSecurity();
}

NetworkConnectionError NetworkManager::Connect(const char* host, int remotePort, int localPort, const char* password)
{
    // A client start drops the security layer and incoming password that an earlier server role
    // may have left.
    Disconnect(kServerStartBlockMilliseconds, true);
    if (localPort < 0 || localPort > 0xFFFF || !StartTransport(2, static_cast<uint16_t>(localPort)))
    {
        Log().Error("%s", kConnectStartFailed);
        return kConnectionCreateSocketOrThreadFailure;
    }
    return ConnectToHost(host, static_cast<uint16_t>(remotePort), password);
}

NetworkConnectionError NetworkManager::ConnectToHost(const char* host, uint16_t port, const char* password)
{
    // Connecting by host name goes without the facilitator; ConnectToGuid is the path that turns
    // NAT use on.
    m_Services.SetUseNat(false);
    const EngineString passwordText(password != nullptr ? password : "");
    if (m_Services.GetUseProxy())
    {
        if (!m_Context.ConnectTo(m_Services.GetProxyAddress(), m_Services.GetProxyPassword()))
        {
            Log().Error("Failed to connect to proxy server at %s\n", m_Services.GetKnownProxyAddress().ToString().c_str());
            return kConnectionCreateSocketOrThreadFailure;
        }
        Log().Info("Sent connect request to proxy at %s\n", m_Services.GetKnownProxyAddress().ToString().c_str());
        // The connect request went to the proxy, so the real server's address and password are
        // kept in the session for use after the proxy link.
        NetKit::PeerAddress server;
        server.port = port;
        if (host != nullptr && server.SetFromText(host))
            m_Session.SetServerAddress(server);
        if (!passwordText.empty())
            m_Session.SetConnectPassword(passwordText);
    }
    else
    {
        NetKit::ConnectDesc connect;
        connect.host = host;
        connect.port = port;
        // The pointer leads into passwordText, which has to stay alive and unchanged until Connect
        // returns. A null password was turned into an empty text above, giving length 0.
        connect.password = reinterpret_cast<const uint8_t*>(passwordText.data());
        connect.passwordLength = passwordText.size();
        if (!m_Context.Peer().Connect(connect))
        {
            Log().Error("Failed to connect. This is caused by an incorrect parameters, internal error or too many "
                        "existing connections.");
            return kConnectionIncorrectParameters;
        }
    }
    // Success means the attempt has begun, not that the server accepted it; the player ID is still
    // unknown at this point.
    Log().Info("Running as client. No player ID set yet.");
    return kConnectionNoError;
}

NetworkConnectionError NetworkManager::ConnectToIPs(const std::vector<EngineString>& hosts, int remotePort,
                                                    int localPort, const char* password)
{
    if (hosts.empty())
    {
        Log().Error("Empty host IP list given in Connect\n");
        return kConnectionEmptyConnectTarget;
    }
    // A single host needs no probing and takes the ordinary path, including its Disconnect.
    if (hosts.size() == 1)
        return Connect(hosts.front().c_str(), remotePort, localPort, password);
    if (password != nullptr && password[0] != '\0')
        m_Session.SetConnectPassword(password);
    NetKit::NetPeerInterface& peer = m_Context.Peer();
    for (const EngineString& host : hosts)
    {
        if (host.empty())
            continue;
        // The transport is started at the first non-empty host and later hosts find it active, so
        // the local port is checked and used only when nothing was running yet.
        if (!peer.IsActive() &&
            (localPort < 0 || localPort > 0xFFFF || !StartTransport(2, static_cast<uint16_t>(localPort))))
        {
            Log().Error("%s", kConnectStartFailed);
            return kConnectionCreateSocketOrThreadFailure;
        }
        // Each candidate is only pinged here; no connect request is sent from this loop. The
        // session is told the time of the attempt so that the direct connect can be carried on
        // later.
        peer.Ping(host.c_str(), static_cast<uint16_t>(remotePort));
        m_Session.BeginDirectConnect(m_Context.Now());
    }
    return kConnectionNoError;
}

NetworkConnectionError NetworkManager::ConnectToGuid(const NetKit::PeerGuid& guid, const char* password)
{
    m_Services.SetUseNat(true);
    // Disconnect resets the session, so the password and NAT target are stored further down, after
    // it. The NAT flag belongs to the services, which Disconnect leaves alone, and can be set
    // before.
    Disconnect(kServerStartBlockMilliseconds, true);
    if (!StartTransport(2, 0))
    {
        Log().Error("%s", kConnectStartFailed);
        return kConnectionCreateSocketOrThreadFailure;
    }
    if (!m_Context.ConnectTo(m_Services.GetFacilitatorAddress(), EngineString()))
    {
        Log().Error("Failed to connect to NAT facilitator at %s\n",
                    m_Services.GetKnownFacilitatorAddress().ToString().c_str());
        return kConnectionCreateSocketOrThreadFailure;
    }
    Log().Info("Sent connect request to facilitator at %s\n", m_Services.GetKnownFacilitatorAddress().ToString().c_str());
    if (password != nullptr && password[0] != '\0')
        m_Session.SetConnectPassword(password);
    m_Session.SetNatTarget(guid);
    return kConnectionNoError;
}

void NetworkManager::Disconnect(int blockMilliseconds, bool resetSecurity)
{
    // The cast gives null both for an empty slot and for a manager of another class, and the
    // notice is then skipped.
    if (MasterServerLink* const link = dynamic_cast<MasterServerLink*>(GetManagerPtrFromContext(kMasterServerInterfaceSlot)))
        link->OnNetworkDisconnect();
    NetKit::NetPeerInterface& peer = m_Context.Peer();
    // Negative times become 0 before the cast; otherwise -1 would turn into a wait of 4294967295
    // milliseconds.
    peer.Shutdown(static_cast<uint32_t>(std::max(blockMilliseconds, 0)));
    // Scripts still see the old peer type and players here.
    if (m_Session.IsServer() || m_Session.IsClient())
        SendNetworkMessage(kOnDisconnectedFromServer, NetKit::kMessageDisconnectionNotification);
    // Done after the shutdown, when the transport no longer serves a connection.
    if (resetSecurity)
    {
        peer.DisableSecurity();
        peer.SetIncomingPassword(nullptr, 0);
    }
    ResetConnectionState();
}

// Clears what belongs to one session: roles and players, pending joins, buffered calls and initial
// states. Settings, prefabs and the services' NAT and proxy choices survive it and carry over to
// the next start.
void NetworkManager::ResetConnectionState()
{
    m_Session.Reset();
    m_RelayedJoins.Clear();
    m_DirectJoins.Clear();
    m_RPC.ClearBuffer();
    m_StateSync.ResetSendTime();
    m_StateSync.ClearInitialStates();
}

void NetworkManager::NetworkShutdown()
{
    // Does nothing unless the input manager exists and reports that the program should quit, so a
    // shutdown call at any other time leaves the session running.
    const InputManager* const input = GetInputManagerPtr();
    if (input == nullptr || !input->m_ShouldQuit)
        return;
    Disconnect(kQuitBlockMilliseconds, true);
    // Besides ending the session, quitting puts back the configuration that Disconnect leaves in
    // place: the view ID minimum, the connection limit and the services.
    m_Instantiation.SetMinimumAllocatableViewIDs(ViewIDBatchAllocator::kDefaultMinimum);
    m_Session.SetMaxConnections(0);
    m_Services.ResetServices();
}

void NetworkManager::CloseConnection(NetworkPlayer player, bool sendNotification)
{
    const NetworkPlayerRecord* const record = m_Session.FindPlayerByID(player);
    if (record == nullptr)
    {
        Log().Error("Couldn't close connection because the player is not connected.");
        return;
    }
    // The record goes when the transport reports the link's end.
    m_Context.Peer().CloseConnection(record->address, sendNotification);
}

void NetworkManager::SetIncomingPassword(const EngineString& password)
{
    // A longer password is cut to the transport's maximum without an error, so GetIncomingPassword
    // may return less than was set.
    m_Context.Peer().SetIncomingPassword(reinterpret_cast<const uint8_t*>(password.data()),
                                         std::min(password.size(), NetKit::kMaxPasswordLength));
}

EngineString NetworkManager::GetIncomingPassword() const
{
    const NetKit::NetBytes password = m_Context.Peer().GetIncomingPassword();
    return EngineString(password.begin(), password.end());
}

bool NetworkManager::HasIncomingPassword() const
{
    return !m_Context.Peer().GetIncomingPassword().empty();
}

void NetworkManager::SetMaxConnections(int connections)
{
    if (connections == -1)
        connections = static_cast<int>(m_Session.GetPlayers().size());
    connections = std::clamp(connections, 0, int(NetKit::PeerStartup::kMaxConnections));
    // The clamp above makes this cast lossless.
    m_Context.Peer().SetMaximumIncomingConnections(static_cast<uint16_t>(connections));
    m_Session.SetMaxConnections(connections);
    UpdateIncomingSlots();
}

EngineString NetworkManager::GetPlayerAddressText(NetworkPlayer player) const
{
    // On a server using a proxy, kProxyPlayer stands for the proxy itself, so it is answered from
    // the services before the player records are searched. An unknown player gives an empty text
    // here, port 0, GUID text "0" and ping -1 in the methods below.
    if (player == kProxyPlayer && m_Session.IsServer() && m_Services.GetUseProxy())
        return EngineString(m_Services.GetKnownProxyAddress().ToString(false).c_str());
    const NetworkPlayerRecord* const record = m_Session.FindPlayerByID(player);
    return record != nullptr ? EngineString(record->address.ToString(false).c_str()) : EngineString();
}

uint16_t NetworkManager::GetPlayerPort(NetworkPlayer player) const
{
    // This is the port the proxy relays for this server, not the port of the proxy's own address.
    if (player == kProxyPlayer && m_Session.IsServer() && m_Services.GetUseProxy())
        return m_Services.GetRelayPort();
    const NetworkPlayerRecord* const record = m_Session.FindPlayerByID(player);
    return record != nullptr ? record->address.port : 0;
}

EngineString NetworkManager::GetPlayerGuidText(NetworkPlayer player) const
{
    if (player == kProxyPlayer && m_Session.IsServer() && m_Services.GetUseProxy())
        return EngineString(m_Context.Peer().GetGuidFromAddress(m_Services.GetKnownProxyAddress()).ToString().c_str());
    const NetworkPlayerRecord* const record = m_Session.FindPlayerByID(player);
    return record != nullptr ? record->guidText : EngineString("0");
}

EngineString NetworkManager::GetLocalGuidText() const
{
    return EngineString(m_Context.Peer().GetGuid().ToString().c_str());
}

EngineString NetworkManager::GetExternalAddressText() const
{
    return EngineString(
        m_Context.Peer().GetExternalAddress(NetKit::PeerAddress::Unassigned()).ToString(false).c_str());
}

uint16_t NetworkManager::GetExternalPort() const
{
    return m_Context.Peer().GetExternalAddress(NetKit::PeerAddress::Unassigned()).port;
}

int NetworkManager::GetLastPing(NetworkPlayer player) const
{
    const NetworkPlayerRecord* const record = m_Session.FindPlayerByID(player);
    return record != nullptr ? m_Context.Peer().GetLastPing(record->address) : -1;
}

bool NetworkManager::IsViewIDMine(const NetworkViewID& id) const
{
    // Ownership follows the batch the ID was allocated from: the view is ours if that batch was
    // handed to our player, whoever asks.
    return m_Instantiation.GetViewIDOwner(id) == m_Session.GetPlayerID();
}

double NetworkManager::GetNetworkTime() const
{
    // Converted to double before dividing so that fractions survive: 1500 milliseconds give 1.5
    // seconds.
    return static_cast<double>(NetKit::GetNetTime()) / 1000.0;
}

NetKit::NetTime NetworkManager::GetNetworkTimeMilliseconds() const
{
    return NetKit::GetNetTime();
}

ConnectionTesterContext NetworkManager::TesterContext() const
{
    ConnectionTesterContext context;
    context.isServer = m_Session.IsServer();
    context.serverPort = m_Context.Peer().GetBoundPort();
    context.havePublicAddress = HavePublicAddress();
    context.now = m_Context.Now();
    return context;
}

bool NetworkManager::HavePublicAddress() const
{
    // The leading :: selects the free function; without it the name would find this method, which
    // would call itself without end.
    return ::HavePublicAddress();
}

EngineString NetworkManager::GetLocalIP() const
{
    return ::GetLocalIP(m_Context.settings.localAddressProbe.c_str());
}

void NetworkManager::SendNetworkMessage(const MessageIdentifier& message, std::optional<int> argument)
{
    // An optional keeps "no argument" apart from an argument of 0, which matters because the
    // server's own player ID is 0.
    MessageData data = argument.has_value() ? MessageData::FromInt(*argument) : MessageData();
    SendMessageToAllActiveGameObjects(message, data);
}

NetworkManager& GetNetworkManager()
{
    // Requires that the manager exists; callers that may run without one use GetNetworkManagerPtr
    // and test for null.
    return *GetNetworkManagerPtr();
}

NetworkManager* GetNetworkManagerPtr()
{
    Object* const manager = GetManagerPtrFromContext(kNetworkManagerSlot);
    // The class is compared before the static_cast, which checks nothing itself, so an empty slot
    // or an object of another class gives null.
    return manager != nullptr && manager->GetClassID() == ClassID(NetworkManager) ? static_cast<NetworkManager*>(manager)
                                                                                   : nullptr;
}

void RegisterNetworkManagerClass()
{
    RegisterClassImplementation<NetworkManager>();
}
