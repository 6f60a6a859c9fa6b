/*
 * Drives the joining of clients whose traffic reaches the server through a relay proxy. The first
 * fixture runs a real proxy next to the test and pumps whole managers until the expected events
 * appear in a shared list of heard messages; one of its tests uses bare peers instead and writes
 * the proxy's messages by hand. The second fixture puts a server on an in-memory transport, hands
 * it relayed messages as bytes and steps a fake clock, so that time limits are crossed without
 * waiting. In both, a manager gets its proxy settings before it starts a server or connects.
 */
#include <algorithm>
#include <memory>
#include <vector>

#include "LogCapture.h"
#include "NetworkManagerFixture.h"
#include "Support/MemoryTransport.h"
#include "Tools/NetServices/RelayProxy.h"

namespace
{
using NetKit::PeerAddress;

// True as soon as one of the values heard with this message equals the given one. Older events
// count too, so a second wait for the same pair returns at once unless the list was cleared or the
// values are counted instead.
bool Heard(const char* message, int value)
{
    const std::vector<int> values = HeardValues(message);
    return std::find(values.begin(), values.end(), value) != values.end();
}

// A server with a password behind a relay proxy of the test process, and the clients that join it
// through the proxy, every address 127.0.0.1.
class RelayedJoinTest : public NetworkManagerTest
{
protected:
    // The base comes first, then the proxy, then the thread that serves it. The proxy has to be
    // started before a test asks for its port, which UseProxy hands to the managers.
    void SetUp() override
    {
        NetworkManagerTest::SetUp();
        ASSERT_TRUE(proxy.Start(NetServices::RelayProxyDesc()));
        running = std::make_unique<NetServices::NetServiceThread>(proxy);
        running->Start();
    }
    // Undoes SetUp backwards: the thread holds a reference to the proxy, so it is destroyed before
    // the proxy is stopped.
    void TearDown() override
    {
        running.reset();
        proxy.Stop();
        NetworkManagerTest::TearDown();
    }

    // Has to run before the manager starts or connects. The port is read from the running proxy,
    // so no fixed port number is needed.
    void UseProxy(NetworkManager& manager)
    {
        manager.GetServices().SetProxyAddress("127.0.0.1");
        manager.GetServices().SetProxyPort(proxy.GetPort());
        manager.GetServices().SetUseProxy(true);
    }

    // The server's port once the proxy granted it a relay port.
    uint16_t StartRelayedServer(NetworkManager& server, int connections, const char* password, bool secure)
    {
        // A null password leaves the server without one. Password and security are both set before
        // the server starts, so they hold from the first client on.
        if (password != nullptr)
            server.SetIncomingPassword(password);
        if (secure)
            server.InitializeSecurity();
        UseProxy(server);
        const uint16_t port = StartServer(server, connections);
        // Starting returns before the proxy has answered, so this waits for the event that carries
        // kProxyPlayer. A client that connected earlier could ask the proxy for a server it does
        // not know yet. The check is an EXPECT because a fatal assertion cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(PumpUntil([] { return Heard("OnServerInitialized", kProxyPlayer); }));
        return port;
    }

    // The manager is made and pointed at the proxy, but not connected. Callers connect to the
    // server's own address and port, and the settings made here take the connection through the
    // proxy.
    NetworkManager& RelayedClient()
    {
        NetworkManager& client = MakeManager();
        UseProxy(client);
        return client;
    }

