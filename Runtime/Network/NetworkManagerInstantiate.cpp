// View IDs handed out in batches over two reserved calls, and objects instantiated and destroyed
// on every peer over the two others.
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Mono/ScriptObjectOperations.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkStateSerializer.h"
#include "Runtime/Scene/CloneObject.h"
#include "Runtime/Scene/Component.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// A client sends the first call to the server, which answers with the second. The other two run on
// the peers that receive them. The name tells the receiving peer which call is meant, so both ends
// have to agree on it.
const char* const kRequestViewIDBatch = "__RPCRequestViewIDBatch";
const char* const kReceiveViewIDBatch = "__RPCReceiveViewIDBatch";
const char* const kNetworkInstantiate = "__RPCNetworkInstantiate";
const char* const kNetworkDestroy = "__RPCNetworkDestroy";

// The component index of an instantiation that clones the game object itself.
constexpr uint8_t kWholeGameObject = 255;
// The fewest bits one view ID takes in its compact form.
constexpr size_t kMinViewIDBits = 16;

// InstantiateFromData tells the scripts of a new object through this seam. It tests for null
// before the call, so with nothing set the object is still made and its scripts hear nothing.
constinit Seam<INetworkInstantiateMessages> s_InstantiateMessages{"INetworkInstantiateMessages", SeamNeed::kRequired};
const SeamListing s_InstantiateMessagesListing{s_InstantiateMessages};

// What one instantiation carries.
struct InstantiateData
{
    int32_t group = 0;
    GUID prefab;
    // Counted as GetComponentPtrAtIndex counts the components of the prefab's game object.
    uint8_t componentIndex = kWholeGameObject;
    Vector3f position = Vector3f(0.0F, 0.0F, 0.0F);
    Quaternionf rotation = Quaternionf::identity();
    // One per network view, in the order CollectNetworkViews finds the views: the ID at position i
    // goes to the view at position i.
    NetKit::NetVector<NetworkViewID> viewIDs;
};

// Reads or writes, depending on how the serializer was made: the fields go in by reference and are
// overwritten when reading. The order of the calls is the message layout, and one function for
// both directions keeps sender and receiver in step. The view IDs follow the count and are left to
// the callers, since a reader has to check the count first.
void SerializeInstantiateHeader(NetworkStateSerializer& serializer, InstantiateData& data, int32_t& viewCount)
{
    serializer.SerializeInt(data.group);
    for (uint32_t& word : data.prefab.data)
    {
        // The words are unsigned and the serializer takes signed integers, so each goes through a
        // signed copy and back with its bits kept.
        int32_t value = static_cast<int32_t>(word);
        serializer.SerializeInt(value);
        word = static_cast<uint32_t>(value);
    }
    // The index crosses as a char in the same way: 255 becomes -1 where char is signed, and the
    // cast back gives 255 again, so kWholeGameObject survives the trip.
    char index = static_cast<char>(data.componentIndex);
    serializer.SerializeChar(index);
    data.componentIndex = static_cast<uint8_t>(index);
    serializer.SerializeVector3(data.position, 0.0F);
    serializer.SerializeQuaternion(data.rotation, 0.0F);
    serializer.SerializeInt(viewCount);
}

// False for a damaged message, or one naming more view IDs than its bits can hold.
bool ReadInstantiateData(const uint8_t* bytes, uint32_t bitCount, InstantiateData& data)
{
    NetKit::BitStream stream;
    stream.AssignBits(bytes, bitCount);
    NetworkStateSerializer serializer(stream, true);
    int32_t viewCount = 0;
    SerializeInstantiateHeader(serializer, data, viewCount);
    // The count comes from another peer and is checked before it sizes the array. A count of 100
    // needs at least 100 * 16 = 1600 bits; with 800 left the message is refused. The product is
    // taken in 64 bits so that a large count cannot wrap round to a small one.
    if (!serializer.IsOK() || viewCount < 0 ||
        static_cast<uint64_t>(viewCount) * kMinViewIDBits > stream.GetNumberOfUnreadBits())
        return false;
    data.viewIDs.resize(static_cast<size_t>(viewCount));
    for (NetworkViewID& id : data.viewIDs)
        serializer.SerializeViewID(id);
    // An ID may take more than the 16 bits counted above, so the reads can still run out of data;
    // the state after the loop decides.
    return serializer.IsOK();
}

bool IsComponentOfClass(const Tamso::Component& component, int classID)
{
    return component.GetClassID() == classID || Object::IsDerivedFromClassID(component.GetClassID(), classID);
}

