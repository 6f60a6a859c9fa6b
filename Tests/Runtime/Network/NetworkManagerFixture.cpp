/*
 * Builds what the network tests run on and takes it down again: managers, raw peers, scene objects
 * and the script that listens. The fixture lists what it makes, and the lists serve both the
 * cleanup and the pump. PumpUntil updates the managers and moves arrived packets into a list for
 * each peer, which the search helpers read, so a packet can't be found before a pump has collected
 * it. Packets stay listed until TearDown.
 */
#include "NetworkManagerFixture.h"

#include <set>
#include <thread>

#include "Platform/NetKit/BitStream.h"
#include "Platform/NetKit/RPCMessage.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Scene/Component.h"
#include "Runtime/Scene/Transform.h"
#include "Support/MemoryTransport.h"
#include "Tests/Fuzz/NetworkMessages/NetworkMessagesExercise.h"

double NetworkManagerTest::s_FakeTime = 1000.0;

void NetworkManagerTest::SetUp()
{
    HeardMessages().clear();
    s_FakeTime = 1000.0;
    // Taken before the first object of the test is made, so that TearDown can tell what came after
    // it, clones included.
    m_GameObjectsBefore = NetworkMessagesFuzzing::GameObjectIDs();
    // The scene's one listener.
    AddComponent<NetworkTestScript>(MakeGameObject("Listener"));
}

void NetworkManagerTest::TearDown()
{
    for (NetworkManager* manager : m_Managers)
        manager->Disconnect(0);
    m_Peers.clear();
    // Components are listed after their game object, so going backwards deletes them before it.
    // The managers go later still, as TestNetworkView::manager points to the first of them while
    // the views are deleted.
    for (auto object = m_Objects.rbegin(); object != m_Objects.rend(); ++object)
        DeleteObject(*object);
    m_Objects.clear();
    // What the managers cloned during the test.
    NetworkMessagesFuzzing::DestroyGameObjectsSince(m_GameObjectsBefore);
    for (NetworkManager* manager : m_Managers)
        DeleteObject(manager);
    m_Managers.clear();
    SetManagerPtrInContext(kNetworkManagerSlot, nullptr);
    TestNetworkView::manager = nullptr;
}

NetworkManager& NetworkManagerTest::MakeManager()
{
    NetworkManager& manager =
        *static_cast<NetworkManager*>(Object::Produce(ClassID(NetworkManager), 0, kMemBaseObject, kCreateObjectDefault));
    manager.Reset();
    manager.AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    // The first manager made becomes the one in the context and the one the test views use. In a
    // test that makes a server and then a client, that is the server.
    if (m_Managers.empty())
    {
        SetManagerPtrInContext(kNetworkManagerSlot, &manager);
        TestNetworkView::manager = &manager;
    }
    m_Managers.push_back(&manager);
    return manager;
}

NetworkManager& NetworkManagerTest::MakeManagerOnMemory(MemoryTransport*& transport)
{
    NetworkManager& manager = MakeManager();
    OwnedPtr<NetKit::NetPeerInterface, kMemNetwork> memory = TAMSO_NEW_OWNED(MemoryTransport, kMemNetwork)();
    // The raw pointer is read before the move hands the transport to the manager. The caller does
    // not own it, and it is good for as long as the manager keeps this transport.
    transport = static_cast<MemoryTransport*>(memory.get());
    manager.ReplaceTransport(std::move(memory));
    return manager;
}

NetKit::NetPeer& NetworkManagerTest::MakePeer(uint16_t maxConnections)
{
    PeerRecord record;
    record.peer = std::make_unique<NetKit::NetPeer>();
    NetKit::PeerStartup startup;
    startup.maxConnections = maxConnections;
    startup.bindAddress = "127.0.0.1";
    EXPECT_TRUE(record.peer->Startup(startup));
    record.peer->SetMaximumIncomingConnections(maxConnections);
    m_Peers.push_back(std::move(record));
    return *m_Peers.back().peer;
}

Tamso::GameObject& NetworkManagerTest::MakeGameObject(const char* name, bool active)
{
    Tamso::GameObject& gameObject = *Tamso::NewGameObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject);
    m_Objects.push_back(&gameObject);
    gameObject.SetName(name);
    AddComponent<Transform>(gameObject);
    if (active)
        gameObject.Activate();
    return gameObject;
}

Tamso::Component& NetworkManagerTest::AddComponentOfClass(Tamso::GameObject& gameObject, int classID)
{
    Object& produced = *Object::Produce(classID, 0, kMemBaseObject, kCreateObjectDefault);
    m_Objects.push_back(&produced);
    Tamso::Component& component = static_cast<Tamso::Component&>(produced);
    component.Reset();
    // Attached before it awakes, so the component has its game object by then. The cast above is
    // unchecked, so classID must name a component class.
    gameObject.AddComponentInternal(&component);
    component.AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return component;
}

void NetworkManagerTest::DrainPeers()
{
    for (PeerRecord& record : m_Peers)
    {
        while (NetKit::PacketPtr packet = record.peer->Receive(NetKit::kReceiveLeavingRPC))
            record.received.push_back(std::move(packet));
    }
}

