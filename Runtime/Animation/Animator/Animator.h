#pragma once

#include <cstdint>

#include "Runtime/Animation/Animator/AnimatorCulling.h"
#include "Runtime/Animation/Animator/AnimatorIK.h"
#include "Runtime/Animation/Animator/AnimatorInfo.h"
#include "Runtime/Animation/Animator/AnimatorMemory.h"
#include "Runtime/Animation/Animator/AnimatorParameters.h"
#include "Runtime/Animation/Animator/AnimatorRecording.h"
#include "Runtime/Animation/Animator/AnimatorTargetMatching.h"
#include "Runtime/Animation/Animator/AnimatorUpdate.h"
#include "Runtime/Animation/Animator/AnimatorWarnings.h"
#include "Runtime/Animation/Avatar/Avatar.h"
#include "Runtime/Animation/Bindings/CurveTarget.h"
#include "Runtime/Animation/Eval/Memory/ChainedAllocator.h"
#include "Runtime/Animation/Controllers/RuntimeAnimatorController.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Scene/UserList.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

class AnimationClip;
namespace velmoro
{
struct AnimatorInstance;
struct AvatarConstant;
struct SkeletonPose;
struct ValueArray;
}

// Plays a RuntimeAnimatorController on the transform hierarchy of its game object, through its
// Avatar when it has one (else a default constant: no skeleton, no root motion). Binding
// builds the evaluation records of the controller's shared animation set bindings for this
// hierarchy (the transforms and properties its curves name, and their values in the scene as
// defaults); each update then runs the controller stage (state machines and clips into values)
// and the evaluation stage (values into the scene). The player loop steps every registered
// Animator through the AnimatorManager. Bindings are dropped when the controller, a clip or the
// avatar changes, and rebuilt at the next update. The Animator is made of parts that share its
// evaluation records (AnimatorMemory): its parameters (AnimatorParameters), the IK pose
// (AnimatorIK), recording and playback (AnimatorRecording), target matching
// (AnimatorTargetMatching), culling (AnimatorCulling) and its step of the update
// (AnimatorUpdate); scripts reach the parts directly.
class Animator final : public Behaviour
{
    TAMSO_OBJECT_CLASS(Animator, Behaviour)
    DECLARE_OBJECT_SERIALIZE()

public:
    Animator(MemLabelId label, ObjectCreationMode mode);
    ~Animator() override;

    // Message handlers, the manager with its player-loop hooks, the former field names.
    static void InitializeClass();
    static void CleanupClass();

    // Culling mode 0, apply root motion, no animate physics, a transform hierarchy; references stay.
    void Reset() override;
    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    void Deactivate(DeactivateOperation operation) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // The parts.
    AnimatorParameters& GetParameters() { return m_Parameters; }
    const AnimatorParameters& GetParameters() const { return m_Parameters; }
    AnimatorIK& GetIK() { return m_IK; }
    const AnimatorIK& GetIK() const { return m_IK; }
    AnimatorRecording& GetRecording() { return m_Recording; }
    const AnimatorRecording& GetRecording() const { return m_Recording; }
    AnimatorTargetMatching& GetTargetMatching() { return m_TargetMatching; }
    const AnimatorTargetMatching& GetTargetMatching() const { return m_TargetMatching; }
    AnimatorCulling& GetCulling() { return m_Culling; }
    const AnimatorCulling& GetCulling() const { return m_Culling; }
    const AnimatorUpdate& GetUpdate() const { return m_Update; }

    // Both stages on this Animator alone; a delta time of 0 evaluates without advancing. The
    // behaviour's own per-frame Update stays visible beside it.
    using Behaviour::Update;
    void Update(float deltaTime);