// The components of the kind, from the transform's game object down its children in order:
// each game object's components before its children, depth first.
template<class Visit>
void VisitHierarchyComponents(Transform& transform, int classID, Visit&& visit)
{
    // The order is part of the protocol. InstantiateFromData pairs views and IDs by position
    // alone, so peers that walked the same prefab in different orders would give one view
    // different IDs.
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

// Empty for a game object without a transform. The walk selects by class ID and the cast then
// gives the interface.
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

// A game object answers for itself, a component with the object it sits on, another kind of object
// with null. This lets a prefab or a clone be given as either of the first two.
Tamso::GameObject* GameObjectOf(Object* object)
{
    if (Tamso::GameObject* const gameObject = DynamicCastToGameObject(object))
        return gameObject;
    Tamso::Component* const component = DynamicCastToComponent(object);
    return component != nullptr ? component->GetGameObject() : nullptr;
}
}

INetworkInstantiateMessages* GetINetworkInstantiateMessages()
{
    return s_InstantiateMessages.Get();
}

void SetINetworkInstantiateMessages(INetworkInstantiateMessages* messages)
{
    s_InstantiateMessages.Set(messages);
}

void NetworkManager::SetMinimumAllocatableViewIDs(int minimum)
{
    m_MinimumViewIDs = minimum;
    m_Allocator.SetMinimum(minimum);
}

// Tops up the batches, then takes an ID from those held. A server feeds its allocator on the spot;
// a client's request is answered later, through OnReceiveViewIDBatch, so it cannot help this call.
// The reserve has to cover the IDs a client takes between a request and its answer.
NetworkViewID NetworkManager::AllocateViewID()
{
    const int32_t needed = m_Allocator.BatchesNeeded();
    if (IsClient())
    {
        m_Allocator.AddOutstanding(needed);
        const RelayTarget server =
            m_UseProxy ? RelayTarget::ToServerThroughProxy(m_ServerAddress) : RelayTarget::Direct(m_ServerAddress);
        for (int32_t i = 0; i < needed; ++i)
        {
            if (!SendRPCMessage(kRequestViewIDBatch, nullptr, 0, std::nullopt, server))
                LogError("Failed to request view id batch");
        }
    }
    else if (IsServer())
    {
        for (int32_t i = 0; i < needed; ++i)
            m_Allocator.FeedBatch(m_Allocator.AllocateBatch(m_PlayerID));
    }
    // With nothing left this gives the unassigned ID, which is logged and still returned.
    // Instantiate sends it along like the others.
    const NetworkViewID id = m_Allocator.TakeID();
    if (id == NetworkViewID::Unassigned())
        LogError("Failed to allocate view id because no NetworkView's were available to allocate from. You should "
                 "increase the minimum client NetworkViewID count.");
    LogInfo("Allocating view ID %s.\n", id.ToString().c_str());
    return id;
}

// Runs on the server when a client asks for IDs. A request that is refused gets no answer: the
// client just sees no batch arrive.
void NetworkManager::OnRequestViewIDBatch(const NetKit::RPCCall& call, void* manager)
{
    NetworkManager& self = *static_cast<NetworkManager*>(manager);
    const NetworkPlayerRecord* const record = self.FindPlayerByAddress(call.sender);
    if (!self.IsServer() || record == nullptr)
    {
        self.LogError("Failed to send RPC batch to because he is not in the player list!");
        return;
    }
    // The cap keeps one player from using up the batches with repeated requests. With a cap of 10,
    // a player holding 9 gets a tenth, and the next request is refused.
    const int32_t held = self.m_Allocator.CountBatchesOf(record->playerID);
    if (held >= self.m_Settings.maxViewIDBatchesPerPlayer)
    {
        self.LogError("Player %d holds %d view ID batches, the most one player may: the request was refused",
                      record->playerID, held);
        return;
    }
    const int32_t batch = self.m_Allocator.AllocateBatch(record->playerID);
    if (batch < 0)
    {
        self.LogError("No view ID batch is left for player %d", record->playerID);
        return;
    }
    NetKit::BitStream answer;
    answer.WriteInt32(batch);
    if (self.SendRPCMessage(kReceiveViewIDBatch, answer.GetData(), static_cast<uint32_t>(answer.GetNumberOfBitsUsed()),
                            std::nullopt, self.TargetOf(*record)))
        self.LogTrace("Sent batch %d of size %d to %d\n", batch, self.m_Allocator.GetBatchSize(), record->playerID);
    else
        self.LogError("Failed to send RPC batch to client!");
}

