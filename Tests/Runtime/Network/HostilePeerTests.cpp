// A server on 127.0.0.1 that other peers of the same machine attack: each attack goes on while an
// honest client joins and has one call answered, within a bound, and the process's heap grows by
// less than a bound meanwhile.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "AttackPeers.h"
#include "LogCapture.h"
#include "NetworkManagerFixture.h"
#include "Platform/NetKit/NetClock.h"
#include "Runtime/Network/NetworkStateSerializer.h"
#include "Runtime/Scene/Transform.h"
#include "Tools/NetServices/RelayProxy.h"

namespace
{
using AttackPeers::ClientPlan;
using AttackPeers::TestClient;
using std::chrono::milliseconds;
using HostileClock = std::chrono::steady_clock;

// An honest client joins and has its call answered within this while an attack goes on.
constexpr std::chrono::seconds kServedWithin{3};
// What the heap of the process, server and attackers together, may grow by while an attack goes on.
constexpr size_t kMostGrowthBytes = size_t(16) << 20;

// The most entries of one kind: an entry's kind is its text without its digits.
size_t MostEntriesOfOneKind(const std::vector<std::string>& entries)
{
    std::map<std::string, size_t> kinds;
    for (const std::string& entry : entries)
    {
        std::string kind;
        for (const char c : entry)
            if (!std::isdigit(static_cast<unsigned char>(c)))
                kind += c;
        ++kinds[kind];
    }
    size_t most = 0;
    for (const auto& kind : kinds)
        most = std::max(most, kind.second);
    return most;
}

// Whole seconds since the time, rounded up.
size_t SecondsSince(HostileClock::time_point start)
{
    const auto elapsed = std::chrono::duration_cast<milliseconds>(HostileClock::now() - start).count();
    return static_cast<size_t>((elapsed + 999) / 1000);
}

// A client that joins the server directly, without a password, and has its call answered.
ClientPlan DirectPlan(uint16_t port)
{
    ClientPlan plan;
    plan.serverPort = port;
    return plan;
}

bool HeardServerInitialized(int player)
{
    const std::vector<int> values = HeardValues("OnServerInitialized");
    return std::find(values.begin(), values.end(), player) != values.end();
}

class HostilePeerTest : public NetworkManagerTest
{
protected:
    void TearDown() override
    {
        m_Attack.clear();
        if (m_ProxyThread != nullptr)
        {
            m_ProxyThread.reset();
            m_Proxy.Stop();
        }
        NetworkManagerTest::TearDown();
    }

    // Each pump steps these first.
    void AddAttack(std::function<void()> step) { m_Attack.push_back(std::move(step)); }

    // Steps the attack and pumps the managers until done answers true or the time is over; the
    // answer of done.
    bool Attack(const std::function<bool()>& done, milliseconds limit)
    {
        return PumpUntil(
            [&] {
                for (const std::function<void()>& step : m_Attack)
                    step();
                return done();
            },
            limit);
    }

    // An honest client joins and has its call answered while the attack goes on.
    void ExpectServed(const ClientPlan& plan, const char* who)
    {
        TestClient honest(plan);
        honest.Start();
        Attack([&] { return honest.Step(), honest.GetStage() == TestClient::kServed || honest.HasEnded(); },
               kServedWithin);
        EXPECT_EQ(honest.GetStage(), TestClient::kServed)
            << who << ": stage " << honest.GetStage() << ", refused with " << int(honest.GetRefusal());
    }

    static void ExpectGrowthBounded(size_t before)
    {
        const size_t after = AttackPeers::HeapBytesInUse();
        EXPECT_LT(after > before ? after - before : 0, kMostGrowthBytes) << "heap bytes in use before " << before;
    }

    // A relay proxy of the test process, running on a thread of its own.
    uint16_t StartProxy()
    {
        EXPECT_TRUE(m_Proxy.Start(NetServices::RelayProxyDesc()));
        m_ProxyThread = std::make_unique<NetServices::NetServiceThread>(m_Proxy);
        m_ProxyThread->Start();
        return m_Proxy.GetPort();
    }

