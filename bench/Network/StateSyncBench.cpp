#include <benchmark/benchmark.h>

#include <vector>

#include "Platform/NetKit/BitStream.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/SceneClasses.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "Support/MemoryTransport.h"
#include "bench/Support/EngineMemory.h"

// The state pass of a server with one client over 500 views observing transforms, reliable
// delta compression, every value changing each pass (the manager's pass: scope, initial-state
// bits, the delta against the last state sent, the message header and the send) against a plain
// loop writing the same ten floats per view into a bit stream, in the same run.
namespace
{
constexpr int kViewCount = 500;
const NetKit::PeerAddress kBenchClient = NetKit::PeerAddress::FromDotted("192.168.1.20", 41000);

double s_BenchTime = 1000.0;
double BenchClock()
{
    return s_BenchTime;
}

void StartNetworkObjectModel()
{
    static const bool started = [] {
        StartEngineMemory();
        RunInitializeCallbacks();
        RegisterSceneClasses();
        RegisterNetworkManagerClass();
        RegisterNetworkViewClass();
        RegisterInputManagerClass();
        RegisterAllClasses();
        Object::InitializeClassRegistry();
        CreateMessageHandler();
        Object::CallInitializeClassCallbacks();
        Object::CallPostInitializeClassCallbacks();
        FinishMessageRegistration();
        return true;
    }();
    (void)started;
}

// The sent messages' bytes, one after the other in one buffer kept between passes, as a send
// queue holds them; the memory transport's own list gives each message an allocation of its own.
class QueuedSendTransport final : public MemoryTransport
{
public:
    bool Send(const uint8_t* data, size_t length, NetKit::PacketPriority, NetKit::PacketReliability, uint8_t,
              const NetKit::PeerAddress& address) override
    {
        if (!IsActive() || length == 0 || !IsConnected(address))
            return false;
        queued.append(data, length);
        ++messageCount;
        return true;
    }
    using MemoryTransport::Send;

    void Clear()
    {
        queued.clear();
        messageCount = 0;
    }

    dynamic_array<uint8_t> queued{kMemNetwork};
    size_t messageCount = 0;
};

// A server with one client and the views, made once.
struct StateScene
{
    StateScene()
    {
        StartNetworkObjectModel();
        manager = static_cast<NetworkManager*>(Object::Produce(ClassID(NetworkManager), 0, kMemBaseObject, kCreateObjectDefault));
        manager->Reset();
        manager->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        SetManagerPtrInContext(kNetworkManagerSlot, manager);
        OwnedPtr<NetKit::NetPeerInterface, kMemNetwork> memory = TAMSO_NEW_OWNED(QueuedSendTransport, kMemNetwork)();
        transport = static_cast<QueuedSendTransport*>(memory.get());
        manager->ReplaceTransport(std::move(memory));
        manager->SetClock(&BenchClock);
        manager->InitializeServer(4, 0, false);
        NetKit::PeerGuid guid;
        guid.value = 77;
        transport->AddLink(kBenchClient, guid);
        const uint8_t hello[] = {kMsgClientHello, 0, 0, 0, 1};
        transport->Arrive(hello, sizeof(hello), kBenchClient, guid);
        manager->NetworkUpdate();
        for (int made = 0; made < kViewCount; ++made)
        {
            Tamso::GameObject& gameObject = *Tamso::NewGameObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject);
            Transform& transform = static_cast<Transform&>(*Object::Produce(ClassID(Transform), 0, kMemBaseObject, kCreateObjectDefault));
            transform.Reset();
            gameObject.AddComponentInternal(&transform);
            transform.AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
            NetworkView& view = static_cast<NetworkView&>(*Object::Produce(ClassID(NetworkView), 0, kMemBaseObject, kCreateObjectDefault));
            gameObject.AddComponentInternal(&view);
            view.Reset();
            view.AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
            gameObject.Activate();
            view.SetViewID(manager->GetInstantiation().AllocateViewID());
            transforms.push_back(&transform);
        }
    }

    // Every position, rotation and scale component moves by more than its tolerance: each view
    // switches between two poses that differ in all ten values.
    void Move(bool second)
    {
        const Quaternionf rotation = second ? Normalize(Quaternionf(0.2F, 0.1F, 0.4F, 0.85F))
                                            : Normalize(Quaternionf(0.1F, 0.2F, 0.3F, 0.9F));
        const Vector3f offset = second ? Vector3f(0.5F, -0.5F, 0.25F) : Vector3f(0.0F, 0.0F, 0.0F);
        const Vector3f scale = second ? Vector3f(1.5F, 1.25F, 0.75F) : Vector3f(1.0F, 1.0F, 1.0F);
        for (size_t i = 0; i < transforms.size(); ++i)
        {
            const Vector3f base(static_cast<float>(i % 25), 0.0F, static_cast<float>(i / 25));
            transforms[i]->SetLocalTRS(base + offset, rotation, scale);
        }
    }

    NetworkManager* manager = nullptr;
    QueuedSendTransport* transport = nullptr;
    std::vector<Transform*> transforms;
};

StateScene& Scene()
{
    static StateScene scene;
    return scene;
}

void StatePassOf500Views(benchmark::State& state)
{
    StateScene& scene = Scene();
    bool second = false;
    for (auto _ : state)
    {
        state.PauseTiming();
        second = !second;
        scene.Move(second);
        scene.transport->Clear();
        s_BenchTime += 1.0;
        state.ResumeTiming();
        scene.manager->NetworkUpdate();
    }
    state.counters["messages"] = static_cast<double>(scene.transport->messageCount);
}
BENCHMARK(StatePassOf500Views)->Unit(benchmark::kMicrosecond);

// The same ten floats per view, written one after the other into one stream.
void PlainLoopOf500Views(benchmark::State& state)
{
    StateScene& scene = Scene();
    NetKit::BitStream stream;
    for (auto _ : state)
    {
        stream.Reset();
        for (const Transform* transform : scene.transforms)
        {
            const Vector3f& position = transform->GetLocalPosition();
            const Quaternionf& rotation = transform->GetLocalRotation();
            const Vector3f& scale = transform->GetLocalScale();
            for (const float value : {position.x, position.y, position.z, rotation.x, rotation.y, rotation.z,
                                      rotation.w, scale.x, scale.y, scale.z})
                stream.WriteFloat(value);
        }
        benchmark::DoNotOptimize(stream.GetData());
    }
}
BENCHMARK(PlainLoopOf500Views)->Unit(benchmark::kMicrosecond);
}