void NetworkManager::OnReceiveViewIDBatch(const NetKit::RPCCall& call, void* manager)
{
    NetworkManager& self = *static_cast<NetworkManager*>(manager);
    NetKit::BitStream in;
    in.AssignBits(call.data, call.bitCount);
    int32_t batch = 0;
    // The order of the tests matters: ReceiveBatch changes the allocator, so it comes last and
    // runs just for a readable index that a client got from its server's address.
    if (!in.ReadInt32(batch) || !self.IsClient() || call.sender != self.m_ServerAddress ||
        !self.m_Allocator.ReceiveBatch(batch))
    {
        self.LogError("Failed receiving RPC batch index");
        return;
    }
    // A batch that comes with no request outstanding is kept, but there is nothing to settle.
    if (self.m_Allocator.GetOutstanding() > 0)
        self.m_Allocator.ReceivedOutstanding();
}

// Checks first and takes view IDs afterwards, so a call refused by the checks uses none up. The
// message is built once: the same bytes go to the other peers and to InstantiateFromData here, so
// the local object is made along the path a remote peer takes. The result is null where that last
// step fails, although the message has been sent by then.
Object* NetworkManager::Instantiate(Object& prefab, const Vector3f& position, const Quaternionf& rotation, int group)
{
    if (m_PeerType == kPeerDisconnected)
    {
        LogError("Failed Network.Instantiate because we are not connected.");
        return nullptr;
    }
    Tamso::GameObject* const gameObject = GameObjectOf(&prefab);
    if (gameObject == nullptr)
    {
        LogError("The prefab '%s' reference must be a component or game object.", prefab.GetName());
        return nullptr;
    }
    // Peers share no instance IDs. The GUID of the prefab asset is what a receiver can look up in
    // m_AssetToPrefab.
    const GUID* const asset = FindPrefabGUID(gameObject->GetInstanceID());
    if (asset == nullptr)
    {
        LogError("The object %s must be a prefab in the project view.", gameObject->GetName());
        return nullptr;
    }
    InstantiateData data;
    data.group = group;
    data.prefab = *asset;
    data.position = position;
    data.rotation = rotation;
    // For a component the receiver has to clone that component, so its position is found by
    // comparing pointers: the third one gives index 2. For a game object the default,
    // kWholeGameObject, stays.
    if (DynamicCastToGameObject(&prefab) == nullptr)
    {
        for (int i = 0; i < gameObject->GetComponentCount(); ++i)
        {
            if (gameObject->GetComponentPtrAtIndex(i) == &prefab)
                data.componentIndex = static_cast<uint8_t>(i);
        }
    }
    const size_t viewCount = CollectNetworkViews(*gameObject).size();
    for (size_t i = 0; i < viewCount; ++i)
        data.viewIDs.push_back(AllocateViewID());

    NetKit::BitStream stream;
    NetworkStateSerializer serializer(stream, false);
    int32_t count = static_cast<int32_t>(viewCount);
    SerializeInstantiateHeader(serializer, data, count);
    for (NetworkViewID& id : data.viewIDs)
        serializer.SerializeViewID(id);
    const NetworkViewID key = data.viewIDs.empty() ? NetworkViewID::Unassigned() : data.viewIDs.front();
    // Sent before the local clone is made: awake code run by InstantiateFromData may itself send
    // calls on the new views, and those then leave after the instantiation they depend on.
    SendRPCByMode(kNetworkInstantiate, kRPCAllBuffered, stream, key, group);
    return InstantiateFromData(stream.GetData(), static_cast<uint32_t>(stream.GetNumberOfBitsUsed()), GetOwnAddress(),
                               GetNetworkTimeMilliseconds());
}

