#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/LoadedObjectsCheck.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/SceneClasses.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/Files/AwakeAfterLoadQueue.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Tests/Support/SilentConsole.h"

namespace
{
constexpr int kChainDepth = 40;
constexpr int kReceiverCount = 10000;
constexpr int kLoadedGameObjectCount = 10000;

// Stands in for the renderer class: counts the "OnLayersChanged" it receives.
class CountingRenderer : public Tamso::Component
{
public:
    static constexpr int kClassID = ClassID(MeshRenderer);
    using Tamso::Component::Component;
    int GetClassIDVirtual() const override { return kClassID; }

    static void InitializeClass()
    {
        RegisterMessageCallback(kClassID, kOnLayersChanged, &ForwardMessage<CountingRenderer, &CountingRenderer::OnLayersChanged>);
    }
    void OnLayersChanged(MessageData&) { ++received; }

    int received = 0;
};

void StartScene()
{
    static const bool started = [] {
        RunInitializeCallbacks();
        RegisterClassImplementation<CountingRenderer>(&CountingRenderer::InitializeClass);
        RegisterAllClasses();
        RegisterSceneClasses();
        Object::InitializeClassRegistry();
        CreateMessageHandler();
        Object::CallInitializeClassCallbacks();
        Object::CallPostInitializeClassCallbacks();
        FinishMessageRegistration();
        return true;
    }();
    (void)started;
}

Tamso::Component* Add(Tamso::GameObject& gameObject, int classID, std::vector<Object*>& objects)
{
    Tamso::Component* const component =
        static_cast<Tamso::Component*>(Object::Produce(classID, 0, kMemBaseObject, kCreateObjectDefault));
    component->Reset();
    gameObject.AddComponentInternal(component);
    objects.push_back(component);
    return component;
}

Tamso::GameObject& MakeGameObject(std::vector<Object*>& objects)
{
    Tamso::GameObject* const gameObject = Tamso::NewGameObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject);
    objects.push_back(gameObject);
    Add(*gameObject, ClassID(Transform), objects);
    gameObject->Activate();
    return *gameObject;
}

void DeleteAll(std::vector<Object*>& objects)
{
    for (auto object = objects.rbegin(); object != objects.rend(); ++object)
        DeleteObject(*object);
    objects.clear();
}

// A chain of 40 transforms, each turned and offset a little, with every third level scaled.
std::vector<Transform*> MakeChain(std::vector<Object*>& objects)
{
    std::vector<Transform*> chain;
    for (int i = 0; i < kChainDepth; ++i)
    {
        Transform* const transform = MakeGameObject(objects).GetTransform();
        if (!chain.empty())
            transform->SetParent(chain.back(), 0);
        const float f = static_cast<float>(i);
        transform->SetLocalTRS(Vector3f(0.5f, 0.1f * f, 0.0f), AxisAngleToQuaternion(Vector3f(0, 1, 0), 0.05f * f),
                               i % 3 == 0 ? Vector3f(1.1f, 1.1f, 1.1f) : Vector3f(1, 1, 1));
        chain.push_back(transform);
    }
    return chain;
}

// Move the root, then read the leaf's world position: the walk up 40 levels.
void BM_LeafWorldPositionAfterRootMove(benchmark::State& state)
{
    StartScene();
    std::vector<Object*> objects;
    const std::vector<Transform*> chain = MakeChain(objects);
    float x = 0.0f;
    for (auto _ : state)
    {
        x += 0.001f;
        chain.front()->SetLocalPosition(Vector3f(x, 0, 0));
        benchmark::DoNotOptimize(chain.back()->GetPosition());
    }
    state.SetItemsProcessed(state.iterations());
    DeleteAll(objects);
}
BENCHMARK(BM_LeafWorldPositionAfterRootMove);

