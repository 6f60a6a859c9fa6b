/*
 * Binds a controller and an avatar to the transforms and properties of a game object, and holds
 * the result until one of them changes. Binding runs avatar first, then skeleton, scene targets
 * and controller records, and the controller instance is stored near the end as the sign that
 * evaluation may run. Changes to the controller, a motion or the avatar arrive as messages that
 * clear the bindings, and the next caller that needs them binds again. Bound objects are watched,
 * so that their destruction empties the targets pointing at them. The evaluation itself lies in
 * AnimatorUpdate, which SetVisible calls directly when the Animator comes into view.
 */
#include "Runtime/Animation/Animator/Animator.h"

#include <cmath>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Animation/Bindings/AnimationBindingRegistry.h"
#include "Runtime/Animation/Controllers/AnimationSetBindings.h"
#include "Runtime/Animation/Stored/AnimatorFieldRenamings.h"
#include "Runtime/Animation/Animator/AnimatorManager.h"
#include "Runtime/Animation/Animator/AnimatorSkinning.h"
#include "Runtime/Animation/Animator/AnimatorTransformValues.h"
#include "Runtime/Animation/Eval/Controller/AnimatorRecords.h"
#include "Runtime/Animation/Eval/Controller/ControllerBinding.h"
#include "Runtime/Animation/Eval/Controller/ControllerEval.h"
#include "Runtime/Animation/Eval/Controller/ControllerConstant.h"
#include "Runtime/Animation/Eval/Controller/ControllerRecords.h"
#include "Runtime/Animation/Eval/Clip/LayerClipSet.h"
#include "Runtime/Animation/Eval/Human/AvatarConstant.h"
#include "Runtime/Animation/Eval/Passes/AvatarPoseOutput.h"
#include "Runtime/Animation/Eval/Human/MuscleClipCurveNames.h"
#include "Runtime/Animation/Eval/Human/Skeleton.h"
#include "Runtime/Animation/Eval/Memory/Blob.h"
#include "Runtime/Animation/Eval/Values/ValueArray.h"
#include "Runtime/Animation/Bindings/SkeletonTransformBindings.h"
#include "Runtime/Animation/Bindings/TransformPathHash.h"
#include "Runtime/Animation/Bindings/TransformPathMap.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Settings/TimeManager.h"

namespace
{
using namespace velmoro;

// The Animator's own settings are never animated.
constexpr TransferMetaFlags kAnimatorSettingFlags = 0x800000;

// Clears without binding again, so several changes in a row cost one rebind, done by the next
// EnsureInitialized or GetAvatarConstant.
void ClearAnimatorBindings(Object* receiver, int, MessageData&)
{
    static_cast<Animator*>(receiver)->ClearBindings();
}

void ForwardAnimatorTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<Animator*>(receiver)->TransformChanged(data.GetInt());
}

// A renderer added to the Animator's game object takes part in its culling.
void ForwardAnimatorComponentAdded(Object* receiver, int, MessageData& data)
{
    // The message carries the component as a plain Object and may carry null. The class test lets
    // types derived from Renderer through as well.
    const Object* const added = data.GetPointer<Object>();
    if (added != nullptr && Object::IsDerivedFromClassID(added->GetClassID(), ClassID(Renderer)))
        static_cast<Animator*>(receiver)->GetCulling().InitializeVisibilityCulling();
}

// Resolves every child reference below the transform, so that jobs can walk the hierarchy
// without writing to it.
void ResolveHierarchy(Transform& transform)
{
    for (int c = 0; c < transform.GetChildrenCount(); ++c)
    {
        // A child reference that resolves to nothing is skipped, and the rest of the hierarchy is
        // still resolved.
        if (Transform* const child = transform.GetChild(c))
            ResolveHierarchy(*child);
    }
}

