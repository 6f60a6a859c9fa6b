// View IDs handed out in batches over two reserved calls, and objects instantiated and destroyed
// on every peer over the two others.
#include "Runtime/Network/NetworkInstantiation.h"

#include <iterator>

#include "Platform/NetKit/NetClock.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Math/FiniteValues.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Mono/ScriptComponents/MonoScript.h"
#include "Runtime/Mono/ScriptComponents/ScriptObjectOperations.h"
#include "Runtime/Network/NetworkSession.h"
#include "Runtime/Network/NetworkStateSerializer.h"
#include "Runtime/Network/NetworkStateSync.h"
#include "Runtime/Network/RPCRouter.h"
#include "Runtime/Scene/CloneObject.h"
#include "Runtime/Scene/Component.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"
#include "Runtime/Utilities/Word.h"

template<> constinit Seam<INetworkInstantiateMessages> Seams::Slot<INetworkInstantiateMessages>{"INetworkInstantiateMessages", SeamNeed::kRequired};

namespace
{
// RegisterReservedRPCs binds handlers to these names and the senders use the same constants, so
// the names are part of the protocol between peers: changing one cuts off peers that still use the
// old one.
const char* const kRequestViewIDBatch = "__RPCRequestViewIDBatch";
const char* const kReceiveViewIDBatch = "__RPCReceiveViewIDBatch";
const char* const kNetworkInstantiate = "__RPCNetworkInstantiate";
const char* const kNetworkDestroy = "__RPCNetworkDestroy";

// The component index of an instantiation that clones the game object itself.
constexpr uint8_t kWholeGameObject = 255;
// The fewest bits one view ID takes in its compact form.
constexpr size_t kMinViewIDBits = 16;

const SeamListing s_InstantiateMessagesListing{Seams::Slot<INetworkInstantiateMessages>};

// What one instantiation carries.
struct InstantiateData
{
    int32_t group = 0;
    GUID prefab;
    uint8_t componentIndex = kWholeGameObject;
    Vector3f position = Vector3f(0.0F, 0.0F, 0.0F);
    Quaternionf rotation = Quaternionf::identity();
    NetKit::NetVector<NetworkViewID> viewIDs;
};

// Serves both directions: the serializer's mode decides whether the fields are written out or
// overwritten. The order of the calls is the message layout, so a change here changes what peers
// exchange. The view IDs themselves follow the header and are handled by the callers.
void SerializeInstantiateHeader(NetworkStateSerializer& serializer, InstantiateData& data, int32_t& viewCount)
{
    serializer.SerializeInt(data.group);
    for (uint32_t& word : data.prefab.data)
    {
        // The words cross as signed integers and the casts keep their bits: 0xFFFFFFFF goes out as
        // -1 and comes back as 0xFFFFFFFF.
        int32_t value = static_cast<int32_t>(word);
        serializer.SerializeInt(value);
        word = static_cast<uint32_t>(value);
    }
    char index = static_cast<char>(data.componentIndex);
    serializer.SerializeChar(index);
    data.componentIndex = static_cast<uint8_t>(index);
    serializer.SerializeVector3(data.position, 0.0F);
    serializer.SerializeQuaternion(data.rotation, 0.0F);
    serializer.SerializeInt(viewCount);
}

bool IsPlacementFinite(const Vector3f& position, const Quaternionf& rotation)
{
    return IsFinite(position) && IsFinite(rotation);
}

enum class InstantiateRead
{
    kRead,
    kDamaged,  // cut short, or naming more view IDs than its bits can hold
    kNotFinite // a position or rotation no peer can place a clone at
};

// Parses the whole message without touching the scene, so a caller can refuse it before anything
// is created. When the result is not kRead, data may be partly filled and should not be used.
InstantiateRead ReadInstantiateData(const uint8_t* bytes, uint32_t bitCount, InstantiateData& data)
{
    NetKit::BitStream stream;
    stream.AssignBits(bytes, bitCount);
    NetworkStateSerializer serializer(stream, true);
    int32_t viewCount = 0;
    SerializeInstantiateHeader(serializer, data, viewCount);
    // The count is checked against the remaining bits before the resize, so a short message cannot
    // demand a huge list. With 800 bits left at most 50 IDs are possible, and a count of 51 needs
    // 816 and is refused. The product is formed in 64 bits, so a large count cannot wrap round.
    if (!serializer.IsOK() || viewCount < 0 ||
        static_cast<uint64_t>(viewCount) * kMinViewIDBits > stream.GetNumberOfUnreadBits())
        return InstantiateRead::kDamaged;
    data.viewIDs.resize(static_cast<size_t>(viewCount));
    for (NetworkViewID& id : data.viewIDs)
        serializer.SerializeViewID(id);
    // The earlier test used only the smallest size of an ID. Longer ones can still run past the
    // end, which shows up only after reading them.
    if (!serializer.IsOK())
        return InstantiateRead::kDamaged;
    return IsPlacementFinite(data.position, data.rotation) ? InstantiateRead::kRead : InstantiateRead::kNotFinite;
}

// Accepts the class itself as well as classes derived from it.
bool IsComponentOfClass(const Tamso::Component& component, int classID)
{
    return component.GetClassID() == classID || Object::IsDerivedFromClassID(component.GetClassID(), classID);
}

// The components of the kind, from the transform's game object down its children in order:
// each game object's components before its children, depth first.
template<class Visit>
void VisitHierarchyComponents(Transform& transform, int classID, Visit&& visit)
{
    if (Tamso::GameObject* const gameObject = transform.GetGameObject())
    {
        for (int i = 0; i < gameObject->GetComponentCount(); ++i)
        {
            Tamso::Component* const component = gameObject->GetComponentPtrAtIndex(i);
            if (component != nullptr && IsComponentOfClass(*component, classID))
                visit(*component);
        }
    }
    for (int i = 0; i < transform.GetChildrenCount(); ++i)
    {
        if (Transform* const child = transform.GetChild(i))
            VisitHierarchyComponents(*child, classID, visit);
    }
}

// The order of this list is what pairs IDs with views: Instantiate allocates one ID for each view
// of the prefab, and InstantiateFromData gives ID i to view i of the clone. Changing the traversal
// on one peer alone would give views different IDs on different peers.
NetKit::NetVector<NetworkViewInterface*> CollectNetworkViews(Tamso::GameObject& gameObject)
{
    NetKit::NetVector<NetworkViewInterface*> views;
    if (Transform* const transform = gameObject.GetTransform())
    {
        VisitHierarchyComponents(*transform, ClassID(NetworkView), [&views](Tamso::Component& component) {
            if (NetworkViewInterface* const view = dynamic_cast<NetworkViewInterface*>(&component))
                views.push_back(view);
        });
    }
    return views;
}

// Accepts a game object or one of its components, and yields null for other kinds of object.
Tamso::GameObject* GameObjectOf(Object* object)
{
    if (Tamso::GameObject* const gameObject = DynamicCastToGameObject(object))
        return gameObject;
    Tamso::Component* const component = DynamicCastToComponent(object);
    return component != nullptr ? component->GetGameObject() : nullptr;
}
}