// The remote end of Instantiate. Each early return also keeps the message from being forwarded, so
// what is refused here goes no further.
void NetworkManager::OnNetworkInstantiate(const NetKit::RPCCall& call, void* manager)
{
    NetworkManager& self = *static_cast<NetworkManager*>(manager);
    InstantiateData data;
    if (!ReadInstantiateData(call.data, call.bitCount, data))
    {
        self.LogError("Damaged Network.Instantiate from %s refused", call.sender.ToString().c_str());
        return;
    }
    if (!self.IsPlayerReceivingGroup(call.sender, data.group))
    {
        self.LogInfo("Network.Instantiate was ignored since the group of the network view is disabled.");
        return;
    }
    if (self.IsServer())
    {
        // A client instantiates only under the view IDs it was given.
        const NetworkPlayer sender = self.GetPlayerIDFromAddress(call.sender);
        for (const NetworkViewID& id : data.viewIDs)
        {
            // Unassigned IDs pass, since a client that ran out sends them. The first ID with
            // another owner refuses the whole message, before anything is cloned.
            if (id != NetworkViewID::Unassigned() && self.GetViewIDOwner(id) != sender)
            {
                self.LogError("Network.Instantiate from player %d refused: it names %s, which it does not own", sender,
                              id.ToString().c_str());
                return;
            }
        }
    }
    // A call without a time gets the current one. The same value goes to the local scripts and
    // into the forwarded call.
    const NetKit::NetTime time = call.time.value_or(self.GetNetworkTimeMilliseconds());
    self.InstantiateFromData(call.data, call.bitCount, call.sender, time);
    self.ForwardRPC(call.name, kRPCAllBuffered, NetworkViewID::Unassigned(), data.group, time, call.sender, call.data,
                    call.bitCount);
}

// Makes the object for both Instantiate and OnNetworkInstantiate. The order is fixed: clone,
// assign the view IDs, awake the copies, then tell the scripts.
Object* NetworkManager::InstantiateFromData(const uint8_t* bytes, uint32_t bitCount, const NetKit::PeerAddress& sender,
                                            NetKit::NetTime time)
{
    InstantiateData data;
    if (!ReadInstantiateData(bytes, bitCount, data))
        return nullptr;
    const auto prefab = m_AssetToPrefab.find(data.prefab);
    if (prefab == m_AssetToPrefab.end())
    {
        LogError("Network.Instantiate on the receiving client failed because the asset couldn't be found in the project");
        return nullptr;
    }
    Tamso::GameObject* const gameObject = prefab->second;
    if (gameObject == nullptr)
    {
        LogError("Network.Instantiate sent component but found asset is not a prefab.");
        return nullptr;
    }
    Object* original = gameObject;
    if (data.componentIndex != kWholeGameObject)
    {
        // An index equal to the count is already outside: with three components, 0 to 2 are valid.
        if (data.componentIndex >= gameObject->GetComponentCount())
        {
            LogError("Network.Instantiate component index is out of bounds.");
            return nullptr;
        }
        original = gameObject->GetComponentPtrAtIndex(data.componentIndex);
        if (original == nullptr)
            return nullptr;
    }
    TempRemapTable copies;
    Object* const clone = CloneObjectWithPositionRotation(*original, data.position, data.rotation, copies);
    Tamso::GameObject* const cloned = GameObjectOf(clone);
    if (cloned == nullptr)
        return nullptr;

    const NetKit::NetVector<NetworkViewInterface*> views = CollectNetworkViews(*cloned);
    // Assigned before AwakeClonedObjects, so that awake code already sees the final IDs. The
    // pairing stops at the shorter list: with three views and two IDs the third view gets none.
    // The mismatch is logged and the object stays.
    for (size_t i = 0; i < views.size() && i < data.viewIDs.size(); ++i)
        views[i]->SetViewID(data.viewIDs[i]);
    if (views.size() != data.viewIDs.size())
        LogError("Network.Instantiate received non-matching number of view id's as contained in prefab");
    AwakeClonedObjects(copies);

    // Awake code may have destroyed the clone.
    Tamso::GameObject* const awake = GameObjectOf(Object::IDToPointer(clone->GetInstanceID()));
    if (awake == nullptr || awake->GetTransform() == nullptr)
        return nullptr;
    NetworkMessageInfo info;
    // Milliseconds to seconds: 2500 becomes 2.5.
    info.timeStamp = static_cast<double>(time) / 1000.0;
    info.sender = GetPlayerIDFromAddress(sender);
    if (s_InstantiateMessages.Get() != nullptr)
    {
        // Instance IDs are gathered first and looked up again before each call, since one script's
        // handler may destroy another script. Pointers or a walk in progress would not survive
        // that.
        NetKit::NetVector<int> scripts;
        VisitHierarchyComponents(*awake->GetTransform(), ClassID(MonoBehaviour),
                                 [&scripts](Tamso::Component& script) { scripts.push_back(script.GetInstanceID()); });
        for (const int script : scripts)
        {
            if (Tamso::Component* const component = DynamicCastToComponent(Object::IDToPointer(script)))
                s_InstantiateMessages.Get()->OnNetworkInstantiate(*component, info);
        }
    }
    return clone;
}