// Without a hierarchy: the root's first child whose name is the skeleton node of the path, or
// the root itself for path 0.
Transform* FindFlattenedTarget(Transform& root, const AvatarConstant& avatar, uint32_t path)
{
    const Skeleton* const skeleton = avatar.m_AvatarSkeleton.Get();
    // The skeleton must know the path before anything else is tried, so even path 0 gives null
    // when the skeleton has no node for it.
    const int32_t node = skeleton != nullptr ? SkeletonFindNode(*skeleton, path) : -1;
    if (node < 0)
        return nullptr;
    if (path == 0)
        return &root;
    const uint32_t* const names = avatar.m_SkeletonNameIDArray.Get();
    if (names == nullptr || uint32_t(node) >= avatar.m_SkeletonNameIDCount)
        return nullptr;
    for (int c = 0; c < root.GetChildrenCount(); ++c)
    {
        Transform* const child = root.GetChild(c);
        const Tamso::GameObject* const gameObject = child != nullptr ? child->GetGameObject() : nullptr;
        // Name IDs are hashes of the bare name, so the hash starts again from the root's running
        // value for each child instead of continuing a parent's path. With two children of the
        // same name the first one wins.
        if (gameObject != nullptr && FinishPathHash(AppendPathHash(kRootPathRunningHash, gameObject->GetName())) == names[node])
            return child;
    }
    return nullptr;
}

// A transform binding's value in the scene (kind 0 position, 1 rotation, 2 scale): the bound
// transform's local one, or for an avatar without a hierarchy its pose's value at the node of
// the path. False when there is none.
bool SceneTransformValue(const Transform* transform, const AvatarConstant* poseAvatar, uint32_t path, uint32_t kind, math::float4& value)
{
    // A bound transform takes precedence over the pose. The fourth component is padding for
    // position (0) and scale (1), and only a rotation carries data there.
    if (transform != nullptr)
    {
        const Vector3f& p = transform->GetLocalPosition();
        const Quaternionf& q = transform->GetLocalRotation();
        const Vector3f& s = transform->GetLocalScale();
        value = kind == 0 ? math::float4(p.x, p.y, p.z, 0.0f) : kind == 1 ? math::float4(q.x, q.y, q.z, q.w) : math::float4(s.x, s.y, s.z, 1.0f);
        return true;
    }
    const Skeleton* const skeleton = poseAvatar != nullptr ? poseAvatar->m_AvatarSkeleton.Get() : nullptr;
    const SkeletonPose* const pose = poseAvatar != nullptr ? poseAvatar->m_AvatarSkeletonPose.Get() : nullptr;
    // Null skeleton, unknown path and a pose shorter than the skeleton all end in false, which
    // callers take as "leave the default alone".
    const int32_t node = skeleton != nullptr ? SkeletonFindNode(*skeleton, path) : -1;
    if (pose == nullptr || node < 0 || uint32_t(node) >= pose->m_Count)
        return false;
    const math::xform& x = pose->m_X[node];
    value = kind == 0 ? math::float4(x.t.x, x.t.y, x.t.z, 0.0f) : kind == 1 ? x.q : math::float4(x.s.x, x.s.y, x.s.z, 1.0f);
    return true;
}
}

// A bound object is being destroyed: its float and object targets are never written again, a
// transform target loses its transform but keeps its place in the value order.
void Animator::OnBoundObjectDestroyed(void* userData, Object* object, ObjectEventType eventType)
{
    // The callback is registered for the object's events in general, so the other kinds have to be
    // filtered out here.
    if (eventType != kObjectEventDestroyed)
        return;
    Animator& animator = *static_cast<Animator*>(userData);
    if (animator.m_SkeletonBindings != nullptr)
        animator.m_SkeletonBindings->OnTargetDestroyed(object);
    // The search goes on after a match, because one transform can be bound up to three times, for
    // position, rotation and scale. Entries are set to null and not erased, since an index in this
    // array is also the index of the transform binding.
    for (Transform*& transform : animator.m_BoundTransforms)
    {
        if (transform == object)
            transform = nullptr;
    }
    for (dynamic_array<CurveTarget>* targets : {&animator.m_FloatTargets, &animator.m_ObjectTargets})
    {
        for (CurveTarget& target : *targets)
        {
            // A default CurveTarget is the unbound state. The slot stays, because its index is
            // also that of the curve's value.
            if (target.object == object)
                target = CurveTarget();
        }
    }
    dynamic_array<Object*>& watched = animator.m_WatchedObjects;
    for (size_t i = 0; i < watched.size(); ++i)
    {
        if (watched[i] == object)
        {
            // The order of the watch list has no meaning, so the last entry fills the gap. One
            // match is enough, as WatchBoundObject adds an object once. Dropping it here keeps
            // ClearBindings from calling RemoveEvent on a destroyed object.
            watched[i] = watched.back();
            watched.pop_back();
            break;
        }
    }
}