// Move the root, then read the leaf's world matrix: the cache of the chain is rebuilt.
void BM_LeafWorldMatrixAfterRootMove(benchmark::State& state)
{
    StartScene();
    std::vector<Object*> objects;
    const std::vector<Transform*> chain = MakeChain(objects);
    float x = 0.0f;
    Matrix4x4f world;
    for (auto _ : state)
    {
        x += 0.001f;
        chain.front()->SetLocalPosition(Vector3f(x, 0, 0));
        benchmark::DoNotOptimize(chain.back()->GetLocalToWorldMatrix(world));
        benchmark::DoNotOptimize(world);
    }
    state.SetItemsProcessed(state.iterations());
    DeleteAll(objects);
}
BENCHMARK(BM_LeafWorldMatrixAfterRootMove);

// "OnLayersChanged" to 10k game objects that each carry a transform and a handling component.
void BM_MessageDispatchTo10kComponents(benchmark::State& state)
{
    StartScene();
    std::vector<Object*> objects;
    std::vector<Tamso::GameObject*> receivers;
    for (int i = 0; i < kReceiverCount; ++i)
    {
        Tamso::GameObject& gameObject = MakeGameObject(objects);
        Add(gameObject, CountingRenderer::kClassID, objects);
        receivers.push_back(&gameObject);
    }
    for (auto _ : state)
    {
        for (Tamso::GameObject* gameObject : receivers)
        {
            MessageData none;
            gameObject->SendMessageToComponents(kOnLayersChanged, none);
        }
    }
    state.SetItemsProcessed(state.iterations() * kReceiverCount);
    DeleteAll(objects);
}
BENCHMARK(BM_MessageDispatchTo10kComponents)->Unit(benchmark::kMicrosecond);

// The objects of a level as its load queues them before they wake: 10k game objects, each with a
// transform, the transform of game object i under that of game object i / 2. Damaged, no game
// object lists its transform.
void QueueLoadedLevel(bool damaged, std::vector<Object*>& objects, AwakeAfterLoadQueue& queue)
{
    std::vector<Transform*> transforms;
    for (int i = 0; i < kLoadedGameObjectCount; ++i)
    {
        Tamso::GameObject* const gameObject = Tamso::NewGameObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject);
        objects.push_back(gameObject);
        Transform* const transform = static_cast<Transform*>(Add(*gameObject, ClassID(Transform), objects));
        if (i > 0)
            transform->SetParent(transforms[static_cast<size_t>(i / 2)], 0);
        transforms.push_back(transform);
    }
    for (size_t i = 0; i < transforms.size(); ++i)
    {
        queue.Add(*objects[2 * i], static_cast<int32_t>(2 * i + 1));
        queue.Add(*transforms[i], static_cast<int32_t>(2 * i + 2));
        if (damaged)
        {
            Tamso::GameObject& gameObject = *static_cast<Tamso::GameObject*>(objects[2 * i]);
            gameObject.RemoveComponentAtIndex(0);
            transforms[i]->SetGameObjectInternal(&gameObject);
        }
    }
}

// The check every load runs before its objects wake, over an intact level and over one whose
// game objects list no transform: then every object is destroyed, and every transform it destroys
// is dropped from the others.
void BM_CheckLoadedLevel(benchmark::State& state)
{
    StartScene();
    SilenceConsole();
    const bool damaged = state.range(0) != 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        std::vector<Object*> objects;
        AwakeAfterLoadQueue queue(kMemTempAlloc);
        QueueLoadedLevel(damaged, objects, queue);
        const std::vector<int> instanceIDs = [&objects] {
            std::vector<int> ids;
            for (const Object* object : objects)
                ids.push_back(object->GetInstanceID());
            return ids;
        }();
        state.ResumeTiming();

        CheckLoadedObjects(queue, "level1");

        state.PauseTiming();
        for (auto id = instanceIDs.rbegin(); id != instanceIDs.rend(); ++id)
            DeleteObject(Object::IDToPointer(*id));
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 2 * kLoadedGameObjectCount);
}
BENCHMARK(BM_CheckLoadedLevel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
}
