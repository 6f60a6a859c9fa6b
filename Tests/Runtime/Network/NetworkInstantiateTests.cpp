/*
 * Tests how networked objects are created and destroyed across peers and how view IDs are handed
 * out in batches. Most tests run one manager on an in-memory transport: a fixture brings it to a
 * connected state, ArriveCall queues a hand-made remote call, NetworkUpdate handles it, and the
 * test looks at the objects, the call buffer, the log and the messages sent. Batches hold 50 IDs,
 * so an ID's owner follows from its number: 0 to 49 are the server's and 50 to 149 belong to
 * client 1. One test connects real managers to show cloning on several peers.
 */
#include <vector>

#include "AllocatedViewID.h"
#include "LogCapture.h"
#include "NetworkManagerFixture.h"
#include "Platform/NetKit/NetClock.h"
#include "Platform/NetKit/RPCMessage.h"
#include "Runtime/Network/NetworkStateSerializer.h"
#include "Runtime/Scene/Component.h"
#include "Runtime/Scene/DelayedCallManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/Seam.h"
#include "Support/MemoryTransport.h"

namespace
{
using NetKit::PeerAddress;

// These names serve both ways: ArriveCall writes them into incoming messages, and SentCallNames
// results are compared with them.
const char* const kInstantiate = "__RPCNetworkInstantiate";
const char* const kDestroy = "__RPCNetworkDestroy";
const char* const kRequestBatch = "__RPCRequestViewIDBatch";
const char* const kReceiveBatch = "__RPCReceiveViewIDBatch";

// The four words differ, so a call whose words were read in another order would not find the
// prefab.
GUID BallGUID()
{
    GUID guid;
    guid.data[0] = 0x11111111;
    guid.data[1] = 0x22222222;
    guid.data[2] = 0x33333333;
    guid.data[3] = 0x44444444;
    return guid;
}

// Takes the present map, adds one entry and sets the whole map again, so earlier prefabs stay. A
// second prefab under the same GUID replaces the first. Managers given the same GUID can resolve
// each other's instantiate calls.
void AddPrefab(NetworkManager& manager, Tamso::GameObject& prefab, const GUID& guid = BallGUID())
{
    NetworkInstantiation::PrefabMap prefabs = manager.GetInstantiation().GetPrefabMap();
    prefabs[guid] = PPtr<Tamso::GameObject>(&prefab);
    manager.GetInstantiation().SetPrefabMap(prefabs);
}

// The instantiate data: group, GUID, component index, position, rotation, the view IDs.
NetKit::BitStream InstantiateData(int32_t group, const std::vector<NetworkViewID>& ids, int32_t count = -1,
                                  uint8_t componentIndex = 255, const GUID& guid = BallGUID())
{
    NetKit::BitStream data;
    NetworkStateSerializer serializer(data, false);
    serializer.SerializeInt(group);
    for (uint32_t word : guid.data)
    {
        int32_t value = static_cast<int32_t>(word);
        serializer.SerializeInt(value);
    }
    char index = static_cast<char>(componentIndex);
    serializer.SerializeChar(index);
    Vector3f position(1.0F, 2.0F, 3.0F);
    serializer.SerializeVector3(position, 0.0F);
    Quaternionf rotation = Quaternionf::identity();
    serializer.SerializeQuaternion(rotation, 0.0F);
    // A count of -1 writes the true number of IDs. Any count from 0 up is written as it stands, so
    // a test can announce more IDs than follow: count 2 with one ID gives data that ends too
    // early.
    int32_t n = count >= 0 ? count : static_cast<int32_t>(ids.size());
    serializer.SerializeInt(n);
    for (NetworkViewID id : ids)
        serializer.SerializeViewID(id);
    return data;
}

// Returns the first game object with exactly this name, or null when there is none. A prefab
// \"Ball\" is therefore not mistaken for its clone \"Ball(Clone)\".
const Tamso::GameObject* FindObjectNamed(const char* name)
{
    dynamic_array<int> objects(kMemTempAlloc);
    Object::FindAllDerivedObjects(ClassID(GameObject), &objects, 0);
    for (const int id : objects)
    {
        const Object* const object = Object::IDToPointer(id);
        if (object != nullptr && std::string(object->GetName()) == name)
            return static_cast<const Tamso::GameObject*>(object);
    }
    return nullptr;
}

// Counts over all loaded objects, not per manager. With several managers in one test the result is
// the sum of the clones of all peers.
int CountObjectsNamed(const char* name)
{
    dynamic_array<int> objects(kMemTempAlloc);
    Object::FindAllDerivedObjects(ClassID(GameObject), &objects, 0);
    int count = 0;
    for (const int id : objects)
    {
        const Object* const object = Object::IDToPointer(id);
        count += object != nullptr && std::string(object->GetName()) == name ? 1 : 0;
    }
    return count;
}

// Wraps the data as a remote call and queues it on the transport; it takes effect at the next
// NetworkUpdate. That is why tests can open a LogCapture after this call and still see its
// messages. A failed write ends this helper before anything arrives, but the calling test goes on.
void ArriveCall(MemoryTransport& transport, const char* name, const NetKit::BitStream& data, const PeerAddress& sender)
{
    NetKit::BitStream message;
    // The payload length is given in bits, because call data need not end on a byte boundary.
    ASSERT_TRUE(NetKit::WriteRPCMessage(message, name, data.GetData(),
                                        static_cast<uint32_t>(data.GetNumberOfBitsUsed()), NetKit::GetNetTime()));
    transport.Arrive(message.GetData(), message.GetNumberOfBytesUsed(), sender);
}

// Lists the remote calls sent so far, in sending order. Messages whose header does not read as a
// remote call are left out, so other traffic does not disturb the comparison.
std::vector<std::string> SentCallNames(const MemoryTransport& transport)
{
    std::vector<std::string> names;
    for (const MemoryTransport::Sent& sent : transport.sent)
    {
        NetKit::BitStream in(sent.bytes.data(), sent.bytes.size());
        NetKit::RPCHeader header;
        if (NetKit::ReadRPCHeader(in, header))
            names.push_back(header.name.c_str());
    }
    return names;
}

TEST_F(NetworkManagerTest, AFreshServerTakesTwoMoreBatchesForItsFirstID)
{
    NetworkManager& server = MakeManager();
    StartServer(server);
    // The first ID is 1, since allocated 0 stands for the unassigned ID. The server begins with
    // batch 0 and takes batches 1 and 2, so it owns everything up to 149, and 150 has no owner
    // yet.
    EXPECT_TRUE(server.GetInstantiation().AllocateViewID() == Allocated(1));
    EXPECT_EQ(server.GetInstantiation().GetViewIDOwner(Allocated(149)), kServerPlayer);
    EXPECT_EQ(server.GetInstantiation().GetViewIDOwner(Allocated(150)), kNoPlayer);
    EXPECT_FALSE(server.IsViewIDMine(Allocated(150)));
    // The kind of an ID decides before its number: scene ID 150 is the server's, while allocated
    // ID 150 has no owner.
    NetworkViewID scene;
    scene.SetSceneID(150);
    EXPECT_EQ(server.GetInstantiation().GetViewIDOwner(scene), kServerPlayer);
}

// A client on the in-memory transport welcomed by the server at kServer with batches 1 and 2.
class MemoryWelcomedClient : public NetworkManagerTest
{
protected:
    // The order follows a real connection: Connect, then the link, the accepted message and the
    // welcome, all handled by one NetworkUpdate. A failed ASSERT here keeps the test body from
    // running on a half-connected client.
    void SetUp() override
    {
        NetworkManagerTest::SetUp();
        manager = &MakeManagerOnMemory(transport);
        ASSERT_EQ(manager->Connect("127.0.0.1", 25000, 0, ""), kConnectionNoError);
        transport->AddLink(kServer, NetKit::PeerGuid());
        const uint8_t accepted = NetKit::kMessageConnectionAccepted;
        transport->Arrive(&accepted, 1, kServer);
        NetKit::BitStream welcome;
        welcome.WriteUInt8(kMsgClientWelcome);
        // The last four fields are the batch size 50, the number of batches 2, and the batch
        // numbers 1 and 2. They give the client the IDs 50 to 149.
        for (int32_t field : {1, 0, 1, 50, 2, 1, 2})
            welcome.WriteInt32(field);
        transport->Arrive(welcome.GetData(), welcome.GetNumberOfBytesUsed(), kServer);
        manager->NetworkUpdate();
        ASSERT_TRUE(manager->GetSession().IsClient());
        // Drops what the handshake sent, so tests see just the messages they cause themselves.
        transport->sent.clear();
    }

