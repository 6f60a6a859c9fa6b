#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "LogCapture.h"
#include "NetworkManagerFixture.h"
#include "Platform/NetKit/TableMessages.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Support/MemoryTransport.h"
#include "Tools/NetServices/MasterServerService.h"

namespace
{
using NetKit::PeerAddress;

const PeerAddress kMaster = PeerAddress::FromDotted("127.0.0.1", 23466);

void Process(MasterServerInterface& master, const NetKit::BitStream& message, const PeerAddress& sender = kMaster)
{
    NetKit::PacketPtr packet = NetKit::NetPacket::Create(message.GetData(), message.GetNumberOfBytesUsed());
    packet->sender = sender;
    master.ProcessPacket(*packet);
}

NetKit::BitStream Bytes(std::initializer_list<uint8_t> bytes)
{
    NetKit::BitStream stream;
    for (const uint8_t byte : bytes)
        stream.WriteUInt8(byte);
    return stream;
}

// The interface in its slot, on the fake clock, with the master server at kMaster.
class MasterServerTest : public NetworkManagerTest
{
protected:
    void SetUp() override
    {
        NetworkManagerTest::SetUp();
        master = static_cast<MasterServerInterface*>(
            Object::Produce(ClassID(MasterServerInterface), 0, kMemBaseObject, kCreateObjectDefault));
        master->Reset();
        master->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        master->SetClock(&FakeClock);
        master->SetAddress("127.0.0.1");
        SetManagerPtrInContext(kMasterServerInterfaceSlot, master);
    }
    void TearDown() override
    {
        NetworkManagerTest::TearDown();
        SetManagerPtrInContext(kMasterServerInterfaceSlot, nullptr);
        DeleteObject(master);
    }

    // A game server on the in-memory transport, joined to the master server.
    NetworkManager& MakeMemoryServer(MemoryTransport*& transport)
    {
        NetworkManager& server = MakeManagerOnMemory(transport);
        server.SetClock(&FakeClock);
        EXPECT_EQ(server.InitializeServer(4, 0, false), kConnectionNoError);
        transport->internalAddress.port = 25000;
        transport->AddLink(kMaster, NetKit::PeerGuid());
        return server;
    }

    // The row updates the transport sent.
    static std::vector<NetKit::TableRowUpdate> RowUpdates(const MemoryTransport& transport)
    {
        std::vector<NetKit::TableRowUpdate> updates;
        for (const MemoryTransport::Sent& sent : transport.sent)
        {
            NetKit::BitStream in(sent.bytes.data(), sent.bytes.size());
            NetKit::TableRowUpdate update;
            if (sent.to == kMaster && NetKit::ReadRowUpdate(in, update))
                updates.push_back(update);
        }
        return updates;
    }