NetworkInstantiation::NetworkInstantiation(NetworkContext& context, const NetworkSession& session, RPCRouter& rpc,
                                           NetworkStateSync& views)
    : m_Context(context), m_Session(session), m_RPC(rpc), m_Views(views)
{
    m_Allocator.Reset(ViewIDBatchAllocator::kDefaultBatchSize, m_MinimumViewIDs, kServerPlayer, kNoPlayer);
}

// The handlers are static functions that get this object back through the raw pointer given here,
// so it must stay at the same address for as long as the registrations stand.
void NetworkInstantiation::RegisterReservedRPCs()
{
    NetKit::NetPeerInterface& peer = m_Context.Peer();
    peer.RegisterRPC(kNetworkInstantiate, &OnNetworkInstantiate, this);
    peer.RegisterRPC(kReceiveViewIDBatch, &OnReceiveViewIDBatch, this);
    peer.RegisterRPC(kRequestViewIDBatch, &OnRequestViewIDBatch, this);
    peer.RegisterRPC(kNetworkDestroy, &OnNetworkDestroy, this);
}

void NetworkInstantiation::BeginServer()
{
    m_Allocator.Reset(ViewIDBatchAllocator::kDefaultBatchSize, m_MinimumViewIDs, kServerPlayer, kNoPlayer);
    // The server takes its first batch straight from its own allocator, with no request call,
    // under the player ID that the reset above named as its own.
    m_Allocator.FeedBatch(m_Allocator.AllocateBatch(kServerPlayer));
}