void Animator::WatchBoundObject(Object* object)
{
    // The pair of callback and this Animator identifies a registration, so an object bound by
    // several curves is watched once, while another Animator can still watch the same object.
    if (object == nullptr || object->HasEvent(&OnBoundObjectDestroyed, this))
        return;
    object->AddEvent(&OnBoundObjectDestroyed, this);
    m_WatchedObjects.push_back(object);
}

// Culling receives OnCullingVisibility here, which is the way its visibility changes reach
// SetVisible.
Animator::Animator(MemLabelId label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_Culling(*this, &OnCullingVisibility), m_ControllerLink(this), m_AvatarLink(this),
      m_Memory(kAllocatorBlockSize), m_Warnings(*this), m_Parameters(m_Memory, m_Recording, m_Warnings),
      m_IK(m_Memory, m_Avatar), m_Recording(label, m_Memory, m_Speed, m_Warnings),
      m_TargetMatching(m_Memory, m_Warnings), m_SamplingAllocator(kSamplingBlockSize)
{
}

Animator::~Animator()
{
    m_Culling.ClearRenderers();
    ClearBindings();
}

void Animator::InitializeClass()
{
    // Controller, motion and avatar changes share one handler, because the bindings are built from
    // all three together and cannot be renewed in part.
    RegisterMessageCallback(kClassID, kOnDidModifyAnimatorController, &ClearAnimatorBindings);
    RegisterMessageCallback(kClassID, kOnDidModifyMotion, &ClearAnimatorBindings);
    RegisterMessageCallback(kClassID, kOnDidModifyAvatar, &ClearAnimatorBindings);
    RegisterMessageCallback(kClassID, kOnTransformChanged, &ForwardAnimatorTransformChanged, kMessageParamInt);
    RegisterMessageCallback(kClassID, kOnDidAddComponent, &ForwardAnimatorComponentAdded, 0);
    CreateAnimatorManager();
    CreateAnimatorSkinningModule();
    RegisterAnimatorFieldRenamings();
    BuildMuscleClipCurveNames();
}

void Animator::CleanupClass()
{
    DestroyAnimatorManager();
    DestroyAnimatorSkinningModule();
}

template<class TransferFunction>
void Animator::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    Super::Transfer(transfer);
    transfer.Transfer(m_Avatar, "m_Avatar");
    transfer.Transfer(m_Controller, "m_Controller");
    transfer.Transfer(m_Culling.GetStoredCullingMode(), "m_CullingMode");
    transfer.Transfer(m_ApplyRootMotion, "m_ApplyRootMotion", kAnimatorSettingFlags);
    transfer.Transfer(m_AnimatePhysics, "m_AnimatePhysics", kAnimatorSettingFlags);
    transfer.Transfer(m_HasTransformHierarchy, "m_HasTransformHierarchy", kAnimatorSettingFlags);
}

IMPLEMENT_OBJECT_SERIALIZE(Animator)

void Animator::Reset()
{
    // Restores the defaults of the stored settings. The avatar and controller references are not
    // touched here.
    Super::Reset();
    m_Culling.GetStoredCullingMode() = AnimatorCulling::kCullAlwaysAnimate;
    m_ApplyRootMotion = true;
    m_AnimatePhysics = false;
    m_HasTransformHierarchy = true;
}

void Animator::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    // A disabled Animator does not bind on load; EnsureInitialized does it on first use. Culling
    // is set up in both cases.
    if (GetEnabled())
        InitializeBindings();
    m_Culling.InitializeVisibilityCulling();
}

void Animator::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    ClearBindings();
    m_Culling.ClearRenderers();
}

void Animator::AddToManager()
{
    if (AnimatorManager* const manager = GetAnimatorManager())
        manager->AddAnimator(*this);
}

void Animator::RemoveFromManager()
{
    if (AnimatorManager* const manager = GetAnimatorManager())
        manager->RemoveAnimator(*this);
}

void Animator::UpdateManagerRegistration()
{
    // Leaves an Animator that is not registered alone; otherwise removing and adding it would
    // register a disabled one. Callers store the new setting first, so that the manager adds the
    // Animator in its new state.
    if (!IsAddedToManager())
        return;
    RemoveFromManager();
    AddToManager();
}