    MasterServerInterface* master = nullptr;
};

TEST_F(MasterServerTest, AnEmptyGameTypeIsNotQueried)
{
    LogCapture log;
    master->QueryHostList("");
    EXPECT_TRUE(log.Contains("Empty game type given in QueryHostList(), aborting query."));
    EXPECT_FALSE(master->IsQueryPending());
}

TEST_F(MasterServerTest, RegistrationsAreRefusedWithTheirEvent)
{
    LogCapture log;
    master->RegisterHost("", "Hall", "");
    master->RegisterHost("MazeRace", "", "");
    master->RegisterHost("MazeRace", "Hall", "");
    EXPECT_EQ(HeardValues("OnMasterServerEvent"),
              (std::vector<int>{kRegistrationFailedGameType, kRegistrationFailedGameName, kRegistrationFailedNoServer}));
    EXPECT_TRUE(log.Contains("Empty game type given during host registration, aborting"));
    EXPECT_TRUE(log.Contains("Empty game name given during host registration, aborting"));
    EXPECT_TRUE(log.Contains("It's not possible to register a host until it is running."));
}

TEST_F(MasterServerTest, ARegisteredServerIsListedByAQuery)
{
    NetServices::MasterServerService service;
    ASSERT_TRUE(service.Start(NetServices::NetServiceDesc()));
    auto running = std::make_unique<NetServices::NetServiceThread>(service);
    running->Start();
    master->SetPort(service.GetPort());

    NetworkManager& server = MakeManager();
    server.SetClock(&FakeClock);
    const uint16_t port = StartServer(server, 6);
    master->RegisterHost("MazeRace", "Hall", "fun");
    ASSERT_TRUE(PumpUntil([&] { return master->GetIdentifier() != -1; }));
    EXPECT_EQ(HeardValues("OnMasterServerEvent"), std::vector<int>{kRegistrationSucceeded});
    EXPECT_TRUE(master->IsRegistered());

    // A second query while the first waits for its link only records the time.
    master->QueryHostList("MazeRace");
    EXPECT_TRUE(master->IsQueryPending());
    master->QueryHostList("MazeRace");
    ASSERT_TRUE(PumpUntil([&] {
        master->NetworkUpdate();
        return !HeardValues("OnMasterServerEvent").empty() && HeardValues("OnMasterServerEvent").back() == kHostListReceived;
    }));
    EXPECT_EQ(service.GetRowCount("MazeRace"), 1u);
    const HostList hosts = master->GetHostList();
    const AddressTexts addresses = GetInterfaceAddresses();
    if (addresses.empty())
    {
        // A row without addresses is not usable.
        EXPECT_TRUE(hosts.empty());
        return;
    }
    ASSERT_EQ(hosts.size(), 1u);
    EXPECT_EQ(hosts[0].gameType, "MazeRace");
    EXPECT_EQ(hosts[0].gameName, "Hall");
    EXPECT_EQ(hosts[0].comment, "fun");
    EXPECT_EQ(hosts[0].port, port);
    EXPECT_EQ(hosts[0].connectedPlayers, 1);
    EXPECT_EQ(hosts[0].playerLimit, 7);
    EXPECT_FALSE(hosts[0].passwordProtected);
    EXPECT_EQ(hosts[0].guid, server.GetLocalGuidText());
    EXPECT_EQ(std::vector<EngineString>(hosts[0].ip.begin(), hosts[0].ip.end()),
              std::vector<EngineString>(addresses.begin(), addresses.end()));
    running.reset();
    // The game transport registered, the query transport asked: the test commands reach both.
    EXPECT_EQ(service.GetClients().size(), 2u);
    service.Stop();
}

TEST_F(MasterServerTest, TwoRegistrationsWithinTwoSecondsSendOnce)
{
    MemoryTransport* transport = nullptr;
    MakeMemoryServer(transport);
    master->SetPort(23466);
    master->RegisterHost("MazeRace", "Hall", "");
    master->RegisterHost("MazeRace", "Hall", "");
    s_FakeTime += 1.5;
    master->RegisterHost("MazeRace", "Hall", "");
    EXPECT_EQ(RowUpdates(*transport).size(), 1u);
    s_FakeTime += 1.0;
    master->RegisterHost("MazeRace", "Hall", "");
    EXPECT_EQ(RowUpdates(*transport).size(), 2u);
}

TEST_F(MasterServerTest, ADedicatedServerDoesNotCountItself)
{
    MemoryTransport* transport = nullptr;
    NetworkManager& server = MakeMemoryServer(transport);
    master->SetDedicatedServer(true);
    master->RegisterHost("MazeRace", "Hall", "quiet");
    const std::vector<NetKit::TableRowUpdate> updates = RowUpdates(*transport);
    ASSERT_EQ(updates.size(), 1u);
    const NetKit::TableRowUpdate& update = updates[0];
    EXPECT_EQ(update.table, "MazeRace");
    EXPECT_FALSE(update.rowID.has_value());
    ASSERT_EQ(update.cells.size(), 8u);
    const char* const columns[] = {"NAT",          "Game name",  "Connected players", "Player limit",
                                   "Password protected", "IP address", "Port",              "Comment"};
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(update.cells[i].column, columns[i]);
    EXPECT_EQ(update.cells[2].cell.number, 0.0);
    EXPECT_EQ(update.cells[3].cell.number, static_cast<double>(server.GetSession().GetMaxConnections()));
    EXPECT_EQ(update.cells[6].cell.number, 25000.0);
    EXPECT_EQ(update.cells[7].cell.text, "quiet");
}

struct PeriodicCase
{
    int updateRate;
    const char* gameName;
    size_t updates;
};

class PeriodicUpdates : public MasterServerTest, public testing::WithParamInterface<PeriodicCase>
{
};

TEST_P(PeriodicUpdates, FollowTheRateAndTheName)
{
    MemoryTransport* transport = nullptr;
    NetworkManager& server = MakeMemoryServer(transport);
    master->SetUpdateRate(GetParam().updateRate);
    master->RegisterHost("MazeRace", GetParam().gameName, "");
    ASSERT_EQ(RowUpdates(*transport).size(), 1u);
    // A value that changed since, and more than the rate later.
    server.SetMaxConnections(9);
    s_FakeTime += 11.0;
    master->NetworkUpdate();
    EXPECT_EQ(RowUpdates(*transport).size(), GetParam().updates);
}

INSTANTIATE_TEST_SUITE_P(Table, PeriodicUpdates,
                         testing::Values(PeriodicCase{10, "Hall", 2}, PeriodicCase{0, "Hall", 1},
                                         PeriodicCase{10, "H", 1}));

TEST_F(MasterServerTest, ALostMasterServerIsRegisteredWithAgainByAServerOnly)
{
    master->ProcessPacket(*NetKit::NetPacket::Create(Bytes({NetKit::kMessageConnectionLost}).GetData(), 1));
    EXPECT_EQ(HeardValues("OnDisconnectedFromMasterServer"), std::vector<int>{20});

    MemoryTransport* transport = nullptr;
    MakeMemoryServer(transport);
    master->RegisterHost("MazeRace", "Hall", "");
    ASSERT_EQ(RowUpdates(*transport).size(), 1u);
    transport->CloseConnection(kMaster, false);
    Process(*master, Bytes({NetKit::kMessageConnectionLost}));
    EXPECT_EQ(HeardValues("OnDisconnectedFromMasterServer"), std::vector<int>{20});
    // It joins again, and registers when the link is up.
    EXPECT_EQ(transport->connects, std::vector<PeerAddress>{kMaster});
    transport->AddLink(kMaster, NetKit::PeerGuid());
    Process(*master, Bytes({NetKit::kMessageConnectionAccepted}));
    EXPECT_EQ(RowUpdates(*transport).size(), 2u);
    EXPECT_TRUE(master->IsRegistered());
}

// A table of host rows in the master server's columns.
NetKit::BitStream HostListMessage(const std::vector<NetKit::NetBytes>& addressCells, double port = 25000.0,
                                  double connectedPlayers = 2.0)
{
    NetKit::Table table;
    table.columns = NetServices::MasterServerService::HostColumns();
    for (const NetKit::NetBytes& addresses : addressCells)
    {
        NetKit::TableRow row;
        row.cells.resize(NetServices::MasterServerService::kColumnCount);
        row.cells[4] = NetKit::TableCell::Number(1.0);
        row.cells[5] = NetKit::TableCell::Text("Hall");
        row.cells[6] = NetKit::TableCell::Number(connectedPlayers);
        row.cells[7] = NetKit::TableCell::Number(8.0);
        row.cells[8] = NetKit::TableCell::Number(1.0);
        row.cells[9] = NetKit::TableCell::Binary(addresses.data(), addresses.size());
        row.cells[10] = NetKit::TableCell::Number(port);
        row.cells[12] = NetKit::TableCell::Text("4242");
        table.rows.push_back(row);
    }
    NetKit::BitStream message;
    message.WriteUInt8(NetKit::kMessageTableQueryResult);
    NetKit::WriteTable(message, table);
    return message;
}

NetKit::NetBytes AddressEntries(std::initializer_list<const char*> addresses)
{
    NetKit::NetBytes bytes;
    for (const char* address : addresses)
    {
        NetKit::NetBytes entry(16, 0);
        std::copy(address, address + std::strlen(address), entry.begin());
        bytes.insert(bytes.end(), entry.begin(), entry.end());
    }
    return bytes;
}

TEST_F(MasterServerTest, AHostListGivesEachUsableRowItsRecord)
{
    master->QueryHostList("MazeRace");
    Process(*master, HostListMessage({AddressEntries({"10.0.0.2", "192.168.1.20", "127.0.0.1"}), AddressEntries({"10.0.0.3", "", "10.0.0.4"})}));
    EXPECT_EQ(HeardValues("OnMasterServerEvent"), std::vector<int>{kHostListReceived});
    const HostList hosts = master->GetHostList();
    ASSERT_EQ(hosts.size(), 2u);
    EXPECT_EQ(std::vector<EngineString>(hosts[0].ip.begin(), hosts[0].ip.end()),
              (std::vector<EngineString>{"10.0.0.2", "192.168.1.20", "127.0.0.1"}));
    // The empty second entry ends the list.
    EXPECT_EQ(std::vector<EngineString>(hosts[1].ip.begin(), hosts[1].ip.end()), std::vector<EngineString>{"10.0.0.3"});
    EXPECT_EQ(hosts[0].gameType, "MazeRace");
    EXPECT_EQ(hosts[0].useNat, 1);
    EXPECT_EQ(hosts[0].connectedPlayers, 2);
    EXPECT_EQ(hosts[0].playerLimit, 8);
    EXPECT_TRUE(hosts[0].passwordProtected);
    EXPECT_EQ(hosts[0].port, 25000);
    EXPECT_EQ(hosts[0].comment, "");
    EXPECT_EQ(hosts[0].guid, "4242");
}

TEST_F(MasterServerTest, HostNumbersOutsideTheIntRangeReadAsTheNearestBound)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        double port, players;
        int32_t expectedPort, expectedPlayers;
    };
    for (const Case& c : {Case{1e12, nan, std::numeric_limits<int32_t>::max(), 0},
                          Case{-1e300, -3e9, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min()},
                          Case{25000.75, 7.5, 25000, 7}})
    {
        Process(*master, HostListMessage({AddressEntries({"10.0.0.2"})}, c.port, c.players));
        const HostList hosts = master->GetHostList();
        ASSERT_EQ(hosts.size(), 1u);
        EXPECT_EQ(hosts[0].port, c.expectedPort);
        EXPECT_EQ(hosts[0].connectedPlayers, c.expectedPlayers);
    }
}

