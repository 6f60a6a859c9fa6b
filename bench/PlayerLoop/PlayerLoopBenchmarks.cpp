#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Player/EngineInitialization.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Scene/BehaviourManager.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Serialize/Files/PathNamePersistentManager.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
constexpr int kBehaviourCount = 1000;

// A behaviour in the Update, FixedUpdate and LateUpdate passes that only counts its calls.
class CountingBehaviour : public Behaviour
{
public:
    CountingBehaviour() : Behaviour(kMemBaseObject, kCreateObjectDefault) {}

    void Update() override { ++calls; }
    void FixedUpdate() override { ++calls; }
    void LateUpdate() override { ++calls; }
    void AddToManager() override
    {
        GetBehaviourManager().AddBehaviour(m_UpdateNode, 0);
        GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, 0);
        GetLateBehaviourManager().AddBehaviour(m_LateUpdateNode, 0);
    }
    void RemoveFromManager() override
    {
        m_UpdateNode.RemoveFromList();
        m_FixedUpdateNode.RemoveFromList();
        m_LateUpdateNode.RemoveFromList();
    }

    int calls = 0;

private:
    BehaviourListNode m_UpdateNode{this};
    BehaviourListNode m_FixedUpdateNode{this};
    BehaviourListNode m_LateUpdateNode{this};
};

// The engine's classes with their message tables and a time manager stepping one fixed step per frame (a capture rate of
// 50 frames per second), so every frame does the same work.
void StartEngine()
{
    static const bool started = [] {
        RunInitializeCallbacks();
        CreatePathNamePersistentManager();
        InitializeEngine();
        // The message tables are finished as the graphics start-up finishes them: the physics
        // hooks switch messages on and off in every fixed step.
        Object::CallPostInitializeClassCallbacks();
        FinishMessageRegistration();
        TimeManager* time = static_cast<TimeManager*>(Object::Produce(ClassID(TimeManager), 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerPtrInContext(kTimeManagerSlot, time);
        time->SetCaptureFramerate(50);
        return true;
    }();
    (void)started;
}

void RunFrames(benchmark::State& state)
{
    for (auto _ : state)
        PlayerLoop(false, true, nullptr);
    state.SetItemsProcessed(state.iterations());
}

void BM_EmptyPlayerLoopFrame(benchmark::State& state)
{
    StartEngine();
    RunFrames(state);
}
BENCHMARK(BM_EmptyPlayerLoopFrame)->Unit(benchmark::kMicrosecond);

void BM_PlayerLoopFrameWith1000Behaviours(benchmark::State& state)
{
    StartEngine();
    std::vector<CountingBehaviour> behaviours(kBehaviourCount);
    for (CountingBehaviour& behaviour : behaviours)
        behaviour.AddToManager();
    RunFrames(state);
    for (CountingBehaviour& behaviour : behaviours)
        behaviour.RemoveFromManager();
}
BENCHMARK(BM_PlayerLoopFrameWith1000Behaviours)->Unit(benchmark::kMicrosecond);
}