    // Must match the address and port given to Connect in SetUp.
    static inline const PeerAddress kServer = PeerAddress::FromDotted("127.0.0.1", 25000);
    NetworkManager* manager = nullptr;
    MemoryTransport* transport = nullptr;
};

TEST_F(MemoryWelcomedClient, TakesFromItsBatchesAndAsksForOneMoreWhenBelowTheMinimum)
{
    // Batches 1 and 2 hold 100 IDs. Taking 50 leaves 99 and sends nothing; taking 51 sends a
    // single request, which counts as outstanding until its batch arrives.
    EXPECT_TRUE(manager->GetInstantiation().AllocateViewID() == Allocated(50));
    EXPECT_TRUE(transport->sent.empty());
    EXPECT_TRUE(manager->GetInstantiation().AllocateViewID() == Allocated(51));
    EXPECT_EQ(SentCallNames(*transport), std::vector<std::string>{kRequestBatch});
    EXPECT_EQ(manager->GetInstantiation().GetAllocator().GetOutstanding(), 1);

    NetKit::BitStream batch;
    // Batch 7 covers the IDs 350 to 399.
    batch.WriteInt32(7);
    ArriveCall(*transport, kReceiveBatch, batch, kServer);
    manager->NetworkUpdate();
    EXPECT_EQ(manager->GetInstantiation().GetAllocator().GetOutstanding(), 0);
    EXPECT_TRUE(manager->IsViewIDMine(Allocated(350)));
    // ID 160 lies in batch 3, which this client was not given. A client names the server as the
    // owner of such an ID, where the server itself would answer kNoPlayer.
    EXPECT_EQ(manager->GetInstantiation().GetViewIDOwner(Allocated(160)), kServerPlayer);
}

TEST_F(MemoryWelcomedClient, TakesBatchesOnlyFromTheServer)
{
    // A second linked peer that differs from the server by its port alone. Its batch is refused
    // with a log entry, and ID 350 stays foreign.
    const PeerAddress other = PeerAddress::FromDotted("127.0.0.1", 25001);
    transport->AddLink(other, NetKit::PeerGuid());
    NetKit::BitStream batch;
    batch.WriteInt32(7);
    ArriveCall(*transport, kReceiveBatch, batch, other);
    LogCapture log;
    manager->NetworkUpdate();
    EXPECT_TRUE(log.Contains("Failed receiving RPC batch index"));
    EXPECT_FALSE(manager->IsViewIDMine(Allocated(350)));
}

TEST_F(MemoryWelcomedClient, MayDestroyOnlyItsOwnPlayersObjects)
{
    LogCapture log;
    // This client is player 1. Player 2 is refused outright, while player 1 passes that check and
    // gets the other message, because it has no objects yet.
    manager->GetInstantiation().DestroyPlayerObjects(2);
    EXPECT_TRUE(log.Contains("A client can only destroy his own player objects, 2 is a remote player"));
    manager->GetInstantiation().DestroyPlayerObjects(1);
    EXPECT_TRUE(log.Contains("No objects for the given player ID were deleted 1"));
}

TEST_F(MemoryWelcomedClient, InstantiatesWhatTheServerSends)
{
    Tamso::GameObject& prefab = MakeGameObject("Ball", false);
    AddPrefab(*manager, prefab);
    ArriveCall(*transport, kInstantiate, InstantiateData(0, {}), kServer);
    manager->NetworkUpdate();
    EXPECT_EQ(CountObjectsNamed("Ball(Clone)"), 1);
    // A client clones the object but does not buffer the call; the server tests below expect the
    // buffered entry.
    EXPECT_TRUE(manager->GetRPC().GetBuffer().GetCalls().empty());
}

// A server on the in-memory transport with client 1 at kClient.
class MemoryServerWithClient : public NetworkManagerTest
{
protected:
    // Starts a server, links the client and lets its hello make it player 1. The player list then
    // holds one entry, so the server does not count itself. The prefab is registered before any
    // test runs, and the messages of the handshake are cleared.
    void SetUp() override
    {
        NetworkManagerTest::SetUp();
        manager = &MakeManagerOnMemory(transport);
        ASSERT_EQ(manager->InitializeServer(4, 0, false), kConnectionNoError);
        transport->AddLink(kClient, NetKit::PeerGuid());
        const uint8_t hello[] = {kMsgClientHello, 0, 0, 0, 1};
        transport->Arrive(hello, sizeof(hello), kClient);
        manager->NetworkUpdate();
        ASSERT_EQ(manager->GetSession().GetPlayers().size(), 1u);
        prefab = &MakeGameObject("Ball", false);
        AddPrefab(*manager, *prefab);
        transport->sent.clear();
    }