TEST_F(MasterServerTest, DamagedHostDataIsReported)
{
    LogCapture log;
    NetKit::NetBytes twenty(20, 0);
    twenty[0] = '1';
    Process(*master, HostListMessage({twenty}));
    ASSERT_EQ(master->GetHostList().size(), 1u);
    EXPECT_TRUE(master->GetHostList()[0].ip.empty());
    EXPECT_TRUE(log.Contains("Malformed data inside IP information packet. Size was 20"));

    Process(*master, HostListMessage({AddressEntries({"10.0.0.2"})}, 0.0));
    EXPECT_TRUE(master->GetHostList().empty());
    EXPECT_TRUE(log.Contains("Received malformed data in the host list from the master server\n"));

    Process(*master, HostListMessage({AddressEntries({"10.0.0.2"})}));
    ASSERT_EQ(master->GetHostList().size(), 1u);
    // A table that cannot be read still empties the list.
    NetKit::BitStream damaged;
    damaged.WriteUInt8(NetKit::kMessageTableQueryResult);
    damaged.WriteUInt32(0);
    damaged.WriteUInt32(0xFFFFFFFFu);
    Process(*master, damaged);
    EXPECT_TRUE(master->GetHostList().empty());
    EXPECT_EQ(HeardValues("OnMasterServerEvent"), (std::vector<int>(4, kHostListReceived)));
}