void NetworkManager::DestroyViewGameObject(NetworkViewInterface& view)
{
    if (Tamso::GameObject* const gameObject = view.GetViewGameObject())
        DestroyObjectFromScripting(gameObject->GetInstanceID(), 0.0F);
}

// Destroys the object here, then spreads the ID. A client tells the server alone, which checks the
// ownership and passes the call on in OnNetworkDestroy; a server broadcasts it.
void NetworkManager::DestroyView(const NetworkViewID& id)
{
    LogInfo("Destroying object with view ID '%s'", id.ToString().c_str());
    NetworkViewInterface* const view = FindView(id);
    if (view == nullptr)
    {
        LogError("Couldn't destroy object because the associate network view was not found");
        return;
    }
    // Read while the view still exists, since the next line destroys its game object.
    const int group = static_cast<int>(view->GetGroup());
    DestroyViewGameObject(*view);
    m_Scratch.Reset();
    id.Write(m_Scratch);
    if (IsClient())
    {
        if (const NetworkPlayerRecord* const server = FindPlayerByID(kServerPlayer))
            SendRPCToPlayer(kNetworkDestroy, *server, m_Scratch, group);
        return;
    }
    BroadcastRPC(kNetworkDestroy, m_Scratch.GetData(), static_cast<uint32_t>(m_Scratch.GetNumberOfBitsUsed()),
                 NetKit::kPriorityHigh, NetKit::PeerAddress::Unassigned(), std::nullopt, group);
}

void NetworkManager::OnNetworkDestroy(const NetKit::RPCCall& call, void* manager)
{
    NetworkManager& self = *static_cast<NetworkManager*>(manager);
    NetKit::BitStream in;
    in.AssignBits(call.data, call.bitCount);
    NetworkViewID id;
    if (!id.Read(in))
    {
        self.LogError("Damaged Network.Destroy from %s ignored", call.sender.ToString().c_str());
        return;
    }
    self.LogTrace("Network destroying view ID '%s'", id.ToString().c_str());
    if (self.IsServer())
    {
        // A client destroys only what it owns.
        const NetworkPlayer sender = self.GetPlayerIDFromAddress(call.sender);
        if (self.GetViewIDOwner(id) != sender)
        {
            self.LogError("Network.Destroy of view '%s' from player %d refused: it does not own it",
                          id.ToString().c_str(), sender);
            return;
        }
    }
    // Stays 0 when the view is not found here. A server passes the call on all the same, since
    // other peers may have the object.
    int group = 0;
    if (NetworkViewInterface* const view = self.FindView(id))
    {
        group = static_cast<int>(view->GetGroup());
        self.DestroyViewGameObject(*view);
    }
    else
        self.LogError("Couldn't perform remote Network.Destroy because the network view '%s' could not be located.",
                      id.ToString().c_str());
    // The sender's address goes where DestroyView puts the unassigned one: the sender destroyed
    // its own object before it sent the call.
    if (self.IsServer())
        self.BroadcastRPC(call.name, call.data, call.bitCount, NetKit::kPriorityHigh, call.sender, std::nullopt, group);
}

// A server may clear up after any player, a client after itself alone.
void NetworkManager::DestroyPlayerObjects(NetworkPlayer player)
{
    if (IsClient() && player != m_PlayerID)
    {
        LogError("A client can only destroy his own player objects, %d is a remote player", player);
        return;
    }
    LogInfo("Destroying objects belonging to player %d", player);
    // Destruction changes the lists: the views are picked first.
    NetKit::NetVector<NetworkViewID> owned;
    // Synchronized and unsynchronized views are in separate lists, and an object may be in either.
    // IDs are kept rather than pointers: destroying one object can take another picked view with
    // it, and DestroyView looks each ID up again.
    for (const NetworkViewInterface::ViewList* list : {&m_SyncedViews, &m_UnsyncedViews})
    {
        for (NetworkViewInterface::Node* node = list->Begin(); node != list->End(); node = node->GetNext())
        {
            const NetworkViewID id = node->GetOwner()->GetViewID();
            if (GetViewIDOwner(id) == player)
                owned.push_back(id);
        }
    }
    for (const NetworkViewID& id : owned)
        DestroyView(id);
    if (owned.empty())
        LogString(FormatString("No objects for the given player ID were deleted %d", player).c_str());
}