    NetServices::RelayProxy proxy;
    std::unique_ptr<NetServices::NetServiceThread> running;
};

TEST_F(RelayedJoinTest, ARelayedClientJoinsOnlyWithTheServersPassword)
{
    for (const bool secure : {false, true})
    {
        SCOPED_TRACE(secure ? "secure" : "plain");
        // The events of the plain pass would otherwise satisfy the waits of the secure pass at
        // once, and the count of two failures below would start from two.
        HeardMessages().clear();
        NetworkManager& server = MakeManager();
        const uint16_t port = StartRelayedServer(server, 8, "pw", secure);

        NetworkManager& wrong = RelayedClient();
        // Captures from before the first refused join up to the end of the pass, so the later
        // check that no proxied client was registered covers both refused clients.
        LogCapture log;
        ASSERT_EQ(wrong.Connect("127.0.0.1", port, 0, "x"), kConnectionNoError);
        ASSERT_TRUE(PumpUntil([] { return Heard("OnFailedToConnect", NetKit::kMessageInvalidPassword); }));
        EXPECT_TRUE(log.Contains("The remote system is using a password and has refused our connection because we did "
                                 "not set the correct password."))
            << log.Text();
        NetworkManager& none = RelayedClient();
        ASSERT_EQ(none.Connect("127.0.0.1", port, 0, ""), kConnectionNoError);
        // Waits for a count, since the first client's failure is already in the list and Heard
        // would return true before the second client had its answer.
        ASSERT_TRUE(PumpUntil([] { return HeardValues("OnFailedToConnect").size() == 2; }));
        EXPECT_EQ(HeardValues("OnFailedToConnect"),
                  (std::vector<int>{NetKit::kMessageInvalidPassword, NetKit::kMessageInvalidPassword}));
        EXPECT_FALSE(wrong.GetSession().IsClient());
        EXPECT_FALSE(none.GetSession().IsClient());
        // A refused client must leave nothing behind on the server, so the player count stays 0
        // until the client with the right password joins and makes it 1.
        EXPECT_EQ(server.GetSession().GetPlayers().size(), 0u);
        EXPECT_FALSE(log.Contains("Registering new proxied client")) << log.Text();

        NetworkManager& right = RelayedClient();
        ASSERT_EQ(right.Connect("127.0.0.1", port, 0, "pw"), kConnectionNoError);
        ASSERT_TRUE(PumpUntil([&] { return right.GetSession().IsClient(); }));
        EXPECT_EQ(server.GetSession().GetPlayers().size(), 1u);
        EXPECT_TRUE(server.GetSession().FindPlayerByID(right.GetSession().GetPlayerID())->relayed);
        EXPECT_EQ(HeardValues("OnPlayerConnected"), std::vector<int>{right.GetSession().GetPlayerID()});
        server.Disconnect(0);
        for (NetworkManager* client : {&wrong, &none, &right})
            client->Disconnect(0);
    }
}

TEST_F(RelayedJoinTest, RelayedClientsTakeTheServersConnectionSlotsAsDirectOnesDo)
{
    NetworkManager& server = MakeManager();
    const uint16_t port = StartRelayedServer(server, 1, nullptr, false);
    NetworkManager& first = RelayedClient();
    ASSERT_EQ(first.Connect("127.0.0.1", port, 0, ""), kConnectionNoError);
    ASSERT_TRUE(PumpUntil([&] { return first.GetSession().IsClient(); }));
    // The server was started with one connection and the relayed client has taken it: 1 - 1 = 0
    // are left for the transport to give to direct clients.
    EXPECT_EQ(server.GetContext().Peer().GetMaximumIncomingConnections(), 0);

    NetworkManager& second = RelayedClient();
    ASSERT_EQ(second.Connect("127.0.0.1", port, 0, ""), kConnectionNoError);
    ASSERT_TRUE(PumpUntil([] { return Heard("OnFailedToConnect", NetKit::kMessageNoFreeIncomingConnections); }));
    EXPECT_FALSE(second.GetSession().IsClient());

    // A bare peer goes straight to the server's port without the proxy. It is refused for the same
    // reason as the second relayed client, which shows that both kinds draw on one set of slots.
    NetKit::NetPeer& direct = MakePeer();
    NetKit::ConnectDesc connect;
    connect.host = "127.0.0.1";
    connect.port = port;
    ASSERT_TRUE(direct.Connect(connect));
    ASSERT_TRUE(PumpUntil([&] { return FindReceived(direct, NetKit::kMessageNoFreeIncomingConnections) != nullptr; }));
    EXPECT_EQ(server.GetSession().GetPlayers().size(), 1u);

    // A slot the relayed client gives back is a slot again.
    first.Disconnect(200);
    ASSERT_TRUE(PumpUntil([&] { return server.GetSession().GetPlayers().size() == 0; }));
    EXPECT_EQ(server.GetContext().Peer().GetMaximumIncomingConnections(), 1);
}

TEST_F(RelayedJoinTest, TheProxyLetsAClientGoOnceItsServerRefusedIt)
{
    // Both peers are linked only to the proxy, so each message they send goes to this address, and
    // the peer it is meant for is named inside the message.
    const PeerAddress proxyAddress = LoopbackAddress(proxy.GetPort());
    NetKit::NetPeer& server = MakePeer();
    NetKit::NetPeer& client = MakePeer();
    NetKit::ConnectDesc connect;
    connect.host = "127.0.0.1";
    connect.port = proxy.GetPort();
    ASSERT_TRUE(server.Connect(connect));
    ASSERT_TRUE(client.Connect(connect));
    ASSERT_TRUE(PumpUntil([&] {
        return FindReceived(server, NetKit::kMessageConnectionAccepted) != nullptr &&
               FindReceived(client, NetKit::kMessageConnectionAccepted) != nullptr;
    }));
    NetKit::BitStream hello;
    hello.WriteUInt8(kMsgProxyServerHello);
    hello.WriteInt32(1);
    server.Send(hello, NetKit::kPriorityHigh, NetKit::kReliableOrdered, 0, proxyAddress);
    // The proxy's answer to the hello is awaited before the client asks for this server, since the
    // two come over separate links and could otherwise arrive in the other order.
    ASSERT_TRUE(PumpUntil([&] { return FindReceived(server, kMsgProxyServerHello) != nullptr; }));
    NetKit::BitStream join;
    join.WriteUInt8(kMsgProxyClientHello);
    join.WriteInt32(1);
    // The join names the wanted server by its address, which is how the proxy finds the link to
    // pass it on to.
    join.WriteAddress(AddressOf(server));
    join.WriteBit(false);
    join.WriteBit(false);
    join.WriteInt32(1);
    client.Send(join, NetKit::kPriorityHigh, NetKit::kReliableOrdered, 0, proxyAddress);
    ASSERT_TRUE(PumpUntil([&] { return FindReceived(server, kMsgProxyRelayed) != nullptr; }));

    // The wrapper is the message ID and the client's address; the two bytes after them are the
    // message proper. The proxy strips the wrapper, so the client receives exactly 2 bytes, the
    // refusal's ID and the reason.
    NetKit::BitStream refusal;
    refusal.WriteUInt8(kMsgProxyToPlayer);
    refusal.WriteAddress(AddressOf(client));
    refusal.WriteUInt8(kMsgRelayedJoinRefused);
    refusal.WriteUInt8(NetKit::kMessageInvalidPassword);
    server.Send(refusal, NetKit::kPriorityHigh, NetKit::kReliableOrdered, 0, proxyAddress);
    // The end of the link is awaited first and the refusal looked up afterwards: it must already
    // have arrived, or the client would be cut off without learning why.
    ASSERT_TRUE(PumpUntil([&] { return FindReceived(client, NetKit::kMessageDisconnectionNotification) != nullptr; }));
    const NetKit::NetPacket* const told = FindReceived(client, kMsgRelayedJoinRefused);
    ASSERT_NE(told, nullptr);
    ASSERT_EQ(told->GetLength(), 2u);
    EXPECT_EQ(told->GetData()[1], NetKit::kMessageInvalidPassword);
    // The server hears nothing of the client it let go.
    PumpFor(std::chrono::milliseconds(100));
    // The one counted message is the join itself. A report that the client left would come wrapped
    // in the same ID and make it two. Nothing marks the absence of a message, hence the fixed time
    // of pumping before this.
    EXPECT_EQ(CountReceived(server, kMsgProxyRelayed), 1u);
}

const PeerAddress kRelayedClient = PeerAddress::FromDotted("172.16.0.5", 5000);
// Must stay equal to the address and port that SetUp gives the manager as a string, because
// messages from the proxy are sent under this address.
const PeerAddress kMemoryProxy = PeerAddress::FromDotted("127.0.0.1", 10746);

// A server with a password on the in-memory transport whose proxy is kMemoryProxy.
class MemoryRelayServer : public NetworkManagerTest
{
protected:
    void SetUp() override
    {
        NetworkManagerTest::SetUp();
        // The call also fills in the transport pointer, through which the tests deliver messages
        // and look at what was sent.
        manager = &MakeManagerOnMemory(transport);
        // Time now moves only when a test changes s_FakeTime, so a time limit is reached by an
        // addition and a NetworkUpdate.
        manager->SetClock(&FakeClock);
        ASSERT_TRUE(manager->GetServices().SetProxyAddress("127.0.0.1:10746"));
        manager->GetServices().SetUseProxy(true);
        manager->SetIncomingPassword("pw");
        ASSERT_EQ(manager->InitializeServer(4, 0, false), kConnectionNoError);
        // The link stands for the server's connection to its proxy, and relayed messages arrive
        // over it.
        transport->AddLink(kMemoryProxy, NetKit::PeerGuid());
    }

