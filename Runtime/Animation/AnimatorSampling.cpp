// Sampling one clip onto an Animator's hierarchy, apart from what the Animator plays.
#include "Runtime/Animation/Animator.h"

#include <cmath>
#include <unordered_map>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Animation/AnimationBindingRegistry.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animation/Eval/Clip/ClipSampling.h"
#include "Runtime/Animation/Eval/Clip/ClipValues.h"
#include "Runtime/Animation/Eval/Controller/LayerClipSet.h"
#include "Runtime/Animation/Eval/Controller/SingleClipController.h"
#include "Runtime/Animation/Eval/Human/AvatarConstant.h"
#include "Runtime/Animation/Eval/Memory/Blob.h"
#include "Runtime/Animation/TransformPathHash.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

namespace
{
using namespace velmoro;

// The masks add up the transform-changed flags 1 for position, 2 for rotation and 8 for scale: 3
// is 1 + 2, and 0xB is 1 + 2 + 8.
constexpr int kChangedPositionRotation = 3;
constexpr int kChangedPositionRotationScale = 0xB;

typedef std::unordered_map<uint32_t, Transform*, std::hash<uint32_t>, std::equal_to<uint32_t>,
                           stl_allocator<std::pair<const uint32_t, Transform*>, kMemTempAlloc>>
    TransformsByPath;

// Every transform below and including the root by path ID; of two equal paths the first met
// depth first stays.
void CollectTransforms(Transform& transform, uint32_t running, uint32_t id, TransformsByPath& transforms)
{
    // An existing entry is left alone. Of two siblings named Arm the second cannot be reached by
    // path, yet a child found only under the second still gets an entry, since both hand down the
    // same running hash.
    transforms.emplace(id, &transform);
    for (int c = 0; c < transform.GetChildrenCount(); ++c)
    {
        Transform* const child = transform.GetChild(c);
        if (child == nullptr)
            continue;
        const Tamso::GameObject* const gameObject = child->GetGameObject();
        // The running hash is handed down so that a child's name extends its parent's path; only
        // the finished hash serves as a key.
        const uint32_t childRunning = AppendPathHash(running, gameObject != nullptr ? gameObject->GetName() : "");
        CollectTransforms(*child, childRunning, FinishPathHash(childRunning), transforms);
    }
}

Transform* Find(const TransformsByPath& transforms, uint32_t path)
{
    const TransformsByPath::const_iterator found = transforms.find(path);
    return found != transforms.end() ? found->second : nullptr;
}

Vector3f ToVector3(const math::float4& v)
{
    return Vector3f(v.x, v.y, v.z);
}

// Scales a quaternion to unit length: (0, 0, 3, 4) has length 5 and becomes (0, 0, 0.6, 0.8). The
// negated test sends NaN as well as near-zero lengths to the identity, so neither reaches the
// division.
Quaternionf ToRotation(const math::float4& q)
{
    const float length = std::sqrt(math::dot(q, q));
    if (!(length > 1e-5f))
        return Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    return Quaternionf(q.x / length, q.y / length, q.z / length, q.w / length);
}

// The avatar's default pose onto the transforms of its skeleton's nodes.
void WriteDefaultPose(const AvatarConstant& avatar, const TransformsByPath& transforms)
{
    const Skeleton* const skeleton = avatar.m_AvatarSkeleton.Get();
    const SkeletonPose* const pose = avatar.m_DefaultPose.Get();
    if (skeleton == nullptr || pose == nullptr)
        return;
    // Node n of the skeleton and entry n of the pose belong together, so the loop ends with the
    // shorter of the two. The values go straight into storage without a notification; SampleClip
    // sends one for the whole pose afterwards.
    for (uint32_t n = 0; n < skeleton->m_Count && n < pose->m_Count; ++n)
    {
        Transform* const transform = Find(transforms, skeleton->m_ID[n]);
        if (transform == nullptr)
            continue;
        const math::xform& x = pose->m_X[n];
        transform->GetLocalPositionStorage() = ToVector3(x.t);
        transform->GetLocalRotationStorage() = ToRotation(x.q);
        transform->GetLocalScaleStorage() = ToVector3(x.s);
        transform->RecalculateTransformType();
    }
}

// The sampled values the clip animates onto the bound transforms and properties: transforms
// first (then one notification from the Animator's own transform down), then floats and object
// references.
void WriteSampledValues(const AnimationSetBindings& bindings, const ValueArray& values, const ValueMask& animated,
                        const TransformsByPath& transforms, Transform& notified)
{
    // Values are packed by kind while the bindings mix the kinds, so this counts the bindings of
    // each kind met so far. Bindings of position, rotation, position read position 0, rotation 0,
    // position 1. The count advances before any skip, or an unfound transform would shift the
    // later values of its kind.
    uint32_t next[3] = {};
    int changed = 0;
    for (uint32_t t = 0; t < bindings.m_TransformBindingCount; ++t)
    {
        const uint32_t kind = bindings.m_TransformBindings[t].attribute - 1;
        const uint32_t index = next[kind]++;
        Transform* const transform = Find(transforms, bindings.m_TransformBindings[t].path);
        if (transform == nullptr)
            continue;
        // A binding the clip does not animate falls through to the last branch, keeps what the
        // scene holds and adds nothing to the mask.
        if (kind == 0 && animated.m_PositionValues[index])
            transform->GetLocalPositionStorage() = ToVector3(values.m_PositionValues[index]);
        else if (kind == 1 && animated.m_QuaternionValues[index])
            transform->GetLocalRotationStorage() = ToRotation(values.m_QuaternionValues[index]);
        else if (kind == 2 && animated.m_ScaleValues[index])
        {
            transform->GetLocalScaleStorage() = ToVector3(values.m_ScaleValues[index]);
            transform->RecalculateTransformType();
        }
        else
            continue;
        changed |= kind == 2 ? kChangedPositionRotationScale : kChangedPositionRotation;
    }
    if (changed != 0)
        notified.SendTransformChanged(changed);

    AnimationBindingRegistry* const registry = GetAnimatorBindingRegistry();
    if (registry == nullptr)
        return;
    for (uint32_t f = 0; f < bindings.m_FloatBindingCount && f < values.m_FloatCount; ++f)
    {
        Transform* const transform = Find(transforms, bindings.m_FloatBindings[f].path);
        CurveTarget target;
        // The mask is tested before the registry is asked, which spares the lookup for floats the
        // clip leaves alone.
        if (!animated.m_FloatValues[f] || transform == nullptr ||
            registry->BindFloatCurve(bindings.m_FloatBindings[f], *transform, target) == kBoundNothing || !target.IsBound())
            continue;
        WriteCurveTargetFloat(target, values.m_FloatValues[f]);
        // Three animated direct fields of one object wake it three times, once after each write.
        if (target.IsDirectField())
            target.object->AwakeAfterLoad(AwakeFromLoadMode(0));
    }
    for (uint32_t o = 0; o < bindings.m_ObjectReferenceBindingCount && o < values.m_IntCount; ++o)
    {
        Transform* const transform = Find(transforms, bindings.m_ObjectReferenceBindings[o].path);
        CurveTarget target;
        if (animated.m_IntValues[o] && transform != nullptr &&
            registry->BindObjectReferenceCurve(bindings.m_ObjectReferenceBindings[o], *transform, target) != kBoundNothing &&
            target.IsBound())
            WriteCurveTargetObjectReference(target, values.m_IntValues[o]);
    }
}
}