void Animator::SetRuntimeAnimatorController(RuntimeAnimatorController* controller)
{
    const int id = controller != nullptr ? controller->GetInstanceID() : 0;
    // Comparing instance IDs makes setting the same controller again free: the bindings and the
    // state machine's progress survive. A real change binds at once, unlike the modification
    // messages, which only clear.
    if (id == m_Controller.GetInstanceID())
        return;
    m_Controller.SetInstanceID(id);
    UpdateManagerRegistration();
    InitializeBindings();
}

void Animator::SetAvatar(Avatar* avatar)
{
    const int id = avatar != nullptr ? avatar->GetInstanceID() : 0;
    if (id == m_Avatar.GetInstanceID())
        return;
    m_Avatar.SetInstanceID(id);
    UpdateManagerRegistration();
    InitializeBindings();
}

bool Animator::IsHuman() const
{
    const Avatar* const avatar = m_Avatar;
    return avatar != nullptr && avatar->IsHuman();
}

bool Animator::HasRootMotion() const
{
    const Avatar* const avatar = m_Avatar;
    return avatar != nullptr && avatar->HasRootMotion();
}

const AvatarConstant* Animator::GetAvatarConstant()
{
    // Tests the instance record and not the controller instance, so an Animator without a
    // controller does not bind again on each call. The result can still be null, for example while
    // the game object is inactive.
    if (m_Memory.instance == nullptr)
        InitializeBindings();
    return m_Memory.avatarConstant;
}

Transform* Animator::GetAvatarRoot(Transform& own) const
{
    const Skeleton* const skeleton =
        m_Memory.avatarConstant != nullptr ? m_Memory.avatarConstant->m_AvatarSkeleton.Get() : nullptr;
    // Without an assigned avatar the constant is the empty default one, so the own transform
    // serves as root. The same fallback applies when no transform matches the skeleton.
    if (m_Avatar.GetInstanceID() == 0 || skeleton == nullptr || skeleton->m_Count == 0)
        return &own;
    Transform* const found =
        FindAvatarRoot(*skeleton, m_Memory.avatarConstant->m_SkeletonNameIDArray.Get(), own, m_HasTransformHierarchy);
    return found != nullptr ? found : &own;
}

const Transform* Animator::GetSkipTransform() const
{
    // Reads the bound constant and not m_Avatar, so the answer is null while nothing is bound.
    const bool movedByRootMotion = m_Memory.avatarConstant != nullptr &&
                                   (m_Memory.avatarConstant->IsHuman() || m_Memory.avatarConstant->HasRootMotion());
    return movedByRootMotion && GetGameObject() != nullptr ? GetGameObject()->GetTransform() : nullptr;
}

void Animator::SetAnimatePhysics(bool animatePhysics)
{
    if (animatePhysics == m_AnimatePhysics)
        return;
    m_AnimatePhysics = animatePhysics;
    UpdateManagerRegistration();
}

void Animator::OnCullingVisibility(Tamso::Component& animator, bool visible)
{
    static_cast<Animator&>(animator).SetVisible(visible);
}

void Animator::SetVisible(bool visible)
{
    // The visibility is stored before any early return, so culling stays up to date even when no
    // evaluation follows.
    const bool cameIntoView = m_Culling.StoreVisible(visible);
    if (!cameIntoView || !IsGameWorldPlaying() || !IsInManagerList())
        return;
    const float deltaTime = GetTimeManager().GetDeltaTime();
    if (deltaTime == 0.0f || !EnsureInitialized())
        return;
    // Read after EnsureInitialized, because binding raises this flag. An Animator that was just
    // bound therefore runs both stages, while one evaluated before runs the evaluation stage
    // alone, but with the flag raised again for this pass.
    const bool firstEval = m_Update.m_FirstEval;
    m_Update.m_FirstEval = true;
    Animator* const self = this;
    AnimatorUpdate::UpdateAnimators(&self, 1, deltaTime,
                                    firstEval ? AnimatorUpdate::kBothStages : AnimatorUpdate::kEvaluationStage);
}

const ValueArray* Animator::GetEvaluatedValues() const
{
    // Null between a rebind and the first evaluation, although the value array exists by then,
    // because ClearBindings resets m_Evaluated.
    return m_Memory.result != nullptr && m_Update.m_Evaluated ? m_Memory.result->values.Get() : nullptr;
}