    // A server of four slots with the password, behind the proxy when one is given.
    uint16_t StartHostileServer(NetworkManager& server, const char* password, std::optional<uint16_t> proxyPort)
    {
        if (password != nullptr)
            server.SetIncomingPassword(password);
        if (proxyPort.has_value())
        {
            server.GetServices().SetProxyAddress("127.0.0.1");
            server.GetServices().SetProxyPort(*proxyPort);
            server.GetServices().SetUseProxy(true);
        }
        const uint16_t port = StartServer(server, 4);
        if (proxyPort.has_value())
            EXPECT_TRUE(PumpUntil([] { return HeardServerInitialized(kProxyPlayer); }));
        return port;
    }

private:
    std::vector<std::function<void()>> m_Attack;
    NetServices::RelayProxy m_Proxy;
    std::unique_ptr<NetServices::NetServiceThread> m_ProxyThread;
};

// Connections that come up and never join, opened again as fast as the server lets them go.
struct SlotAttack
{
    const char* name;
    bool kitJoins; // the kit's join is never begun; else ENet's connect is never finished
};

class HostileSlots : public HostilePeerTest, public testing::WithParamInterface<SlotAttack>
{
};

TEST_P(HostileSlots, ConnectionsThatNeverJoinKeepNoClientOut)
{
    NetworkManager& server = MakeManager();
    const uint16_t port = StartHostileServer(server, nullptr, std::nullopt);
    std::unique_ptr<AttackPeers::HalfOpenAttacker> halfOpen;
    std::unique_ptr<AttackPeers::DatagramAttacker> connects;
    if (GetParam().kitJoins)
    {
        // Four, as many as the server has slots, again just after the server let them go.
        halfOpen = std::make_unique<AttackPeers::HalfOpenAttacker>(port, 4, milliseconds(2050));
        AddAttack([&] { halfOpen->Step(); });
    }
    else
    {
        // Ten connects every half second, more than the server's ENet slots.
        connects = std::make_unique<AttackPeers::DatagramAttacker>(port, AttackPeers::DatagramAttacker::kConnects, 10);
        HostileClock::time_point next = HostileClock::now();
        AddAttack([&, next]() mutable {
            if (HostileClock::now() < next)
                return;
            connects->Step();
            next += milliseconds(500);
        });
    }
    const size_t before = AttackPeers::HeapBytesInUse();
    const HostileClock::time_point start = HostileClock::now();
    LogCapture log;
    // The attack holds what it can for a round and into the next one before the client comes.
    Attack([] { return false; }, milliseconds(2300));
    ExpectServed(DirectPlan(port), GetParam().name);
    EXPECT_GE(log.Count("gave way"), 1) << log.Text();
    EXPECT_LE(static_cast<size_t>(log.Count("gave way")), SecondsSince(start) + 1) << log.Text();
    ExpectGrowthBounded(before);
}

INSTANTIATE_TEST_SUITE_P(Table, HostileSlots,
                         testing::Values(SlotAttack{"kit joins never begun", true},
                                         SlotAttack{"ENet connects never finished", false}));

TEST_F(HostilePeerTest, RelayedClientsThatNeverAnswerTheChallengeKeepNoClientOut)
{
    const uint16_t proxyPort = StartProxy();
    NetworkManager& server = MakeManager();
    const uint16_t port = StartHostileServer(server, "pw", proxyPort);
    // More of them than the server has slots, each joining again as soon as it is let go.
    std::vector<std::unique_ptr<TestClient>> silent;
    for (int i = 0; i < 6; ++i)
    {
        ClientPlan plan;
        plan.serverPort = port;
        plan.proxyPort = proxyPort;
        plan.answerChallenge = false;
        silent.push_back(std::make_unique<TestClient>(plan));
    }
    AddAttack([&] {
        for (const std::unique_ptr<TestClient>& client : silent)
        {
            client->Step();
            if (client->HasEnded())
                client->Start();
        }
    });
    const size_t before = AttackPeers::HeapBytesInUse();
    Attack([] { return false; }, milliseconds(2300));
    ClientPlan relayed;
    relayed.serverPort = port;
    relayed.proxyPort = proxyPort;
    relayed.password = "pw";
    ExpectServed(relayed, "relayed client");
    ClientPlan direct;
    direct.serverPort = port;
    direct.password = "pw";
    ExpectServed(direct, "direct client");
    ExpectGrowthBounded(before);
}

struct PasswordAttack
{
    const char* name;
    bool relayed;
};

class HostilePasswords : public HostilePeerTest, public testing::WithParamInterface<PasswordAttack>
{
};

TEST_P(HostilePasswords, WrongPasswordsAreAnsweredAFewTimesASecondAndTheRightOneAtOnce)
{
    const std::optional<uint16_t> proxyPort =
        GetParam().relayed ? std::optional<uint16_t>(StartProxy()) : std::optional<uint16_t>();
    NetworkManager& server = MakeManager();
    const uint16_t port = StartHostileServer(server, "right", proxyPort);
    // Guessers that try again as soon as they hear.
    std::vector<std::unique_ptr<TestClient>> guessers;
    for (int i = 0; i < 4; ++i)
    {
        ClientPlan plan;
        plan.serverPort = port;
        plan.proxyPort = proxyPort;
        plan.password = "wrong";
        plan.exchangeCall = false;
        guessers.push_back(std::make_unique<TestClient>(plan));
    }
    size_t answered = 0;
    AddAttack([&] {
        for (const std::unique_ptr<TestClient>& guesser : guessers)
        {
            guesser->Step();
            if (!guesser->HasEnded())
                continue;
            answered += guesser->GetRefusal() == NetKit::kMessageInvalidPassword ? 1 : 0;
            guesser->Start();
        }
    });
    const size_t before = AttackPeers::HeapBytesInUse();
    const HostileClock::time_point start = HostileClock::now();
    LogCapture log;
    Attack([] { return false; }, milliseconds(2000));
    ClientPlan right;
    right.serverPort = port;
    right.proxyPort = proxyPort;
    right.password = "right";
    ExpectServed(right, GetParam().name);
    const size_t seconds = SecondsSince(start);
    const uint32_t perSecond = NetworkManagerSettings().transport.wrongPasswordAnswersPerSecond;
    EXPECT_GE(answered, 1u);
    EXPECT_LE(answered, perSecond * seconds + 1) << "in " << seconds << " s";
    EXPECT_GE(log.Count("rong passwords"), 1) << log.Text();
    EXPECT_LE(MostEntriesOfOneKind(log.Entries()), seconds + 1) << log.Text();
    ExpectGrowthBounded(before);
}

INSTANTIATE_TEST_SUITE_P(Table, HostilePasswords,
                         testing::Values(PasswordAttack{"direct", false}, PasswordAttack{"relayed", true}));

TEST_F(HostilePeerTest, AFloodOfReliableMessagesNobodyTakesEndsTheFloodersLinkAlone)
{
    NetworkManager& server = MakeManager();
    NetworkManagerSettings settings;
    settings.transport.reliableQueueBytesPerLink = size_t(2) << 20;
    server.SetSettings(settings);
    const uint16_t port = StartHostileServer(server, nullptr, std::nullopt);
    ClientPlan plan;
    plan.serverPort = port;
    plan.exchangeCall = false;
    TestClient flooder(plan);
    flooder.Start();
    ASSERT_TRUE(PumpUntil([&] { return flooder.Step(), flooder.GetStage() == TestClient::kWelcomed; }));
    const NetKit::NetString flooderText = flooder.GetAddress().ToString();
    // The server's scripts take nothing meanwhile.
    server.GetSession().SetMessageQueueRunning(false);
    const std::vector<uint8_t> message(1024, 200);
    AddAttack([&] {
        for (int i = 0; i < 8 && !flooder.HasEnded(); ++i)
            flooder.GetPeer().Send(message.data(), message.size(), NetKit::kPriorityHigh, NetKit::kReliableOrdered, 0,
                                   LoopbackAddress(port));
        flooder.Step();
    });
    const size_t before = AttackPeers::HeapBytesInUse();
    LogCapture log;
    EXPECT_TRUE(Attack([&] { return flooder.HasEnded(); }, std::chrono::seconds(6)));
    ExpectGrowthBounded(before);
    server.GetSession().SetMessageQueueRunning(true);
    ExpectServed(DirectPlan(port), "after the flood");
    EXPECT_EQ(log.Count("sent more reliable messages than"), 1) << log.Text();
    EXPECT_TRUE(log.Contains(flooderText.c_str())) << log.Text();
    EXPECT_EQ(server.GetSession().FindPlayerByAddress(flooder.GetAddress()), nullptr);
}

// The arguments of an instantiation of the prefab with the GUID at the place, with no view IDs.
NetKit::BitStream NonFiniteInstantiateData(const GUID& prefab, Vector3f position)
{
    NetKit::BitStream data;
    NetworkStateSerializer serializer(data, false);
    int32_t group = 0;
    serializer.SerializeInt(group);
    for (uint32_t word : prefab.data)
    {
        int32_t value = static_cast<int32_t>(word);
        serializer.SerializeInt(value);
    }
    char wholeObject = static_cast<char>(-1);
    serializer.SerializeChar(wholeObject);
    serializer.SerializeVector3(position, 0.0F);
    Quaternionf rotation = Quaternionf::identity();
    serializer.SerializeQuaternion(rotation, 0.0F);
    int32_t viewCount = 0;
    serializer.SerializeInt(viewCount);
    return data;
}

const char* const kInstantiateCall = "__RPCNetworkInstantiate";

class HostileInstantiate : public HostilePeerTest
{
protected:
    void SetUp() override
    {
        HostilePeerTest::SetUp();
        prefab = &MakeGameObject("Crate", false);
        ballGuid.data[0] = 0x0195;
        ballGuid.data[1] = 2;
        ballGuid.data[2] = 3;
        ballGuid.data[3] = 4;
    }

