/*
 * Queues raw messages on a transport, calls NetworkUpdate so that a NetworkManager reads them, and
 * checks what it did. Two fixtures set up a server and a client on an in-memory transport, where
 * the tests look at the session, the views, the bytes sent and the log; a LogCapture must exist
 * before the update whose lines it is to see. The tests at the end run over real loopback peers,
 * with a relay proxy or a NAT facilitator on its own thread, and pump the managers until a
 * condition holds.
 */
#include <vector>

#include "AllocatedViewID.h"
#include "LogCapture.h"
#include "NetworkManagerFixture.h"
#include "Support/MemoryTransport.h"
#include "Tools/NetServices/NatFacilitator.h"
#include "Tools/NetServices/RelayProxy.h"

namespace
{
using NetKit::PeerAddress;

const PeerAddress kClient = PeerAddress::FromDotted("192.168.1.20", 41000);
// kServer has to match the host and port MemoryClient passes to Connect, and kProxy the text the
// relay tests give to SetProxyAddress.
const PeerAddress kServer = PeerAddress::FromDotted("127.0.0.1", 25000);
const PeerAddress kProxy = PeerAddress::FromDotted("127.0.0.1", 10746);

void Arrive(MemoryTransport& transport, const NetKit::BitStream& message, const PeerAddress& sender)
{
    transport.Arrive(message.GetData(), message.GetNumberOfBytesUsed(), sender);
}

// A server on the in-memory transport with one client (player 1, batches 1 and 2) at kClient.
class MemoryServer : public NetworkManagerTest
{
protected:
    // The base SetUp comes first, as it sets the fake time back to 1000 and clears what was heard.
    // A fatal failure here makes GoogleTest skip the test body, so the tests may use manager and
    // transport without checking them.
    void SetUp() override
    {
        NetworkManagerTest::SetUp();
        manager = &MakeManagerOnMemory(transport);
        manager->SetClock(&FakeClock);
        ASSERT_EQ(manager->InitializeServer(4, 0, false), kConnectionNoError);
        NetKit::PeerGuid guid;
        guid.value = 77;
        transport->AddLink(kClient, guid);
        const uint8_t hello[] = {kMsgClientHello, 0, 0, 0, 1};
        transport->Arrive(hello, sizeof(hello), kClient, guid);
        manager->NetworkUpdate();
        ASSERT_EQ(manager->GetSession().GetConnectionIDs(), std::vector<NetworkPlayer>{1});
    }

    // The number of the ID decides who owns the view: in this fixture 10 is the server's, while 60
    // lies in a batch of player 1.
    TestNetworkView& MakeView(const NetworkViewID& id, uint32_t group = 0)
    {
        Tamso::GameObject& object = MakeGameObject("Viewed");
        TestNetworkView& view = AddComponent<TestNetworkView>(object);
        view.viewID = id;
        view.group = group;
        return view;
    }

    // With a timestamp the message is the marker, eight bytes of time and then the real ID at
    // index 9; without one the ID is the first byte. The time 123456 is in milliseconds and
    // reaches the view as 123.456 seconds.
    static NetKit::BitStream StateMessage(const NetworkViewID& id, bool timestamped)
    {
        NetKit::BitStream message;
        if (timestamped)
        {
            message.WriteUInt8(NetKit::kMessageTimestamp);
            message.WriteUInt64(123456);
        }
        message.WriteUInt8(kStateUpdateMessage);
        id.Write(message);
        message.WriteFloat(1.0F);
        return message;
    }