void Animator::ClearBindings()
{
    // Listeners are told first, while the records and targets they may refer to still exist.
    InvokeEvent(kObjectEventBindingsCleared);
    m_ControllerLink.Clear();
    m_AvatarLink.Clear();
    // Objects outlive the bindings, so the callbacks have to come off before the list is dropped;
    // otherwise a later destruction would call into an Animator that no longer tracks the object.
    for (Object* object : m_WatchedObjects)
        object->RemoveEvent(&OnBoundObjectDestroyed, this);
    m_WatchedObjects.clear_dealloc();
    m_WrittenTransformCount = 0;
    m_TransformChangedMask = 0;
    m_Update.m_WritePending = false;
    m_ClipsHaveEvents = false;
    m_Update.m_TransformChanges.clear_dealloc();
    m_BoundTransforms.clear_dealloc();
    m_FloatTargets.clear_dealloc();
    m_ObjectTargets.clear_dealloc();
    m_SkeletonBindings = nullptr;
    m_SkeletonLocalPose = nullptr;
    m_SkeletonPoseOutput = nullptr;
    m_Update.m_SkeletonPoseOutputReady = false;
    m_Update.m_Evaluated = false;
    m_Memory.Clear();
    ClearSamplingSet();
    // The next evaluation after a rebind has to count as the first one, which SetVisible uses to
    // choose its stages.
    m_Update.m_FirstEval = true;
}

bool Animator::EnsureInitialized()
{
    // The controller instance is stored last among the records, so a non-null pointer means the
    // binding went through. Without a controller it stays null and the result is false.
    if (m_Memory.controllerInstance == nullptr)
        InitializeBindings();
    return m_Memory.controllerInstance != nullptr;
}

void Animator::InitializeBindings()
{
    Tamso::GameObject* const gameObject = GetGameObject();
    // On an inactive game object this returns before clearing anything.
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    // Starts from an empty state, so a rebind never mixes old records with new ones. The failure
    // paths below call the same method, which is why they release nothing one by one.
    ClearBindings();
    Transform* const root = gameObject->GetTransform();
    if (root == nullptr)
        return;
    // Must come before the lookups and jobs that walk the hierarchy, since resolving a child
    // reference writes to it.
    ResolveHierarchy(*root);

    // The avatar's constant, or the default one: no skeleton, no human, no root-motion bone.
    if (Avatar* const avatar = m_Avatar)
    {
        m_Memory.avatarConstant = avatar->GetAsset();
        // Joining the avatar's user list is what brings its modification message to this Animator.
        m_AvatarLink.TargetList(avatar->GetUserList());
    }
    if (m_Memory.avatarConstant == nullptr)
        m_Memory.avatarConstant = memory::NewRecord<AvatarConstant>(m_Memory.allocator);
    if (m_Memory.avatarConstant == nullptr)
        return ClearBindings();
    m_Memory.instance = CreateAnimatorInstance(m_Memory.allocator);
    m_Memory.input = CreateAnimatorEvalInput(m_Memory.allocator);
    m_Memory.scratch = CreateAnimatorScratch(*m_Memory.avatarConstant, m_Memory.allocator);
    m_Memory.result = CreateAnimatorResult(*m_Memory.avatarConstant, !m_HasTransformHierarchy, m_Memory.allocator);
    m_Memory.ikPose = CreateHumanPose(m_Memory.allocator);
    if (m_Memory.instance == nullptr || m_Memory.input == nullptr || m_Memory.scratch == nullptr ||
        m_Memory.result == nullptr || m_Memory.ikPose == nullptr)
        return ClearBindings();
    // The instance starts at the root's current world pose, so root motion continues from where
    // the object stands and not from the origin.
    const Vector3f position = root->GetPosition();
    const Quaternionf rotation = root->GetRotation();
    const Vector3f scale = root->GetWorldScaleLossy();
    m_Memory.instance->rootX.t = math::float4(position.x, position.y, position.z, 0.0f);
    m_Memory.instance->rootX.q = math::float4(rotation.x, rotation.y, rotation.z, rotation.w);
    m_Memory.instance->rootX.s = math::float4(scale.x, scale.y, scale.z, 1.0f);
    if (!BindSkeleton(*GetAvatarRoot(*root)))
        return ClearBindings();

    RuntimeAnimatorController* const controller = m_Controller;
    // No controller is a valid state: the avatar and skeleton bindings made so far are kept. The
    // same holds below for a controller without usable data, whereas a failed allocation clears
    // everything.
    if (controller == nullptr)
        return;
    // Linked before its data is checked, so a controller that has no usable constant yet can still
    // report a later change.
    m_ControllerLink.TargetList(controller->GetUserList());
    const ControllerConstant* const constant = controller->GetAsset();
    const AnimationSetBindings* const bindings = controller->GetAnimationSetBindings();
    if (constant == nullptr || bindings == nullptr || bindings->m_AnimationSet == nullptr || bindings->m_AnimationSet->values.IsNull())
        return;
    // BindScene has to run first: it creates the binding record and fills the bound transforms and
    // the written count, which MapAvatarToValues reads.
    if (!BindScene(*bindings, *constant, *GetAvatarRoot(*root)) || !MapAvatarToValues(*bindings, *constant))
        return ClearBindings();
    const LayerClipSet& clips = *bindings->m_AnimationSet;
    const ValueArrayConstant& values = *clips.values;
    ControllerInstance* const instance =
        CreateControllerInstance(*constant, *m_Memory.avatarConstant, values, m_Memory.allocator);
    m_Memory.playbacks = CreateClipPlaybackSet(clips, false, m_Memory.allocator);
    m_Memory.controllerScratch =
        CreateControllerScratch(*constant, *m_Memory.avatarConstant, clips, values, m_Memory.allocator);
    m_Memory.result->values.Set(CreateValueArray(values, m_Memory.allocator));
    if (instance == nullptr || m_Memory.playbacks == nullptr || m_Memory.controllerScratch == nullptr ||
        m_Memory.result->values.IsNull() ||
        !CreatePlayRequests(*m_Memory.input, constant->m_LayerCount, m_Memory.allocator))
        return ClearBindings();
    // Nothing below can fail, so the records are connected only once all of them exist.
    m_Memory.instance->controllerInstance.Set(instance);
    m_Memory.scratch->controllerScratch.Set(m_Memory.controllerScratch);
    FillLeafClipLengths(*constant, clips, *instance);
    m_Memory.binding->controller.Set(constant);
    m_Memory.binding->clipSet.Set(&clips);
    m_Memory.binding->avatar.Set(m_Memory.avatarConstant);
    m_Memory.setBindings = bindings;
    m_Memory.controllerInstance = instance;
    // A clip that gains an event later tells the controller's users, which bind again.
    m_ClipsHaveEvents = false;
    for (const PPtr<AnimationClip>& clip : controller->GetAnimationClips())
    {
        const AnimationClip* const resolved = clip;
        m_ClipsHaveEvents = m_ClipsHaveEvents || (resolved != nullptr && resolved->HasEvents());
    }
}