    // Each setter does nothing for the value it has.
    void SetRuntimeAnimatorController(RuntimeAnimatorController* controller);
    void SetAvatar(Avatar* avatar);
    Avatar* GetAvatar() const { return m_Avatar; }
    // The avatar resolves and is human, or has a root-motion bone.
    bool IsHuman() const;
    bool HasRootMotion() const;
    // The constant the Animator binds with: its avatar's, or the default one it owns (binding
    // first when nothing is bound); null without memory or game object.
    const velmoro::AvatarConstant* GetAvatarConstant();
    RuntimeAnimatorController* GetRuntimeAnimatorController() const { return m_Controller; }
    bool HasController() const { return m_Controller.GetInstanceID() != 0; }
    void SetAnimatePhysics(bool animatePhysics);
    bool GetAnimatePhysics() const { return m_AnimatePhysics; }
    void SetApplyRootMotion(bool apply) { m_ApplyRootMotion = apply; }
    bool GetApplyRootMotion() const { return m_ApplyRootMotion; }
    bool GetHasTransformHierarchy() const { return m_HasTransformHierarchy; }
    // Multiplies the delta time of the controller stage: a factor, no unit.
    void SetSpeed(float speed) { m_Speed = speed; }
    void SetFireEvents(bool fire) { m_FireEvents = fire; }
    bool GetFireEvents() const { return m_FireEvents; }
    float GetSpeed() const { return m_Speed; }

    // Misuse and missing data are reported through LogWarning: only while this is on (the
    // default), with the Animator as context.
    void SetLogWarnings(bool logWarnings) { m_Warnings.SetEnabled(logWarnings); }
    bool GetLogWarnings() const { return m_Warnings.IsEnabled(); }
    void LogWarning(const char* message) const { m_Warnings.Log(message); }

    // Moves the memory into one block once (nothing while it is one already).
    void PackMemory() { m_Memory.Pack(); }
    // The persistent memory the stages work on, or null; its size while it is one block, else 0.
    const velmoro::AnimatorInstance* GetMemory() const { return m_Memory.instance; }
    size_t GetContiguousMemorySize() const { return m_Memory.contiguousSize; }

    // Poses the hierarchy with a clip made for Animators (animation type 2 or 3) at the time, in
    // seconds, through a set of its own: the Animator's parameters, states, root and deltas stay.
    // False, with nothing allocated, for a legacy clip, and false for a clip without muscle clip
    // (a humanoid takes the default human pose first): the caller samples its curves then.
    bool SampleClip(AnimationClip& clip, float time);
    // Releases everything the last sample made.
    void ClearSamplingSet();
    const velmoro::memory::ChainedAllocator& GetSamplingAllocator() const { return m_SamplingAllocator; }

    // Builds the records when they are missing; whether the Animator can play.
    bool EnsureInitialized();
    bool IsInitialized() const { return m_Memory.IsBound(); }
    void InitializeBindings();
    // Frees every record and unlinks from the controller.
    void ClearBindings();
    // Follows the game object's transform into the accumulated root (mask bits 1, 2 and 8).
    void TransformChanged(int mask);

    // Stores the culling state; an Animator that comes into view while the game plays is posed
    // at once: both stages with the frame's delta time (the controller stage only on its first
    // evaluation).
    void SetVisible(bool visible);
    // Without a transform hierarchy: the global pose of the avatar skeleton the last evaluation
    // made, or null when none is ready.
    const velmoro::SkeletonPose* GetSkeletonPoseOutput() const;
    // The values the last controller stage evaluated, or null.
    const velmoro::ValueArray* GetEvaluatedValues() const;
    // The transforms bound to the controller's transform curves, in binding order (null where
    // the hierarchy has none), and the property targets of its float curves.
    const dynamic_array<Transform*>& GetBoundTransforms() const { return m_BoundTransforms; }
    const dynamic_array<CurveTarget>& GetFloatTargets() const { return m_FloatTargets; }
    // The leading transform bindings the evaluation stage writes: the animated ones and the
    // constant ones up to the last whose scene value differs from its constant.
    uint32_t GetWrittenTransformCount() const { return m_WrittenTransformCount; }