    // Wraps the bytes as the proxy would, in an ID and the client's address, and runs one update.
    // The server's reaction can therefore be checked as soon as this returns.
    void ArriveRelayed(const std::vector<uint8_t>& inner)
    {
        NetKit::BitStream relayed;
        relayed.WriteUInt8(kMsgProxyRelayed);
        relayed.WriteAddress(kRelayedClient);
        relayed.WriteBytes(inner.data(), inner.size());
        transport->Arrive(relayed.GetData(), relayed.GetNumberOfBytesUsed(), kMemoryProxy);
        manager->NetworkUpdate();
    }

    // The inner ID of the last message sent through the proxy to the relayed client, and what
    // follows it.
    std::vector<uint8_t> LastToRelayedClient() const
    {
        // Searches from the newest message back. The first 7 bytes are the wrapper, 1 for the ID
        // and 6 for the address, so a refusal of 9 bytes comes back as its ID and reason. The size
        // check makes sure that at least one inner byte follows; with no such message the result
        // is empty.
        for (auto sent = transport->sent.rbegin(); sent != transport->sent.rend(); ++sent)
            if (sent->to == kMemoryProxy && sent->bytes.size() > 7 && sent->bytes[0] == kMsgProxyToPlayer)
                return std::vector<uint8_t>(sent->bytes.begin() + 7, sent->bytes.end());
        return {};
    }

