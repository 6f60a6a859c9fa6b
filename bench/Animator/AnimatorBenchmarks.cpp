// One frame of both animator stages for 200 generic characters of 30 bones, each playing one
// looping clip that moves and turns every bone, and for 100 humanoids playing a humanoid clip with
// IK: with every worker of the job scheduler, and with a few, against the main thread alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Controllers/AnimatorController.h"
#include "Runtime/Animation/Animator/AnimatorRoundPlanner.h"
#include "Runtime/Animation/Animator/AnimatorStageTimes.h"
#include "Runtime/Animation/Avatar/Avatar.h"
#include "Runtime/Animation/Avatar/AvatarBuilder.h"
#include "Runtime/Animation/Clips/CurveKeyUtilities.h"
#include "Runtime/Animation/LegacyAnimationModule.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/SceneClasses.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/Streams/MemoryCacheReader.h"
#include "Runtime/Serialize/Streams/StreamedBinaryRead.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Threads/ProcessorCount.h"
#include "Runtime/Utilities/CRC32.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Tests/Runtime/Animation/Controller/ClipControllerBuilder.h"
#include "Tests/Runtime/Animation/MinimalHumanoid.h"
#include "Tests/Runtime/Animation/StoredClip.h"
#include "Tools/DataBuilder/HumanoidClipBaker.h"
#include "bench/Support/EngineMemory.h"

namespace
{
constexpr int kCharacters = 200;
constexpr int kBones = 30;
constexpr int kFrames = 31;
constexpr int kHumans = 100;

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

// Characters made from code, each with its Animator, and the assets they play; deleted with them.
class Characters
{
public:
    Characters() { StartAnimation(); }
    ~Characters()
    {
        for (auto object = m_Objects.rbegin(); object != m_Objects.rend(); ++object)
            DeleteObject(*object);
    }
    Characters(const Characters&) = delete;
    Characters& operator=(const Characters&) = delete;

    std::vector<Animator*> animators;

protected:
    template<class T>
    T& Make()
    {
        T* const object = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Objects.push_back(object);
        return *object;
    }
    Tamso::GameObject& MakeGameObject(const std::string& name)
    {
        Tamso::GameObject* const gameObject = Tamso::NewGameObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject);
        gameObject->SetName(name.c_str());
        m_Objects.push_back(gameObject);
        Transform& transform = Make<Transform>();
        transform.Reset();
        gameObject->AddComponentInternal(&transform);
        gameObject->Activate();
        return *gameObject;
    }
    // A controller of one state playing the clip.
    AnimatorController& ControllerPlaying(AnimationClip& clip)
    {
        AnimatorController& controller = Make<AnimatorController>();
        controller.SetAsset(BuildClipController(controller.GetAllocator(), {1}), 0);
        AnimationClipList clips(kMemAnimation);
        clips.push_back(PPtr<AnimationClip>(&clip));
        controller.SetAnimationClips(clips);
        controller.AwakeAfterLoad(kDidLoadFromDisk);
        return controller;
    }
    // Character `index` plays the controller a little faster than the one before, so that no two
    // evaluate alike.
    Animator& AddAnimator(Tamso::GameObject& root, AnimatorController& controller, int index)
    {
        Animator& animator = Make<Animator>();
        animator.Reset();
        root.AddComponentInternal(&animator);
        animator.SetRuntimeAnimatorController(&controller);
        animator.SetSpeed(1.0f + 0.001f * float(index));
        animators.push_back(&animator);
        return animator;
    }

private:
    std::vector<Object*> m_Objects;
};

// The generic crowd: characters of kBones bones below their root, playing CrowdClip.
class Crowd : public Characters
{
public:
    explicit Crowd(int characters = kCharacters)
    {
        AnimationClip& clip = Make<AnimationClip>();
        ReadStored(clip, CrowdClip().Bytes());
        AnimatorController& controller = ControllerPlaying(clip);
        for (int c = 0; c < characters; ++c)
        {
            Tamso::GameObject& root = MakeGameObject("Character");
            for (int bone = 0; bone < kBones; ++bone)
                MakeGameObject(BoneName(bone)).GetTransform()->SetParent(root.GetTransform());
            AddAnimator(root, controller, c);
        }
    }
};

