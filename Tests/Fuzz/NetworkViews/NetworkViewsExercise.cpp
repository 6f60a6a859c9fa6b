/*
 * Plays one packet per input to a server that is kept between inputs, while its session starts and
 * ends within each one. The first call builds the server, its transport and four view objects into
 * one static record, which later calls reuse. Each call repairs the views, joins the client,
 * delivers the packet built from the input, lets the server process it and disconnects. The order
 * matters: the client must have joined before its packet arrives, and the views must exist before
 * the server handles it. Releasing the record empties it, so that a later call builds everything
 * anew.
 */
#include "NetworkViewsExercise.h"

#include "Platform/NetKit/BitStream.h"
#include "Platform/NetKit/RPCMessage.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkRPC.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Scene/Transform.h"
#include "Tests/Support/MemoryTransport.h"

namespace NetworkViewsFuzzing
{
namespace
{
constexpr int kViewCount = 4;
// The client's batches start at this ID; the last view's ID is the server's.
constexpr uint32_t kClientViewIDs[kViewCount] = {60, 61, 62, 5};
const NetKit::PeerAddress kFuzzClient = NetKit::PeerAddress::FromDotted("192.168.1.20", 41000);

double ViewsClock()
{
    // A fixed time keeps a run repeatable: the same input meets the same clock however long the
    // process has been running.
    return 1000.0;
}

struct ViewsSide
{
    NetworkManager* server = nullptr;
    // Owned by the server once it is handed over; this pointer only serves to inject packets and
    // clear the sent ones, and goes stale when the server is deleted.
    MemoryTransport* transport = nullptr;
    // The views' game objects by instance ID: a call may destroy them.
    int objects[kViewCount] = {};
};

ViewsSide s_Views;

Object& ProduceFuzzObject(int classID)
{
    return *Object::Produce(classID, 0, kMemBaseObject, kCreateObjectDefault);
}

// Builds each view's object in the order of kClientViewIDs, so slot i always has the same ID and
// mode. It overwrites the stored instance IDs, so any earlier views must be destroyed first.
void MakeViews(ViewsSide& side)
{
    const NetworkStateSynchronization modes[kViewCount] = {kStateSyncReliableDeltaCompressed, kStateSyncUnreliable,
                                                       kStateSyncReliableDeltaCompressed, kStateSyncUnreliable};
    for (int i = 0; i < kViewCount; ++i)
    {
        Tamso::GameObject& gameObject = *Tamso::NewGameObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject);
        gameObject.SetName("Viewed");
        Transform& transform = static_cast<Transform&>(ProduceFuzzObject(ClassID(Transform)));
        transform.Reset();
        gameObject.AddComponentInternal(&transform);
        transform.AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        NetworkView& view = static_cast<NetworkView&>(ProduceFuzzObject(ClassID(NetworkView)));
        view.SetStateSynchronization(modes[i]);
        gameObject.AddComponentInternal(&view);
        view.Reset();
        // Done after Reset, so that nothing Reset may have chosen to observe stays in this view,
        // whose ID is 62.
        if (i == 2)
            view.SetObserved(nullptr);
        view.AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        gameObject.Activate();
        NetworkViewID id;
        id.SetAllocatedID(kClientViewIDs[i]);
        view.SetViewID(id);
        side.objects[i] = gameObject.GetInstanceID();
    }
}

Tamso::GameObject* LiveViewObject(int instanceID)
{
    // The lookup goes by ID each time because a pointer kept from an earlier input could dangle; a
    // slot holding zero, or an object that is gone, gives null.
    return instanceID != 0 ? dynamic_cast<Tamso::GameObject*>(Object::IDToPointer(instanceID)) : nullptr;
}

void DestroyViews(ViewsSide& side)
{
    for (int& id : side.objects)
    {
        if (Tamso::GameObject* const gameObject = LiveViewObject(id))
            DestroyGameObjectHierarchy(*gameObject);
        id = 0;
    }
}

// All views again when an input destroyed one.
void RestoreViews(ViewsSide& side)
{
    for (const int id : side.objects)
    {
        // One missing object rebuilds all four, so each input starts with the full table of IDs.
        // The return is needed because the loop's range has just been rewritten.
        if (LiveViewObject(id) == nullptr)
        {
            DestroyViews(side);
            MakeViews(side);
            return;
        }
    }
}

ViewsSide& GetViewsSide()
{
    if (s_Views.server != nullptr)
        return s_Views;
    NetworkManager& server = static_cast<NetworkManager&>(ProduceFuzzObject(ClassID(NetworkManager)));
    server.Reset();
    server.AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    server.SetClock(&ViewsClock);
    OwnedPtr<NetKit::NetPeerInterface, kMemNetwork> memory = TAMSO_NEW_OWNED(MemoryTransport, kMemNetwork)();
    // Taken before the move below, which leaves the owning pointer empty.
    s_Views.transport = static_cast<MemoryTransport*>(memory.get());
    server.ReplaceTransport(std::move(memory));
    s_Views.server = &server;
    SetManagerPtrInContext(kNetworkManagerSlot, &server);
    RegisterRPCName("Fire");
    MakeViews(s_Views);
    return s_Views;
}

void StartViewsServer(ViewsSide& side)
{
    side.server->InitializeServer(4, 0, false);
    NetKit::PeerGuid guid;
    guid.value = 77;
    side.transport->AddLink(kFuzzClient, guid);
    // The join goes through the ordinary message path, and the update below handles it before any
    // fuzzed packet is queued.
    const uint8_t hello[] = {kMsgClientHello, 0, 0, 0, 1};
    side.transport->Arrive(hello, sizeof(hello), kFuzzClient, guid);
    side.server->NetworkUpdate();
}

// Here data starts after the form byte. Input bytes 1, 1, 3, 170 give a state message of the
// initial kind (low bit of 1) for view index 3, which is ID 5, with the single payload byte 170.
// Without those bytes, the kind is an update and the view is ID 60.
NetKit::BitStream PacketOf(PacketForm form, const uint8_t* data, size_t size)
{
    NetKit::BitStream packet;
    switch (form)
    {
    case kStateMessage:
    {
        const uint8_t kind = size > 0 && (data[0] & 1) != 0 ? kStateInitialMessage : kStateUpdateMessage;
        NetworkViewID id;
        id.SetAllocatedID(kClientViewIDs[size > 1 ? data[1] % kViewCount : 0]);
        packet.WriteUInt8(NetKit::kMessageTimestamp);
        packet.WriteUInt64(999000);
        packet.WriteUInt8(kind);
        id.Write(packet);
        if (size > 2)
            packet.WriteBytes(data + 2, size - 2);
        break;
    }
    case kCallMessage:
        // The length is passed in bits: three input bytes make 24 argument bits.
        NetKit::WriteRPCMessage(packet, "Fire", data, static_cast<uint32_t>(size * 8), 999000);
        break;
    default:
        packet.WriteBytes(data, size);
        break;
    }
    return packet;
}
}

