/*
 * Checks how a NetworkManager starts a server, connects as a client, reports refusals and
 * failures, and ends a game, and that its settings survive storage. Tests on real sockets use raw
 * peers or a second manager on loopback and pump until an expected packet or script message shows
 * up. Tests on a MemoryTransport put packets in by hand with Arrive and then call NetworkUpdate,
 * so one update gives the result without waiting. Outcomes are read from the session state, the
 * captured log and the script messages; HeardValues accumulates over a test, so a later check also
 * lists the earlier values.
 */
#include <algorithm>
#include <vector>

#include "LogCapture.h"
#include "NetworkManagerFixture.h"
#include "Runtime/Serialize/TypeTrees/BuildTypeTree.h"
#include "Runtime/Serialize/TypeTrees/TypeTree.h"
#include "Support/MemoryTransport.h"
#include "Support/SerializeRoundTrip.h"
#include "Support/TypeTreeAssertions.h"
#include "Tools/NetServices/RelayProxy.h"

namespace
{
using NetKit::PeerAddress;

// GUIDs made here differ in word 0 only, so the argument alone decides which of two comes first.
// The fixed word 3 gives the last word a value that a round trip could lose.
GUID MakeGUID(uint32_t first)
{
    GUID guid;
    guid.data[0] = first;
    guid.data[3] = 0xABCD;
    return guid;
}

// A hello from a client at the address, on the in-memory transport.
void ArriveHello(MemoryTransport& transport, const PeerAddress& client, uint64_t guid)
{
    NetKit::PeerGuid clientGuid;
    clientGuid.value = guid;
    // The link has to be there before the packet, so that the server has a connection to answer
    // the sender on. Arrive only queues the hello; the player joins at the next NetworkUpdate.
    transport.AddLink(client, clientGuid);
    // The message ID is followed by four bytes that hold 1 with the high byte first.
    const uint8_t hello[] = {kMsgClientHello, 0, 0, 0, 1};
    transport.Arrive(hello, sizeof(hello), client, clientGuid);
}

// Writes one manager and reads the bytes into a second one, so a value found in the second can
// only have come through the stream. The values set here must differ from the defaults, or a field
// that was not stored would go unnoticed.
TEST_F(NetworkManagerTest, SettingsAndThePrefabMapSurviveARoundTrip)
{
    NetworkManager& stored = MakeManager();
    Tamso::GameObject& ball = MakeGameObject("Ball", false);
    Tamso::GameObject& crate = MakeGameObject("Crate", false);
    NetworkInstantiation::PrefabMap prefabs;
    // Ball is entered under 7 before 3, so that the lookup below shows the order of the GUIDs
    // deciding and not the order of insertion.
    prefabs[MakeGUID(7)] = PPtr<Tamso::GameObject>(&ball);
    prefabs[MakeGUID(3)] = PPtr<Tamso::GameObject>(&ball);
    prefabs[MakeGUID(5)] = PPtr<Tamso::GameObject>(&crate);
    stored.GetInstantiation().SetPrefabMap(prefabs);
    stored.GetContext().log.SetLevel(static_cast<NetworkLogLevel>(2));
    stored.GetStateSync().SetSendRate(30.0F);

    NetworkManager& loaded = MakeManager();
    ReadObject(loaded, WriteObject(stored));
    // Completes the load as for an object read from disk, before the loaded manager is queried.
    loaded.AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_EQ(loaded.GetContext().log.GetLevel(), 2);
    EXPECT_EQ(loaded.GetStateSync().GetSendRate(), 30.0F);
    ASSERT_EQ(loaded.GetInstantiation().GetPrefabMap().size(), 3u);
    // The prefab named twice answers with the first GUID in order.
    ASSERT_NE(loaded.GetInstantiation().FindPrefabGUID(ball.GetInstanceID()), nullptr);
    EXPECT_TRUE(*loaded.GetInstantiation().FindPrefabGUID(ball.GetInstanceID()) == MakeGUID(3));
    EXPECT_TRUE(*loaded.GetInstantiation().FindPrefabGUID(crate.GetInstanceID()) == MakeGUID(5));
    // The manager's own instance ID is a valid one that no map entry names, so the lookup answers
    // null.
    EXPECT_EQ(loaded.GetInstantiation().FindPrefabGUID(loaded.GetInstanceID()), nullptr);
}

// Pins the names, types and order of the stored fields. ChildNames is compared as a vector, so
// swapping two fields fails the test as surely as renaming one.
TEST_F(NetworkManagerTest, TypeTreeNamesTheStoredFields)
{
    NetworkManager& manager = MakeManager();
    TypeTree tree;
    BuildObjectTypeTree(manager, tree);
    EXPECT_EQ(tree.m_Type, "NetworkManager");
    EXPECT_EQ(ChildNames(tree), (std::vector<std::string>{"m_DebugLevel", "m_Sendrate", "m_AssetToPrefab"}));
    EXPECT_TRUE(HasTypes(tree, {{"m_DebugLevel", "int"},
                                {"m_Sendrate", "float"},
                                {"m_AssetToPrefab", "map"},
                                {"m_AssetToPrefab.Array.data", "pair"},
                                {"m_AssetToPrefab.Array.data.first", "GUID"},
                                {"m_AssetToPrefab.Array.data.first.data[0]", "unsigned int"},
                                {"m_AssetToPrefab.Array.data.first.data[3]", "unsigned int"},
                                {"m_AssetToPrefab.Array.data.second", "PPtr<GameObject>"},
                                {"m_AssetToPrefab.Array.data.second.m_FileID", "int"},
                                {"m_AssetToPrefab.Array.data.second.m_PathID", "int"}}));
}

// Starting a server while one runs closes the running game first: the script hears a disconnect,
// and the manager ends up as a server again.
TEST_F(NetworkManagerTest, ASecondServerStartEndsTheFirstGame)
{
    NetworkManager& manager = MakeManager();
    StartServer(manager);
    // The value is the server's own player ID, 0.
    EXPECT_EQ(HeardValues("OnServerInitialized"), std::vector<int>{0});
    EXPECT_TRUE(manager.GetSession().IsServer());
    EXPECT_EQ(manager.GetSession().GetPlayerID(), 0);

    StartServer(manager);
    EXPECT_EQ(HeardValues("OnDisconnectedFromServer"), std::vector<int>{19});
    // One entry for each of the two starts, since the first is still in the list.
    EXPECT_EQ(HeardValues("OnServerInitialized"), (std::vector<int>{0, 0}));
    EXPECT_TRUE(manager.GetSession().IsServer());
}

// A raw peer holds the port while the manager tries to listen on it. The failure has to come back
// as the return value and in the log, with the session still disconnected and no message sent to
// the script.
TEST_F(NetworkManagerTest, APortInUseFailsTheServerStart)
{
    NetKit::NetPeer holder;
    NetKit::PeerStartup startup;
    ASSERT_TRUE(holder.Startup(startup));
    NetworkManager& manager = MakeManager();
    LogCapture log;
    EXPECT_EQ(manager.InitializeServer(4, holder.GetBoundPort(), false), kConnectionCreateSocketOrThreadFailure);
    EXPECT_TRUE(log.Contains("Failed to initialize network interface. Is the listen port already in use?"));
    EXPECT_EQ(manager.GetSession().GetPeerType(), kPeerDisconnected);
    EXPECT_TRUE(HeardMessages().empty());
}

// A server that uses NAT does not wait for the facilitator: the script message is there straight
// after InitializeServer, without a pump.
TEST_F(NetworkManagerTest, AServerUsingNatStartsWithoutAFacilitator)
{
    NetworkManager& manager = MakeManager();
    NetKit::NetPeer& closed = MakePeer();
    // A port the system just gave out and that is closed again, so nothing is expected to answer
    // on it. The port must be read before the shutdown.
    const uint16_t nobody = closed.GetBoundPort();
    closed.Shutdown(0);
    ASSERT_TRUE(manager.GetServices().SetFacilitatorAddress("127.0.0.1"));
    manager.GetServices().SetFacilitatorPort(nobody);
    EXPECT_EQ(manager.InitializeServer(4, 0, true), kConnectionNoError);
    EXPECT_TRUE(manager.GetServices().GetUseNat());
    EXPECT_EQ(HeardValues("OnServerInitialized"), std::vector<int>{0});
}

// One answer of the proxy: how many relay ports it can hand out, and the value OnServerInitialized
// must then carry.
struct ProxyGrant
{
    uint16_t relayPorts;
    int initialized;
};

class ProxiedServerStart : public NetworkManagerTest, public testing::WithParamInterface<ProxyGrant>
{
};

// With a proxy in use InitializeServer succeeds at once, but the script is told only when the
// proxy has answered. With no relay port to give, the message still comes, carrying kNoPlayer in
// place of kProxyPlayer.
TEST_P(ProxiedServerStart, IsReportedWhenTheProxyAnswers)
{
    NetServices::RelayProxy proxy;
    NetServices::RelayProxyDesc desc;
    desc.relayPortCount = GetParam().relayPorts;
    ASSERT_TRUE(proxy.Start(desc));
    // Runs the proxy beside the test, so it can answer while the pump updates the manager. Being
    // declared after the proxy, it is destroyed before it.
    NetServices::NetServiceThread running(proxy);
    running.Start();

    NetworkManager& manager = MakeManager();
    ASSERT_TRUE(manager.GetServices().SetProxyAddress("127.0.0.1"));
    manager.GetServices().SetProxyPort(proxy.GetPort());
    manager.GetServices().SetUseProxy(true);
    EXPECT_EQ(manager.InitializeServer(4, 0, false), kConnectionNoError);
    // Must be checked before any pump, since the pump is what lets the proxy's answer in.
    EXPECT_TRUE(HeardMessages().empty());
    ASSERT_TRUE(PumpUntil([] { return !HeardValues("OnServerInitialized").empty(); }));
    EXPECT_EQ(HeardValues("OnServerInitialized"), std::vector<int>{GetParam().initialized});
    // Without a granted port there is no relayed address to ask for.
    if (GetParam().relayPorts == 0)
        return;
    // After a grant, kProxyPlayer stands for the server as seen through the proxy: the proxy's
    // address, the first relay port and the GUID of the proxy's peer.
    EXPECT_EQ(manager.GetPlayerAddressText(kProxyPlayer), "127.0.0.1");
    EXPECT_EQ(manager.GetPlayerPort(kProxyPlayer), desc.firstRelayPort);
    EXPECT_EQ(manager.GetPlayerGuidText(kProxyPlayer), proxy.GetPeer().GetGuid().ToString().c_str());
}

// Eight relay ports lead to a grant, none to a refusal.
INSTANTIATE_TEST_SUITE_P(Grants, ProxiedServerStart,
                         testing::Values(ProxyGrant{8, kProxyPlayer}, ProxyGrant{0, kNoPlayer}));

// The incoming password belongs to the server role. It must outlive InitializeServer, because it
// is set before the start, while Connect drops it.
TEST_F(NetworkManagerTest, ConnectClearsTheIncomingPasswordAndAServerStartKeepsIt)
{
    NetworkManager& manager = MakeManager();
    manager.SetIncomingPassword("secret");
    StartServer(manager);
    EXPECT_EQ(manager.GetIncomingPassword(), "secret");
    EXPECT_TRUE(manager.HasIncomingPassword());

    NetKit::NetPeer& server = MakePeer();
    // The password is gone as soon as Connect returns; no pump is needed for the checks that
    // follow.
    EXPECT_EQ(manager.Connect("127.0.0.1", server.GetBoundPort(), 0, ""), kConnectionNoError);
    EXPECT_EQ(manager.GetIncomingPassword(), "");
    EXPECT_FALSE(manager.HasIncomingPassword());
}

// An empty list is refused by the return value and a log line, before any ping could be sent.
TEST_F(NetworkManagerTest, AnEmptyAddressListIsRefused)
{
    NetworkManager& manager = MakeManager();
    LogCapture log;
    EXPECT_EQ(manager.ConnectToIPs({}, 25000, 0, ""), kConnectionEmptyConnectTarget);
    EXPECT_TRUE(log.Contains("Empty host IP list given in Connect\n"));
}

// A list of addresses is pinged first, and the client connects to whichever answers first. A later
// pong must not open a second connection.
TEST_F(NetworkManagerTest, TheFirstPongOfAnAddressListConnectsAndALaterOneIsOnlyLogged)
{
    NetworkManager& manager = MakeManager();
    NetKit::NetPeer& host = MakePeer();
    LogCapture log;
    // Both entries name the one host: its two pongs arrive one after the other.
    EXPECT_EQ(manager.ConnectToIPs({"127.0.0.1", "localhost"}, host.GetBoundPort(), 0, ""), kConnectionNoError);
    // A hello at the host shows that the first pong has already led to a full connection.
    ASSERT_TRUE(PumpUntil([&] { return FindReceived(host, kMsgClientHello) != nullptr; }));
    // The result is ignored on purpose: the next line checks the same count and prints the actual
    // number when it is wrong.
    PumpUntil([&] { return log.Count("Received pong from 127.0.0.1:") == 2; }, std::chrono::seconds(2));
    EXPECT_EQ(log.Count("Received pong from 127.0.0.1:"), 2);
    // Gives a wrong second connection time to show up before the counts are taken.
    PumpFor(std::chrono::milliseconds(100));
    EXPECT_EQ(CountReceived(host, NetKit::kMessageNewIncomingConnection), 1u);
    EXPECT_EQ(CountReceived(host, kMsgClientHello), 1u);
}

// Unlike a second server start, pinging a list of addresses leaves the running game alone. An
// unchanged bound port shows that the transport was not restarted.
TEST_F(NetworkManagerTest, AnAddressListKeepsARunningGameAndItsTransport)
{
    NetworkManager& manager = MakeManager();
    const uint16_t port = StartServer(manager);
    NetKit::NetPeer& host = MakePeer();
    EXPECT_EQ(manager.ConnectToIPs({"127.0.0.1", "localhost"}, host.GetBoundPort(), 0, ""), kConnectionNoError);
    EXPECT_TRUE(manager.GetSession().IsServer());
    EXPECT_EQ(manager.GetContext().Peer().GetBoundPort(), port);
    EXPECT_TRUE(HeardValues("OnDisconnectedFromServer").empty());
}

// Time is steered by hand here. After 5.9 seconds five whole seconds have passed and the attempt
// still stands; after 6.1 seconds it is six, and the attempt fails.
TEST_F(NetworkManagerTest, NoPongWithinFiveWholeSecondsFailsTheAddressList)
{
    NetworkManager& manager = MakeManager();
    // Must come before ConnectToIPs, so that the start of the attempt and the later updates are
    // read from the same clock.
    manager.SetClock(&FakeClock);
    NetKit::NetPeer& closed = MakePeer();
    const uint16_t nobody = closed.GetBoundPort();
    closed.Shutdown(0);
    ASSERT_EQ(manager.ConnectToIPs({"127.0.0.1", "localhost"}, nobody, 0, ""), kConnectionNoError);
    LogCapture log;
    s_FakeTime += 5.9;
    manager.NetworkUpdate();
    EXPECT_TRUE(HeardValues("OnFailedToConnect").empty());
    s_FakeTime += 0.2;
    manager.NetworkUpdate();
    EXPECT_EQ(HeardValues("OnFailedToConnect"), std::vector<int>{kConnectionInternalDirectConnectFailed});
    EXPECT_TRUE(log.Contains("Unable to connect internally to NAT target(s), no response."));
    // A further update must not report the same failure again.
    manager.NetworkUpdate();
    EXPECT_EQ(HeardValues("OnFailedToConnect").size(), 1u);
}

// One packet that ends a connection attempt: its ID, the log text expected for it, and whether it
// comes from the proxy's address or the server's.
struct TransportFailure
{
    uint8_t id;
    const char* text;
    bool fromProxy;
};

class ConnectFailures : public NetworkManagerTest, public testing::WithParamInterface<TransportFailure>
{
};

// The packet is a single byte, the ID, and that same number must reach OnFailedToConnect
// unchanged, with the session back to disconnected.
TEST_P(ConnectFailures, AreLoggedAndReportedWithTheirID)
{
    MemoryTransport* transport = nullptr;
    NetworkManager& manager = MakeManagerOnMemory(transport);
    // Only the address is set and the proxy is not switched on, so the sender's address alone
    // selects the proxy's wording.
    ASSERT_TRUE(manager.GetServices().SetProxyAddress("127.0.0.1:10746"));
    ASSERT_EQ(manager.Connect("127.0.0.1", 25000, 0, ""), kConnectionNoError);
    const PeerAddress sender = GetParam().fromProxy ? PeerAddress::FromDotted("127.0.0.1", 10746)
                                                    : PeerAddress::FromDotted("127.0.0.1", 25000);
    transport->Arrive(&GetParam().id, 1, sender);
    LogCapture log;
    manager.NetworkUpdate();
    EXPECT_TRUE(log.Contains(GetParam().text)) << log.Text();
    EXPECT_EQ(HeardValues("OnFailedToConnect"), std::vector<int>{GetParam().id});
    EXPECT_EQ(manager.GetSession().GetPeerType(), kPeerDisconnected);
}

// ID 23 is listed twice because its text depends on the sender. The texts for 15 and 16 also name
// the address given to Connect.
INSTANTIATE_TEST_SUITE_P(
    Table, ConnectFailures,
    testing::Values(
        TransportFailure{15, "The connection request to 127.0.0.1:25000 failed. Are you sure the server can be connected to?",
                         false},
        TransportFailure{16, "Failed to connect to 127.0.0.1:25000 because this system is already connected.", false},
        TransportFailure{18, "The system we attempted to connect to is not accepting new connections.", false},
        TransportFailure{21, "We preset an RSA public key which does not match what the system we connected to is using.",
                         false},
        TransportFailure{22, "We are banned from the system we attempted to connect to.", false},
        TransportFailure{23,
                         "The remote system is using a password and has refused our connection because we did not set "
                         "the correct password.",
                         false},
        TransportFailure{23,
                         "The proxy server is using a password and has refused our connection because we did not set it "
                         "correctly.",
                         true}));

// Both managers live in this process and are updated by the same pump. Only the client connects,
// so the failure heard is the client's, and the server's player table must stay empty.
TEST_F(NetworkManagerTest, AWrongPasswordIsRefusedByTheServer)
{
    NetworkManager& server = MakeManager();
    server.SetIncomingPassword("right");
    const uint16_t port = StartServer(server);
    NetworkManager& client = MakeManager();
    ASSERT_EQ(client.Connect("127.0.0.1", port, 0, "wrong"), kConnectionNoError);
    ASSERT_TRUE(PumpUntil([] { return !HeardValues("OnFailedToConnect").empty(); }));
    EXPECT_EQ(HeardValues("OnFailedToConnect"), std::vector<int>{NetKit::kMessageInvalidPassword});
    EXPECT_EQ(client.GetSession().GetPeerType(), kPeerDisconnected);
    EXPECT_EQ(server.GetSession().GetPlayers().size(), 0u);
}

// Player IDs keep counting up while init indices are reused. After player 2 leaves, the next
// client becomes player 4 but takes index 1, so the table still has three slots.
TEST_F(NetworkManagerTest, ClientsJoinInOrderAndAFreedInitIndexIsTakenAgain)
{
    NetworkManager& server = MakeManager();
    const uint16_t port = StartServer(server);
    std::vector<NetKit::NetPeer*> clients;
    for (int i = 0; i < 3; ++i)
    {
        // JoinAsClient waits for the welcome, so each client has its ID before the next one
        // starts.
        clients.push_back(JoinAsClient(server, port));
        ASSERT_NE(clients.back(), nullptr);
    }
    WelcomeFields welcome;
    ASSERT_TRUE(ReadWelcome(*FindReceived(*clients[0], kMsgClientWelcome), welcome));
    EXPECT_EQ(welcome.leading, 1);
    EXPECT_EQ(welcome.serverPlayer, 0);
    EXPECT_EQ(welcome.ownPlayer, 1);
    EXPECT_EQ(welcome.batchSize, 50);
    // Each client gets two batches of view IDs chosen by its init index: index 0 gets 1 and 2,
    // index 2 gets 5 and 6.
    EXPECT_EQ(welcome.batches, (std::vector<int32_t>{1, 2}));
    ASSERT_TRUE(ReadWelcome(*FindReceived(*clients[2], kMsgClientWelcome), welcome));
    EXPECT_EQ(welcome.ownPlayer, 3);
    EXPECT_EQ(welcome.batches, (std::vector<int32_t>{5, 6}));
    EXPECT_EQ(server.GetSession().GetConnectionIDs(), (std::vector<NetworkPlayer>{1, 2, 3}));
    EXPECT_EQ(HeardValues("OnPlayerConnected"), (std::vector<int>{1, 2, 3}));

    clients[1]->Shutdown(200);
    ASSERT_TRUE(PumpUntil([&] { return server.GetSession().GetPlayers().size() == 2; }));
    EXPECT_EQ(HeardValues("OnPlayerDisconnected"), std::vector<int>{2});
    NetKit::NetPeer* const fourth = JoinAsClient(server, port);
    ASSERT_NE(fourth, nullptr);
    const NetworkPlayerRecord* const record = server.GetSession().FindPlayerByID(4);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->initIndex, 1);
    EXPECT_EQ(server.GetSession().GetPlayerSlotCount(), 3u);