bool NetworkManagerTest::PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;)
    {
        for (NetworkManager* manager : m_Managers)
            manager->NetworkUpdate();
        DrainPeers();
        // Asked after the update and before the deadline check, so even a limit of zero gives one
        // pass, and a condition met on the last pass still counts.
        if (done())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void NetworkManagerTest::PumpFor(std::chrono::milliseconds time)
{
    PumpUntil([] { return false; }, time);
}

std::vector<NetKit::PacketPtr>& NetworkManagerTest::Received(NetKit::NetPeer& peer)
{
    for (PeerRecord& record : m_Peers)
    {
        if (record.peer.get() == &peer)
            return record.received;
    }
    static std::vector<NetKit::PacketPtr> none;
    ADD_FAILURE() << "not a peer of the test";
    return none;
}

namespace
{
uint8_t RealID(const NetKit::NetPacket& packet)
{
    // A timestamped packet of ten bytes has its ID at index 9. One of nine bytes has no ID there,
    // and the marker itself is returned.
    if (packet.GetFirstByte() == NetKit::kMessageTimestamp && packet.GetLength() > 9)
        return packet.GetData()[9];
    return packet.GetFirstByte();
}
}

// Gives the oldest match, or null. Since packets are not taken off the list, a second wait for the
// same ID is met at once by the first packet; CountReceived can tell them apart.
const NetKit::NetPacket* NetworkManagerTest::FindReceived(NetKit::NetPeer& peer, uint8_t id)
{
    for (const NetKit::PacketPtr& packet : Received(peer))
    {
        if (RealID(*packet) == id)
            return packet.get();
    }
    return nullptr;
}

size_t NetworkManagerTest::CountReceived(NetKit::NetPeer& peer, uint8_t id)
{
    size_t count = 0;
    for (const NetKit::PacketPtr& packet : Received(peer))
        count += RealID(*packet) == id ? 1 : 0;
    return count;
}

std::vector<ReceivedCall> NetworkManagerTest::CallsReceived(NetKit::NetPeer& peer, const char* name)
{
    std::vector<ReceivedCall> calls;
    for (const NetKit::PacketPtr& packet : Received(peer))
    {
        if (RealID(*packet) != NetKit::kMessageRPC)
            continue;
        NetKit::BitStream in(packet->GetData(), packet->GetLength());
        NetKit::RPCHeader header;
        if (!NetKit::ReadRPCHeader(in, header) || header.name != name)
            continue;
        ReceivedCall call;
        call.bitCount = header.bitCount;
        // Rounds up to whole bytes: 12 bits take (12 + 7) / 8 = 2 bytes.
        call.arguments.resize((header.bitCount + 7) / 8);
        in.ReadBits(call.arguments.data(), header.bitCount, false);
        call.time = header.time;
        calls.push_back(std::move(call));
    }
    return calls;
}

uint16_t NetworkManagerTest::StartServer(NetworkManager& manager, int connections, bool useNat)
{
    // Port 0 leaves the choice of a free port to the system, so the real one has to be read back
    // from the peer.
    EXPECT_EQ(manager.InitializeServer(connections, 0, useNat), kConnectionNoError);
    return manager.GetContext().Peer().GetBoundPort();
}

NetKit::NetPeer* NetworkManagerTest::JoinAsClient(NetworkManager& server, uint16_t port)
{
    NetKit::NetPeer& client = MakePeer();
    const size_t playersBefore = server.GetSession().GetPlayers().size();
    NetKit::ConnectDesc connect;
    connect.host = "127.0.0.1";
    connect.port = port;
    if (!client.Connect(connect) ||
        !PumpUntil([&] { return FindReceived(client, NetKit::kMessageConnectionAccepted) != nullptr; }))
        return nullptr;
    NetKit::BitStream hello;
    hello.WriteUInt8(kMsgClientHello);
    hello.WriteInt32(NetworkManager::kProtocolVersion);
    client.Send(hello, NetKit::kPriorityHigh, NetKit::kReliableOrdered, 0, LoopbackAddress(port));
    const NetworkSession& session = server.GetSession();
    // Waits for both ends: the welcome at the client and one more player at the server than
    // before. The server must come from MakeManager, or the pump would not update it and the wait
    // would time out.
    if (!PumpUntil([&] {
            return FindReceived(client, kMsgClientWelcome) != nullptr && session.GetPlayers().size() > playersBefore;
        }))
        return nullptr;
    return &client;
}

NetKit::PeerAddress NetworkManagerTest::AddressOf(const NetKit::NetPeer& peer)
{
    return LoopbackAddress(peer.GetBoundPort());
}

NetKit::PeerAddress NetworkManagerTest::LoopbackAddress(uint16_t port)
{
    return NetKit::PeerAddress::FromDotted("127.0.0.1", port);
}

bool ReadWelcome(const NetKit::NetPacket& packet, WelcomeFields& fields)
{
    NetKit::BitStream in(packet.GetData(), packet.GetLength());
    uint8_t id = 0;
    int32_t count = 0;
    if (!in.ReadUInt8(id) || id != kMsgClientWelcome || !in.ReadInt32(fields.leading) ||
        !in.ReadInt32(fields.serverPlayer) || !in.ReadInt32(fields.ownPlayer) || !in.ReadInt32(fields.batchSize) ||
        !in.ReadInt32(count))
        return false;
    // A negative count gives an empty list; cast as it is, -1 would become a huge size.
    fields.batches.resize(static_cast<size_t>(std::max(count, 0)));
    for (int32_t& batch : fields.batches)
    {
        if (!in.ReadInt32(batch))
            return false;
    }
    // Fewer than eight bits left can be the padding of the last byte. A whole byte left over means
    // that the message is longer than its count says, and it is refused.
    return in.GetNumberOfUnreadBits() < 8;
}