// Gives up in one step what the last SampleClip call built in this allocator, so no pointer into
// that set may be used afterwards.
void Animator::ClearSamplingSet()
{
    m_SamplingAllocator.Reset();
}

// Returns false for other clip types, a missing transform or a clip without muscle data. True also
// covers a set that could not be built, in which case nothing is written.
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
    Transform& root = *GetAvatarRoot(*own);
    TransformsByPath transforms;
    // The root is entered under ID 0 and its own name is not hashed, so paths start with the names
    // of its children.
    CollectTransforms(root, kRootPathRunningHash, 0, transforms);

    const ClipMuscleConstant* const muscle = clip.GetMuscleClip();
    if (muscle == nullptr)
    {
        if (constant != nullptr && constant->IsHuman())
        {
            WriteDefaultPose(*constant, transforms);
            own->SendTransformChanged(kChangedPositionRotationScale);
        }
        return false;
    }

    // One state playing the clip alone, bound for this hierarchy in the sampling allocator.
    memory::Allocator& allocator = m_SamplingAllocator;
    AnimationClipList clips(kMemTempAlloc);
    clips.push_back(PPtr<AnimationClip>(&clip));
    const ControllerConstant* const controller = CreateSingleClipController(clip.GetName(), allocator);
    // A failed step leaves null and the steps after it pass that on, so the one test below covers
    // the whole chain.
    const AnimationSetBindings* const bindings = controller != nullptr ? CreateAnimationSetBindings(controller, clips, allocator) : nullptr;
    const LayerClipSet* const set = bindings != nullptr ? bindings->m_AnimationSet : nullptr;
    if (set == nullptr || set->values.IsNull())
        return true;
    const LayerClipEntry* const entry = GetLayerClipEntry(*set, 0, 0);
    ClipPlaybackSet* const playbacks = CreateClipPlaybackSet(*set, false, allocator);
    ClipPlayback* const playback = playbacks != nullptr ? GetClipPlayback(*playbacks, 0, 0) : nullptr;
    ValueArray* const defaults = CreateValueArray(*set->values, allocator);
    ValueArray* const values = CreateValueArray(*set->values, allocator);
    ValueMask* const animated = CreateValueMask(*set->values, allocator);
    if (entry == nullptr || entry->clip.IsNull() || muscle->m_Clip.IsNull() || playback == nullptr || defaults == nullptr || values == nullptr ||
        animated == nullptr || playbacks->outputBuffer.IsNull())
        return true;
    float* const samples = playbacks->outputBuffer->values.Get();
    // The qualified name is needed: inside this method a plain SampleClip finds the member, which
    // hides the namespace's function.
    velmoro::SampleClip(*muscle->m_Clip, time, *playback, samples);
    // Sorts the raw samples into values by kind and marks in the mask which of them the clip
    // drives; WriteSampledValues needs both.
    BindClipValues(*defaults, samples, *entry, set->objectMappingStride, *values, *animated);
    WriteSampledValues(*bindings, *values, *animated, transforms, *own);
    return true;
}
