// The Animator's update pass: the controller stage of the ready Animators on the job scheduler,
// their animation events and root motion, the writing of their evaluated values into the scene,
// and the Animators whose hierarchies overlap.
#include "Runtime/Animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationEvents.h"
#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animation/AnimatorJobs.h"
#include "Runtime/Animation/AnimatorTransformValues.h"
#include "Runtime/Animation/CurveTarget.h"
#include "Runtime/Animation/Eval/Controller/AnimatorRecords.h"
#include "Runtime/Animation/Eval/Controller/ControllerBinding.h"
#include "Runtime/Animation/Eval/Controller/ControllerConstant.h"
#include "Runtime/Animation/Eval/Controller/ControllerEval.h"
#include "Runtime/Animation/Eval/Controller/ControllerRecords.h"
#include "Runtime/Animation/Eval/Controller/StateMachineEval.h"
#include "Runtime/Animation/Eval/Human/AvatarConstant.h"
#include "Runtime/Animation/Eval/Human/AvatarPoseOutput.h"
#include "Runtime/Animation/Eval/Motion/MotionRecord.h"
#include "Runtime/Animation/Eval/Values/ValueArray.h"
#include "Runtime/Animation/RuntimeAnimatorController.h"
#include "Runtime/Animation/SkeletonTransformBindings.h"
#include "Runtime/Scene/AnimatorMoveData.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/Transform.h"

namespace
{
using namespace velmoro;

// The message-mask bit of components that take "OnAnimatorMove".
constexpr uint32_t kSupportsOnAnimatorMove = 0x40;

math::float4 ToFloat4(const Quaternionf& q)
{
    return math::float4(q.x, q.y, q.z, q.w);
}

// Whether setting the pose would store exactly what the transform holds: true only for a
// transform without parent (its local pose is its world pose) whose position and rotation are
// bit for bit the given ones. Such a write changes nothing, and its change notification over
// the whole hierarchy is left out. Without root motion that is every step of an object that
// nothing else moved.
bool IsAtWorldPose(const Transform& transform, const Vector3f& position, const Quaternionf& rotation)
{
    return transform.GetParent() == nullptr &&
           std::memcmp(&transform.GetLocalPosition(), &position, sizeof(Vector3f)) == 0 &&
           std::memcmp(&transform.GetLocalRotation(), &rotation, sizeof(Quaternionf)) == 0;
}
}

void Animator::TransformChanged(int mask)
{
    if (m_Instance == nullptr || m_ControllerInstance == nullptr)
        return;
    const Transform* const transform = GetGameObject() != nullptr ? GetGameObject()->GetTransform() : nullptr;
    if (transform == nullptr)
        return;
    if (mask & kChangedPosition)
    {
        const Vector3f p = transform->GetPosition();
        m_Instance->rootX.t = math::float4(p.x, p.y, p.z, 0.0f);
    }
    if (mask & kChangedRotation)
    {
        const Quaternionf q = transform->GetRotation();
        m_Instance->rootX.q = math::float4(q.x, q.y, q.z, q.w);
    }
    if (mask & kChangedScale)
    {
        const Vector3f s = transform->GetWorldScaleLossy();
        m_Instance->rootX.s = math::float4(s.x, s.y, s.z, 1.0f);
    }
}

void Animator::RunControllerStage(float deltaTime)
{
    m_Input->deltaTime = deltaTime;
    EvaluateStateMachines(m_Binding->controller.Get(), *m_Input, *m_Instance, *m_Scratch);
    EvaluateController(*m_Binding, *m_Input, *m_Result, *m_Instance, *m_Scratch, *m_Playbacks);
    if (m_AvatarConstant->IsHuman() && !m_Result->motion.IsNull())
        ApplyTargetMatching(m_Match.completionRequested);
    m_DeltaPosition = Vector3f(0.0f, 0.0f, 0.0f);
    m_DeltaRotation = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    m_GravityWeight = 0.0f;
    if (AvatarHasMotion(*m_AvatarConstant) && !m_Result->motion.IsNull())
    {
        // The step's root move in world space, before it advances the root.
        const MotionRecord& motion = *m_Result->motion;
        const math::xform& rootX = m_Instance->rootX;
        math::float4 move = motion.m_DX.t * rootX.s;
        if (m_AvatarConstant->IsHuman())
            move = move * m_AvatarConstant->m_Human->m_Scale;
        m_DeltaPosition = ToVector3(math::quatMulVec(ToFloat4(ToRotation(rootX.q)), move));
        m_DeltaRotation = ToRotation(motion.m_DX.q);
        m_GravityWeight = motion.m_GravityWeight;
        AccumulateRootMotion(*m_AvatarConstant, *m_Result, *m_Instance);
    }
    m_Evaluated = true;
}

