// The Animator's evaluation stage and its skeleton-pose half: the transforms it places from its
// avatar skeleton, the pose an optimized hierarchy evaluates into, and the humanoid passes.
#include "Runtime/Animation/Animator.h"

#include <algorithm>

#include "Runtime/Animation/AnimatorJobs.h"
#include "Runtime/Animation/Eval/Controller/AnimatorRecords.h"
#include "Runtime/Animation/Eval/Controller/ControllerBinding.h"
#include "Runtime/Animation/Eval/Controller/ControllerConstant.h"
#include "Runtime/Animation/Eval/Human/AvatarConstant.h"
#include "Runtime/Animation/Eval/Human/AvatarPoseOutput.h"
#include "Runtime/Animation/Eval/Human/Human.h"
#include "Runtime/Animation/Eval/Human/HumanIK.h"
#include "Runtime/Animation/Eval/Human/HumanRetarget.h"
#include "Runtime/Animation/Eval/Human/Skeleton.h"
#include "Runtime/Animation/Eval/Values/ValueArray.h"
#include "Runtime/Animation/SkeletonTransformBindings.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

namespace
{
using namespace velmoro;

// The message-mask bit of components that take "OnAnimatorIK".
constexpr uint32_t kSupportsOnAnimatorIK = 0x80;
}

namespace
{
// The shortest run of Animators handed to one thread: a few microseconds of work for the
// lightest job, against the fraction of a microsecond a run costs the scheduler and the cache
// lines its neighbours share with it.
constexpr int kAnimatorsPerRun = 8;

// What one ParallelFor call shares with its ranges. It lives on the stack of RunAnimatorJobs, so
// that call must not return before the last range has ended.
struct AnimatorJobRun
{
    Animator* const* animators;
    JobFunction job;
};

void RunAnimatorJobRange(void* data, int begin, int end)
{
    const AnimatorJobRun& run = *static_cast<const AnimatorJobRun*>(data);
    for (int i = begin; i < end; ++i)
        run.job(run.animators[i]);
}
}

void RunAnimatorJobs(const dynamic_array<Animator*>& animators, JobFunction job)
{
    if (animators.empty())
        return;
    // An Animator's job takes about a microsecond or less: queued one by one, the scheduler's
    // bookkeeping and the workers' wakes would cost more than the jobs. The scheduler hands
    // out runs of neighbouring Animators instead, a few runs per thread, queued in one step.
    AnimatorJobRun run{animators.data(), job};
    const int count = static_cast<int>(animators.size());
    // Without a scheduler the same range function runs over the whole list on the calling thread,
    // so the work done is the same either way.
    if (JobScheduler* const scheduler = GetJobScheduler())
        scheduler->ParallelFor(&RunAnimatorJobRange, &run, count, kAnimatorsPerRun);
    else
        RunAnimatorJobRange(&run, 0, count);
}