    // The refusal texts in the table below contain this address and port, so they have to change
    // together.
    static inline const PeerAddress kClient = PeerAddress::FromDotted("192.168.1.20", 41000);
    NetworkManager* manager = nullptr;
    MemoryTransport* transport = nullptr;
    Tamso::GameObject* prefab = nullptr;
};

TEST_F(MemoryServerWithClient, AnswersABatchRequestUpToThePlayersLimit)
{
    NetworkManagerSettings settings;
    // Client 1 already holds batches 1 and 2, so a limit of 3 leaves room for one more. The first
    // request gets batch 3, the IDs 150 to 199. The second is refused with a log entry and sends
    // no answer.
    settings.maxViewIDBatchesPerPlayer = 3;
    manager->SetSettings(settings);
    ArriveCall(*transport, kRequestBatch, NetKit::BitStream(), kClient);
    ArriveCall(*transport, kRequestBatch, NetKit::BitStream(), kClient);
    LogCapture log;
    manager->NetworkUpdate();
    ASSERT_EQ(SentCallNames(*transport), std::vector<std::string>{kReceiveBatch});
    EXPECT_EQ(manager->GetInstantiation().GetViewIDOwner(Allocated(150)), 1);
    EXPECT_TRUE(log.Contains("Player 1 holds 3 view ID batches, the most one player may: the request was refused"));
}

TEST_F(MemoryServerWithClient, AClientsInstantiateIsClonedAndBufferedUnderTheUnassignedID)
{
    ArriveCall(*transport, kInstantiate, InstantiateData(0, {}), kClient);
    manager->NetworkUpdate();
    EXPECT_EQ(CountObjectsNamed("Ball(Clone)"), 1);
    // The server keeps the call for players who join later. With no view IDs in the data there is
    // none to file it under, hence the unassigned ID, and the sender remains player 1.
    ASSERT_EQ(manager->GetRPC().GetBuffer().GetCalls().size(), 1u);
    EXPECT_EQ(manager->GetRPC().GetBuffer().GetCalls()[0].name, kInstantiate);
    EXPECT_EQ(manager->GetRPC().GetBuffer().GetCalls()[0].sender, 1);
    EXPECT_TRUE(manager->GetRPC().GetBuffer().GetCalls()[0].viewID == NetworkViewID::Unassigned());
}

// One instantiate call the server must turn down: the IDs it carries, the count it announces (-1
// for the true number) and the log text expected.
struct RefusedInstantiate
{
    std::vector<NetworkViewID> ids;
    int32_t count;
    const char* error;
};

class MemoryServerRefusedInstantiate : public MemoryServerWithClient,
                                       public testing::WithParamInterface<RefusedInstantiate>
{
};

// A refusal has to be complete. A call that was dropped locally but still forwarded or buffered
// would reach the other players, now or when they join.
TEST_P(MemoryServerRefusedInstantiate, IsNeitherClonedNorForwardedNorBuffered)
{
    ArriveCall(*transport, kInstantiate, InstantiateData(0, GetParam().ids, GetParam().count), kClient);
    LogCapture log;
    manager->NetworkUpdate();
    EXPECT_TRUE(log.Contains(GetParam().error)) << log.Text();
    EXPECT_EQ(CountObjectsNamed("Ball(Clone)"), 0);
    EXPECT_TRUE(manager->GetRPC().GetBuffer().GetCalls().empty());
    EXPECT_TRUE(transport->sent.empty());
}

// The first two rows announce more IDs than they carry, 1000 with none and 2 with one, and count
// as damaged. The third is well formed but names ID 10, which lies in the server's batch 0.
INSTANTIATE_TEST_SUITE_P(
    Table, MemoryServerRefusedInstantiate,
    testing::Values(RefusedInstantiate{{}, 1000, "Damaged Network.Instantiate from 192.168.1.20:41000 refused"},
                    RefusedInstantiate{{Allocated(50)}, 2, "Damaged Network.Instantiate from 192.168.1.20:41000 refused"},
                    RefusedInstantiate{{Allocated(10)}, -1,
                                       "Network.Instantiate from player 1 refused: it names AllocatedID: 10, which it "
                                       "does not own"}));

TEST_F(MemoryServerWithClient, ADestroyFromAClientIsCarriedOutOnlyForViewsItOwns)
{
    Tamso::GameObject& servers = MakeGameObject("ServerOwned");
    // ID 10 is the server's and ID 60 lies in batch 1, the client's. The same call from the same
    // client is therefore refused for the first and carried out for the second.
    AddComponent<TestNetworkView>(servers).viewID = Allocated(10);
    Tamso::GameObject& clients = MakeGameObject("ClientOwned");
    TestNetworkView& owned = AddComponent<TestNetworkView>(clients);
    owned.viewID = Allocated(60);
    NetKit::BitStream refused;
    Allocated(10).Write(refused);
    ArriveCall(*transport, kDestroy, refused, kClient);
    LogCapture log;
    manager->NetworkUpdate();
    EXPECT_TRUE(log.Contains("Network.Destroy of view 'AllocatedID: 10' from player 1 refused: it does not own it"));
    EXPECT_NE(manager->GetStateSync().FindView(Allocated(10)), nullptr);

    NetKit::BitStream destroyed;
    Allocated(60).Write(destroyed);
    ArriveCall(*transport, kDestroy, destroyed, kClient);
    manager->NetworkUpdate();
    // Destruction shows in two ways: the view is disabled, and FindView no longer finds it.
    EXPECT_FALSE(owned.GetEnabled());
    EXPECT_EQ(manager->GetStateSync().FindView(Allocated(60)), nullptr);
}

TEST_F(MemoryServerWithClient, InstantiateNeedsAPrefabOfTheMap)
{
    Tamso::GameObject& stranger = MakeGameObject("Stranger", false);
    LogCapture log;
    // The stranger is a game object but missing from the map. The manager passed further down is
    // neither a component nor a game object, which gives a different message. Both return null and
    // send nothing.
    EXPECT_EQ(manager->GetInstantiation().Instantiate(stranger, Vector3f(0.0F, 0.0F, 0.0F), Quaternionf::identity(), 0),
              nullptr);
    EXPECT_TRUE(log.Contains("The object Stranger must be a prefab in the project view."));
    EXPECT_EQ(manager->GetInstantiation().Instantiate(*manager, Vector3f(0.0F, 0.0F, 0.0F), Quaternionf::identity(), 0),
              nullptr);
    EXPECT_TRUE(log.Contains("The prefab 'NetworkManager' reference must be a component or game object."));
    EXPECT_TRUE(transport->sent.empty());
}

TEST_F(MemoryServerWithClient, AComponentPrefabGivesTheClonedComponentAndGivesTheViewsTheirIDsInOrder)
{
    // One view on the root and one on a child, so the order in which IDs are given out can be
    // seen: the root gets 1 and the child 2.
    TestNetworkView& rootView = AddComponent<TestNetworkView>(*prefab);
    Tamso::GameObject& child = MakeGameObject("Wheel", false);
    child.GetTransform()->SetParent(prefab->GetTransform());
    AddComponent<TestNetworkView>(child);

    Object* const clone =
        manager->GetInstantiation().Instantiate(rootView, Vector3f(4.0F, 5.0F, 6.0F), Quaternionf::identity(), 0);
    ASSERT_NE(clone, nullptr);
    // Instantiating a component returns the matching component of the clone, not its game object.
    // The class ID is checked before the cast, which does no check of its own.
    ASSERT_EQ(clone->GetClassID(), ClassID(NetworkView));
    TestNetworkView& clonedRoot = *static_cast<TestNetworkView*>(clone);
    Tamso::GameObject& cloned = *clonedRoot.GetGameObject();
    EXPECT_STREQ(cloned.GetName(), "Ball(Clone)");
    EXPECT_EQ(cloned.GetTransform()->GetPosition(), Vector3f(4.0F, 5.0F, 6.0F));
    EXPECT_TRUE(clonedRoot.viewID == Allocated(1));
    TestNetworkView* const clonedChild =
        static_cast<TestNetworkView*>(cloned.GetTransform()->GetChild(0)->GetGameObject()->QueryComponentExactType(ClassID(NetworkView)));
    ASSERT_NE(clonedChild, nullptr);
    EXPECT_TRUE(clonedChild->viewID == Allocated(2));
    // Buffered under its first view ID, and sent to the client.
    ASSERT_EQ(manager->GetRPC().GetBuffer().GetCalls().size(), 1u);
    // The server's own call carries view IDs and is filed under the first of them, unlike the
    // client's call without views above. Sender 0 is the server.
    EXPECT_TRUE(manager->GetRPC().GetBuffer().GetCalls()[0].viewID == Allocated(1));
    EXPECT_EQ(manager->GetRPC().GetBuffer().GetCalls()[0].sender, 0);
    EXPECT_EQ(SentCallNames(*transport), std::vector<std::string>{kInstantiate});
}

TEST_F(MemoryServerWithClient, AViewCountThatDoesNotMatchThePrefabIsReported)
{
    AddComponent<TestNetworkView>(*prefab);
    // The prefab has one view but the call brings two IDs. Both belong to client 1, so the
    // ownership check passes and the mismatch is what gets reported. The clone is still made, and
    // 51 goes to no view.
    ArriveCall(*transport, kInstantiate, InstantiateData(0, {Allocated(50), Allocated(51)}), kClient);
    LogCapture log;
    manager->NetworkUpdate();
    EXPECT_TRUE(log.Contains("Network.Instantiate received non-matching number of view id's as contained in prefab"));
    ASSERT_EQ(CountObjectsNamed("Ball(Clone)"), 1);
    // The clone's one view keeps the first ID.
    const Tamso::GameObject* const cloned = FindObjectNamed("Ball(Clone)");
    ASSERT_NE(cloned, nullptr);
    const TestNetworkView* const view =
        static_cast<const TestNetworkView*>(cloned->QueryComponentExactType(ClassID(NetworkView)));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->viewID == Allocated(50));
}