// Runs on the allocator that gives out batches and records the player as their owner. The list can
// be shorter than asked for, or empty, when the limit or the supply of batches cuts it.
NetKit::NetVector<int32_t> NetworkInstantiation::HandOutInitialBatches(NetworkPlayer player)
{
    const int32_t batchSize = m_Allocator.GetBatchSize();
    // Rounds up to whole batches: with a batch size of 50, a minimum of 100 gives 99 / 50 + 1 = 2
    // batches and 101 gives 3. Subtracting first also avoids the overflow that adding the batch
    // size to a large minimum could cause.
    int32_t batches = m_MinimumViewIDs < 1 ? 0 : (m_MinimumViewIDs - 1) / batchSize + 1;
    const int32_t most = m_Context.settings.maxViewIDBatchesPerPlayer;
    if (batches > most)
    {
        m_Context.log.Error("A new client can hold at most %d view ID batches: %d were asked for", most, batches);
        batches = most;
    }
    NetKit::NetVector<int32_t> handedOut;
    for (int32_t i = 0; i < batches; ++i)
    {
        const int32_t batch = m_Allocator.AllocateBatch(player);
        // A negative batch means none is left; the batches already gathered are still returned.
        if (batch < 0)
            break;
        handedOut.push_back(batch);
    }
    return handedOut;
}

// Starts the allocator with the server's batch size, so that batch numbers mean the same IDs on
// both sides, then takes in the initial batches from the stream. A batch the allocator rejects is
// logged and the loop goes on with the next.
void NetworkInstantiation::BeginClient(int32_t batchSize, NetworkPlayer serverPlayer, NetworkPlayer ownPlayer,
                                       NetKit::BitStream& batches, int32_t batchCount)
{
    m_Allocator.Reset(batchSize, m_MinimumViewIDs, serverPlayer, ownPlayer);
    for (int32_t i = 0; i < batchCount; ++i)
    {
        int32_t batch = 0;
        batches.ReadInt32(batch);
        if (!m_Allocator.ReceiveBatch(batch))
            m_Context.log.Error("View ID batch %d of size %d is out of range and was ignored", batch, batchSize);
    }
}

void NetworkInstantiation::SetMinimumAllocatableViewIDs(int minimum)
{
    // Kept here as well as in the allocator, because BeginServer and BeginClient pass this value
    // to each reset. A change between sessions therefore carries over into the next one.
    m_MinimumViewIDs = minimum;
    m_Allocator.SetMinimum(minimum);
}

// Tops up the supply first and takes an ID afterwards. A server feeds itself at once, while a
// client only sends requests whose answers arrive later in OnReceiveViewIDBatch, so its ID now has
// to come from a batch it already holds. Running dry returns Unassigned, which callers must
// expect.
NetworkViewID NetworkInstantiation::AllocateViewID()
{
    const int32_t needed = m_Allocator.BatchesNeeded();
    const NetworkLog& log = m_Context.log;
    if (m_Session.IsClient())
    {
        // Requests under way are tallied here, and OnReceiveViewIDBatch takes one off for each
        // batch it accepts.
        m_Allocator.AddOutstanding(needed);
        const RelayTarget server = m_RPC.ServerTarget();
        for (int32_t i = 0; i < needed; ++i)
        {
            if (!m_RPC.SendRPCMessage(kRequestViewIDBatch, nullptr, 0, std::nullopt, server))
                log.Error("Failed to request view id batch");
        }
    }
    else if (m_Session.IsServer())
    {
        for (int32_t i = 0; i < needed; ++i)
            m_Allocator.FeedBatch(m_Allocator.AllocateBatch(m_Session.GetPlayerID()));
    }
    const NetworkViewID id = m_Allocator.TakeID();
    if (id == NetworkViewID::Unassigned())
        log.Error("Failed to allocate view id because no NetworkView's were available to allocate from. You should "
                 "increase the minimum client NetworkViewID count.");
    log.Info("Allocating view ID %s.\n", id.ToString().c_str());
    return id;
}