    // With -1 the limit becomes the present number of players, here 1, 3 and 4, so three.
    server.SetMaxConnections(-1);
    EXPECT_EQ(server.GetSession().GetMaxConnections(), 3);
}

// Address, port and GUID come from the link the hello arrived on. An unknown player gets a plain
// value, such as -1 for the ping, and no error.
TEST_F(NetworkManagerTest, PlayerQueriesAnswerFromTheTable)
{
    MemoryTransport* transport = nullptr;
    NetworkManager& server = MakeManagerOnMemory(transport);
    ASSERT_EQ(server.InitializeServer(4, 0, false), kConnectionNoError);
    ArriveHello(*transport, PeerAddress::FromDotted("192.168.1.20", 41000), 987654321);
    server.NetworkUpdate();
    ASSERT_EQ(server.GetSession().GetConnectionIDs(), std::vector<NetworkPlayer>{1});
    EXPECT_EQ(server.GetPlayerAddressText(1), "192.168.1.20");
    EXPECT_EQ(server.GetPlayerPort(1), 41000);
    EXPECT_EQ(server.GetPlayerGuidText(1), "987654321");
    EXPECT_EQ(server.GetLastPing(1), 1);
    // Asked twice, because a query must not change the next answer, for a known player or an
    // unknown one.
    EXPECT_EQ(server.GetLastPing(1), server.GetLastPing(1));
    EXPECT_EQ(server.GetLastPing(9), -1);
    EXPECT_EQ(server.GetLastPing(9), -1);
    // Without a proxy -2 is a player like any other that is not in the table.
    EXPECT_EQ(server.GetPlayerAddressText(kProxyPlayer), "");
    EXPECT_EQ(server.GetPlayerPort(kProxyPlayer), 0);
    EXPECT_EQ(server.GetPlayerGuidText(kProxyPlayer), "0");
    EXPECT_EQ(server.GetLocalGuidText(), "424242");
}

