// The Animator's update pass: the controller stage of the ready Animators on the job scheduler,
// their animation events and root motion, the writing of their evaluated values into the scene,
// and the Animators whose hierarchies overlap.
#include "Runtime/Animation/Animator/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Animation/Legacy/AnimationEvents.h"
#include "Runtime/Animation/Controllers/AnimationSetBindings.h"
#include "Runtime/Animation/Animator/AnimatorTransformValues.h"
#include "Runtime/Animation/Bindings/CurveTarget.h"
#include "Runtime/Animation/Eval/Controller/AnimatorRecords.h"
#include "Runtime/Animation/Eval/Controller/ControllerBinding.h"
#include "Runtime/Animation/Eval/Controller/ControllerConstant.h"
#include "Runtime/Animation/Eval/Controller/ControllerEval.h"
#include "Runtime/Animation/Eval/Controller/ControllerRecords.h"
#include "Runtime/Animation/Eval/Controller/StateMachineEval.h"
#include "Runtime/Animation/Eval/Human/AvatarConstant.h"
#include "Runtime/Animation/Eval/Passes/AvatarPoseOutput.h"
#include "Runtime/Animation/Eval/Motion/MotionRecord.h"
#include "Runtime/Animation/Eval/Values/ValueArray.h"
#include "Runtime/Animation/Controllers/RuntimeAnimatorController.h"
#include "Runtime/Animation/Bindings/SkeletonTransformBindings.h"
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
    if (m_Memory.instance == nullptr || m_Memory.controllerInstance == nullptr)
        return;
    const Transform* const transform = GetGameObject() != nullptr ? GetGameObject()->GetTransform() : nullptr;
    if (transform == nullptr)
        return;
    if (mask & kChangedPosition)
    {
        const Vector3f p = transform->GetPosition();
        m_Memory.instance->rootX.t = math::float4(p.x, p.y, p.z, 0.0f);
    }
    if (mask & kChangedRotation)
    {
        const Quaternionf q = transform->GetRotation();
        m_Memory.instance->rootX.q = math::float4(q.x, q.y, q.z, q.w);
    }
    if (mask & kChangedScale)
    {
        const Vector3f s = transform->GetWorldScaleLossy();
        m_Memory.instance->rootX.s = math::float4(s.x, s.y, s.z, 1.0f);
    }
}

void Animator::RunController(float deltaTime)
{
    m_Memory.input->deltaTime = deltaTime;
    EvaluateStateMachines(m_Memory.binding->controller.Get(), *m_Memory.input, *m_Memory.instance, *m_Memory.scratch);
    EvaluateController(*m_Memory.binding, *m_Memory.input, *m_Memory.result, *m_Memory.instance, *m_Memory.scratch,
                       *m_Memory.playbacks);
    if (m_Memory.avatarConstant->IsHuman() && !m_Memory.result->motion.IsNull())
        m_TargetMatching.ApplyToStep();
    m_Update.m_DeltaPosition = Vector3f(0.0f, 0.0f, 0.0f);
    m_Update.m_DeltaRotation = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    m_Update.m_GravityWeight = 0.0f;
    if (AvatarHasMotion(*m_Memory.avatarConstant) && !m_Memory.result->motion.IsNull())
    {
        // The step's root move in world space, before it advances the root.
        const MotionRecord& motion = *m_Memory.result->motion;
        const math::xform& rootX = m_Memory.instance->rootX;
        math::float4 move = motion.m_DX.t * rootX.s;
        if (m_Memory.avatarConstant->IsHuman())
            move = move * m_Memory.avatarConstant->m_Human->m_Scale;
        m_Update.m_DeltaPosition = ToVector3(math::quatMulVec(ToFloat4(ToRotation(rootX.q)), move));
        m_Update.m_DeltaRotation = ToRotation(motion.m_DX.q);
        m_Update.m_GravityWeight = motion.m_GravityWeight;
        AccumulateRootMotion(*m_Memory.avatarConstant, *m_Memory.result, *m_Memory.instance);
    }
    m_Update.m_Evaluated = true;
}