void NetworkInstantiation::OnRequestViewIDBatch(const NetKit::RPCCall& call, void* instantiation)
{
    NetworkInstantiation& self = *static_cast<NetworkInstantiation*>(instantiation);
    const NetworkLog& log = self.m_Context.log;
    // The player is identified by the address the call came from, not by anything in its payload,
    // so a request can only add batches to the sender's own account.
    const NetworkPlayerRecord* const record = self.m_Session.FindPlayerByAddress(call.sender);
    if (!self.m_Session.IsServer() || record == nullptr)
    {
        log.Error("Failed to send RPC batch to because he is not in the player list!");
        return;
    }
    const int32_t held = self.m_Allocator.CountBatchesOf(record->playerID);
    // The limit counts batches already held, including those from HandOutInitialBatches: with a
    // limit of 10, a player holding 9 gets one more and a player holding 10 is refused.
    if (held >= self.m_Context.settings.maxViewIDBatchesPerPlayer)
    {
        log.Error("Player %d holds %d view ID batches, the most one player may: the request was refused",
                  record->playerID, held);
        return;
    }
    const int32_t batch = self.m_Allocator.AllocateBatch(record->playerID);
    if (batch < 0)
    {
        log.Error("No view ID batch is left for player %d", record->playerID);
        return;
    }
    NetKit::BitStream answer;
    answer.WriteInt32(batch);
    if (self.m_RPC.SendRPCMessage(kReceiveViewIDBatch, answer.GetData(),
                                  static_cast<uint32_t>(answer.GetNumberOfBitsUsed()), std::nullopt,
                                  self.m_RPC.TargetOf(*record)))
        log.Trace("Sent batch %d of size %d to %d\n", batch, self.m_Allocator.GetBatchSize(), record->playerID);
    else
        log.Error("Failed to send RPC batch to client!");
}

void NetworkInstantiation::OnReceiveViewIDBatch(const NetKit::RPCCall& call, void* instantiation)
{
    NetworkInstantiation& self = *static_cast<NetworkInstantiation*>(instantiation);
    NetKit::BitStream in;
    in.AssignBits(call.data, call.bitCount);
    int32_t batch = 0;
    // ReceiveBatch stands last because it changes the allocator: the tests before it make sure
    // that a batch is taken only by a client, only from its server and only when the number could
    // be read.
    if (!in.ReadInt32(batch) || !self.m_Session.IsClient() || call.sender != self.m_Session.GetServerAddress() ||
        !self.m_Allocator.ReceiveBatch(batch))
    {
        self.m_Context.log.Error("Failed receiving RPC batch index");
        return;
    }
    // Keeps the tally from dropping below zero when a batch arrives that no counted request was
    // waiting for.
    if (self.m_Allocator.GetOutstanding() > 0)
        self.m_Allocator.ReceivedOutstanding();
}