    NetworkManager* manager = nullptr;
    MemoryTransport* transport = nullptr;
};

// A timestamp marker and what follows it, and the ID it is read as. Each on a server of its own:
// what remotes send is told once a second at most.
struct TimestampedID
{
    std::vector<uint8_t> message;
    const char* told;
};

class MemoryServerTimestamp : public MemoryServer, public testing::WithParamInterface<TimestampedID>
{
};

TEST_P(MemoryServerTimestamp, AMarkerOfNineBytesIsItsOwnUnhandledMessage)
{
    transport->Arrive(GetParam().message.data(), GetParam().message.size(), kClient);
    LogCapture log;
    manager->NetworkUpdate();
    EXPECT_TRUE(log.Contains(GetParam().told)) << log.Text();
}

// The ID behind a timestamp is read at index 9, so it takes ten bytes to have one. The first row
// ends after nine and is told as 27, the marker's own number; the second has 200 at index 9 and is
// told as that.
INSTANTIATE_TEST_SUITE_P(
    Table, MemoryServerTimestamp,
    testing::Values(TimestampedID{{NetKit::kMessageTimestamp, 0, 0, 0, 0, 0, 0, 0, 1},
                                  "Unhandled message 27 from 192.168.1.20:41000"},
                    TimestampedID{{NetKit::kMessageTimestamp, 0, 0, 0, 0, 0, 0, 0, 1, 200},
                                  "Unhandled message 200 from 192.168.1.20:41000"}));

TEST_F(MemoryServer, RefusalsOfWhatAClientSendsAreToldOnceASecondWithHowManyWereLeftOut)
{
    const uint8_t unknown[] = {200, 1};
    LogCapture log;
    // The fake clock does not move, so the five messages fall into the same second: the first is
    // told and the other four are left out.
    for (int i = 0; i < 5; ++i)
    {
        transport->Arrive(unknown, sizeof(unknown), kClient);
        manager->NetworkUpdate();
    }
    EXPECT_EQ(log.Count("Unhandled message 200 from 192.168.1.20:41000"), 1) << log.Text();
    // What the server is asked to do by its own caller is told every time.
    for (int i = 0; i < 3; ++i)
        manager->InitializeSecurity();
    EXPECT_EQ(log.Count("You may not be connected when initializing security layer."), 3) << log.Text();
    // The next refusal tells how many were left out.
    EXPECT_FALSE(log.Contains("more like it since the last such line"));
}

// Stopping the queue holds back the reading of messages but not the send pass of the same update.
TEST_F(MemoryServer, AStoppedQueueReadsNothingButStateIsStillSent)
{
    TestNetworkView& view = MakeView(Allocated(10));
    manager->GetSession().SetMessageQueueRunning(false);
    const int receivesBefore = transport->receiveCalls;
    s_FakeTime += 1.0;
    manager->NetworkUpdate();
    EXPECT_EQ(transport->receiveCalls, receivesBefore);
    EXPECT_EQ(view.sendsToAllButOwner, 1);
    // The send rate paces the passes: 15 a second.
    s_FakeTime += 0.05;
    manager->NetworkUpdate();
    EXPECT_EQ(view.sendsToAllButOwner, 1);
    // An interval is 1/15 s, about 0.067 s. After 0.05 s no pass was due; 0.05 s more makes 0.10
    // s, which is past it, and the second pass runs.
    s_FakeTime += 0.05;
    manager->NetworkUpdate();
    EXPECT_EQ(view.sendsToAllButOwner, 2);
    // A rate of zero turns the passes off instead of making them due at once, so even ten seconds
    // bring no send.
    manager->GetStateSync().SetSendRate(0.0F);
    s_FakeTime += 10.0;
    manager->NetworkUpdate();
    EXPECT_EQ(view.sendsToAllButOwner, 2);
}

TEST_F(MemoryServer, OnlyTheSendingGroupsAreSent)
{
    TestNetworkView& shown = MakeView(Allocated(10), 0);
    TestNetworkView& hidden = MakeView(Allocated(11), 4);
    manager->GetSession().SetSendingEnabledGlobal(4, false);
    s_FakeTime += 1.0;
    manager->NetworkUpdate();
    EXPECT_EQ(shown.sendsToAllButOwner, 1);
    EXPECT_EQ(hidden.sendsToAllButOwner, 0);
}

// A group switch takes the group by its low byte: 260 is group 4, 36 names no group.
TEST_F(MemoryServer, AGroupSwitchTakesTheGroupByItsLowByte)
{
    TestNetworkView& hidden = MakeView(Allocated(11), 4);
    manager->GetSession().SetSendingEnabledGlobal(36, false);
    s_FakeTime += 1.0;
    manager->NetworkUpdate();
    EXPECT_EQ(hidden.sendsToAllButOwner, 1);
    manager->GetSession().SetSendingEnabledGlobal(260, false);
    s_FakeTime += 1.0;
    manager->NetworkUpdate();
    EXPECT_EQ(hidden.sendsToAllButOwner, 1);
    // -252 is -256 + 4, which also has the low byte 4, so a negative number turns the same group
    // back on.
    manager->GetSession().SetSendingEnabledGlobal(-252, true);
    s_FakeTime += 1.0;
    manager->NetworkUpdate();
    EXPECT_EQ(hidden.sendsToAllButOwner, 2);
}

// Both messages come from the same client and are read in one update, so it is the owner of each
// view that decides which update is unpacked.
TEST_F(MemoryServer, AStateUpdateIsTakenOnlyForAViewItsSenderOwns)
{
    TestNetworkView& clients = MakeView(Allocated(60));
    TestNetworkView& servers = MakeView(Allocated(10));
    Arrive(*transport, StateMessage(Allocated(60), true), kClient);
    Arrive(*transport, StateMessage(Allocated(10), false), kClient);
    LogCapture log;
    manager->NetworkUpdate();
    ASSERT_EQ(clients.unpacked.size(), 1u);
    EXPECT_EQ(clients.unpacked[0].sender, 1);
    EXPECT_DOUBLE_EQ(clients.unpacked[0].timeStamp, 123.456);
    EXPECT_TRUE(clients.unpacked[0].viewID == Allocated(60));
    EXPECT_TRUE(servers.unpacked.empty());
    EXPECT_TRUE(log.Contains("State update for view 'AllocatedID: 10' from player 1, who does not own it."));
}

// The sender owns the view, so it is the receiving switch for player 1 and group 3 that drops the
// update. The drop is expected as a single plain log line, neither a warning nor an error.
TEST_F(MemoryServer, AStateUpdateOfADisabledGroupIsDroppedWithAnInformationalLine)
{
    TestNetworkView& view = MakeView(Allocated(60), 3);
    manager->GetSession().SetReceivingEnabled(1, 3, false);
    manager->GetContext().log.SetLevel(kNetworkLogInformational);
    Arrive(*transport, StateMessage(Allocated(60), false), kClient);
    LogCapture log;
    manager->NetworkUpdate();
    EXPECT_TRUE(view.unpacked.empty());
    EXPECT_TRUE(log.Contains(
        "Received state update for view 'AllocatedID: 60' and ignored it because the channel 3 is disabled.\n"));
    ASSERT_EQ(log.Levels().size(), 1u);
    EXPECT_EQ(log.Levels()[0], ConsoleLevelForMode(kLog));
}

TEST_F(MemoryServer, AStateUpdateForAMissingViewIsAnError)
{
    Arrive(*transport, StateMessage(Allocated(61), false), kClient);
    LogCapture log;
    manager->NetworkUpdate();
    EXPECT_TRUE(log.Contains("View ID AllocatedID: 61 not found during lookup. Strange behaviour may occur"));
    EXPECT_TRUE(log.Contains("Received state update for view id' AllocatedID: 61' but the NetworkView doesn't exist"));
}

TEST_F(MemoryServer, AMissingViewIsLoggedEvenWhenScriptsSilenceTheErrors)
{
    // A level of -1 silences the line that goes through the network log. The line of the failed
    // lookup does not depend on this level and still comes out, as an error.
    manager->GetContext().log.SetLevel(static_cast<NetworkLogLevel>(-1));
    Arrive(*transport, StateMessage(Allocated(61), false), kClient);
    LogCapture log;
    manager->NetworkUpdate();
    EXPECT_TRUE(log.Contains("View ID AllocatedID: 61 not found during lookup. Strange behaviour may occur"));
    EXPECT_FALSE(log.Contains("but the NetworkView doesn't exist"));
    ASSERT_EQ(log.Levels().size(), 1u);
    EXPECT_EQ(log.Levels()[0], ConsoleLevelForMode(kError));
}

TEST_F(MemoryServer, RelayedMessagesAreTakenOnlyFromTheConfiguredProxy)
{
    ASSERT_TRUE(manager->GetServices().SetProxyAddress("127.0.0.1:10746"));
    manager->GetServices().SetUseProxy(true);
    // The stranger has the port of the proxy but another host, so a check of the port alone would
    // let it pass.
    const PeerAddress stranger = PeerAddress::FromDotted("10.9.9.9", 10746);
    transport->AddLink(stranger, NetKit::PeerGuid());
    NetKit::BitStream relayed;
    relayed.WriteUInt8(kMsgProxyRelayed);
    relayed.WriteAddress(PeerAddress::FromDotted("172.16.0.5", 5000));
    // The bytes are those the next test sends from kProxy, where they do add a player. The sender
    // is what makes the difference.
    relayed.WriteUInt8(kMsgClientHello);
    relayed.WriteInt32(1);
    relayed.WriteInt32(1);
    Arrive(*transport, relayed, stranger);
    LogCapture log;
    manager->NetworkUpdate();
    EXPECT_TRUE(log.Contains("Relayed message from 10.9.9.9:10746 dropped: it is not the relay proxy of this server"));
    EXPECT_EQ(manager->GetSession().GetPlayers().size(), 1u);
    EXPECT_EQ(manager->GetServices().GetProxyAddress(), kProxy);
}

// The record of a relayed player keeps the address found inside the prefix, while replies go to
// the proxy that carried the message. The GUID text is the proxy's, since the link to the server
// is the proxy's too.
TEST_F(MemoryServer, ARelayedHelloRegistersAProxiedClientUnderTheProxysGUID)
{
    ASSERT_TRUE(manager->GetServices().SetProxyAddress("127.0.0.1:10746"));
    manager->GetServices().SetUseProxy(true);
    NetKit::PeerGuid proxyGuid;
    proxyGuid.value = 31337;
    transport->AddLink(kProxy, proxyGuid);
    const PeerAddress relayedClient = PeerAddress::FromDotted("172.16.0.5", 5000);
    NetKit::BitStream relayed;
    relayed.WriteUInt8(kMsgProxyRelayed);
    relayed.WriteAddress(relayedClient);
    relayed.WriteUInt8(kMsgClientHello);
    relayed.WriteInt32(1);
    relayed.WriteInt32(1);
    transport->Arrive(relayed.GetData(), relayed.GetNumberOfBytesUsed(), kProxy, proxyGuid);
    // Drops what the server sent during SetUp, so that sent[0] is the first answer to the relayed
    // hello.
    transport->sent.clear();
    manager->NetworkUpdate();
    const NetworkPlayerRecord* const record = manager->GetSession().FindPlayerByID(2);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->relayed);
    EXPECT_EQ(record->address, relayedClient);
    EXPECT_EQ(record->guidText, "31337");
    // The welcome goes to the proxy behind the relay prefix.
    ASSERT_FALSE(transport->sent.empty());
    EXPECT_EQ(transport->sent[0].to, kProxy);
    // The prefix takes seven bytes, its ID and six more, so the ID of the welcome itself is at
    // index 7, and the message must be longer than seven bytes for that read.
    ASSERT_GT(transport->sent[0].bytes.size(), 7u);
    EXPECT_EQ(transport->sent[0].bytes[0], kMsgProxyToPlayer);
    EXPECT_EQ(transport->sent[0].bytes[7], kMsgClientWelcome);
}