TEST_F(MasterServerTest, AFailedOrBannedQueryLinkLetsTheNextQueryTryAgain)
{
    for (const uint8_t id : {NetKit::kMessageConnectionAttemptFailed, NetKit::kMessageBanned})
    {
        master->QueryHostList("MazeRace");
        EXPECT_TRUE(master->IsQueryPending());
        Process(*master, Bytes({id}));
        EXPECT_FALSE(master->IsQueryPending()) << int(id);
    }
    // The second query's connect may also be refused while the first attempt is still open (-3).
    std::vector<int> reported = HeardValues("OnFailedToConnectToMasterServer");
    reported.erase(std::remove(reported.begin(), reported.end(), kConnectionIncorrectParameters), reported.end());
    EXPECT_EQ(reported, (std::vector<int>{15, 22}));
}

TEST_F(MasterServerTest, ARedirectMakesAClientQueryTheNewMasterServer)
{
    NetServices::MasterServerService service;
    ASSERT_TRUE(service.Start(NetServices::NetServiceDesc()));
    auto running = std::make_unique<NetServices::NetServiceThread>(service);
    running->Start();
    master->QueryHostList("MazeRace");
    NetKit::BitStream redirect;
    redirect.WriteUInt8(kMsgMasterRedirect);
    redirect.WriteAddress(LoopbackAddress(service.GetPort()));
    redirect.WriteAddress(LoopbackAddress(50005));
    MakeManager();
    Process(*master, redirect);
    EXPECT_EQ(master->GetPort(), service.GetPort());
    ASSERT_TRUE(PumpUntil([&] {
        master->NetworkUpdate();
        return HeardValues("OnMasterServerEvent") == std::vector<int>{kHostListReceived};
    }));
    running.reset();
    service.Stop();
}

