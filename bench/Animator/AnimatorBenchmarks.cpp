// One frame of both animator stages for 200 generic characters of 30 bones, each playing one
// looping clip that moves and turns every bone: with every worker of the job scheduler, and with
// a few, against the main thread alone.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/LegacyAnimationModule.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/SceneClasses.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/StreamedBinaryRead.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Threads/ProcessorCount.h"
#include "Runtime/Utilities/CRC32.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Tests/Runtime/Animation/Controller/ClipControllerBuilder.h"
#include "Tests/Runtime/Animation/StoredClip.h"
#include "bench/Support/EngineMemory.h"

namespace
{
constexpr int kCharacters = 200;
constexpr int kBones = 30;
constexpr int kFrames = 31;

void StartAnimation()
{
    static const bool started = [] {
        StartEngineMemory();
        RunInitializeCallbacks();
        RegisterAllClasses();
        RegisterSceneClasses();
        RegisterLegacyAnimationClasses(nullptr);
        Object::InitializeClassRegistry();
        CreateMessageHandler();
        Object::CallInitializeClassCallbacks();
        Object::CallPostInitializeClassCallbacks();
        FinishMessageRegistration();
        return true;
    }();
    (void)started;
}

uint32_t NameHash(const std::string& text)
{
    return CRC32End(CRC32Update(CRC32Begin(), text.data(), text.size()));
}

std::string BoneName(int bone)
{
    return "Bone" + std::to_string(bone);
}

// Every bone's position and rotation: the two streamed curves and 208 dense ones, 31 frames.
StoredClip CrowdClip()
{
    StoredClip clip;
    clip.animationType = 2;
    clip.genericBindings.clear();
    for (int bone = 0; bone < kBones; ++bone)
    {
        clip.genericBindings.push_back({NameHash(BoneName(bone)), 1, 0, 4, 0, 0});
        clip.genericBindings.push_back({NameHash(BoneName(bone)), 2, 0, 4, 0, 0});
    }
    const uint32_t curves = kBones * 7;
    clip.denseCurveCount = curves - clip.streamedCurveCount;
    clip.denseFrameCount = kFrames;
    clip.denseSamples.resize(size_t(clip.denseCurveCount) * kFrames);
    for (size_t i = 0; i < clip.denseSamples.size(); ++i)
        clip.denseSamples[i] = std::sin(0.1f * float(i));
    clip.deltaCount = curves + 1;
    return clip;
}

void ReadStored(Object& object, const std::vector<uint8_t>& stored)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.assign(stored.data(), stored.data() + stored.size());
    MemoryCacheReader cacher(bytes);
    CachedReader reader;
    StreamedBinaryRead transfer(reader, kNoTransferOptions);
    transfer.InitRead(cacher, 0, bytes.size());
    object.TransferRead(transfer);
    transfer.End();
}

Tamso::GameObject& MakeGameObject(const std::string& name, std::vector<Object*>& objects)
{
    Tamso::GameObject* const gameObject = Tamso::NewGameObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject);
    gameObject->SetName(name.c_str());
    objects.push_back(gameObject);
    Tamso::Component* const transform =
        static_cast<Tamso::Component*>(Object::Produce(ClassID(Transform), 0, kMemBaseObject, kCreateObjectDefault));
    transform->Reset();
    gameObject->AddComponentInternal(transform);
    objects.push_back(transform);
    gameObject->Activate();
    return *gameObject;
}

// The crowd with its clip and controller; deleted with it.
class Crowd
{
public:
    Crowd()
    {
        StartAnimation();
        AnimationClip* const clip =
            static_cast<AnimationClip*>(Object::Produce(ClassID(AnimationClip), 0, kMemBaseObject, kCreateObjectDefault));
        m_Objects.push_back(clip);
        ReadStored(*clip, CrowdClip().Bytes());
        AnimatorController* const controller = static_cast<AnimatorController*>(
            Object::Produce(ClassID(AnimatorController), 0, kMemBaseObject, kCreateObjectDefault));
        m_Objects.push_back(controller);
        controller->SetAsset(BuildClipController(controller->GetAllocator(), {1}), 0);
        AnimationClipList clips(kMemAnimation);
        clips.push_back(PPtr<AnimationClip>(clip));
        controller->SetAnimationClips(clips);
        controller->AwakeAfterLoad(kDidLoadFromDisk);
        for (int c = 0; c < kCharacters; ++c)
        {
            Tamso::GameObject& root = MakeGameObject("Character", m_Objects);
            for (int bone = 0; bone < kBones; ++bone)
                MakeGameObject(BoneName(bone), m_Objects).GetTransform()->SetParent(root.GetTransform());
            Animator* const animator =
                static_cast<Animator*>(Object::Produce(ClassID(Animator), 0, kMemBaseObject, kCreateObjectDefault));
            animator->Reset();
            root.AddComponentInternal(animator);
            m_Objects.push_back(animator);
            animator->SetRuntimeAnimatorController(controller);
            animator->SetSpeed(1.0f + 0.001f * float(c));
            animators.push_back(animator);
        }
    }
    ~Crowd()
    {
        for (auto object = m_Objects.rbegin(); object != m_Objects.rend(); ++object)
            DeleteObject(*object);
    }

    std::vector<Animator*> animators;

private:
    std::vector<Object*> m_Objects;
};

void Frames(benchmark::State& state, Crowd& crowd)
{
    for (auto _ : state)
        Animator::UpdateAnimators(crowd.animators.data(), kCharacters, 1.0f / 30.0f, Animator::kBothStages);
    state.SetItemsProcessed(state.iterations() * kCharacters);
}

void BothStagesMainThreadOnly(benchmark::State& state)
{
    Crowd crowd;
    Frames(state, crowd);
}

// The engine's memory is up before the workers start, so that they find its allocators.
void FramesOnWorkers(benchmark::State& state, int processorCount)
{
    StartAnimation();
    CreateJobScheduler(processorCount);
    {
        Crowd crowd;
        Frames(state, crowd);
        state.counters["workers"] = double(GetJobScheduler()->GetWorkerCount());
    }
    DestroyJobScheduler();
}

void BothStagesOnEveryWorker(benchmark::State& state)
{
    FramesOnWorkers(state, GetProcessorCount());
}

// How the frame scales with the workers, in the same run: 1, 2, 4 and 8 of them.
void BothStagesOnFewWorkers(benchmark::State& state)
{
    FramesOnWorkers(state, int(state.range(0)) + 1);
}
}

BENCHMARK(BothStagesMainThreadOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BothStagesOnEveryWorker)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BothStagesOnFewWorkers)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond)->UseRealTime();