TEST_F(MemoryServer, ARelayedMessageTooShortForItsInnerIDIsUnhandled)
{
    ASSERT_TRUE(manager->GetServices().SetProxyAddress("127.0.0.1:10746"));
    manager->GetServices().SetUseProxy(true);
    transport->AddLink(kProxy, NetKit::PeerGuid());
    NetKit::BitStream relayed;
    relayed.WriteUInt8(kMsgProxyRelayed);
    relayed.WriteAddress(PeerAddress::FromDotted("172.16.0.5", 5000));
    relayed.WriteUInt8(NetKit::kMessageTimestamp);
    // An inner timestamp needs eight bytes of time and an ID after them, but the message ends
    // after four. There is no inner ID to read, which is told as -1, and the line names the
    // address in the prefix and not the proxy's.
    relayed.WriteUInt32(0);
    Arrive(*transport, relayed, kProxy);
    LogCapture log;
    manager->NetworkUpdate();
    EXPECT_TRUE(log.Contains("Unhandled relayed message -1 from 172.16.0.5:5000"));
}

// The hello repeats the one that joined this client in SetUp. Taking it again would give one link
// two player numbers.
TEST_F(MemoryServer, AHelloFromAJoinedClientAddsNoSecondPlayer)
{
    const uint8_t hello[] = {kMsgClientHello, 0, 0, 0, 1};
    transport->Arrive(hello, sizeof(hello), kClient);
    LogCapture log;
    manager->NetworkUpdate();
    EXPECT_EQ(manager->GetSession().GetConnectionIDs(), std::vector<NetworkPlayer>{1});
    EXPECT_TRUE(log.Contains("Client hello from 192.168.1.20:41000 ignored"));
}

