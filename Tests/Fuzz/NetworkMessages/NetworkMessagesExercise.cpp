#include "NetworkMessagesExercise.h"

#include <algorithm>
#include <set>

#include "Platform/NetKit/BitStream.h"
#include "Platform/NetKit/PeerAddress.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Network/ConnectionTester.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Scene/Transform.h"
#include "Tests/Support/MemoryTransport.h"

namespace NetworkMessagesFuzzing
{
namespace
{
double FixedClock()
{
    return 1000.0;
}

struct Sides
{
    NetworkManager* server = nullptr;
    MemoryTransport* serverTransport = nullptr;
    NetworkManager* client = nullptr;
    MemoryTransport* clientTransport = nullptr;
    MasterServerInterface* master = nullptr;
    Tamso::GameObject* prefab = nullptr;
};

// Made by the first input, kept for the others.
Sides s_Sides;

NetKit::PeerAddress Address(const char* host, uint16_t port)
{
    return NetKit::PeerAddress::FromDotted(host, port);
}

NetworkManager& MakeManager(MemoryTransport*& transport)
{
    NetworkManager& manager =
        *static_cast<NetworkManager*>(Object::Produce(ClassID(NetworkManager), 0, kMemBaseObject, kCreateObjectDefault));
    manager.Reset();
    manager.AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    manager.SetClock(&FixedClock);
    OwnedPtr<NetKit::NetPeerInterface, kMemNetwork> memory = TAMSO_NEW_OWNED(MemoryTransport, kMemNetwork)();
    transport = static_cast<MemoryTransport*>(memory.get());
    manager.ReplaceTransport(std::move(memory));
    return manager;
}

Tamso::GameObject& MakePrefab()
{
    Tamso::GameObject& prefab = *Tamso::NewGameObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject);
    prefab.SetName("Ball");
    Object& transform = *Object::Produce(ClassID(Transform), 0, kMemBaseObject, kCreateObjectDefault);
    static_cast<Transform&>(transform).Reset();
    prefab.AddComponentInternal(static_cast<Transform*>(&transform));
    transform.AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return prefab;
}

Sides& GetSides()
{
    if (s_Sides.server != nullptr)
        return s_Sides;
    s_Sides.server = &MakeManager(s_Sides.serverTransport);
    s_Sides.client = &MakeManager(s_Sides.clientTransport);
    s_Sides.master = static_cast<MasterServerInterface*>(
        Object::Produce(ClassID(MasterServerInterface), 0, kMemBaseObject, kCreateObjectDefault));
    s_Sides.master->Reset();
    s_Sides.master->SetClock(&FixedClock);
    s_Sides.prefab = &MakePrefab();
    GUID guid;
    std::copy(std::begin(kPrefabGUID), std::end(kPrefabGUID), guid.data);
    NetworkInstantiation::PrefabMap prefabs;
    prefabs[guid] = PPtr<Tamso::GameObject>(s_Sides.prefab);
    s_Sides.server->GetInstantiation().SetPrefabMap(prefabs);
    s_Sides.client->GetInstantiation().SetPrefabMap(prefabs);
    return s_Sides;
}

// A server with one joined client, player 1; through the proxy, its link to the proxy is up and
// the proxy's client is player 1.
void StartServer(Sides& sides, bool throughProxy)
{
    sides.master->SetAddress(kServiceHost);
    sides.master->SetPort(kMasterServerPort);
    NetworkManager& server = *sides.server;
    MemoryTransport& transport = *sides.serverTransport;
    server.GetServices().SetProxyAddress(kServiceHost);
    server.GetServices().SetProxyPort(kProxyPort);
    server.GetServices().SetUseProxy(throughProxy);
    server.InitializeServer(4, 0, false);
    const NetKit::PeerAddress client = Address(kClientHost, kClientPort);
    const NetKit::PeerAddress proxy = Address(kServiceHost, kProxyPort);
    NetKit::PeerGuid guid;
    guid.value = 77;
    if (throughProxy)
    {
        transport.AddLink(proxy, guid);
        NetKit::BitStream hello;
        hello.WriteUInt8(kMsgProxyRelayed);
        hello.WriteAddress(client);
        hello.WriteUInt8(kMsgClientHello);
        hello.WriteInt32(1);
        transport.Arrive(hello.GetData(), hello.GetNumberOfBytesUsed(), proxy, guid);
    }
    else
    {
        transport.AddLink(client, guid);
        const uint8_t hello[] = {kMsgClientHello, 0, 0, 0, 1};
        transport.Arrive(hello, sizeof(hello), client, guid);
    }
    server.NetworkUpdate();
    // Registered with the master server, so that its replies have something to act on.
    transport.AddLink(Address(kServiceHost, kMasterServerPort), NetKit::PeerGuid());
    sides.master->RegisterHost("MazeRace", "Hall", "");
}

// A client whose link to the server, the proxy or the facilitator is up and whose hello or
// punch-through request went out.
void StartClient(Sides& sides, InputSide side)
{
    NetworkManager& client = *sides.client;
    MemoryTransport& transport = *sides.clientTransport;
    client.GetServices().SetProxyAddress(kServiceHost);
    client.GetServices().SetProxyPort(kProxyPort);
    client.GetServices().SetFacilitatorAddress(kServiceHost);
    client.GetServices().SetFacilitatorPort(kFacilitatorPort);
    client.GetServices().SetUseProxy(side == kToClientFromProxy);
    NetKit::PeerAddress link = Address(kServerHost, kServerPort);
    if (side == kToClientFromFacilitator)
    {
        NetKit::PeerGuid target;
        target.value = 99;
        client.ConnectToGuid(target, "");
        link = Address(kServiceHost, kFacilitatorPort);
    }
    else
    {
        client.Connect(kServerHost, kServerPort, 0, "");
        if (side == kToClientFromProxy)
            link = Address(kServiceHost, kProxyPort);
    }
    transport.AddLink(link, NetKit::PeerGuid());
    const uint8_t accepted = NetKit::kMessageConnectionAccepted;
    transport.Arrive(&accepted, 1, link);
    client.NetworkUpdate();
}

// Each length byte and the bytes it counts; the last packet takes what is left.
template<class Handle>
void ForEachPacket(const uint8_t* data, size_t size, Handle handle)
{
    size_t offset = 0;
    while (offset < size)
    {
        const size_t length = std::min<size_t>(data[offset], size - offset - 1);
        handle(data + offset + 1, length);
        offset += 1 + length;
    }
}

// A connection tester running a NAT test, hearing its tester.
void ExerciseTester(const uint8_t* data, size_t size)
{
    OwnedPtr<NetKit::NetPeerInterface, kMemNetwork> memory = TAMSO_NEW_OWNED(MemoryTransport, kMemNetwork)();
    MemoryTransport& transport = *static_cast<MemoryTransport*>(memory.get());
    const NetKit::PeerAddress tester = Address(kServiceHost, kTesterPort);
    const NetworkLog log;
    ConnectionTester connectionTester(log, tester, std::move(memory));
    ConnectionTesterContext context;
    context.now = FixedClock();
    connectionTester.Start(true, context);
    ForEachPacket(data, size, [&](const uint8_t* packet, size_t length) {
        if (!transport.IsActive())
            return;
        transport.AddLink(tester, NetKit::PeerGuid());
        transport.Arrive(packet, length, tester);
        connectionTester.Update(context);
    });
}
}