// Player 0 is the server. It owns ID 10 and also the scene view, so both are destroyed, with one
// destroy call sent for each. ID 60 belongs to client 1 and its view stays enabled.
TEST_F(MemoryServerWithClient, PlayerZerosObjectsAreDestroyedOnEveryPeer)
{
    TestNetworkView& mine = AddComponent<TestNetworkView>(MakeGameObject("Mine"));
    mine.viewID = Allocated(10);
    NetworkViewID sceneID;
    sceneID.SetSceneID(3);
    TestNetworkView& scene = AddComponent<TestNetworkView>(MakeGameObject("Scenery"));
    scene.viewID = sceneID;
    TestNetworkView& theirs = AddComponent<TestNetworkView>(MakeGameObject("Theirs"));
    theirs.viewID = Allocated(60);
    manager->GetInstantiation().DestroyPlayerObjects(0);
    EXPECT_FALSE(mine.GetEnabled());
    EXPECT_FALSE(scene.GetEnabled());
    EXPECT_TRUE(theirs.GetEnabled());
    EXPECT_EQ(SentCallNames(*transport), (std::vector<std::string>{kDestroy, kDestroy}));
}

TEST_F(NetworkManagerTest, InstantiateNeedsAConnection)
{
    NetworkManager& manager = MakeManager();
    Tamso::GameObject& prefab = MakeGameObject("Ball", false);
    // The prefab is in the map, so the missing connection is the one reason left to refuse.
    AddPrefab(manager, prefab);
    LogCapture log;
    EXPECT_EQ(manager.GetInstantiation().Instantiate(prefab, Vector3f(0.0F, 0.0F, 0.0F), Quaternionf::identity(), 0),
              nullptr);
    EXPECT_TRUE(log.Contains("Failed Network.Instantiate because we are not connected."));
}