// Checks the prefab, gives each of its views an ID, sends the message and then builds the local
// clone from the very bytes that were sent, so sender and receivers go through the same
// InstantiateFromData. Returns the clone, or null when a check or the cloning fails; a null from
// the cloning comes after the message was sent.
Object* NetworkInstantiation::Instantiate(Object& prefab, const Vector3f& position, const Quaternionf& rotation, int group)
{
    const NetworkLog& log = m_Context.log;
    if (m_Session.GetPeerType() == kPeerDisconnected)
    {
        log.Error("Failed Network.Instantiate because we are not connected.");
        return nullptr;
    }
    Tamso::GameObject* const gameObject = GameObjectOf(&prefab);
    if (gameObject == nullptr)
    {
        log.Error("The prefab '%s' reference must be a component or game object.", prefab.GetName());
        return nullptr;
    }
    // Tested before any view ID is allocated, so a refused call uses up none.
    if (!IsPlacementFinite(position, rotation))
    {
        log.Error("Network.Instantiate of %s refused: its position or rotation is not a finite number",
                  gameObject->GetName());
        return nullptr;
    }
    const GUID* const asset = FindPrefabGUID(gameObject->GetInstanceID());
    if (asset == nullptr)
    {
        log.Error("The object %s must be a prefab in the project view.", gameObject->GetName());
        return nullptr;
    }
    InstantiateData data;
    data.group = group;
    data.prefab = *asset;
    data.position = position;
    data.rotation = rotation;
    // When the caller passed a component, its position in the game object's list is sent, so that
    // each peer clones from the matching component and the caller gets a component back. A game
    // object keeps the default kWholeGameObject.
    if (DynamicCastToGameObject(&prefab) == nullptr)
    {
        for (int i = 0; i < gameObject->GetComponentCount(); ++i)
        {
            if (gameObject->GetComponentPtrAtIndex(i) == &prefab)
                data.componentIndex = static_cast<uint8_t>(i);
        }
    }
    const size_t viewCount = CollectNetworkViews(*gameObject).size();
    // AllocateViewID may return Unassigned; it is still added, so that the IDs after it stay lined
    // up with their views.
    for (size_t i = 0; i < viewCount; ++i)
        data.viewIDs.push_back(AllocateViewID());

    NetKit::BitStream stream;
    NetworkStateSerializer serializer(stream, false);
    int32_t count = static_cast<int32_t>(viewCount);
    SerializeInstantiateHeader(serializer, data, count);
    for (NetworkViewID& id : data.viewIDs)
        serializer.SerializeViewID(id);
    // The first view's ID stands for the whole instantiation as the key of the buffered call; a
    // prefab without views has none to offer.
    const NetworkViewID key = data.viewIDs.empty() ? NetworkViewID::Unassigned() : data.viewIDs.front();
    m_RPC.SendRPCByMode(kNetworkInstantiate, kRPCAllBuffered, stream, key, group);
    return InstantiateFromData(stream.GetData(), static_cast<uint32_t>(stream.GetNumberOfBitsUsed()),
                               m_Context.Peer().GetInternalAddress(), NetKit::GetNetTime());
}

// Handles an instantiation from another peer. The message is parsed here only to judge it;
// InstantiateFromData and ForwardRPC then get the original bytes, so what is passed on is exactly
// what arrived.
void NetworkInstantiation::OnNetworkInstantiate(const NetKit::RPCCall& call, void* instantiation)
{
    NetworkInstantiation& self = *static_cast<NetworkInstantiation*>(instantiation);
    InstantiateData data;
    const NetworkLog& log = self.m_Context.log;
    switch (ReadInstantiateData(call.data, call.bitCount, data))
    {
    case InstantiateRead::kRead:
        break;
    case InstantiateRead::kDamaged:
        log.Error("Damaged Network.Instantiate from %s refused", call.sender.ToString().c_str());
        return;
    case InstantiateRead::kNotFinite:
        log.Error("Network.Instantiate from %s refused: its position or rotation is not a finite number",
                  call.sender.ToString().c_str());
        return;
    }
    // A group closed for this sender ends the call before the clone and before forwarding.
    if (!self.m_Session.IsPlayerReceivingGroup(call.sender, data.group))
    {
        log.Info("Network.Instantiate was ignored since the group of the network view is disabled.");
        return;
    }
    if (self.m_Session.IsServer())
    {
        // A client instantiates only under the view IDs it was given.
        const NetworkPlayer sender = self.m_Session.GetPlayerIDFromAddress(call.sender);
        for (const NetworkViewID& id : data.viewIDs)
        {
            // Unassigned IDs are let through because a sender that has run out of IDs still sends
            // them. One foreign ID is enough to refuse the whole message: if player 2 sends three
            // IDs and one belongs to player 3, nothing is created.
            if (id != NetworkViewID::Unassigned() && self.GetViewIDOwner(id) != sender)
            {
                log.Error("Network.Instantiate from player %d refused: it names %s, which it does not own", sender,
                              id.ToString().c_str());
                return;
            }
        }
    }
    // The call's own time is preferred and the local clock fills in when it has none. The same
    // value goes to the local clone and to the forwarded call.
    const NetKit::NetTime time = call.time.value_or(NetKit::GetNetTime());
    self.InstantiateFromData(call.data, call.bitCount, call.sender, time);
    // The result of the local clone is not consulted, so a peer that lacks the prefab still hands
    // the call on.
    self.m_RPC.ForwardRPC(call.name, kRPCAllBuffered, NetworkViewID::Unassigned(), data.group, time, call.sender, call.data,
                          call.bitCount);
}