// The transforms and properties the bindings name below the root, and their scene values as
// the defaults of values no clip animates; a value that drives a controller parameter defaults
// to the parameter's own default.
bool Animator::BindScene(const AnimationSetBindings& bindings, const ControllerConstant& controller, Transform& root)
{
    const ValueArrayConstant& values = *bindings.m_AnimationSet->values;
    m_Memory.binding = memory::NewRecord<ControllerBinding>(m_Memory.allocator);
    ValueArray* const defaults = CreateValueArray(values, m_Memory.allocator);
    if (m_Memory.binding == nullptr || defaults == nullptr)
        return false;
    m_Memory.binding->values.Set(&values);
    m_Memory.binding->defaultValues.Set(defaults);

    // Without a hierarchy transforms are never bound (their values go into the skeleton pose),
    // and other curves find the root's child named like the skeleton node of their path.
    TransformPathMap transforms;
    CollectPathTransforms(root, transforms);
    // Float and object curves share this lookup, so both modes differ in one place only.
    const auto findTarget = [&](uint32_t path) {
        return m_HasTransformHierarchy ? FindPathTransform(transforms, path)
                                       : FindFlattenedTarget(root, *m_Memory.avatarConstant, path);
    };
    m_BoundTransforms.resize_initialized(bindings.m_TransformBindingCount, nullptr);
    // The mode is part of the loop condition: without a hierarchy the loop does not run and the
    // entries stay null.
    for (uint32_t t = 0; m_HasTransformHierarchy && t < bindings.m_TransformBindingCount; ++t)
        m_BoundTransforms[t] = FindPathTransform(transforms, bindings.m_TransformBindings[t].path);
    // Needs the bound transforms filled above, because it compares their scene values with the
    // constants.
    m_WrittenTransformCount = CountTransformsToWrite(bindings);
    const AvatarConstant* const poseAvatar = m_HasTransformHierarchy ? nullptr : m_Memory.avatarConstant;
    // Values lie in one array per kind, so the slot is a running count within the kind. Bindings
    // position, rotation, position get slots 0, 0 and 1. The count advances before the skip below,
    // so a missing transform does not shift the slots after it.
    uint32_t next[3] = {};
    for (uint32_t t = 0; t < bindings.m_TransformBindingCount; ++t)
    {
        const uint32_t kind = bindings.m_TransformBindings[t].attribute - kAnimatorPositionAttribute;
        const uint32_t index = next[kind]++;
        Transform* const transform = m_BoundTransforms[t];
        math::float4 value;
        if (!SceneTransformValue(transform, poseAvatar, bindings.m_TransformBindings[t].path, kind, value))
            continue;
        if (transform != nullptr && t < m_WrittenTransformCount)
        {
            // Position and rotation are flagged together even if only one is animated, and scale
            // adds its own flag to both. An Animator with nothing but rotation curves thus reports
            // position and rotation.
            m_TransformChangedMask |= kind == 2 ? kChangedPosition | kChangedRotation | kChangedScale : kChangedPosition | kChangedRotation;
            WatchBoundObject(transform);
        }
        math::float4* const slots[3] = {defaults->m_PositionValues.Get(), defaults->m_QuaternionValues.Get(), defaults->m_ScaleValues.Get()};
        slots[kind][index] = value;
    }

    AnimationBindingRegistry* const registry = GetAnimatorBindingRegistry();
    m_FloatTargets.resize_initialized(bindings.m_FloatBindingCount, CurveTarget());
    for (uint32_t f = 0; f < bindings.m_FloatBindingCount; ++f)
    {
        Transform* const transform = findTarget(bindings.m_FloatBindings[f].path);
        if (registry == nullptr || transform == nullptr)
            continue;
        if (registry->BindFloatCurve(bindings.m_FloatBindings[f], *transform, m_FloatTargets[f]) != kBoundNothing &&
            m_FloatTargets[f].IsBound())
        {
            // The property's current value becomes the default, so a state that does not animate
            // it leaves the scene's look unchanged. An unbound curve keeps the array's initial
            // value.
            defaults->m_FloatValues[f] = ReadCurveTargetFloat(m_FloatTargets[f]);
            WatchBoundObject(m_FloatTargets[f].object);
        }
    }
    m_ObjectTargets.resize_initialized(bindings.m_ObjectReferenceBindingCount, CurveTarget());
    for (uint32_t o = 0; o < bindings.m_ObjectReferenceBindingCount; ++o)
    {
        Transform* const transform = findTarget(bindings.m_ObjectReferenceBindings[o].path);
        if (registry == nullptr || transform == nullptr)
            continue;
        if (registry->BindObjectReferenceCurve(bindings.m_ObjectReferenceBindings[o], *transform, m_ObjectTargets[o]) != kBoundNothing)
        {
            defaults->m_IntValues[o] = ReadCurveTargetObjectReference(m_ObjectTargets[o]);
            WatchBoundObject(m_ObjectTargets[o].object);
        }
    }
    const LayerClipSet& clips = *bindings.m_AnimationSet;
    const ValueArrayConstant* const parameters = controller.m_Values.Get();
    const ValueArray* const parameterDefaults = controller.m_DefaultValues.Get();
    // Runs last so that parameter defaults replace the scene values written above. The map is used
    // only if the clip set was built for the same number of parameters.
    if (parameters != nullptr && parameterDefaults != nullptr && clips.parameterCount == parameters->m_Count &&
        !clips.parameterValueMap.IsNull())
        CopyValuesByMapFromSource(*parameters, *parameterDefaults, values, *defaults, clips.parameterValueMap.Get());
    return true;
}