    NetworkManager* manager = nullptr;
    MemoryTransport* transport = nullptr;
};

TEST_F(MemoryRelayServer, AChallengedClientThatNeverAnswersIsRefusedAfterTheJoinTime)
{
    ArriveRelayed({kMsgClientHello, 0, 0, 0, 1, 0, 0, 0, 1});
    ASSERT_FALSE(LastToRelayedClient().empty());
    EXPECT_EQ(LastToRelayedClient()[0], kMsgRelayedJoinChallenge);
    EXPECT_EQ(manager->GetSession().GetPlayers().size(), 0u);
    // Until it answers it takes no slot: clients that never answer keep nobody out.
    EXPECT_EQ(manager->GetContext().Peer().GetMaximumIncomingConnections(), 4);

    // It has the transport's join time to answer.
    const double joinSeconds = NetworkManagerSettings().transport.joinTimeoutMilliseconds / 1000.0;
    // Stops a quarter of a second short of the limit, and the next step goes a quarter past it.
    // With a limit of 10 seconds the checks would fall at 9.75 and 10.25, so the test follows the
    // setting if it changes.
    s_FakeTime += joinSeconds - 0.25;
    manager->NetworkUpdate();
    EXPECT_EQ(LastToRelayedClient()[0], kMsgRelayedJoinChallenge);
    s_FakeTime += 0.5;
    manager->NetworkUpdate();
    EXPECT_EQ(LastToRelayedClient(), (std::vector<uint8_t>{kMsgRelayedJoinRefused, NetKit::kMessageConnectionAttemptFailed}));
    EXPECT_EQ(manager->GetContext().Peer().GetMaximumIncomingConnections(), 4);

    // An answer after that, or one nobody asked for, joins no one.
    std::vector<uint8_t> answer(1 + 32 + 8 + 32, 0);
    // The answer has 1 + 32 + 8 + 32 = 73 bytes, of which only the ID is filled in.
    answer[0] = kMsgRelayedJoinAnswer;
    LogCapture log;
    ArriveRelayed(answer);
    EXPECT_TRUE(log.Contains("Password answer from relayed client 172.16.0.5:5000 ignored")) << log.Text();
    EXPECT_EQ(manager->GetSession().GetPlayers().size(), 0u);
}

TEST_F(MemoryRelayServer, AChallengedClientThatLeavesOrLosesItsProxyIsForgotten)
{
    std::vector<uint8_t> answer(1 + 32 + 8 + 32, 0);
    answer[0] = kMsgRelayedJoinAnswer;
    ArriveRelayed({kMsgClientHello, 0, 0, 0, 1, 0, 0, 0, 1});
    {
        LogCapture log;
        // The client leaves while challenged and is not a player yet, so its leaving must not be
        // logged as that of an unknown player.
        ArriveRelayed({NetKit::kMessageDisconnectionNotification});
        EXPECT_FALSE(log.Contains("not in the connected player list")) << log.Text();
        ArriveRelayed(answer);
        EXPECT_TRUE(log.Contains("Password answer from relayed client 172.16.0.5:5000 ignored")) << log.Text();
    }

    // So is one whose proxy went.
    ArriveRelayed({kMsgClientHello, 0, 0, 0, 1, 0, 0, 0, 1});
    // This message comes unwrapped from the proxy's own address, so it tells of the loss of the
    // proxy's link and with it of each client behind it.
    const uint8_t lost = NetKit::kMessageConnectionLost;
    transport->Arrive(&lost, 1, kMemoryProxy);
    manager->NetworkUpdate();
    // The link is restored so that the answer can arrive through the proxy again. The challenge
    // must not come back with it.
    transport->AddLink(kMemoryProxy, NetKit::PeerGuid());
    ArriveRelayed(answer);
    // Not challenged: the wrong answer is neither taken nor refused later.
    s_FakeTime += 1.0;
    manager->NetworkUpdate();
    EXPECT_NE(LastToRelayedClient(), (std::vector<uint8_t>{kMsgRelayedJoinRefused, NetKit::kMessageInvalidPassword}));
    EXPECT_EQ(manager->GetSession().GetPlayers().size(), 0u);
    EXPECT_EQ(manager->GetContext().Peer().GetMaximumIncomingConnections(), 4);
}
}