// Disconnect has to put back everything a game leaves in the session, or the next game would start
// with old players, slots or prefix.
TEST_F(NetworkManagerTest, DisconnectStopsSendingAndResetsTheConnection)
{
    MemoryTransport* transport = nullptr;
    NetworkManager& server = MakeManagerOnMemory(transport);
    ASSERT_EQ(server.InitializeServer(4, 0, false), kConnectionNoError);
    ArriveHello(*transport, PeerAddress::FromDotted("192.168.1.20", 41000), 5);
    server.NetworkUpdate();
    // A prefix other than 0 makes its reset visible below.
    server.GetSession().SetLevelPrefix(3);
    EXPECT_EQ(server.GetSession().GetSendingGroups(), kAllGroups);

    server.Disconnect(0);
    EXPECT_EQ(server.GetSession().GetSendingGroups(), 0u);
    EXPECT_EQ(server.GetSession().GetPeerType(), kPeerDisconnected);
    EXPECT_EQ(server.GetSession().GetPlayerID(), kNoPlayer);
    EXPECT_EQ(server.GetSession().GetPlayers().size(), 0u);
    EXPECT_EQ(server.GetSession().GetLevelPrefix(), 0);
    EXPECT_EQ(server.GetSession().GetPlayerSlotCount(), 0u);
    EXPECT_EQ(HeardValues("OnDisconnectedFromServer"), std::vector<int>{19});
    // A second call finds no game to end, so the script hears nothing more.
    server.Disconnect(0);
    EXPECT_EQ(HeardValues("OnDisconnectedFromServer").size(), 1u);
}

// The manager was never started, so player 3 cannot be in its table and the request ends in a log
// line.
TEST_F(NetworkManagerTest, CloseConnectionNeedsAConnectedPlayer)
{
    NetworkManager& manager = MakeManager();
    LogCapture log;
    manager.CloseConnection(3, true);
    EXPECT_TRUE(log.Contains("Couldn't close connection because the player is not connected."));
}
}