bool Animator::MapAvatarToValues(const AnimationSetBindings& bindings, const ControllerConstant& controller)
{
    const Skeleton* const skeleton = m_Memory.avatarConstant->m_AvatarSkeleton.Get();
    // An avatar without a skeleton has nothing to map, which counts as success.
    if (skeleton == nullptr || skeleton->m_Count == 0)
        return true;
    const auto findNode = [skeleton](uint32_t path) {
        for (uint32_t n = 0; n < skeleton->m_Count; ++n)
        {
            if (skeleton->m_ID[n] == path)
                return int32_t(n);
        }
        return int32_t(-1);
    };
    TransformValueBinding* const nodes = memory::NewArray<TransformValueBinding>(m_Memory.allocator, skeleton->m_Count);
    bool* const layers = memory::NewArray<bool>(m_Memory.allocator, controller.m_LayerCount);
    // With zero layers a null array is acceptable; with one or more it is a failed allocation.
    if (nodes == nullptr || (layers == nullptr && controller.m_LayerCount != 0))
        return false;
    // Starts at -1 because the count is raised before use, so the first binding of a kind gets
    // index 0. The numbering must match the one in BindScene, and here too it advances for
    // bindings that are then skipped.
    int32_t next[3] = {-1, -1, -1};
    for (uint32_t t = 0; t < m_WrittenTransformCount; ++t)
    {
        const TransformBinding& binding = bindings.m_TransformBindings[t];
        const uint32_t kind = binding.attribute - kAnimatorPositionAttribute;
        const int32_t index = ++next[kind];
        // Without a hierarchy the transforms are null by design, so the node is looked up anyway.
        // With one, a null transform means a missing target and maps to no node.
        const int32_t node = m_BoundTransforms[t] != nullptr || !m_HasTransformHierarchy ? findNode(binding.path) : -1;
        if (node == -1)
            continue;
        int32_t TransformValueBinding::*const slots[3] = {&TransformValueBinding::m_PositionIndex, &TransformValueBinding::m_QuaternionIndex,
                                                         &TransformValueBinding::m_ScaleIndex};
        nodes[node].*slots[kind] = index;
    }
    // The first mask element of the root-motion node decides; no element lets nothing through.
    const int32_t bone = m_Memory.avatarConstant->m_RootMotionBoneIndex;
    // Without a root-motion bone the ID falls back to 0, the path of the root itself.
    const uint32_t rootID = bone >= 0 && uint32_t(bone) < skeleton->m_Count ? skeleton->m_ID[bone] : 0;
    for (uint32_t l = 0; l < controller.m_LayerCount; ++l)
    {
        const SkeletonMask* const mask = controller.m_LayerArray[l]->m_SkeletonMask.Get();
        for (uint32_t e = 0; mask != nullptr && e < mask->m_Count; ++e)
        {
            if (mask->m_Data[e].m_PathHash == rootID)
            {
                layers[l] = mask->m_Data[e].m_Weight > 0.0f;
                break;
            }
        }
    }
    m_Memory.binding->transformBindings.Set(nodes);
    m_Memory.binding->layerRootMotion.Set(layers);
    return true;
}