    // Layers and states; a layer is valid on a bound Animator from 0 to the layer count less one
    // ("Invalid Layer Index" otherwise). Queries read the last evaluation.
    bool ValidateLayerIndex(int layer) const;
    int GetLayerCount() const;
    EngineString GetLayerName(int layer) const;
    // An invalid layer weighs 1 when it is layer 0, else 0.
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);
    bool IsInTransition(int layer) const;
    bool GetAnimatorStateInfo(int layer, bool current, AnimatorStateInfo& info) const;
    bool GetAnimatorTransitionInfo(int layer, AnimatorTransitionInfo& info) const;
    // The clips the state plays on the layer with their share of the layer's pose.
    bool GetAnimationClipState(int layer, bool current, dynamic_array<AnimationInfo>& clips) const;
    // Asks the layer (-1: the first that has the state) to go to the state at the next
    // evaluation, cross-fading over the duration (0: at once). A normalized time of negative
    // infinity keeps the state playing when it already plays, else starts it at 0.
    void GotoState(int layer, uint32_t stateID, float normalizedTime, float transitionDuration, float transitionTime);

    // With an avatar the hierarchy can be optimized away.
    bool IsOptimizable() const { return static_cast<Avatar*>(m_Avatar) != nullptr; }
    // The transform the avatar's skeleton sits on below the game object, else the object's own;
    // null without game object.
    Transform* GetAvatarRoot();
    // The transform of a human bone, or null.
    Transform* GetBoneTransform(int humanBoneID);
    bool IsBoneTransform(const Transform* transform) const;

    int GetNormalListIndex() const { return m_NormalListIndex; }
    int GetFixedListIndex() const { return m_FixedListIndex; }
    void SetNormalListIndex(int index) { m_NormalListIndex = index; }
    void SetFixedListIndex(int index) { m_FixedListIndex = index; }
    bool IsInManagerList() const { return m_NormalListIndex != -1 || m_FixedListIndex != -1; }