bool Animator::FireAnimationEvents()
{
    // A step that played no clip with events fires nothing: the controller and its clip list are
    // not looked up.
    if (!m_FireEvents || !m_ClipsHaveEvents || m_Memory.controllerScratch == nullptr ||
        m_Memory.controllerScratch->clipSlotCount == 0)
        return false;
    RuntimeAnimatorController* const controller = m_Controller;
    if (controller == nullptr)
        return false;
    const AnimationClipList clips = controller->GetAnimationClips();
    // A receiver that switches the Animator or its object off clears the slots: the walk ends.
    const ControllerScratch* const scratch = m_Memory.controllerScratch;
    const ClipSlotRecord* const slots = scratch->clipSlots.Get();
    // Events reach the scripts of the object only: without any, an event runs nothing that could
    // destroy or switch off an Animator, and the caller need not look them up again.
    const Tamso::GameObject* const gameObject = GetGameObject();
    const bool scripted =
        gameObject != nullptr && gameObject->QueryComponentExactType(ClassID(MonoBehaviour)) != nullptr;
    bool fired = false;
    for (uint32_t i = 0; slots != nullptr && m_Memory.controllerScratch == scratch && i < scratch->clipSlotCount; ++i)
    {
        const ClipSlotRecord& slot = slots[i];
        if (slot.globalClipIndex >= clips.size())
            continue;
        AnimationClip* const clip = clips[slot.globalClipIndex];
        if (clip == nullptr || !clip->HasEvents())
            continue;
        const float from = slot.reverse != 0 ? slot.clipTime : slot.previousClipTime;
        const float to = slot.reverse != 0 ? slot.previousClipTime : slot.clipTime;
        clip->FireAnimationEvents(from, to, [this, &fired, scripted](AnimationEvent& event) {
            fired = fired || scripted;
            FireEvent(event, nullptr, *this);
        });
    }
    return fired;
}

// A recorded frame places the object at the recorded root. Otherwise scripts that take
// "OnAnimatorMove" move the object themselves with the deltas; whatever then moved the object
// becomes the root of the next step.
bool Animator::ApplyRootMotion()
{
    Tamso::GameObject* const gameObject = GetGameObject();
    Transform* const transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    if (transform == nullptr)
        return false;
    if (m_Recording.IsPlayingBack())
    {
        const Vector3f position =
            m_Memory.instance != nullptr ? ToVector3(m_Memory.instance->rootX.t) : Vector3f(0.0f, 0.0f, 0.0f);
        const Quaternionf rotation =
            m_Memory.instance != nullptr ? ToRotation(m_Memory.instance->rootX.q) : Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
        transform->SetPositionAndRotation(position, rotation);
        return false;
    }
    const int instanceID = GetInstanceID();
    bool sent = false;
    if ((gameObject->GetSupportedMessages() & kSupportsOnAnimatorMove) != 0)
    {
        MessageData none;
        sent = gameObject->SendMessageToComponents(kOnAnimatorMove, none);
    }
    else if (m_ApplyRootMotion)
    {
        sent = SendBuiltinRootMotion(*gameObject);
    }
    // The receivers may have destroyed the Animator or its object, or switched them off.
    if ((sent && !IsStillPlaying(this, instanceID)) || m_Memory.instance == nullptr)
        return sent;
    const Transform* const moved = sent ? GetGameObject()->GetTransform() : transform;
    const Vector3f p = moved->GetPosition();
    const Quaternionf q = moved->GetRotation();
    m_Memory.instance->rootX.t = math::float4(p.x, p.y, p.z, 0.0f);
    m_Memory.instance->rootX.q = math::float4(q.x, q.y, q.z, q.w);
    return sent;
}

bool Animator::SendBuiltinRootMotion(Tamso::GameObject& gameObject)
{
    const int instanceID = GetInstanceID();
    const Vector3f position =
        m_Memory.instance != nullptr ? ToVector3(m_Memory.instance->rootX.t) : Vector3f(0.0f, 0.0f, 0.0f);
    AnimatorMoveData move;
    move.positionDelta = m_Update.m_DeltaPosition;
    move.rotation =
        m_Memory.instance != nullptr ? ToRotation(m_Memory.instance->rootX.q) : Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    move.gravityWeight = m_Update.m_GravityWeight;
    move.hasBeenHandled = false;
    MessageData data = MessageData::FromPointer(&move, kOnAnimatorMoveBuiltin.parameterType);
    const bool sent = gameObject.SendMessageToComponents(kOnAnimatorMoveBuiltin, data);
    if (move.hasBeenHandled || (sent && !IsStillPlaying(this, instanceID)))
        return sent;
    Transform& transform = *GetGameObject()->GetTransform();
    if (!IsAtWorldPose(transform, position, move.rotation))
        transform.SetPositionAndRotation(position, move.rotation);
    return sent;
}

bool Animator::IsStillPlaying(const Animator* animator, int instanceID)
{
    if (Object::IDToPointer(instanceID) != animator || !animator->IsInitialized())
        return false;
    const Tamso::GameObject* const gameObject = animator->GetGameObject();
    return gameObject != nullptr && gameObject->GetTransform() != nullptr;
}