// Runs over real connections, so results come after some pumping and are awaited with PumpUntil.
// All managers share one process and one prefab, and the count is the sum over the peers: 2 for
// the server and the first client, 3 once the late client has its copy.
TEST_F(NetworkManagerTest, AnInstantiatedPrefabIsClonedOnEveryPeer)
{
    Tamso::GameObject& prefab = MakeGameObject("Ball", false);
    NetworkManager& server = MakeManager();
    AddPrefab(server, prefab);
    const uint16_t port = StartServer(server);
    NetworkManager& client = MakeManager();
    AddPrefab(client, prefab);
    ASSERT_EQ(client.Connect("127.0.0.1", port, 0, ""), kConnectionNoError);
    ASSERT_TRUE(PumpUntil([&] { return client.GetSession().IsClient(); }));

    Object* const clone =
        server.GetInstantiation().Instantiate(prefab, Vector3f(1.0F, 0.0F, 0.0F), Quaternionf::identity(), 0);
    ASSERT_NE(clone, nullptr);
    EXPECT_STREQ(clone->GetName(), "Ball(Clone)");
    ASSERT_TRUE(PumpUntil([] { return CountObjectsNamed("Ball(Clone)") == 2; }));

    // A later client gets it from the buffer.
    NetworkManager& late = MakeManager();
    AddPrefab(late, prefab);
    ASSERT_EQ(late.Connect("127.0.0.1", port, 0, ""), kConnectionNoError);
    ASSERT_TRUE(PumpUntil([] { return CountObjectsNamed("Ball(Clone)") == 3; }));
}