// Shared by the local path and the remote one. The steps run in a fixed order: find the prefab,
// clone it, assign the view IDs, awake the copies, then tell the scripts. From the awake step on,
// script code may run, so objects are held by instance ID instead of by pointer.
Object* NetworkInstantiation::InstantiateFromData(const uint8_t* bytes, uint32_t bitCount, const NetKit::PeerAddress& sender,
                                            NetKit::NetTime time)
{
    const NetworkLog& log = m_Context.log;
    InstantiateData data;
    switch (ReadInstantiateData(bytes, bitCount, data))
    {
    case InstantiateRead::kRead:
        break;
    case InstantiateRead::kDamaged:
        // Returns without a message: OnNetworkInstantiate has already logged damaged data before
        // it gets here.
        return nullptr;
    case InstantiateRead::kNotFinite:
        log.Error("Network.Instantiate from %s refused: its position or rotation is not a finite number",
                  sender.ToString().c_str());
        return nullptr;
    }
    const auto prefab = m_AssetToPrefab.find(data.prefab);
    if (prefab == m_AssetToPrefab.end())
    {
        log.Error("Network.Instantiate on the receiving client failed because the asset couldn't be found in the project");
        return nullptr;
    }
    Tamso::GameObject* const gameObject = prefab->second;
    // The entry exists but does not lead to a living game object, which is a different failure
    // from the unknown GUID above.
    if (gameObject == nullptr)
    {
        log.Error("Network.Instantiate sent component but found asset is not a prefab.");
        return nullptr;
    }
    Object* original = gameObject;
    if (data.componentIndex != kWholeGameObject)
    {
        // The index comes from the message and may not fit the local prefab: with three
        // components, 0 to 2 are valid and 3 is refused.
        if (data.componentIndex >= gameObject->GetComponentCount())
        {
            log.Error("Network.Instantiate component index is out of bounds.");
            return nullptr;
        }
        original = gameObject->GetComponentPtrAtIndex(data.componentIndex);
        if (original == nullptr)
            return nullptr;
    }
    // Collects the copies made by the clone, so that waking them can wait until the view IDs are
    // in place.
    TempRemapTable copies;
    Object* const clone = CloneObjectWithPositionRotation(*original, data.position, data.rotation, copies);
    Tamso::GameObject* const cloned = GameObjectOf(clone);
    if (cloned == nullptr)
        return nullptr;
    // Awake and OnNetworkInstantiate may destroy the clone: it is looked up again by its ID.
    const int cloneID = clone->GetInstanceID();

    const NetKit::NetVector<NetworkViewInterface*> views = CollectNetworkViews(*cloned);
    // Runs before AwakeClonedObjects, so that code run while waking already finds the final IDs.
    // The loop stops at the shorter list: with three views and two IDs, the third view is given
    // none and the mismatch is logged below, but the clone is kept.
    for (size_t i = 0; i < views.size() && i < data.viewIDs.size(); ++i)
        views[i]->SetViewID(data.viewIDs[i]);
    if (views.size() != data.viewIDs.size())
        log.Error("Network.Instantiate received non-matching number of view id's as contained in prefab");
    AwakeClonedObjects(copies);

    Tamso::GameObject* const awake = GameObjectOf(Object::IDToPointer(cloneID));
    if (awake == nullptr || awake->GetTransform() == nullptr)
        return nullptr;
    NetworkMessageInfo info;
    // The time is in milliseconds and scripts get seconds: 2500 becomes 2.5.
    info.timeStamp = static_cast<double>(time) / 1000.0;
    info.sender = m_Session.GetPlayerIDFromAddress(sender);
    // Instance IDs are gathered before the first message goes out, because a script's handler may
    // destroy other scripts or change the hierarchy being walked. Each ID is looked up again just
    // before use, and scripts gone by then are skipped.
    NetKit::NetVector<int> scripts;
    VisitHierarchyComponents(*awake->GetTransform(), ClassID(MonoBehaviour),
                             [&scripts](Tamso::Component& script) { scripts.push_back(script.GetInstanceID()); });
    for (const int script : scripts)
    {
        Tamso::Component* const component = DynamicCastToComponent(Object::IDToPointer(script));
        if (component == nullptr)
            continue;
        // A behaviour whose script cannot be found has nothing to receive the message; it is
        // reported and the remaining scripts still get theirs.
        if (const MonoBehaviour* const behaviour = dynamic_cast<const MonoBehaviour*>(component);
            behaviour != nullptr && static_cast<MonoScript*>(behaviour->GetScript()) == nullptr)
        {
            const Tamso::GameObject* const owner = component->GetGameObject();
            log.Error("Network instantiated object, %s, has a missing script component attached",
                      owner != nullptr ? owner->GetName() : "");
            continue;
        }
        if (INetworkInstantiateMessages* const messages = Seams::Get<INetworkInstantiateMessages>())
            messages->OnNetworkInstantiate(*component, info);
    }
    // Looked up once more because the messages may have destroyed the clone, in which case the
    // caller gets null. For a cloned component this is the component, not its game object.
    return Object::IDToPointer(cloneID);
}