void Animator::FireAnimationEvents()
{
    // A step that played no clip range fires nothing: the controller and its clip list are not
    // looked up.
    if (!m_FireEvents || m_ControllerScratch == nullptr || m_ControllerScratch->clipSlotCount == 0)
        return;
    RuntimeAnimatorController* const controller = m_Controller;
    if (controller == nullptr)
        return;
    const AnimationClipList clips = controller->GetAnimationClips();
    const ClipSlotRecord* const slots = m_ControllerScratch->clipSlots.Get();
    for (uint32_t i = 0; slots != nullptr && i < m_ControllerScratch->clipSlotCount; ++i)
    {
        const ClipSlotRecord& slot = slots[i];
        if (slot.globalClipIndex >= clips.size())
            continue;
        AnimationClip* const clip = clips[slot.globalClipIndex];
        if (clip == nullptr || !clip->HasEvents())
            continue;
        const float from = slot.reverse != 0 ? slot.clipTime : slot.previousClipTime;
        const float to = slot.reverse != 0 ? slot.previousClipTime : slot.clipTime;
        clip->FireAnimationEvents(from, to, [this](AnimationEvent& event) { FireEvent(event, nullptr, *this); });
    }
}

// Scripts that take "OnAnimatorMove" move the object themselves with the deltas; whatever then
// moved the object becomes the root of the next step.
void Animator::ApplyRootMotion()
{
    Tamso::GameObject* const gameObject = GetGameObject();
    Transform* const transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    if (transform == nullptr)
        return;
    if ((gameObject->GetSupportedMessages() & kSupportsOnAnimatorMove) != 0)
    {
        MessageData none;
        gameObject->SendMessageToComponents(kOnAnimatorMove, none);
    }
    else if (m_ApplyRootMotion)
    {
        ApplyBuiltinRootMotion(*transform);
    }
    if (m_Instance == nullptr)
        return;
    if (IsPlayingBack())
        transform->SetPositionAndRotation(ToVector3(m_Instance->rootX.t), ToRotation(m_Instance->rootX.q));
    const Vector3f p = transform->GetPosition();
    const Quaternionf q = transform->GetRotation();
    m_Instance->rootX.t = math::float4(p.x, p.y, p.z, 0.0f);
    m_Instance->rootX.q = math::float4(q.x, q.y, q.z, q.w);
}

void Animator::ApplyBuiltinRootMotion(Transform& transform)
{
    const Vector3f position = m_Instance != nullptr ? ToVector3(m_Instance->rootX.t) : Vector3f(0.0f, 0.0f, 0.0f);
    AnimatorMoveData move;
    move.positionDelta = m_DeltaPosition;
    move.rotation = m_Instance != nullptr ? ToRotation(m_Instance->rootX.q) : Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    move.gravityWeight = m_GravityWeight;
    move.hasBeenHandled = false;
    MessageData data = MessageData::FromPointer(&move, kOnAnimatorMoveBuiltin.parameterType);
    GetGameObject()->SendMessageToComponents(kOnAnimatorMoveBuiltin, data);
    if (!move.hasBeenHandled && !IsAtWorldPose(transform, position, move.rotation))
        transform.SetPositionAndRotation(position, move.rotation);
}

void Animator::WriteTransformValues()
{
    m_WritePending = m_Evaluated && m_Visible;
    if (!m_WritePending)
        return;
    const bool human = IsHumanConstant() && !m_Result->avatarPose.IsNull();
    if (human)
        ApplyHumanSkeletonToAvatarPose(*m_AvatarConstant, *m_Input, *m_Result, *m_Instance, *m_Scratch);
    if (!m_HasTransformHierarchy)
        return EvaluateSkeletonPoseOutput();
    if (human && m_SkeletonBindings != nullptr)
        WriteSkeletonPoseToTransforms(*m_SkeletonBindings, *m_Result->avatarPose);
    const ValueArray& values = *m_Result->values;
    const Transform* const skip = GetSkipTransform();
    uint32_t next[3] = {};
    for (uint32_t t = 0; t < m_WrittenTransformCount; ++t)
    {
        const uint32_t kind = m_SetBindings->m_TransformBindings[t].attribute - kAnimatorPositionAttribute;
        const uint32_t index = next[kind]++;
        Transform* const transform = m_BoundTransforms[t];
        if (transform == nullptr || transform == skip)
            continue;
        if (kind == 0)
            transform->GetLocalPositionStorage() = ToVector3(values.m_PositionValues[index]);
        else if (kind == 1)
            transform->GetLocalRotationStorage() = ToRotation(values.m_QuaternionValues[index]);
        else
        {
            transform->GetLocalScaleStorage() = ToVector3(values.m_ScaleValues[index]);
            transform->RecalculateTransformType();
        }
    }
}