TEST_F(MasterServerTest, AQueryWhileTheQueryLinkIsTakenReportsTooManyPeersAndRaisesNoEvent)
{
    NetServices::MasterServerService service;
    ASSERT_TRUE(service.Start(NetServices::NetServiceDesc()));
    auto running = std::make_unique<NetServices::NetServiceThread>(service);
    running->Start();
    master->SetPort(service.GetPort());
    MakeManager();
    master->QueryHostList("MazeRace");
    ASSERT_TRUE(PumpUntil([&] {
        master->NetworkUpdate();
        return HeardValues("OnMasterServerEvent") == std::vector<int>{kHostListReceived};
    }));

    // The query link still stands to the first master server when another one is named.
    LogCapture log;
    master->SetPort(static_cast<uint16_t>(service.GetPort() + 1));
    master->QueryHostList("MazeRace");
    EXPECT_TRUE(log.Contains("Internal error while connecting to master server. Too many connected peers."))
        << log.Text();
    EXPECT_FALSE(log.Contains("Internal error while attempting to connect to master server."));
    EXPECT_TRUE(HeardValues("OnFailedToConnectToMasterServer").empty());
    running.reset();
    service.Stop();
}

TEST_F(MasterServerTest, IdentifiersTextsAndUnknownMessages)
{
    LogCapture log;
    NetKit::BitStream identifier;
    identifier.WriteUInt8(kMsgMasterIdentifier);
    identifier.WriteUInt32(77);
    Process(*master, identifier);
    EXPECT_EQ(master->GetIdentifier(), 77);
    EXPECT_EQ(HeardValues("OnMasterServerEvent"), std::vector<int>{kRegistrationSucceeded});
    Process(*master, Bytes({kMsgMasterIdentifier, 1}));
    EXPECT_EQ(master->GetIdentifier(), 77);

    NetKit::BitStream text;
    text.WriteUInt8(kMsgMasterText);
    text.WriteInt32(5);
    text.WriteBytes("Hello there", 11);
    Process(*master, text);
    EXPECT_TRUE(log.Contains("Message from master server: Hello\n") || log.Contains("Message from master server: Hello"));
    EXPECT_FALSE(log.Contains("Hello there"));
    NetKit::BitStream longText;
    longText.WriteUInt8(kMsgMasterText);
    longText.WriteInt32(100);
    longText.WriteBytes("short", 5);
    Process(*master, longText);
    EXPECT_FALSE(log.Contains("short"));

    Process(*master, Bytes({99}));
    EXPECT_TRUE(log.Contains("Unknown message from master server (127.0.0.1:23466) 99"));
}

TEST_F(MasterServerTest, ShutdownPutsTheSettingsBack)
{
    master->SetPort(1234);
    master->SetUpdateRate(3);
    master->SetDedicatedServer(true);
    Process(*master, HostListMessage({AddressEntries({"10.0.0.2"})}));
    master->NetworkShutdown();
    EXPECT_EQ(master->GetPort(), 23466);
    EXPECT_EQ(master->GetAddressText(), "0.0.0.0");
    EXPECT_EQ(master->GetUpdateRate(), 10);
    EXPECT_FALSE(master->GetDedicatedServer());
    EXPECT_TRUE(master->GetHostList().empty());
    EXPECT_EQ(master->GetIdentifier(), -1);
}
}