std::set<int> GameObjectIDs()
{
    dynamic_array<int> objects(kMemTempAlloc);
    Object::FindAllDerivedObjects(ClassID(GameObject), &objects, 0);
    return std::set<int>(objects.begin(), objects.end());
}

void DestroyGameObjectsSince(const std::set<int>& before)
{
    for (const int id : GameObjectIDs())
    {
        Tamso::GameObject* const clone = static_cast<Tamso::GameObject*>(Object::IDToPointer(id));
        if (before.count(id) != 0 || clone == nullptr)
            continue;
        const Transform* const transform =
            static_cast<const Transform*>(clone->QueryComponentExactType(ClassID(Transform)));
        if (transform == nullptr || transform->GetParent() == nullptr)
            DestroyGameObjectHierarchy(*clone);
    }
}

void Exercise(const uint8_t* data, size_t size)
{
    if (size == 0)
        return;
    Sides& sides = GetSides();
    const InputSide side = static_cast<InputSide>(data[0] % kInputSideCount);
    const bool toServer =
        side == kToServerFromClient || side == kToServerFromProxy || side == kToServerFromMasterServer;
    NetworkManager& manager = toServer ? *sides.server : *sides.client;
    MemoryTransport& transport = toServer ? *sides.serverTransport : *sides.clientTransport;
    NetKit::PeerAddress sender;
    switch (side)
    {
    case kToServerFromClient:
        sender = Address(kClientHost, kClientPort);
        break;
    case kToClientFromServer:
        sender = Address(kServerHost, kServerPort);
        break;
    case kToServerFromProxy:
    case kToClientFromProxy:
        sender = Address(kServiceHost, kProxyPort);
        break;
    case kToServerFromMasterServer:
        sender = Address(kServiceHost, kMasterServerPort);
        break;
    default:
        sender = Address(kServiceHost, kFacilitatorPort);
        break;
    }

    if (side == kToTesterFromTester)
    {
        ExerciseTester(data + 1, size - 1);
        return;
    }
    Object* const previousManager = GetManagerPtrFromContext(kNetworkManagerSlot);
    Object* const previousMaster = GetManagerPtrFromContext(kMasterServerInterfaceSlot);
    SetManagerPtrInContext(kNetworkManagerSlot, &manager);
    SetManagerPtrInContext(kMasterServerInterfaceSlot, sides.master);
    const std::set<int> before = GameObjectIDs();
    if (toServer)
        StartServer(sides, side == kToServerFromProxy);
    else
        StartClient(sides, side);
    transport.sent.clear();
    ForEachPacket(data + 1, size - 1, [&](const uint8_t* packet, size_t length) {
        transport.Arrive(packet, length, sender);
        manager.NetworkUpdate();
    });
    manager.Disconnect(0);
    sides.master->NetworkShutdown();
    transport.sent.clear();
    DestroyGameObjectsSince(before);
    SetManagerPtrInContext(kNetworkManagerSlot, previousManager);
    SetManagerPtrInContext(kMasterServerInterfaceSlot, previousMaster);
}

void Release()
{
    if (s_Sides.server == nullptr)
        return;
    DestroyGameObjectHierarchy(*s_Sides.prefab);
    DeleteObject(s_Sides.master);
    DeleteObject(s_Sides.server);
    DeleteObject(s_Sides.client);
    s_Sides = Sides();
}
}