    void AddCrate(NetworkManager& manager)
    {
        NetworkInstantiation::PrefabMap prefabs = manager.GetInstantiation().GetPrefabMap();
        prefabs[ballGuid] = PPtr<Tamso::GameObject>(prefab);
        manager.GetInstantiation().SetPrefabMap(prefabs);
    }

    static int CountClones()
    {
        dynamic_array<int> objects(kMemTempAlloc);
        Object::FindAllDerivedObjects(ClassID(GameObject), &objects, 0);
        int count = 0;
        for (const int id : objects)
        {
            const Object* const object = Object::IDToPointer(id);
            count += object != nullptr && std::string(object->GetName()) == "Crate(Clone)" ? 1 : 0;
        }
        return count;
    }

    Tamso::GameObject* prefab = nullptr;
    GUID ballGuid;
};

TEST_F(HostileInstantiate, AServerRefusesItAndNeitherForwardsNorBuffersIt)
{
    NetworkManager& server = MakeManager();
    AddCrate(server);
    const uint16_t port = StartHostileServer(server, nullptr, std::nullopt);
    NetworkManager& client = MakeManager();
    AddCrate(client);
    ASSERT_EQ(client.Connect("127.0.0.1", port, 0, ""), kConnectionNoError);
    ASSERT_TRUE(PumpUntil([&] { return client.GetSession().IsClient(); }));
    NetKit::NetPeer* const attacker = JoinAsClient(server, port);
    ASSERT_NE(attacker, nullptr);
    const size_t before = AttackPeers::HeapBytesInUse();
    LogCapture log;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Vector3f& position : {Vector3f(nan, 0.0F, 0.0F), Vector3f(0.0F, INFINITY, 0.0F)})
    {
        const NetKit::BitStream data = NonFiniteInstantiateData(ballGuid, position);
        ASSERT_TRUE(attacker->RPC(kInstantiateCall, data.GetData(), static_cast<uint32_t>(data.GetNumberOfBitsUsed()),
                                  NetKit::kPriorityHigh, NetKit::kReliableOrdered, 0, LoopbackAddress(port),
                                  NetKit::GetNetTime()));
    }
    const std::string refusal = "Network.Instantiate from " + std::string(AddressOf(*attacker).ToString().c_str()) +
                                " refused: its position or rotation is not a finite number";
    // Both are refused; what remotes send is told once a second at most.
    ASSERT_TRUE(PumpUntil([&] { return log.Contains(refusal); }, kServedWithin)) << log.Text();
    PumpFor(milliseconds(200));
    EXPECT_EQ(log.Count(refusal), 1) << log.Text();
    EXPECT_EQ(CountClones(), 0);
    EXPECT_TRUE(server.GetRPC().GetBuffer().GetCalls().empty());
    NetKit::NetPeer* const late = JoinAsClient(server, port);
    ASSERT_NE(late, nullptr);
    PumpFor(milliseconds(200));
    EXPECT_TRUE(CallsReceived(*late, kInstantiateCall).empty());
    EXPECT_EQ(CountClones(), 0);
    ExpectServed(DirectPlan(port), "after the instantiation");
    ExpectGrowthBounded(before);
}

