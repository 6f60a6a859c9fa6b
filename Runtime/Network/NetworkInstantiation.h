#pragma once

#include <cstdint>
#include <map>

#include "Platform/NetKit/BitStream.h"
#include "Platform/NetKit/NetKitTypes.h"
#include "Platform/NetKit/NetPeerInterface.h"
#include "Platform/NetKit/PeerAddress.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Network/NetworkContext.h"
#include "Runtime/Network/NetworkPlayer.h"
#include "Runtime/Network/NetworkViewID.h"
#include "Runtime/Network/ViewIDBatchAllocator.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Utilities/GUID.h"
#include "Runtime/Utilities/Seam.h"

struct NetworkMessageInfo;
class NetworkSession;
class NetworkStateSync;
class NetworkViewInterface;
class Object;
class RPCRouter;
namespace Tamso
{
class Component;
class GameObject;
}

// Tells the script components of a network-instantiated clone that they were instantiated,
// registered by the networking's scripting side; while none is registered nothing is told.
class INetworkInstantiateMessages
{
public:
    // One script component; the info carries the send time, the sender and the unassigned view ID.
    virtual void OnNetworkInstantiate(Tamso::Component& script, const NetworkMessageInfo& info) = 0;

protected:
    ~INetworkInstantiateMessages() = default;
};
template<> Seam<INetworkInstantiateMessages> Seams::Slot<INetworkInstantiateMessages>;

// The network manager's view IDs and network instantiation: the batches of view IDs handed out
// over two reserved calls, and objects instantiated and destroyed on every peer over the two
// others, from the prefabs of the map the data builder fills.
class NetworkInstantiation
{
public:
    typedef std::map<GUID, PPtr<Tamso::GameObject>, std::less<GUID>,
                     stl_allocator<std::pair<const GUID, PPtr<Tamso::GameObject>>, kMemNetwork>>
        PrefabMap;

    NetworkInstantiation(NetworkContext& context, const NetworkSession& session, RPCRouter& rpc,
                         NetworkStateSync& views);

    // The reserved calls registered with the transport.
    void RegisterReservedRPCs();

    // View IDs.
    NetworkViewID AllocateViewID();
    NetworkPlayer GetViewIDOwner(const NetworkViewID& id) const { return m_Allocator.GetOwner(id); }
    int GetMinimumAllocatableViewIDs() const { return m_MinimumViewIDs; }
    void SetMinimumAllocatableViewIDs(int minimum);
    const ViewIDBatchAllocator& GetAllocator() const { return m_Allocator; }
    // A server's start: its own batch 0 fed.
    void BeginServer();
    // The batches a joining client is given, handed out to the player (server).
    NetKit::NetVector<int32_t> HandOutInitialBatches(NetworkPlayer player);
    // A client's welcome: the server's batch size and the batches the stream holds after it.
    void BeginClient(int32_t batchSize, NetworkPlayer serverPlayer, NetworkPlayer ownPlayer, NetKit::BitStream& batches,
                     int32_t batchCount);

    // The clone (of the prefab argument's kind: a game object or a component), or null.
    Object* Instantiate(Object& prefab, const Vector3f& position, const Quaternionf& rotation, int group);
    void DestroyView(const NetworkViewID& id);
    void DestroyPlayerObjects(NetworkPlayer player);

    const PrefabMap& GetPrefabMap() const { return m_AssetToPrefab; }
    // The stored map as the manager's serialization reads and writes it; the reverse map is built
    // again by RebuildPrefabReverseMap.
    PrefabMap& GetStoredPrefabMap() { return m_AssetToPrefab; }
    // Replaces the map; the reverse map follows.
    void SetPrefabMap(const PrefabMap& prefabs);
    void RebuildPrefabReverseMap();
    // The GUID of a prefab in the map, or null.
    const GUID* FindPrefabGUID(int prefabInstanceID) const;

private:
    static void OnRequestViewIDBatch(const NetKit::RPCCall& call, void* self);
    static void OnReceiveViewIDBatch(const NetKit::RPCCall& call, void* self);
    static void OnNetworkInstantiate(const NetKit::RPCCall& call, void* self);
    static void OnNetworkDestroy(const NetKit::RPCCall& call, void* self);
    Object* InstantiateFromData(const uint8_t* data, uint32_t bitCount, const NetKit::PeerAddress& sender,
                                NetKit::NetTime time);
    void DestroyViewGameObject(NetworkViewInterface& view);

    NetworkContext& m_Context;
    const NetworkSession& m_Session;
    RPCRouter& m_RPC;
    NetworkStateSync& m_Views;
    ViewIDBatchAllocator m_Allocator;
    int m_MinimumViewIDs = ViewIDBatchAllocator::kDefaultMinimum;
    PrefabMap m_AssetToPrefab;
    std::map<int, GUID, std::less<int>, stl_allocator<std::pair<const int, GUID>, kMemNetwork>> m_PrefabToAsset;
    // The view ID of a destroy, on its way out.
    NetKit::BitStream m_DestroyMessage;
};