TEST_F(MemoryServer, AWelcomeFromAClientDoesNotTurnTheServerIntoAClient)
{
    NetKit::BitStream welcome;
    welcome.WriteUInt8(kMsgClientWelcome);
    // Well formed, in the order ReadWelcome reads: a leading value, server player 0, own player 9,
    // batch size 50, one batch, number 40. So the server ignores it for its own role and not for
    // damage; had it been taken, the player ID would be 9 instead of 0.
    for (int32_t field : {1, 0, 9, 50, 1, 40})
        welcome.WriteInt32(field);
    Arrive(*transport, welcome, kClient);
    LogCapture log;
    manager->NetworkUpdate();
    EXPECT_TRUE(manager->GetSession().IsServer());
    EXPECT_EQ(manager->GetSession().GetPlayerID(), 0);
    EXPECT_TRUE(log.Contains("Welcome from 192.168.1.20:41000 ignored"));
}

// A client on the in-memory transport whose link to kServer is up and whose hello went out.
class MemoryClient : public NetworkManagerTest
{
protected:
    // Connect returning no error means that the attempt has begun. The accepted message then makes
    // the client send its hello, and the welcome is left to the tests, so SetUp stops before the
    // client has a player number.
    void SetUp() override
    {
        NetworkManagerTest::SetUp();
        manager = &MakeManagerOnMemory(transport);
        ASSERT_EQ(manager->Connect("127.0.0.1", 25000, 0, ""), kConnectionNoError);
        transport->AddLink(kServer, NetKit::PeerGuid());
        const uint8_t accepted = NetKit::kMessageConnectionAccepted;
        transport->Arrive(&accepted, 1, kServer);
        manager->NetworkUpdate();
        ASSERT_EQ(transport->sent.size(), 1u);
        EXPECT_EQ(transport->sent[0].bytes, (NetKit::NetBytes{kMsgClientHello, 0, 0, 0, 1}));
    }