TEST_F(MemoryServerWithClient, ScriptsOfTheCloneHearTheyWereInstantiated)
{
    AddComponent<NetworkTestScript>(*prefab);
    // Records the info of each notification, so the test can compare a clone made for a client
    // with one the server makes itself.
    class Listener final : public INetworkInstantiateMessages
    {
    public:
        void OnNetworkInstantiate(Tamso::Component&, const NetworkMessageInfo& info) override { heard.push_back(info); }
        std::vector<NetworkMessageInfo> heard;
    } listener;
    std::vector<NetworkMessageInfo>& heard = listener.heard;
    Seams::Set<INetworkInstantiateMessages>(&listener);
    ArriveCall(*transport, kInstantiate, InstantiateData(0, {}), kClient);
    manager->NetworkUpdate();
    manager->GetInstantiation().Instantiate(*prefab, Vector3f(0.0F, 0.0F, 0.0F), Quaternionf::identity(), 0);
    // Unset before the first ASSERT, which could leave the test early: the listener is a local
    // object, and the seam would keep pointing at it after the test ends.
    Seams::Set<INetworkInstantiateMessages>(nullptr);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].sender, 1);
    EXPECT_GT(heard[0].timeStamp, 0.0);
    EXPECT_TRUE(heard[0].viewID == NetworkViewID::Unassigned());
    // A clone the peer makes itself reports kNoPlayer as its sender, although the buffered call
    // for such a clone is recorded under sender 0.
    EXPECT_EQ(heard[1].sender, kNoPlayer);
}
}