void Exercise(const uint8_t* data, size_t size)
{
    if (size == 0)
        return;
    ViewsSide& side = GetViewsSide();
    // Set again for each input, since the slot is global and may have been changed since the
    // server was made.
    SetManagerPtrInContext(kNetworkManagerSlot, side.server);
    RestoreViews(side);
    StartViewsServer(side);
    const NetKit::BitStream packet = PacketOf(static_cast<PacketForm>(data[0] % kPacketFormCount), data + 1, size - 1);
    // An input of just the byte 0 asks for a whole packet with no content, so nothing is sent,
    // though the server still updates.
    if (packet.GetNumberOfBytesUsed() != 0)
        side.transport->Arrive(packet.GetData(), packet.GetNumberOfBytesUsed(), kFuzzClient);
    side.server->NetworkUpdate();
    // Ends the session so that the next input can start the server afresh; the sent packets are
    // then dropped, or they would pile up over a long run.
    side.server->Disconnect(0);
    side.transport->sent.clear();
}

void Release()
{
    if (s_Views.server == nullptr)
        return;
    // The views go first, while the manager is still in its slot and alive; the server is deleted
    // last.
    DestroyViews(s_Views);
    SetManagerPtrInContext(kNetworkManagerSlot, nullptr);
    DeleteObject(s_Views.server);
    s_Views = ViewsSide();
}
}