// Jobs compute poses and fill local transforms, while messages, notifications and property writes
// stay on the calling thread. The rounds must not run into one another, as a write reads the pose
// that the round before it left in m_Result.
void Animator::RunEvaluationStage(const dynamic_array<Animator*>& ready, float deltaTime)
{
    // An Animator below another one's transform writes into its hierarchy: such Animators
    // write on the main thread, in list order, after the others.
    dynamic_array<bool> overlaps(kMemTempAlloc);
    // Both the lower Animator and the one above it are marked, so neither writes in a job while
    // the other does. The flags go by index, which is why the lists below grow in step with
    // theirs.
    FindOverlappingAnimators(ready, overlaps);
    const auto write = [](const dynamic_array<Animator*>& animators, const dynamic_array<bool>& onMainThread) {
        dynamic_array<Animator*> separate(kMemTempAlloc);
        for (size_t i = 0; i < animators.size(); ++i)
        {
            if (!onMainThread[i])
                separate.push_back(animators[i]);
        }
        RunAnimatorJobs(separate, &EvaluationStageJob);
        for (size_t i = 0; i < animators.size(); ++i)
        {
            if (onMainThread[i])
                animators[i]->WriteTransformValues();
        }
    };
    // Visible humanoids first: their pose, the IK requests, the write; then one IK round per
    // layer for those whose layer asks for it ("OnAnimatorIK" sets its requests).
    dynamic_array<Animator*> humans(kMemTempAlloc);
    dynamic_array<bool> humanOverlaps(kMemTempAlloc);
    dynamic_array<Animator*> others(kMemTempAlloc);
    dynamic_array<bool> otherOverlaps(kMemTempAlloc);
    uint32_t maxLayers = 0;
    for (size_t i = 0; i < ready.size(); ++i)
    {
        Animator* const animator = ready[i];
        // A hidden or unevaluated humanoid goes with the others, where WriteTransformValues turns
        // its m_WritePending off and WriteSceneValues then passes over it.
        const bool human = animator->IsHumanConstant() && animator->m_Visible && animator->m_Evaluated;
        (human ? humans : others).push_back(animator);
        (human ? humanOverlaps : otherOverlaps).push_back(overlaps[i]);
        if (!human)
            continue;
        // The first IK round runs for every humanoid listed here, whatever its layers ask for; the
        // later rounds set the flag by layer.
        animator->m_IKPass = true;
        maxLayers = std::max(maxLayers, animator->m_Binding->controller->m_LayerCount);
    }
    RunAnimatorJobs(humans, &HumanPoseJob);
    RunAnimatorJobs(humans, &IKJob);
    // This write comes before the layer rounds so that "OnAnimatorIK" handlers run with this
    // step's pose already stored.
    write(humans, humanOverlaps);
    for (uint32_t layer = 0; layer < maxLayers; ++layer)
    {
        dynamic_array<Animator*> passing(kMemTempAlloc);
        dynamic_array<bool> passingOverlaps(kMemTempAlloc);
        for (size_t i = 0; i < humans.size(); ++i)
        {
            Animator* const animator = humans[i];
            const ControllerConstant& controller = *animator->m_Binding->controller;
            // Controllers differ in layer count: with 1 and 3 layers the loop runs three times,
            // and the first Animator sits out layers 1 and 2. The bound is tested before the array
            // is indexed.
            animator->m_IKPass = layer < controller.m_LayerCount && controller.m_LayerArray[layer]->m_IKPass;
            if (!animator->m_IKPass)
                continue;
            animator->SendOnAnimatorIK(int(layer));
            animator->ApplyScriptIKPose();
            passing.push_back(animator);
            passingOverlaps.push_back(humanOverlaps[i]);
        }
        // The whole list can be passed, since IKJob returns at once where the flag is off; only
        // the passing Animators are written again.
        RunAnimatorJobs(humans, &IKJob);
        write(passing, passingOverlaps);
    }
    write(others, otherOverlaps);
    for (Animator* animator : ready)
    {
        animator->WriteSceneValues();
        if (animator->m_Visible)
            animator->RecordStep(deltaTime);
        // A step of zero time, or one taken while hidden, leaves m_FirstEval as it is, so the next
        // visible step that takes time still counts as the first.
        if (animator->m_Visible && deltaTime != 0.0f)
            animator->m_FirstEval = false;
    }
}

bool Animator::IsHumanConstant() const
{
    return m_AvatarConstant != nullptr && m_AvatarConstant->IsHuman();
}

bool Animator::BindSkeleton(Transform& root)
{
    m_SkeletonBindings = m_HasTransformHierarchy ? BindSkeletonTransforms(root, *m_AvatarConstant, m_Allocator)
                                                 : BindFlattenedSkeletonTransforms(root, *m_AvatarConstant, m_Allocator);
    if (m_SkeletonBindings == nullptr)
        return false;
    for (uint32_t n = 0; n < m_SkeletonBindings->m_NodeCount; ++n)
        WatchBoundObject(m_SkeletonBindings->m_NodeTransforms[n]);
    for (uint32_t r = 0; r < m_SkeletonBindings->m_RootBoneTargetCount; ++r)
        WatchBoundObject(m_SkeletonBindings->m_RootBoneTargets[r].transform);
    const Skeleton* const skeleton = m_AvatarConstant->m_AvatarSkeleton.Get();
    // With a transform hierarchy or an empty skeleton the binding succeeds without creating poses,
    // and EvaluateSkeletonPoseOutput returns early where they are null.
    if (m_HasTransformHierarchy || skeleton == nullptr || skeleton->m_Count == 0)
        return true;
    m_SkeletonLocalPose = CreateSkeletonPose(*skeleton, m_Allocator);
    m_SkeletonPoseOutput = CreateSkeletonPose(*skeleton, m_Allocator);
    return m_SkeletonLocalPose != nullptr && m_SkeletonPoseOutput != nullptr;
}