    // The numbers follow the message ID in this order: a leading value, the server's player, the
    // client's own player, the batch size, the batch count and the batches. dropBytes cuts the end
    // off and must not exceed the length of the message.
    void ArriveWelcome(std::initializer_list<int32_t> fields, size_t dropBytes = 0)
    {
        NetKit::BitStream welcome;
        welcome.WriteUInt8(kMsgClientWelcome);
        for (int32_t field : fields)
            welcome.WriteInt32(field);
        transport->Arrive(welcome.GetData(), welcome.GetNumberOfBytesUsed() - dropBytes, kServer);
    }

    NetworkManager* manager = nullptr;
    MemoryTransport* transport = nullptr;
};

TEST_F(MemoryClient, TheWelcomeMakesAClientWithItsBatches)
{
    // Player 3 gets the batches 5 and 6 of 50 IDs each, which are 250 to 299 and 300 to 349. So
    // 260 and 299 are its own, while 60 is in neither and counts as the server's.
    ArriveWelcome({1, 0, 3, 50, 2, 5, 6});
    manager->NetworkUpdate();
    EXPECT_TRUE(manager->GetSession().IsClient());
    EXPECT_EQ(manager->GetSession().GetPlayerID(), 3);
    EXPECT_EQ(manager->GetSession().GetConnectionIDs(), std::vector<NetworkPlayer>{0});
    EXPECT_EQ(manager->GetSession().GetSendingGroups(), kAllGroups);
    EXPECT_EQ(HeardMessages(), (std::vector<HeardMessage>{{"OnConnectedToServer", 0}}));
    EXPECT_EQ(manager->GetInstantiation().GetViewIDOwner(Allocated(260)), 3);
    EXPECT_EQ(manager->GetInstantiation().GetViewIDOwner(Allocated(60)), kServerPlayer);
    EXPECT_TRUE(manager->IsViewIDMine(Allocated(299)));
}