void Animator::WriteSceneValues()
{
    Tamso::GameObject* const gameObject = GetGameObject();
    if (!m_WritePending || gameObject == nullptr || !gameObject->IsActive())
        return;
    m_WritePending = false;
    // One notification from the root down for every bound transform; the children alone when
    // root motion moves the root itself. Without a hierarchy the root's remaining children are
    // placed at their nodes' world poses instead.
    Transform* const root = gameObject->GetTransform();
    const bool childrenOnly = GetSkipTransform() != nullptr;
    const auto notify = [&](int mask) {
        if (mask == 0)
            return;
        if (!childrenOnly)
            return root->SendTransformChanged(mask);
        for (int c = 0; c < root->GetChildrenCount(); ++c)
        {
            if (Transform* const child = root->GetChild(c))
                child->SendTransformChanged(mask);
        }
    };
    if (!m_HasTransformHierarchy && m_SkeletonBindings != nullptr && m_SkeletonPoseOutputReady && m_SkeletonPoseOutput != nullptr)
        WriteRootBonePoses(*m_SkeletonBindings, *m_SkeletonPoseOutput);
    else if (m_HasTransformHierarchy)
    {
        notify(m_TransformChangedMask);
        if (m_SkeletonBindings != nullptr)
            notify(int(m_SkeletonBindings->m_TransformChangedMask) & ~m_TransformChangedMask);
    }
    // A run of fields written into one object wakes it once.
    const ValueArray& values = *m_Result->values;
    Object* fieldOwner = nullptr;
    for (uint32_t f = 0; f < m_FloatTargets.size() && f < values.m_FloatCount; ++f)
    {
        const CurveTarget& target = m_FloatTargets[f];
        if (!target.IsBound())
            continue;
        if (target.IsDirectField())
        {
            if (fieldOwner != nullptr && fieldOwner != target.object)
                fieldOwner->AwakeAfterLoad(AwakeFromLoadMode(0));
            fieldOwner = target.object;
        }
        WriteCurveTargetFloat(target, values.m_FloatValues[f]);
    }
    if (fieldOwner != nullptr)
        fieldOwner->AwakeAfterLoad(AwakeFromLoadMode(0));
    for (uint32_t o = 0; o < m_ObjectTargets.size() && o < values.m_IntCount; ++o)
    {
        if (m_ObjectTargets[o].IsBound())
            WriteCurveTargetObjectReference(m_ObjectTargets[o], values.m_IntValues[o]);
    }
}

int Animator::ControllerStageJob(void* animator)
{
    Animator& self = *static_cast<Animator*>(animator);
    self.RunControllerStage(self.m_StageDeltaTime);
    return 0;
}

int Animator::EvaluationStageJob(void* animator)
{
    static_cast<Animator*>(animator)->WriteTransformValues();
    return 0;
}

void Animator::UpdateAnimators(Animator* const* animators, int count, float deltaTime, UpdateStages stages)
{
    // The Animators that can play, bound on the main thread first.
    dynamic_array<Animator*> ready(kMemTempAlloc);
    ready.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        if (animators[i] != nullptr && animators[i]->EnsureInitialized())
            ready.push_back(animators[i]);
    }
    if (ready.empty())
        return;
    if (stages & kControllerStage)
    {
        // Placing a recorded frame can fail and leave an Animator unbound: it sits this update out.
        size_t kept = 0;
        for (Animator* animator : ready)
        {
            animator->m_StageDeltaTime = animator->PrepareDeltaTime(deltaTime);
            if (animator->IsInitialized())
                ready[kept++] = animator;
        }
        ready.resize_uninitialized(kept);
        RunAnimatorJobs(ready, &ControllerStageJob);
        for (Animator* animator : ready)
        {
            animator->FireAnimationEvents();
            animator->ApplyRootMotion();
        }
    }
    if (stages & kEvaluationStage)
        RunEvaluationStage(ready, deltaTime);
}

void Animator::FindOverlappingAnimators(const dynamic_array<Animator*>& animators, dynamic_array<bool>& overlapping)
{
    // The roots sorted once, in one array (of one root, the earliest Animator): each ancestor of a
    // root is then a binary search.
    typedef std::pair<const Transform*, size_t> Root;
    dynamic_array<Root> roots(kMemTempAlloc);
    roots.reserve(animators.size());
    for (size_t i = 0; i < animators.size(); ++i)
        roots.push_back(Root(animators[i]->GetGameObject()->GetTransform(), i));
    std::stable_sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) { return a.first < b.first; });
    overlapping.resize_initialized(animators.size(), false);
    for (const Root& root : roots)
    {
        const size_t i = root.second;
        for (const Transform* at = root.first != nullptr ? root.first->GetParent() : nullptr; at != nullptr; at = at->GetParent())
        {
            const auto found = std::lower_bound(roots.begin(), roots.end(), at,
                                                [](const Root& entry, const Transform* key) { return entry.first < key; });
            if (found == roots.end() || found->first != at)
                continue;
            overlapping[i] = true;
            overlapping[found->second] = true;
        }
    }
}

void Animator::Update(float deltaTime)
{
    Animator* const self = this;
    UpdateAnimators(&self, 1, deltaTime, kBothStages);
}