// A crowd of humanoids of the fifteen required bones, each playing one looping humanoid clip that
// swings both arms and legs, through the avatar built from the first of them, with foot IK and
// the IK pass of its layer.
class HumanCrowd : public Characters
{
public:
    HumanCrowd()
    {
        std::vector<Tamso::GameObject*> roots;
        for (int c = 0; c < kHumans; ++c)
        {
            Tamso::GameObject& root = MakeGameObject("Human");
            root.GetTransform()->SetPosition(Vector3f(float(c % 10), 0.0f, float(c / 10)));
            AddHumanoidBones(*root.GetTransform());
            roots.push_back(&root);
        }
        Avatar& avatar = Make<Avatar>();
        HumanDescription description;
        for (const std::string& name : m_BoneNames)
            description.human.push_back({name.c_str(), name.c_str(), HumanLimitDescription()});
        AvatarBuilder::BuildAvatar(avatar, *roots[0], description, AvatarBuilder::kHumanoid, AvatarBuilder::kReadTransformPose);
        AnimationClip& clip = Make<AnimationClip>();
        clip.SetName("Swing");
        clip.SetAnimationType(AnimationClip::kHumanoid);
        clip.SetWrapMode(kWrapLoop);
        clip.SetSampleRate(30.0f);
        for (const char* muscle : {"Left Arm Down-Up", "Right Arm Down-Up", "Left Arm Front-Back", "Right Arm Front-Back",
                                   "Left Upper Leg Front-Back", "Right Upper Leg Front-Back", "Left Lower Leg Stretch", "Right Lower Leg Stretch"})
        {
            FloatCurve& curve = clip.GetFloatCurves().emplace_back();
            curve.classID = ClassID(Animator);
            curve.attribute = muscle;
            const float sign = std::strncmp(muscle, "Left", 4) == 0 ? 1.0f : -1.0f;
            for (int key = 0; key <= 4; ++key)
                curve.curve.AddKey(KeyframeTpl<float>(0.25f * float(key), sign * 0.5f * std::sin(1.5707964f * float(key))));
            for (int key = 0; key < curve.curve.GetKeyCount(); ++key)
                RecalculateSplineSlope(curve.curve, key, 0.0f);
        }
        clip.ClipWasModified();
        EngineString fault;
        BakeHumanoidMuscleClip(clip, avatar, fault);
        AnimatorController& controller = ControllerPlaying(clip);
        for (int c = 0; c < kHumans; ++c)
        {
            Animator& animator = AddAnimator(*roots[c], controller, c);
            animator.SetApplyRootMotion(false);
            animator.SetAvatar(&avatar);
        }
    }

private:
    void AddHumanoidBones(Transform& root)
    {
        const bool first = m_BoneNames.empty();
        AddMinimalHumanoidBones(root, [&](Transform& parent, const std::string& name, Vector3f position) -> Transform& {
            Transform& bone = *MakeGameObject(name).GetTransform();
            bone.SetParent(&parent);
            bone.SetLocalPosition(position);
            if (first)
                m_BoneNames.push_back(name);
            return bone;
        });
    }

    std::vector<std::string> m_BoneNames;
};

// How the job rounds are chosen: as the AnimatorManager plans them, or unplanned, every round of
// enough Animators going to the workers.
enum class Rounds
{
    kPlanned,
    kAlwaysHandedOut
};