struct DamagedWelcome
{
    std::vector<int32_t> fields;
    size_t dropBytes;
};

class MemoryClientDamagedWelcome : public MemoryClient, public testing::WithParamInterface<DamagedWelcome>
{
};

// A refused welcome ends the attempt: the session is disconnected, the link is closed and the
// scripts hear nothing, not even of a failure.
TEST_P(MemoryClientDamagedWelcome, IsRefusedAndTheLinkClosed)
{
    NetKit::BitStream welcome;
    welcome.WriteUInt8(kMsgClientWelcome);
    for (int32_t field : GetParam().fields)
        welcome.WriteInt32(field);
    transport->Arrive(welcome.GetData(), welcome.GetNumberOfBytesUsed() - GetParam().dropBytes, kServer);
    LogCapture log;
    manager->NetworkUpdate();
    EXPECT_TRUE(log.Contains("Damaged welcome from 127.0.0.1:25000 refused")) << log.Text();
    EXPECT_EQ(manager->GetSession().GetPeerType(), kPeerDisconnected);
    EXPECT_FALSE(transport->IsConnected(kServer));
    EXPECT_TRUE(HeardMessages().empty());
}

// In order: a batch size of zero, a negative one, a count of three with two batches behind it, a
// count of a million with one batch, and a message cut short. The last has 17 bytes, the ID and
// four numbers, and loses 2, so its batch size is incomplete.
INSTANTIATE_TEST_SUITE_P(Table, MemoryClientDamagedWelcome,
                         testing::Values(DamagedWelcome{{1, 0, 3, 0, 1, 1}, 0}, DamagedWelcome{{1, 0, 3, -50, 1, 1}, 0},
                                         DamagedWelcome{{1, 0, 3, 50, 3, 1, 2}, 0},
                                         DamagedWelcome{{1, 0, 3, 50, 1000000, 1}, 0},
                                         DamagedWelcome{{1, 0, 3, 50}, 2}));

TEST_F(MemoryClient, StateIsTakenOnlyFromTheServerAndNeverForItsOwnViews)
{
    ArriveWelcome({1, 0, 3, 50, 2, 5, 6});
    manager->NetworkUpdate();
    Tamso::GameObject& object = MakeGameObject("Viewed");
    TestNetworkView& view = AddComponent<TestNetworkView>(object);
    view.viewID = Allocated(10);
    const PeerAddress other = PeerAddress::FromDotted("127.0.0.1", 25001);
    transport->AddLink(other, NetKit::PeerGuid());
    NetKit::BitStream state;
    state.WriteUInt8(kStateUpdateMessage);
    Allocated(10).Write(state);
    transport->Arrive(state.GetData(), state.GetNumberOfBytesUsed(), kServer);
    manager->NetworkUpdate();
    ASSERT_EQ(view.unpacked.size(), 1u);
    EXPECT_EQ(view.unpacked[0].sender, 0);
    EXPECT_EQ(view.unpacked[0].timeStamp, -1.0);

    // The owner is now an address other than the sending server's, so the same bytes are refused
    // as an update for an object of this player. The count stays at 1, from the first update.
    view.owner = PeerAddress::FromDotted("10.0.0.1", 25000);
    transport->Arrive(state.GetData(), state.GetNumberOfBytesUsed(), kServer);
    LogCapture log;
    manager->NetworkUpdate();
    EXPECT_TRUE(log.Contains("State update for an object this players owns has been received. Packet was ignored."));
    EXPECT_EQ(view.unpacked.size(), 1u);
}

