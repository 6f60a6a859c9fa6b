// Sampling one clip onto an Animator's hierarchy, apart from what the Animator plays.
#include "Runtime/Animation/Animator/Animator.h"

#include <cmath>

#include "Runtime/Animation/Bindings/AnimationBindingRegistry.h"
#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Animation/Controllers/AnimationSetBindings.h"
#include "Runtime/Animation/Animator/AnimatorTransformValues.h"
#include "Runtime/Animation/Eval/Clip/ClipSampling.h"
#include "Runtime/Animation/Eval/Clip/ClipValues.h"
#include "Runtime/Animation/Eval/Clip/LayerClipSet.h"
#include "Runtime/Animation/Eval/Controller/SingleClipController.h"
#include "Runtime/Animation/Eval/Controller/AnimatorRecords.h"
#include "Runtime/Animation/Eval/Human/AvatarConstant.h"
#include "Runtime/Animation/Eval/Passes/AvatarPoseOutput.h"
#include "Runtime/Animation/Eval/Passes/HumanRetarget.h"
#include "Runtime/Animation/Eval/Memory/Blob.h"
#include "Runtime/Animation/Bindings/SkeletonTransformBindings.h"
#include "Runtime/Animation/Bindings/TransformPathMap.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

namespace
{
using namespace velmoro;

constexpr int kChangedPositionRotation = kChangedPosition | kChangedRotation;
constexpr int kChangedPositionRotationScale = kChangedPosition | kChangedRotation | kChangedScale;

// A human pose onto the humanoid's bones below the root, through a set of records made for it:
// the body placed under a root at the origin (identity rotation, unit scale), the avatar pose
// made from the human skeleton's, then one notification from the Animator's own transform.
void WriteHumanPose(const AvatarConstant& avatar, const HumanPose& pose, Transform& root, Transform& notified,
                    memory::Allocator& allocator)
{
    // All records come from the caller's allocator and none is freed here; they stay until that
    // allocator is reset. The null test below must come before the first use, since both poses and
    // the avatar pose are written through these pointers.
    AnimatorInstance* const instance = CreateAnimatorInstance(allocator);
    AnimatorEvalInput* const input = CreateAnimatorEvalInput(allocator);
    AnimatorScratch* const scratch = CreateAnimatorScratch(avatar, allocator);
    AnimatorResult* const result = CreateAnimatorResult(avatar, false, allocator);
    const SkeletonTransformBindings* const bindings = BindSkeletonTransforms(root, avatar, allocator);
    if (instance == nullptr || input == nullptr || scratch == nullptr || result == nullptr || bindings == nullptr ||
        result->outputPose.IsNull() || result->rootLayersPose.IsNull() || result->avatarPose.IsNull() || scratch->localPose.IsNull())
        return;
    *result->rootLayersPose = pose;
    *result->outputPose = pose;
    // The retargeting takes a controller as well as the records, so a bare one on the stack stands
    // in with a layer count of 1.
    ControllerConstant oneLayer;
    oneLayer.m_LayerCount = 1;
    // The order of these three calls matters: the transforms are written from result->avatarPose,
    // which holds this pose only after the retargeting and the step from human skeleton to avatar
    // pose have run.
    RetargetHumanPose(avatar, *input, *result, *instance, *scratch, &oneLayer);
    ApplyHumanSkeletonToAvatarPose(avatar, *input, *result, *instance, *scratch);
    WriteSkeletonPoseToTransforms(*bindings, *result->avatarPose);
    // The mask belongs to the bindings, and zero means there is no change to report, so no
    // notification is sent.
    if (bindings->m_TransformChangedMask != 0)
        notified.SendTransformChanged(int(bindings->m_TransformChangedMask));
}

// The sampled values the clip animates onto the bound transforms and properties: transforms
// first (then one notification from the Animator's own transform down), then floats and object
// references.
void WriteSampledValues(const AnimationSetBindings& bindings, const ValueArray& values, const ValueMask& animated,
                        const TransformPathMap& transforms, Transform& notified)
{
    // One counter per kind, because positions, rotations and scales lie in separate arrays while
    // their bindings share one list. Bindings in the order position, rotation, position get the
    // indices 0, 0 and 1.
    uint32_t next[3] = {};
    int changed = 0;
    for (uint32_t t = 0; t < bindings.m_TransformBindingCount; ++t)
    {
        // The distance from the position attribute is the kind: 0 for position, 1 for rotation, 2
        // for scale.
        const uint32_t kind = bindings.m_TransformBindings[t].attribute - kAnimatorPositionAttribute;
        // The counter advances before any test can skip the binding. A path without a transform,
        // or a value the clip does not animate, still uses up its slot; otherwise the later
        // bindings of that kind would read their neighbour's value.
        const uint32_t index = next[kind]++;
        Transform* const transform = FindPathTransform(transforms, bindings.m_TransformBindings[t].path);
        if (transform == nullptr)
            continue;
        if (kind == 0 && animated.m_PositionValues[index])
            transform->GetLocalPositionStorage() = ToVector3(values.m_PositionValues[index]);
        else if (kind == 1 && animated.m_QuaternionValues[index])
            transform->GetLocalRotationStorage() = ToRotation(values.m_QuaternionValues[index]);
        else if (kind == 2 && animated.m_ScaleValues[index])
        {
            // The value goes straight into the transform's storage, so its type is recalculated
            // here. Only the scale branch does this.
            transform->GetLocalScaleStorage() = ToVector3(values.m_ScaleValues[index]);
            transform->RecalculateTransformType();
        }
        else
            continue;
        // A position or a rotation reports both of these together, and a scale reports all three.
        // The bits gather over the loop so that a single notification covers every transform
        // written.
        changed |= kind == 2 ? kChangedPositionRotationScale : kChangedPositionRotation;
    }
    if (changed != 0)
        notified.SendTransformChanged(changed);

    AnimationBindingRegistry* const registry = GetAnimatorBindingRegistry();
    // Without a registry the transforms above remain written and notified; only the floats and
    // object references are left out.
    if (registry == nullptr)
        return;
    // The waker sees each target just before its float is written, and is finished once after the
    // last one, before the object references begin. Keep a new float write between those two
    // calls.
    FieldRunWaker waker;
    // Here one index serves binding, mask and value alike, so a skipped entry shifts nothing. The
    // loop stops at the smaller of the two counts.
    for (uint32_t f = 0; f < bindings.m_FloatBindingCount && f < values.m_FloatCount; ++f)
    {
        Transform* const transform = FindPathTransform(transforms, bindings.m_FloatBindings[f].path);
        CurveTarget target;
        // The tests run from left to right: the transform must be known to exist before it is
        // dereferenced for the binding, and the target is examined only after the registry has
        // filled it.
        if (!animated.m_FloatValues[f] || transform == nullptr ||
            registry->BindFloatCurve(bindings.m_FloatBindings[f], *transform, target) == kBoundNothing || !target.IsBound())
            continue;
        waker.Before(target);
        WriteCurveTargetFloat(target, values.m_FloatValues[f]);
    }
    waker.Finish();
    // Object references travel in the integer values and are masked by the integer mask, again
    // with one index for all three arrays.
    for (uint32_t o = 0; o < bindings.m_ObjectReferenceBindingCount && o < values.m_IntCount; ++o)
    {
        Transform* const transform = FindPathTransform(transforms, bindings.m_ObjectReferenceBindings[o].path);
        CurveTarget target;
        if (animated.m_IntValues[o] && transform != nullptr &&
            registry->BindObjectReferenceCurve(bindings.m_ObjectReferenceBindings[o], *transform, target) != kBoundNothing &&
            target.IsBound())
            WriteCurveTargetObjectReference(target, values.m_IntValues[o]);
    }
}
}