void Animator::WriteTransformValues()
{
    m_Update.m_WritePending = m_Update.m_Evaluated && m_Culling.IsVisible();
    if (!m_Update.m_WritePending)
        return;
    const bool human = IsHumanConstant() && !m_Memory.result->avatarPose.IsNull();
    if (human)
        ApplyHumanSkeletonToAvatarPose(*m_Memory.avatarConstant, *m_Memory.input, *m_Memory.result, *m_Memory.instance,
                                       *m_Memory.scratch);
    if (!m_HasTransformHierarchy)
        return EvaluateSkeletonPoseOutput();
    if (human && m_SkeletonBindings != nullptr)
        WriteSkeletonPoseToTransforms(*m_SkeletonBindings, *m_Memory.result->avatarPose);
    const ValueArray& values = *m_Memory.result->values;
    const Transform* const skip = GetSkipTransform();
    uint32_t next[3] = {};
    for (uint32_t t = 0; t < m_WrittenTransformCount; ++t)
    {
        const uint32_t kind = m_Memory.setBindings->m_TransformBindings[t].attribute - kAnimatorPositionAttribute;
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
    RecordTransformChanges();
}

// What the written transforms tell their descendants is done here, where they were written:
// the main thread then tells only the listeners, without touching the transforms' cache lines
// the job wrote. From the root down for every bound transform; the children alone when root
// motion moves the root itself.
void Animator::RecordTransformChanges()
{
    m_Update.m_TransformChanges.clear();
    Transform* const root = GetGameObject()->GetTransform();
    const bool childrenOnly = GetSkipTransform() != nullptr;
    const auto record = [&](int mask) {
        if (mask == 0)
            return;
        if (!childrenOnly)
            return root->InvalidateRecordingChanges(mask, m_Update.m_TransformChanges);
        for (int c = 0; c < root->GetChildrenCount(); ++c)
        {
            if (Transform* const child = root->GetChild(c))
                child->InvalidateRecordingChanges(mask, m_Update.m_TransformChanges);
        }
    };
    record(m_TransformChangedMask);
    if (m_SkeletonBindings != nullptr)
        record(int(m_SkeletonBindings->m_TransformChangedMask) & ~m_TransformChangedMask);
}

bool Animator::WriteSceneValues()
{
    Tamso::GameObject* const gameObject = GetGameObject();
    if (!m_Update.m_WritePending || gameObject == nullptr || !gameObject->IsActive())
        return false;
    m_Update.m_WritePending = false;
    // Without a hierarchy the root's remaining children are placed at their nodes' world poses;
    // with one, the listeners of the written transforms are told.
    if (!m_HasTransformHierarchy && m_SkeletonBindings != nullptr && m_Update.m_SkeletonPoseOutputReady &&
        m_SkeletonPoseOutput != nullptr)
        WriteRootBonePoses(*m_SkeletonBindings, *m_SkeletonPoseOutput);
    else if (m_HasTransformHierarchy)
    {
        // Held apart while the listeners run, which may clear the bindings.
        dynamic_array<Transform::RecordedChange> changes(kMemAnimation);
        changes.swap(m_Update.m_TransformChanges);
        Transform::AnnounceChanges(changes);
        changes.clear();
        if (m_Update.m_TransformChanges.empty())
            m_Update.m_TransformChanges.swap(changes);
    }
    // Most Animators move transforms only: their values, which the job wrote, are not read here.
    if (m_FloatTargets.empty() && m_ObjectTargets.empty())
        return false;
    // Switching objects and components on and off, and waking them, runs scripts, which may
    // destroy this Animator or switch it off: then nothing more is written. A run of fields
    // written into one object wakes it once.
    const int instanceID = GetInstanceID();
    const ValueArray& values = *m_Memory.result->values;
    FieldRunWaker waker;
    bool ranOthers = false;
    for (uint32_t f = 0; f < m_FloatTargets.size() && f < values.m_FloatCount; ++f)
    {
        const CurveTarget& target = m_FloatTargets[f];
        if (!target.IsBound())
            continue;
        if (waker.Before(target))
        {
            ranOthers = true;
            if (!IsStillEvaluating(this, instanceID))
                return true;
        }
        const bool runsOthers = !target.IsDirectField();
        WriteCurveTargetFloat(target, values.m_FloatValues[f]);
        ranOthers = ranOthers || runsOthers;
        if (runsOthers && !IsStillEvaluating(this, instanceID))
            return true;
    }
    ranOthers = waker.Finish() || ranOthers;
    if (ranOthers && !IsStillEvaluating(this, instanceID))
        return true;
    for (uint32_t o = 0; o < m_ObjectTargets.size() && o < values.m_IntCount; ++o)
    {
        if (!m_ObjectTargets[o].IsBound())
            continue;
        WriteCurveTargetObjectReference(m_ObjectTargets[o], values.m_IntValues[o]);
        ranOthers = true;
        if (!IsStillEvaluating(this, instanceID))
            return true;
    }
    return ranOthers;
}