private:
    friend class AnimatorUpdate;

    static constexpr uint32_t kAllocatorBlockSize = 16384;
    static constexpr uint32_t kSamplingBlockSize = 0x40000;

    // Re-registers with the manager after the controller reference changed.
    void UpdateManagerRegistration();
    // The culling's renderers made the Animator visible or invisible.
    static void OnCullingVisibility(Tamso::Component& animator, bool visible);
    bool BindScene(const struct AnimationSetBindings& bindings, const velmoro::ControllerConstant& controller, Transform& root);
    // The transforms placed from the skeleton pose (Runtime/Animation/Animator/AnimatorSkeletonOutput.cpp):
    // a humanoid's by path, or without a hierarchy the root's remaining children, with the
    // skeleton poses an optimized hierarchy evaluates into.
    bool BindSkeleton(Transform& root);
    // Without a hierarchy: the evaluated values over the default pose (a humanoid's pose first),
    // the root at the accumulated root, made global.
    void EvaluateSkeletonPoseOutput();
    // Humanoids: the evaluated human pose into the human skeleton, the IK requests applied (once
    // per request), "OnAnimatorIK" for each IK layer.
    void EvaluateHumanPose();
    void ApplyIK();
    // The IK passes of the layers that ask for one, each with the goals and look-at the pose was
    // handed, then the write: where no "OnAnimatorIK" could run between them.
    void ApplyLayerIKPasses();
    // Whether a component of the object takes "OnAnimatorIK".
    bool HasOnAnimatorIKReceivers() const;
    // True when a receiver took the message (scripts may have run).
    bool SendOnAnimatorIK(int layer);
    // The goals and look-at "OnAnimatorIK" set, handed to the next IK job once.
    void ApplyScriptIKPose();
    bool IsHumanConstant() const;
    // The avatar's maps into the values: per skeleton node the value slots of its bound
    // transform, per layer whether its skeleton mask lets root motion through.
    bool MapAvatarToValues(const struct AnimationSetBindings& bindings, const velmoro::ControllerConstant& controller);
    // The controller stage's job: state machines, clips and root motion of the step.
    void RunController(float deltaTime);
    // Main thread, after the controller stage: the events of the clip ranges just played, then
    // the root motion ("OnAnimatorMove" to scripts that take it). Each is true when it called
    // receivers, which may have destroyed or switched off any Animator.
    bool FireAnimationEvents();
    bool ApplyRootMotion();
    // Without a script taking "OnAnimatorMove": offers the root motion to the object's components
    // ("OnAnimatorMoveBuiltin") and moves the transform itself when none took it.
    bool SendBuiltinRootMotion(Tamso::GameObject& gameObject);
    // Whether an Animator a step took on, by the instance ID it had then, can go on with it: the
    // receivers of its messages may have destroyed it or its game object, or cleared its bindings
    // by switching either off.
    static bool IsStillPlaying(const Animator* animator, int instanceID);
    // Still playing, and its values are those of the step's controller stage (switching an
    // Animator off and on again in a message leaves it with bindings not yet evaluated).
    static bool IsStillEvaluating(const Animator* animator, int instanceID)
    {
        return IsStillPlaying(animator, instanceID) && animator->m_Update.m_Evaluated;
    }
    // Writes the transforms (no notification) when visible, and their descendants' caches; the
    // rest happens in WriteSceneValues.
    void WriteTransformValues();
    // The written transforms' descendants told, their listeners recorded for WriteSceneValues.
    void RecordTransformChanges();
    // Tells the written transforms' listeners, writes the property targets and wakes each run
    // of written fields' object once (AwakeAfterLoad 0): main thread. True when it wrote what
    // runs code of other objects (switches, custom bindings, wakes).
    bool WriteSceneValues();
    uint32_t CountTransformsToWrite(const struct AnimationSetBindings& bindings) const;
    static void OnBoundObjectDestroyed(void* userData, Object* object, ObjectEventType eventType);
    void WatchBoundObject(Object* object);
    // Ask the memory, without waiting, for what the main thread's part of a step reads of the
    // Animator, which its jobs may have left in another processor's cache: first the Animator's
    // step fields, its root and its game object's component list; a few Animators later the
    // root transform's pose, which the game object's list leads to.
    void PrefetchStepData() const;
    void PrefetchRootPose() const;
    // The transform the bindings start from: where the avatar's skeleton sits below the game
    // object, else the game object's own.
    Transform* GetAvatarRoot(Transform& own) const;
    // The transform root motion moves, which the evaluation leaves to it: the game object's own
    // with a human or root-motion avatar, else none.
    const Transform* GetSkipTransform() const;

    PPtr<Avatar> m_Avatar;
    PPtr<RuntimeAnimatorController> m_Controller;
    bool m_ApplyRootMotion = true;
    bool m_AnimatePhysics = false;
    bool m_HasTransformHierarchy = true;

    int m_NormalListIndex = -1;
    int m_FixedListIndex = -1;
    AnimatorCulling m_Culling;
    float m_Speed = 1.0f;  // a factor of the delta time, no unit
    bool m_FireEvents = true;
    UserListNode m_ControllerLink;
    UserListNode m_AvatarLink;

    AnimatorMemory m_Memory;
    AnimatorWarnings m_Warnings;
    bool m_ClipsHaveEvents = false; // some clip of the controller, as bound, has animation events

    dynamic_array<Transform*> m_BoundTransforms{kMemAnimation};
    dynamic_array<CurveTarget> m_FloatTargets{kMemAnimation};
    dynamic_array<CurveTarget> m_ObjectTargets{kMemAnimation};
    // Every bound transform and target object, watched for its destruction.
    dynamic_array<Object*> m_WatchedObjects{kMemAnimation};
    uint32_t m_WrittenTransformCount = 0; // leading transform bindings the evaluation writes
    int m_TransformChangedMask = 0;      // sent to the root after writing: 3, or 0xB with a scale

    AnimatorParameters m_Parameters;
    AnimatorIK m_IK;
    AnimatorRecording m_Recording;
    struct SkeletonTransformBindings* m_SkeletonBindings = nullptr;
    velmoro::SkeletonPose* m_SkeletonLocalPose = nullptr;  // without a hierarchy
    velmoro::SkeletonPose* m_SkeletonPoseOutput = nullptr; // without a hierarchy, global
    AnimatorTargetMatching m_TargetMatching;
    velmoro::memory::ChainedAllocator m_SamplingAllocator; // what one SampleClip makes

    // Last, apart from the settings above, which the main thread reads while other Animators'
    // jobs run.
    AnimatorUpdate m_Update;
};