// Drops everything the last sampling allocated in one go. SampleClip calls this when it starts,
// not when it ends, so the records of one sampling occupy the allocator until the next one or
// until this is called.
void Animator::ClearSamplingSet()
{
    m_SamplingAllocator.Reset();
}

// Returns false when the clip has another type, the Animator has no transform or the clip has no
// muscle data. Past those tests it returns true, even when a record could not be made and nothing
// was written, so true means the clip was accepted.
bool Animator::SampleClip(AnimationClip& clip, float time)
{
    const int type = clip.GetAnimationType();
    if (type != 2 && type != 3)
        return false;
    ClearSamplingSet();
    Tamso::GameObject* const gameObject = GetGameObject();
    Transform* const own = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    if (own == nullptr)
        return false;
    const Avatar* const avatar = m_Avatar;
    const AvatarConstant* const constant = avatar != nullptr ? avatar->GetAsset() : nullptr;
    // Two transforms matter from here on: paths and bones are resolved from the avatar root, while
    // change notifications start at the Animator's own transform.
    Transform& root = *GetAvatarRoot(*own);
    TransformPathMap transforms;
    CollectPathTransforms(root, transforms);

    const bool human = constant != nullptr && constant->IsHuman();
    const ClipMuscleConstant* const muscle = clip.GetMuscleClip();
    if (muscle == nullptr)
    {
        // A humanoid still gets a default-constructed human pose when the clip has no muscle data,
        // although the result is false.
        if (human)
            WriteHumanPose(*constant, HumanPose(), root, *own, m_SamplingAllocator);
        return false;
    }

    // One state playing the clip alone, bound for this hierarchy in the sampling allocator.
    memory::Allocator& allocator = m_SamplingAllocator;
    AnimationClipList clips(kMemTempAlloc);
    clips.push_back(PPtr<AnimationClip>(&clip));
    const ControllerConstant* const controller = CreateSingleClipController(clip.GetName(), allocator);
    const AnimationSetBindings* const bindings = controller != nullptr ? CreateAnimationSetBindings(controller, clips, allocator) : nullptr;
    const LayerClipSet* const set = bindings != nullptr ? bindings->m_AnimationSet : nullptr;
    if (set == nullptr || set->values.IsNull())
        return true;
    // The controller plays a single clip, so layer 0 and entry 0 address it, both here and in the
    // playback set.
    const LayerClipEntry* const entry = GetLayerClipEntry(*set, 0, 0);
    ClipPlaybackSet* const playbacks = CreateClipPlaybackSet(*set, false, allocator);
    ClipPlayback* const playback = playbacks != nullptr ? GetClipPlayback(*playbacks, 0, 0) : nullptr;
    ValueArray* const defaults = CreateValueArray(*set->values, allocator);
    ValueArray* const values = CreateValueArray(*set->values, allocator);
    ValueMask* const animated = CreateValueMask(*set->values, allocator);
    if (entry == nullptr || entry->clip.IsNull() || muscle->m_Clip.IsNull() || playback == nullptr || defaults == nullptr || values == nullptr ||
        animated == nullptr || playbacks->outputBuffer.IsNull())
        return true;
    // The buffer belongs to the playback set. It is filled once and read twice: for the bound
    // values and, on a humanoid, for the human pose.
    float* const samples = playbacks->outputBuffer->values.Get();
    // The namespace is needed: inside this method the plain name would find Animator::SampleClip
    // first.
    velmoro::SampleClip(*muscle->m_Clip, time, *playback, samples);
    // Turns the raw samples into typed arrays, together with the mask that lets WriteSampledValues
    // leave alone whatever the clip does not animate.
    BindClipValues(*defaults, samples, *entry, set->objectMappingStride, *values, *animated);
    // The human pose first: a generic curve on a human bone is written over it, as in an update.
    if (human)
    {
        HumanPose pose;
        SingleClipValuesToHumanPose(*muscle, samples, pose);
        WriteHumanPose(*constant, pose, root, *own, allocator);
    }
    WriteSampledValues(*bindings, *values, *animated, transforms, *own);
    return true;
}