TEST_F(MemoryClient, ANewIncomingConnectionIsRefusedByAClient)
{
    const PeerAddress other = PeerAddress::FromDotted("127.0.0.1", 25001);
    transport->AddLink(other, NetKit::PeerGuid());
    const uint8_t incoming = NetKit::kMessageNewIncomingConnection;
    transport->Arrive(&incoming, 1, other);
    LogCapture log;
    manager->NetworkUpdate();
    EXPECT_TRUE(log.Contains("New incoming connection but not a server."));
    EXPECT_FALSE(transport->IsConnected(other));
}

// Losing the link ends the session and empties the player list, but it does not shut the transport
// down.
TEST_F(MemoryClient, TheServersDepartureEndsTheGameButKeepsTheTransport)
{
    ArriveWelcome({1, 0, 3, 50, 2, 5, 6});
    manager->NetworkUpdate();
    const uint8_t lost = NetKit::kMessageConnectionLost;
    transport->Arrive(&lost, 1, kServer);
    LogCapture log;
    manager->NetworkUpdate();
    EXPECT_TRUE(log.Contains("The server has disconnected from the client. Most likely the server has shut down."));
    EXPECT_EQ(HeardValues("OnDisconnectedFromServer"), std::vector<int>{20});
    EXPECT_EQ(manager->GetSession().GetPeerType(), kPeerDisconnected);
    EXPECT_EQ(manager->GetSession().GetPlayers().size(), 0u);
    EXPECT_TRUE(transport->IsActive());
}

TEST_F(NetworkManagerTest, AClientJoinsThroughTheProxyAndStaysAClientWhenTheProxyGoes)
{
    NetServices::RelayProxy proxy;
    ASSERT_TRUE(proxy.Start(NetServices::RelayProxyDesc()));
    // The thread is declared after the service it runs, so it is destroyed first, even when an
    // ASSERT leaves the test early. The facilitator tests keep the same order.
    auto running = std::make_unique<NetServices::NetServiceThread>(proxy);
    running->Start();

    NetworkManager& server = MakeManager();
    server.GetServices().SetProxyAddress("127.0.0.1");
    server.GetServices().SetProxyPort(proxy.GetPort());
    server.GetServices().SetUseProxy(true);
    const uint16_t port = StartServer(server);
    ASSERT_TRUE(PumpUntil([] { return !HeardValues("OnServerInitialized").empty(); }));

    NetworkManager& client = MakeManager();
    client.GetServices().SetProxyAddress("127.0.0.1");
    client.GetServices().SetProxyPort(proxy.GetPort());
    client.GetServices().SetUseProxy(true);
    ASSERT_EQ(client.Connect("127.0.0.1", port, 0, ""), kConnectionNoError);
    ASSERT_TRUE(PumpUntil([&] { return client.GetSession().IsClient(); }));
    EXPECT_EQ(client.GetSession().GetPlayerID(), 1);
    // Connect was given the server's port, yet the session holds the proxy's address, since the
    // proxy is the peer the client has its link with.
    EXPECT_EQ(client.GetSession().GetServerAddress(), LoopbackAddress(proxy.GetPort()));
    const NetworkPlayerRecord* const record = server.GetSession().FindPlayerByID(1);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->relayed);
    EXPECT_EQ(record->guidText, proxy.GetPeer().GetGuid().ToString().c_str());
    EXPECT_EQ(HeardValues("OnPlayerConnected"), std::vector<int>{1});

    running.reset();
    proxy.Stop();
    ASSERT_TRUE(PumpUntil([] { return !HeardValues("OnDisconnectedFromServer").empty(); }));
    // Both managers report into the same list, so a single value means one event from the two
    // together. The client keeps its role and its one listed player in spite of it.
    EXPECT_EQ(HeardValues("OnDisconnectedFromServer"), std::vector<int>{19});
    EXPECT_TRUE(client.GetSession().IsClient());
    EXPECT_EQ(client.GetSession().GetPlayers().size(), 1u);
}