// Null while m_SkeletonPoseOutputReady is off, so a caller does not get a pose that was created
// but not yet filled.
const SkeletonPose* Animator::GetSkeletonPoseOutput() const
{
    return m_AvatarConstant != nullptr && m_SkeletonPoseOutputReady ? m_SkeletonPoseOutput : nullptr;
}

void Animator::EvaluateSkeletonPoseOutput()
{
    const Skeleton* const skeleton = m_AvatarConstant->m_AvatarSkeleton.Get();
    if (skeleton == nullptr || m_SkeletonLocalPose == nullptr || m_SkeletonPoseOutput == nullptr)
        return;
    const SkeletonPose* const defaults =
        !m_AvatarConstant->m_DefaultPose.IsNull() ? m_AvatarConstant->m_DefaultPose.Get() : m_AvatarConstant->m_AvatarSkeletonPose.Get();
    const bool human = IsHumanConstant() && !m_Result->avatarPose.IsNull();
    // The local pose is built in layers: a base from the human result or the defaults, then the
    // evaluated values over it. In the other order the base copy would wipe the values.
    if (human)
        SkeletonPoseCopy(*m_Result->avatarPose, *m_SkeletonLocalPose);
    else if (defaults != nullptr)
        SkeletonPoseCopy(*defaults, *m_SkeletonLocalPose);
    const TransformValueBinding* const nodes = m_Binding->transformBindings.Get();
    if (defaults != nullptr && nodes != nullptr && !m_Result->values.IsNull())
        ValuesToSkeletonPose(*skeleton, *defaults, *m_Result->values, nodes, *m_SkeletonLocalPose,
                             human ? m_AvatarConstant->m_HumanSkeletonReverseIndexArray.Get() : nullptr, 1);
    // Node 0 takes the root's world placement, so that the global pose computed below comes out in
    // world space. This follows the value step, which could otherwise write over node 0.
    if (!human)
        m_SkeletonLocalPose->m_X[0] = m_Instance->rootX;
    SkeletonPoseComputeGlobal(*skeleton, *m_SkeletonLocalPose, *m_SkeletonPoseOutput);
    m_SkeletonPoseOutputReady = true;
}

// Queued for evaluated humanoids only, as it dereferences the avatar, the result and the binding
// without a test.
int Animator::HumanPoseJob(void* animator)
{
    Animator& self = *static_cast<Animator*>(animator);
    RetargetHumanPose(*self.m_AvatarConstant, *self.m_Input, *self.m_Result, *self.m_Instance, *self.m_Scratch,
                      self.m_Binding->controller.Get());
    return 0;
}

int Animator::IKJob(void* animator)
{
    Animator& self = *static_cast<Animator*>(animator);
    if (!self.m_IKPass)
        return 0;
    // Cleared before the pass, so one request gives one pass; a later round runs only if the flag
    // is set anew.
    self.m_IKPass = false;
    HumanIKPass(*self.m_AvatarConstant, *self.m_Input, *self.m_Result, *self.m_Instance, *self.m_Scratch,
                self.m_Binding->controller.Get());
    return 0;
}

void Animator::ApplyScriptIKPose()
{
    HumanPose* const output = m_Result->outputPose.Get();
    if (output == nullptr || m_IKPose == nullptr)
        return;
    output->m_LookAtPosition = m_IKPose->m_LookAtPosition;
    output->m_LookAtWeight = m_IKPose->m_LookAtWeight;
    for (uint32_t goal = 0; goal < kGoalCount; ++goal)
        output->m_GoalArray[goal] = m_IKPose->m_GoalArray[goal];
    // The weights are reset after the copy so that a request lasts for one layer. A weight of 1
    // set during layer 0 is used there; if the handler sets nothing for layer 1, that layer copies
    // 0. The positions stay.
    m_IKPose->m_LookAtWeight = math::float4(0.0f, 0.0f, 0.0f, 0.0f);
    for (HumanGoal& goal : m_IKPose->m_GoalArray)
        goal.m_WeightT = goal.m_WeightR = 0.0f;
}

void Animator::SendOnAnimatorIK(int layer)
{
    Tamso::GameObject* const gameObject = GetGameObject();
    // Objects whose components do not take the message are left out here, before any message data
    // is built.
    if (gameObject == nullptr || (gameObject->GetSupportedMessages() & kSupportsOnAnimatorIK) == 0)
        return;
    MessageData data = MessageData::FromInt(layer);
    gameObject->SendMessageToComponents(kOnAnimatorIK, data);
}