// The animated transforms, and the constant ones up to the last whose scene value differs from
// its constant by 1e-5 or more on some axis: those after it hold their value already.
uint32_t Animator::CountTransformsToWrite(const AnimationSetBindings& bindings) const
{
    uint32_t count = bindings.m_AnimatedTransformCount;
    uint32_t offset = 0;
    // Bindings are written as one leading run, so an unchanged constant before a changed one is
    // included. With 5 animated of 8 bindings, if only the one at index 6 differs, the count
    // becomes 7 and index 5 is written too.
    for (uint32_t t = bindings.m_AnimatedTransformCount; t < bindings.m_TransformBindingCount; ++t)
    {
        const uint32_t attribute = bindings.m_TransformBindings[t].attribute;
        // Constants are packed without padding, four floats for a rotation and three otherwise.
        // Position, rotation, position start at offsets 0, 3 and 7.
        const uint32_t width = attribute == 2 ? 4 : 3;
        math::float4 value;
        if (offset + width <= bindings.m_ConstantValueCount &&
            SceneTransformValue(m_BoundTransforms[t], m_HasTransformHierarchy ? nullptr : m_Memory.avatarConstant,
                                bindings.m_TransformBindings[t].path, attribute - kAnimatorPositionAttribute, value))
        {
            const float scene[4] = {value.x, value.y, value.z, value.w};
            for (uint32_t k = 0; k < width; ++k)
            {
                // A difference of 0.00002 on one axis is enough. There is no early exit from the
                // outer loop, since the last differing binding decides.
                if (std::fabs(scene[k] - bindings.m_ConstantValues[offset + k]) >= 1e-5f)
                    count = t + 1;
            }
        }
        // Advances even when the scene value could not be read, or the constants of later bindings
        // would be taken from the wrong place.
        offset += width;
    }
    return count;
}