TEST_F(HostileInstantiate, AClientRefusesItFromItsServer)
{
    // A server of the kit's own that welcomes the client and instantiates where nothing can be.
    NetKit::NetPeer& fakeServer = MakePeer();
    NetworkManager& client = MakeManager();
    AddCrate(client);
    ASSERT_EQ(client.Connect("127.0.0.1", fakeServer.GetBoundPort(), 0, ""), kConnectionNoError);
    ASSERT_TRUE(PumpUntil([&] { return FindReceived(fakeServer, kMsgClientHello) != nullptr; }));
    const NetKit::PeerAddress clientAddress = FindReceived(fakeServer, kMsgClientHello)->sender;
    NetKit::BitStream welcome;
    welcome.WriteUInt8(kMsgClientWelcome);
    for (const int32_t field : {1, 0, 1, 100, 0})
        welcome.WriteInt32(field);
    ASSERT_TRUE(fakeServer.Send(welcome, NetKit::kPriorityHigh, NetKit::kReliableOrdered, 0, clientAddress));
    ASSERT_TRUE(PumpUntil([&] { return client.GetSession().IsClient(); }));
    LogCapture log;
    const NetKit::BitStream data =
        NonFiniteInstantiateData(ballGuid, Vector3f(0.0F, 0.0F, -std::numeric_limits<float>::infinity()));
    ASSERT_TRUE(fakeServer.RPC(kInstantiateCall, data.GetData(), static_cast<uint32_t>(data.GetNumberOfBitsUsed()),
                               NetKit::kPriorityHigh, NetKit::kReliableOrdered, 0, clientAddress, NetKit::GetNetTime()));
    const std::string refusal = "Network.Instantiate from " + std::string(AddressOf(fakeServer).ToString().c_str()) +
                                " refused: its position or rotation is not a finite number";
    ASSERT_TRUE(PumpUntil([&] { return log.Contains(refusal); }, kServedWithin)) << log.Text();
    EXPECT_EQ(log.Count(refusal), 1);
    EXPECT_EQ(CountClones(), 0);
}