namespace
{
TEST_F(MemoryRelayServer, DirectClientsStillToSayHelloTakeTheSlotsOfRelayedOnesForTheJoinTimeOnly)
{
    std::vector<PeerAddress> direct;
    for (uint16_t i = 0; i < 4; ++i)
    {
        // Four clients at ports 7000 to 7003, as many as the server has slots. Each has joined on
        // the transport but has not sent its hello.
        direct.push_back(PeerAddress::FromDotted("10.0.0.9", static_cast<uint16_t>(7000 + i)));
        transport->AddLink(direct.back(), NetKit::PeerGuid());
        const uint8_t joined = NetKit::kMessageNewIncomingConnection;
        transport->Arrive(&joined, 1, direct.back());
    }
    // The four joins are taken in before the relayed hello arrives, so that hello finds no slot
    // left and is refused at once instead of being challenged.
    manager->NetworkUpdate();
    ArriveRelayed({kMsgClientHello, 0, 0, 0, 1, 0, 0, 0, 1});
    EXPECT_EQ(LastToRelayedClient(),
              (std::vector<uint8_t>{kMsgRelayedJoinRefused, NetKit::kMessageNoFreeIncomingConnections}));

    // Past the join time their links are closed and the slots are free again.
    LogCapture log;
    s_FakeTime += NetworkManagerSettings().transport.joinTimeoutMilliseconds / 1000.0 + 0.1;
    manager->NetworkUpdate();
    for (const PeerAddress& client : direct)
        EXPECT_FALSE(transport->IsConnected(client));
    EXPECT_TRUE(log.Contains("joined but said no hello in time: its link was closed")) << log.Text();
    ArriveRelayed({kMsgClientHello, 0, 0, 0, 1, 0, 0, 0, 1});
    EXPECT_EQ(LastToRelayedClient()[0], kMsgRelayedJoinChallenge);
    // Their links' ends, when reported, are no player's.
    for (const PeerAddress& client : direct)
    {
        // The server closed these links itself, and the transport reports their ends afterwards.
        // They belong to clients that were never players, so the reports must pass without a log
        // line about a missing player.
        const uint8_t closed = NetKit::kMessageDisconnectionNotification;
        transport->Arrive(&closed, 1, client);
    }
    manager->NetworkUpdate();
    EXPECT_FALSE(log.Contains("not in the connected player list")) << log.Text();
}
}