void NetworkInstantiation::DestroyViewGameObject(NetworkViewInterface& view)
{
    if (Tamso::GameObject* const gameObject = view.GetViewGameObject())
        DestroyObjectFromScripting(gameObject->GetInstanceID(), 0.0F);
}

// Destroys the object here first and tells the others afterwards. A client tells only the server,
// which checks ownership in OnNetworkDestroy and passes the call on; otherwise the call is
// broadcast directly. If the view is not found here, nothing is sent.
void NetworkInstantiation::DestroyView(const NetworkViewID& id)
{
    m_Context.log.Info("Destroying object with view ID '%s'", id.ToString().c_str());
    NetworkViewInterface* const view = m_Views.FindView(id);
    if (view == nullptr)
    {
        m_Context.log.Error("Couldn't destroy object because the associate network view was not found");
        return;
    }
    // Read before the destruction, since the view may not be usable after it and the group is
    // still needed for sending.
    const int group = static_cast<int>(view->GetGroup());
    DestroyViewGameObject(*view);
    m_DestroyMessage.Reset();
    // The ID is written after the object is destroyed, so the reference must not point into the
    // view itself. DestroyPlayerObjects meets this by passing copies from its own list.
    id.Write(m_DestroyMessage);
    if (m_Session.IsClient())
    {
        if (const NetworkPlayerRecord* const server = m_Session.FindPlayerByID(kServerPlayer))
            m_RPC.SendRPCToPlayer(kNetworkDestroy, *server, m_DestroyMessage, group);
        return;
    }
    m_RPC.BroadcastRPC(kNetworkDestroy, m_DestroyMessage.GetData(),
                       static_cast<uint32_t>(m_DestroyMessage.GetNumberOfBitsUsed()), NetKit::kPriorityHigh,
                       NetKit::PeerAddress::Unassigned(), std::nullopt, group);
}