TEST_F(HostileInstantiate, ItsSenderRefusesItWithNoCloneAndNothingSent)
{
    NetworkManager& server = MakeManager();
    AddCrate(server);
    const uint16_t port = StartHostileServer(server, nullptr, std::nullopt);
    NetKit::NetPeer* const client = JoinAsClient(server, port);
    ASSERT_NE(client, nullptr);
    LogCapture log;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(server.GetInstantiation().Instantiate(*prefab, Vector3f(1.0F, 2.0F, 3.0F), Quaternionf(nan, 0.0F, 0.0F, 1.0F), 0), nullptr);
    EXPECT_EQ(server.GetInstantiation().Instantiate(*prefab, Vector3f(INFINITY, 2.0F, 3.0F), Quaternionf::identity(), 0), nullptr);
    EXPECT_EQ(log.Count("Network.Instantiate of Crate refused: its position or rotation is not a finite number"), 2)
        << log.Text();
    PumpFor(milliseconds(300));
    EXPECT_TRUE(CallsReceived(*client, kInstantiateCall).empty());
    EXPECT_TRUE(server.GetRPC().GetBuffer().GetCalls().empty());
    EXPECT_EQ(CountClones(), 0);
}

TEST_F(HostilePeerTest, GarbageDatagramsAndGarbageOnAJoinedLinkLeaveTheServerServing)
{
    NetworkManager& server = MakeManager();
    const uint16_t port = StartHostileServer(server, nullptr, std::nullopt);
    ClientPlan plan;
    plan.serverPort = port;
    plan.exchangeCall = false;
    TestClient joined(plan);
    joined.Start();
    ASSERT_TRUE(PumpUntil([&] { return joined.Step(), joined.GetStage() == TestClient::kWelcomed; }));
    AttackPeers::DatagramAttacker garbage(port, AttackPeers::DatagramAttacker::kGarbage, 8);
    // Messages that start with an ID of every kind the server reads, then anything.
    std::mt19937 random(195);
    const std::vector<uint8_t> leads = {NetKit::kMessageRPC,
                                        NetKit::kMessageTimestamp,
                                        NetKit::kMessageConnectionAccepted,
                                        NetKit::kMessageDisconnectionNotification,
                                        NetKit::kMessageModifiedPacket,
                                        NetKit::kMessagePong,
                                        NetKit::kMessageNatPunchthroughSucceeded,
                                        kStateUpdateMessage,
                                        kStateInitialMessage,
                                        kMsgClientWelcome,
                                        kMsgRemoveRPCs,
                                        kMsgClientHello,
                                        kMsgProxyRelayed,
                                        kMsgProxyServerHello,
                                        kMsgRelayedJoinChallenge,
                                        kMsgRelayedJoinRefused,
                                        250};
    AddAttack([&] {
        garbage.Step();
        for (int i = 0; i < 4; ++i)
        {
            std::vector<uint8_t> message(1 + random() % 200);
            for (uint8_t& byte : message)
                byte = static_cast<uint8_t>(random());
            message[0] = leads[random() % leads.size()];
            joined.GetPeer().Send(message.data(), message.size(), NetKit::kPriorityHigh,
                                  random() % 2 == 0 ? NetKit::kReliableOrdered : NetKit::kUnreliable, 0,
                                  LoopbackAddress(port));
        }
        joined.Step();
    });
    const size_t before = AttackPeers::HeapBytesInUse();
    const HostileClock::time_point start = HostileClock::now();
    LogCapture log;
    Attack([] { return false; }, milliseconds(2000));
    ExpectServed(DirectPlan(port), "among the garbage");
    EXPECT_GT(garbage.GetSent(), 1000u);
    EXPECT_LE(MostEntriesOfOneKind(log.Entries()), SecondsSince(start) + 1) << log.Text();
    ExpectGrowthBounded(before);
}
}