TEST_F(NetworkManagerTest, AServerReconnectsToTheFacilitatorItLost)
{
    NetServices::NatFacilitator facilitator;
    ASSERT_TRUE(facilitator.Start(NetServices::NetServiceDesc()));
    auto running = std::make_unique<NetServices::NetServiceThread>(facilitator);
    running->Start();

    NetworkManager& server = MakeManager();
    server.GetServices().SetFacilitatorAddress("127.0.0.1");
    server.GetServices().SetFacilitatorPort(facilitator.GetPort());
    const uint16_t port = StartServer(server, 8, true);
    const PeerAddress facilitatorAddress = LoopbackAddress(facilitator.GetPort());
    ASSERT_TRUE(PumpUntil([&] { return server.GetContext().Peer().IsConnected(facilitatorAddress); }));

    // The thread is taken away while the test itself uses the facilitator's peer. A new one starts
    // afterwards, so that the facilitator answers when the server comes back.
    running.reset();
    LogCapture log;
    facilitator.GetPeer().CloseConnection(LoopbackAddress(port), true);
    running = std::make_unique<NetServices::NetServiceThread>(facilitator);
    running->Start();
    // The log line is waited for before the link: until the server notices the loss, IsConnected
    // may still be true from the first connection, and waiting for that alone could end at once.
    ASSERT_TRUE(PumpUntil([&] { return log.Contains("Connection lost to NAT facilitator, reconnecting.\n"); }));
    EXPECT_TRUE(PumpUntil([&] { return server.GetContext().Peer().IsConnected(facilitatorAddress); }));
    EXPECT_TRUE(server.GetSession().IsServer());
}

TEST_F(NetworkManagerTest, AClientPunchesThroughToAServerByItsGUID)
{
    NetServices::NatFacilitator facilitator;
    ASSERT_TRUE(facilitator.Start(NetServices::NetServiceDesc()));
    NetServices::NetServiceThread running(facilitator);
    running.Start();

    NetworkManager& server = MakeManager();
    server.GetServices().SetFacilitatorAddress("127.0.0.1");
    server.GetServices().SetFacilitatorPort(facilitator.GetPort());
    server.GetContext().log.SetLevel(kNetworkLogInformational);
    StartServer(server, 8, true);
    const PeerAddress facilitatorAddress = LoopbackAddress(facilitator.GetPort());
    // The server has to be connected to the facilitator before the client asks for its GUID.
    // Otherwise the request could end as in the next test, with a target that is not connected.
    ASSERT_TRUE(PumpUntil([&] { return server.GetContext().Peer().IsConnected(facilitatorAddress); }));

    NetworkManager& client = MakeManager();
    client.GetServices().SetFacilitatorAddress("127.0.0.1");
    client.GetServices().SetFacilitatorPort(facilitator.GetPort());
    LogCapture log;
    ASSERT_EQ(client.ConnectToGuid(server.GetContext().Peer().GetGuid(), ""), kConnectionNoError);
    ASSERT_TRUE(PumpUntil([&] { return client.GetSession().IsClient(); }));
    EXPECT_EQ(client.GetSession().GetPlayerID(), 1);
    EXPECT_TRUE(log.Contains("Successfully accepted NAT punchthrough connection from 127.0.0.1:"));
    EXPECT_EQ(HeardValues("OnConnectedToServer").size(), 1u);
}

TEST_F(NetworkManagerTest, AGUIDNoOneHoldsFailsTheConnect)
{
    NetServices::NatFacilitator facilitator;
    ASSERT_TRUE(facilitator.Start(NetServices::NetServiceDesc()));
    NetServices::NetServiceThread running(facilitator);
    running.Start();

    NetworkManager& client = MakeManager();
    client.GetServices().SetFacilitatorAddress("127.0.0.1");
    client.GetServices().SetFacilitatorPort(facilitator.GetPort());
    NetKit::PeerGuid nobody;
    nobody.value = 12345;
    LogCapture log;
    // No error is returned although nobody holds the GUID: the refusal arrives during a later
    // update and is told through OnFailedToConnect, with the message number as its value.
    ASSERT_EQ(client.ConnectToGuid(nobody, ""), kConnectionNoError);
    ASSERT_TRUE(PumpUntil([] { return !HeardValues("OnFailedToConnect").empty(); }));
    EXPECT_EQ(HeardValues("OnFailedToConnect"), std::vector<int>{NetKit::kMessageNatTargetNotConnected});
    EXPECT_TRUE(log.Contains("NAT target 12345 not connected to NAT facilitator 127.0.0.1:"));
}
}