void NetworkInstantiation::OnNetworkDestroy(const NetKit::RPCCall& call, void* instantiation)
{
    NetworkInstantiation& self = *static_cast<NetworkInstantiation*>(instantiation);
    NetKit::BitStream in;
    in.AssignBits(call.data, call.bitCount);
    NetworkViewID id;
    const NetworkLog& log = self.m_Context.log;
    if (!id.Read(in))
    {
        log.Error("Damaged Network.Destroy from %s ignored", call.sender.ToString().c_str());
        return;
    }
    log.Trace("Network destroying view ID '%s'", id.ToString().c_str());
    if (self.m_Session.IsServer())
    {
        // A client destroys only what it owns.
        const NetworkPlayer sender = self.m_Session.GetPlayerIDFromAddress(call.sender);
        // Ownership follows from the ID alone, so the test works even when the server has no such
        // view.
        if (self.GetViewIDOwner(id) != sender)
        {
            log.Error("Network.Destroy of view '%s' from player %d refused: it does not own it",
                      id.ToString().c_str(), sender);
            return;
        }
    }
    // Stays 0 when the view is not found here; the server then still passes the call on, under
    // group 0, so that other peers can destroy their copies.
    int group = 0;
    if (NetworkViewInterface* const view = self.m_Views.FindView(id))
    {
        group = static_cast<int>(view->GetGroup());
        self.DestroyViewGameObject(*view);
    }
    else
        log.Error("Couldn't perform remote Network.Destroy because the network view '%s' could not be located.",
                  id.ToString().c_str());
    // The sender's address goes along here, where DestroyView passes Unassigned: the sender has
    // already destroyed its own copy before calling.
    if (self.m_Session.IsServer())
        self.m_RPC.BroadcastRPC(call.name, call.data, call.bitCount, NetKit::kPriorityHigh, call.sender, std::nullopt,
                                group);
}

void NetworkInstantiation::DestroyPlayerObjects(NetworkPlayer player)
{
    // Only clients are held to their own objects; a server may name any player, for instance one
    // that has left.
    if (m_Session.IsClient() && player != m_Session.GetPlayerID())
    {
        m_Context.log.Error("A client can only destroy his own player objects, %d is a remote player", player);
        return;
    }
    m_Context.log.Info("Destroying objects belonging to player %d", player);
    // Destruction changes the lists: the views are picked first.
    NetKit::NetVector<NetworkViewID> owned;
    // A player's views may be in either list, so both are searched.
    for (const NetworkViewInterface::ViewList* list : {&m_Views.GetSyncedViews(), &m_Views.GetUnsyncedViews()})
    {
        for (NetworkViewInterface::Node* node = list->Begin(); node != list->End(); node = node->GetNext())
        {
            const NetworkViewID id = node->GetOwner()->GetViewID();
            if (GetViewIDOwner(id) == player)
                owned.push_back(id);
        }
    }
    // Each view goes through DestroyView and so produces its own network message.
    for (const NetworkViewID& id : owned)
        DestroyView(id);
    if (owned.empty())
        LogString(FormatString("No objects for the given player ID were deleted %d", player).c_str());
}

void NetworkInstantiation::RebuildPrefabReverseMap()
{
    m_PrefabToAsset.clear();
    // The map runs in GUID order, and an entry already there stays: the first GUID of a
    // prefab wins.
    for (const auto& [guid, prefab] : m_AssetToPrefab)
    {
        // Prefabs with instance ID 0 are left out, as they would all share one key without naming
        // an object.
        if (prefab.GetInstanceID() != 0)
            m_PrefabToAsset.emplace(prefab.GetInstanceID(), guid);
    }
}

// The two maps must change together: receivers search by GUID in one, while Instantiate goes from
// instance ID to GUID in the other.
void NetworkInstantiation::SetPrefabMap(const PrefabMap& prefabs)
{
    m_AssetToPrefab = prefabs;
    RebuildPrefabReverseMap();
}

// The pointer leads into the reverse map and holds only until the next RebuildPrefabReverseMap;
// Instantiate copies the GUID for that reason. Null means that the object is not a registered
// prefab.
const GUID* NetworkInstantiation::FindPrefabGUID(int prefabInstanceID) const
{
    const auto found = m_PrefabToAsset.find(prefabInstanceID);
    return found != m_PrefabToAsset.end() ? &found->second : nullptr;
}