// One frame of both stages per iteration, with the counters of where its time went: the main
// thread's share (wall time outside the job rounds) and each job stage's wall time summed over
// the threads that ran it, per frame in microseconds; the share of the frame the main thread
// spends alone, and the speed-up that share allows with four workers.
void Frames(benchmark::State& state, std::vector<Animator*>& animators, Rounds plan)
{
    AnimatorStageTimes times;
    AnimatorRoundPlanner planner;
    AnimatorRoundPlanner* const rounds = plan == Rounds::kPlanned ? &planner : nullptr;
    AnimatorUpdate::UpdateAnimators(animators.data(), int(animators.size()), 1.0f / 30.0f, AnimatorUpdate::kBothStages,
                                    nullptr, rounds);
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state)
        AnimatorUpdate::UpdateAnimators(animators.data(), int(animators.size()), 1.0f / 30.0f,
                                        AnimatorUpdate::kBothStages, &times, rounds);
    const double frames = double(state.iterations());
    const double frameNanoseconds = double((std::chrono::steady_clock::now() - begin).count()) / frames;
    const auto perFrame = [frames](int64_t nanoseconds) { return double(nanoseconds) / frames / 1000.0; };
    state.SetItemsProcessed(state.iterations() * int64_t(animators.size()));
    state.counters["main_us"] = perFrame(times.mainThreadOnly);
    state.counters["controller_us"] = perFrame(times.controller.load());
    state.counters["pose_us"] = perFrame(times.humanPose.load());
    state.counters["ik_us"] = perFrame(times.ik.load());
    state.counters["write_us"] = perFrame(times.write.load());
    state.counters["handoffs"] = double(times.handOffs) / frames;
    state.counters["rounds_us"] = perFrame(times.jobRounds);
    // How the handed-out rounds shared their work: the fraction of their pieces the main thread
    // ran and of those a thread took from another's run, the time until the last worker joined a
    // round and the time the main thread then waited for the others to finish, per frame.
    const double pieces = std::max(double(times.pieces), 1.0);
    state.counters["main_pieces"] = double(times.callerPieces) / pieces;
    state.counters["stolen"] = double(times.stolenPieces) / pieces;
    state.counters["join_us"] = perFrame(times.lastJoin);
    state.counters["wait_us"] = perFrame(times.callerWait);
    const double share = double(times.mainThreadOnly) / frames / frameNanoseconds;
    state.counters["main_share"] = share;
    state.counters["bound_4_workers"] = 1.0 / (share + (1.0 - share) / 5.0);
}

// The engine's memory is up before the workers start, so that they find its allocators.
template<class Characters, class... Arguments>
void FramesOnWorkers(benchmark::State& state, int processorCount, Rounds plan, Arguments... arguments)
{
    StartAnimation();
    if (processorCount > 0)
        CreateJobScheduler(processorCount);
    {
        Characters crowd(arguments...);
        Frames(state, crowd.animators, plan);
        state.counters["workers"] = GetJobScheduler() != nullptr ? double(GetJobScheduler()->GetWorkerCount()) : 0.0;
    }
    if (processorCount > 0)
        DestroyJobScheduler();
}

void BothStagesMainThreadOnly(benchmark::State& state)
{
    FramesOnWorkers<Crowd>(state, 0, Rounds::kPlanned);
}

void BothStagesOnEveryWorker(benchmark::State& state)
{
    FramesOnWorkers<Crowd>(state, GetProcessorCount(), Rounds::kPlanned);
}

// How the frame scales with the workers, in the same run: 1, 2, 4 and 8 of them.
void BothStagesOnFewWorkers(benchmark::State& state)
{
    FramesOnWorkers<Crowd>(state, int(state.range(0)) + 1, Rounds::kPlanned);
}

// A few characters, where a round stays on the main thread or just reaches the workers: 8, 16
// and 32 of them, alone and with four workers.
// The same with every round of the crowd handed out, unplanned: what the workers do with the
// jobs on this machine, against which the planner weighs the main thread alone.
void BothStagesAlwaysHandedOut(benchmark::State& state)
{
    FramesOnWorkers<Crowd>(state, int(state.range(0)) + 1, Rounds::kAlwaysHandedOut);
}

void FewCharactersMainThreadOnly(benchmark::State& state)
{
    FramesOnWorkers<Crowd>(state, 0, Rounds::kPlanned, int(state.range(0)));
}

void FewCharactersOnFourWorkers(benchmark::State& state)
{
    FramesOnWorkers<Crowd>(state, 5, Rounds::kPlanned, int(state.range(0)));
}

void HumanoidsMainThreadOnly(benchmark::State& state)
{
    FramesOnWorkers<HumanCrowd>(state, 0, Rounds::kPlanned);
}

void HumanoidsOnFewWorkers(benchmark::State& state)
{
    FramesOnWorkers<HumanCrowd>(state, int(state.range(0)) + 1, Rounds::kPlanned);
}
}

BENCHMARK(BothStagesMainThreadOnly)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BothStagesOnEveryWorker)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BothStagesOnFewWorkers)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BothStagesAlwaysHandedOut)->Arg(4)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(HumanoidsMainThreadOnly)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(HumanoidsOnFewWorkers)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(FewCharactersMainThreadOnly)->Arg(8)->Arg(16)->Arg(32)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(FewCharactersOnFourWorkers)->Arg(8)->Arg(16)->Arg(32)->Unit(benchmark::kMicrosecond)->UseRealTime();
