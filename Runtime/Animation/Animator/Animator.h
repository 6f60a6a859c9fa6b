#pragma once

#include <cstdint>

#include "Runtime/Animation/Animator/AnimatorInfo.h"
#include "Runtime/Animation/Animator/AnimatorRecorder.h"
#include "Runtime/Animation/Animator/AnimatorStageTimes.h"
#include "Runtime/Animation/Animator/AnimatorTargetMatching.h"
#include "Runtime/Animation/Avatar/Avatar.h"
#include "Runtime/Animation/Bindings/CurveTarget.h"
#include "Runtime/Animation/Eval/Human/HumanBones.h"
#include "Runtime/Animation/Eval/Memory/ChainedAllocator.h"
#include "Runtime/Animation/Controllers/RuntimeAnimatorController.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Scene/UserList.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"
#include "Runtime/Serialize/Transfer/OffsetPtr.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

class AnimationClip;
class Renderer;
namespace velmoro
{
struct AnimatorEvalInput;
struct AnimatorInstance;
struct AnimatorResult;
struct AnimatorScratch;
struct AvatarConstant;
struct ClipPlaybackSet;
struct SkeletonPose;
struct ControllerBinding;
struct ControllerInstance;
struct ControllerScratch;
struct HumanGoal;
struct HumanPose;
struct ValueArray;
enum class ValueType : uint32_t;
}

// What a parameter operation did; every failure leaves the value as it was.
enum AnimatorParameterResult
{
    kParameterOk = 0,
    kParameterTypeMismatch = 1,
    kParameterDoesNotExist = 2,
    kAnimatorNotInitialized = 3,
    kParameterControlledByCurve = 4,
    kParameterLockedByRecorder = 5 // a write while playing back, or while recording backwards
};

// Plays a RuntimeAnimatorController on the transform hierarchy of its game object, through its
// Avatar when it has one (else a default constant: no skeleton, no root motion). Binding
// builds the evaluation records of the controller's shared animation set bindings for this
// hierarchy (the transforms and properties its curves name, and their values in the scene as
// defaults); each update then runs the controller stage (state machines and clips into values)
// and the evaluation stage (values into the scene). The player loop steps every registered
// Animator through the AnimatorManager. Bindings are dropped when the controller, a clip or the
// avatar changes, and rebuilt at the next update.
class Animator final : public Behaviour
{
    TAMSO_OBJECT_CLASS(Animator, Behaviour)
    DECLARE_OBJECT_SERIALIZE()

public:
    enum UpdateStages
    {
        kControllerStage = 1,
        kEvaluationStage = 2,
        kBothStages = 3
    };
    enum RecorderMode
    {
        kRecorderNormal = 0,
        kRecorderPlayback = 1,
        kRecorderRecord = 2
    };
    // Stored as int.
    enum CullingMode : int
    {
        kCullAlwaysAnimate = 0,
        kCullBasedOnRenderers = 1 // only while a renderer below is visible; other values animate always
    };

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

    // Runs the stages on the Animators, their per-Animator work as jobs in as few rounds as the
    // stages allow, on the job scheduler's workers when a round is long enough to gain from them
    // (the planner's choice when one is given, which learns from the rounds' times). Animators
    // whose bindings cannot be built are skipped; values are written on the main thread where
    // hierarchies overlap. An Animator that a script destroys or switches off during the update
    // drops out of it at once. With `times` the update adds where its time went.
    static void UpdateAnimators(Animator* const* animators, int count, float deltaTime, UpdateStages stages,
                                AnimatorStageTimes* times = nullptr, class AnimatorRoundPlanner* planner = nullptr);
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
    void SetCullingMode(CullingMode mode);
    CullingMode GetCullingMode() const { return static_cast<CullingMode>(m_CullingMode); }
    void SetApplyRootMotion(bool apply) { m_ApplyRootMotion = apply; }
    bool GetApplyRootMotion() const { return m_ApplyRootMotion; }
    bool GetHasTransformHierarchy() const { return m_HasTransformHierarchy; }
    // Multiplies the delta time of the controller stage: a factor, no unit.
    void SetSpeed(float speed) { m_Speed = speed; }
    void SetFireEvents(bool fire) { m_FireEvents = fire; }
    float GetSpeed() const { return m_Speed; }

    // Misuse and missing data are reported through LogWarning: only while this is on (the
    // default), with the Animator as context.
    void SetLogWarnings(bool logWarnings) { m_LogWarnings = logWarnings; }
    bool GetLogWarnings() const { return m_LogWarnings; }
    void LogWarning(const char* message) const;

    // Recording and playback (AnimatorRecording.cpp). Recording captures one frame of the
    // memory per visible evaluation stage while the speed is 0 or more; with a negative speed it
    // rewinds through the frames instead. Playback shows the frame placed by SetPlaybackTime,
    // advanced by the rest of the requested time at the next controller stage. In both cases the
    // transform follows the restored root. Each misuse warns and changes nothing.
    void StartRecording(int frameCount);
    void StopRecording() { m_RecorderMode = kRecorderNormal; }
    void StartPlayback();
    void StopPlayback() { m_RecorderMode = kRecorderNormal; }
    // Seconds on the recording's clock; -1 outside playback, after a warning.
    float GetPlaybackTime() const;
    void SetPlaybackTime(float time);
    RecorderMode GetRecorderMode() const { return m_RecorderMode; }
    float GetRecorderStartTime() const { return m_Recorder.GetStartTime(); }
    float GetRecorderStopTime() const { return m_Recorder.GetStopTime(); }
    const AnimatorRecorder& GetRecorder() const { return m_Recorder; }
    // Playback or rewinding: the controller stage advances recorded frames, not the parameters.
    bool IsPlayingBack() const { return m_RecorderMode == kRecorderPlayback || (m_RecorderMode == kRecorderRecord && m_Speed < 0.0f); }
    // Moves the memory into one block once (nothing while it is one already).
    void PackMemory();
    // Places the recorded frame for the time as the memory; the next controller stage advances
    // it by the rest of the time.
    void PlaybackAt(float time);
    // The persistent memory the stages work on, or null; its size while it is one block, else 0.
    const velmoro::AnimatorInstance* GetMemory() const { return m_Instance; }
    size_t GetContiguousMemorySize() const { return m_ContiguousSize; }

    // Target matching (AnimatorTargetMatching.cpp): bends a humanoid's root motion so that a body
    // part (AvatarTarget) reaches the world pose over a window of layer 0's current state, given
    // in normalized time of its current loop (the next loop when the window has passed). A target
    // index of 6 or more logs "Invalid Target Index"; a match while one runs is ignored; a match
    // in a transition, or after the window of a state that does not loop, does nothing.
    void MatchTarget(const Vector3f& matchPosition, const Quaternionf& matchRotation, AvatarTarget targetIndex,
                     const MatchTargetWeightMask& weightMask, float startNormalizedTime, float targetNormalizedTime);
    // Initialized, matching, and layer 0 still in the state the match started in.
    bool IsMatchingTarget() const;
    // Lands the part at the next controller step, or cancels the match at once.
    void InterruptMatchTarget(bool completeMatch);
    // Follows the body part at the normalized time through GetTargetPosition and GetTargetRotation.
    void SetTarget(AvatarTarget targetIndex, float targetNormalizedTime);
    const Vector3f& GetTargetPosition() const { return m_Match.targetPosition; }
    Quaternionf GetTargetRotation() const;
    // The running or last match; its window ends at this absolute normalized time of layer 0's state.
    const TargetMatchState& GetTargetMatch() const { return m_Match; }
    float GetMatchEndTime() const;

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
    bool IsInitialized() const { return m_ControllerInstance != nullptr; }
    void InitializeBindings();
    // Frees every record and unlinks from the controller.
    void ClearBindings();
    // Follows the game object's transform into the accumulated root (mask bits 1, 2 and 8).
    void TransformChanged(int mask);

    // The last controller stage's world-space root motion.
    const Vector3f& GetDeltaPosition() const { return m_DeltaPosition; }
    const Quaternionf& GetDeltaRotation() const { return m_DeltaRotation; }
    bool IsVisible() const { return m_Visible; }
    // Whether no visible evaluation with a non-zero delta time has run since binding or since
    // the Animator last came into view.
    bool IsFirstEvaluation() const { return m_FirstEval; }
    // Stores the culling state; an Animator that comes into view while the game plays is posed
    // at once: both stages with the frame's delta time (the controller stage only on its first
    // evaluation).
    void SetVisible(bool visible);
    // Collects the renderers whose visibility decides culling mode 1 and listens to them.
    void InitializeVisibilityCulling();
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

    // Parameters by ID (the CRC-32 of the name): writes check the recorder, the binding, the
    // parameter's existence, its curve and its kind, in this order; reads make no recorder or
    // curve check and give 0 (false) on failure. Bools and triggers share one kind.
    AnimatorParameterResult SetFloat(uint32_t id, float value);
    AnimatorParameterResult SetInteger(uint32_t id, int32_t value);
    AnimatorParameterResult SetBool(uint32_t id, bool value);
    AnimatorParameterResult SetTrigger(uint32_t id) { return SetBool(id, true); }
    AnimatorParameterResult ResetTrigger(uint32_t id) { return SetBool(id, false); }
    AnimatorParameterResult GetFloat(uint32_t id, float& value) const;
    AnimatorParameterResult GetInteger(uint32_t id, int32_t& value) const;
    AnimatorParameterResult GetBool(uint32_t id, bool& value) const;
    // kParameterControlledByCurve when a curve of the clips writes the parameter, else kParameterOk.
    AnimatorParameterResult IsParameterControlledByCurve(uint32_t id) const;
    // Moves the float toward the target by |deltaTime| / (dampTime + |deltaTime|) of the way
    // (seconds); at once for a damp time of 0 or less.
    AnimatorParameterResult SetFloatDamp(uint32_t id, float value, float dampTime, float deltaTime);
    // The warning of a failed parameter call, naming the parameter (or "Hash <id>"), while log
    // warnings are on; codes 0 and 5 are silent.
    void ReportParameterError(AnimatorParameterResult result, const char* name) const;
    void ReportParameterErrorForID(AnimatorParameterResult result, uint32_t id) const;
    bool GetFireEvents() const { return m_FireEvents; }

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

    // IK goals 0 to 3 (left foot, right foot, left hand, right hand) and look-at, in the pose the
    // "OnAnimatorIK" handlers steer; rotations as scripts see them. Any other goal logs
    // "Invalid Goal Index"; without memory the getters give their defaults.
    Vector3f GetIKPosition(velmoro::HumanGoalIndex goal) const;
    void SetIKPosition(velmoro::HumanGoalIndex goal, const Vector3f& position);
    Quaternionf GetIKRotation(velmoro::HumanGoalIndex goal) const;
    void SetIKRotation(velmoro::HumanGoalIndex goal, const Quaternionf& rotation);
    float GetIKPositionWeight(velmoro::HumanGoalIndex goal) const;
    void SetIKPositionWeight(velmoro::HumanGoalIndex goal, float weight);
    float GetIKRotationWeight(velmoro::HumanGoalIndex goal) const;
    void SetIKRotationWeight(velmoro::HumanGoalIndex goal, float weight);
    void SetLookAtPosition(const Vector3f& position);
    void SetLookAtClampWeight(float weight);
    void SetLookAtBodyWeight(float weight);
    void SetLookAtHeadWeight(float weight);
    void SetLookAtEyesWeight(float weight);
    // The pose the IK pass solves for, with the goal rotations in stored form; null without memory.
    const velmoro::HumanPose* GetIKPose() const { return m_Instance != nullptr ? m_IKPose : nullptr; }
    float GetFeetPivotActive() const;
    void SetFeetPivotActive(float active);
    bool GetStabilizeFeet() const;
    void SetStabilizeFeet(bool stabilize);
    bool GetLayersAffectMassCenter() const;
    void SetLayersAffectMassCenter(bool affect);
    float GetPivotWeight() const;
    Vector3f GetPivotPosition() const;
    float GetLeftFeetBottomHeight() const;
    float GetRightFeetBottomHeight() const;

    // The root and, on a humanoid, the body of the IK pose; identity and zero without memory.
    bool IsOptimizable() const { return static_cast<Avatar*>(m_Avatar) != nullptr; }
    float GetHumanScale() const;
    Vector3f GetRootPosition() const;
    void SetRootPosition(const Vector3f& position);
    Quaternionf GetRootRotation() const;
    void SetRootRotation(const Quaternionf& rotation);
    float GetGravityWeight() const;
    Vector3f GetBodyPosition() const;
    void SetBodyPosition(const Vector3f& position);
    Quaternionf GetBodyRotation() const;
    void SetBodyRotation(const Quaternionf& rotation);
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
    static constexpr uint32_t kAllocatorBlockSize = 16384;
    static constexpr uint32_t kSamplingBlockSize = 0x40000;

    // Re-registers with the manager after the controller reference changed.
    void UpdateManagerRegistration();
    void CollectRenderers(Transform& transform);
    void ClearRenderers();
    bool AnyRendererVisible() const;
    static void OnRendererEvent(void* userData, Object* object, ObjectEventType eventType);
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
    // Main thread, before the controller stage: the delta time it advances by in the recorder
    // mode (rewinding places its frame first).
    float PrepareDeltaTime(float deltaTime);
    // Main thread, after a visible evaluation stage: one recorded frame while recording forwards.
    void RecordStep(float deltaTime);
    // In the controller stage of a humanoid, before root motion is integrated: the correction of
    // a running match folded into the step's root motion, and the target body part's world pose.
    void ApplyTargetMatching(bool complete);
    // The memory the stages use from now on; null leaves the Animator uninitialized.
    void SetMemory(velmoro::AnimatorInstance* memory);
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
        return IsStillPlaying(animator, instanceID) && animator->m_Evaluated;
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
    // Flags the Animators whose hierarchy contains another Animator of the list or lies in one.
    static void FindOverlappingAnimators(const dynamic_array<Animator*>& animators, dynamic_array<bool>& overlapping);
    // The stages over the Animators that can play (Runtime/Animation/Animator/AnimatorStages.cpp): the
    // controller jobs, events and root motion; then poses, IK layers and writes. Each drops the
    // Animators its messages stopped.
    class StepList;
    struct StageContext
    {
        AnimatorStageTimes* times;
        AnimatorRoundPlanner* planner;
        bool handOff; // the stage's rounds of enough Animators go to the workers
    };
    static void RunControllerStage(StepList& ready, float deltaTime, const StageContext& context);
    static void RunEvaluationStage(StepList& ready, float deltaTime, const StageContext& context);
    // The stage of the kind over the Animators, handed to the workers or not as the planner (or,
    // without one, their number) says, and timed for the planner.
    static void RunStage(StepList& ready, float deltaTime, int kind, StageContext context,
                         void (*stage)(StepList&, float, const StageContext&));
    // The work of one Animator in a job round, and the stage that takes the time of a run of
    // them that the work does not time itself.
    struct StageJob
    {
        void (*run)(Animator& animator, AnimatorStageTally* tally);
        int64_t AnimatorStageTally::*rest;
    };
    // The job for each of the Animators on the calling thread, timed into `times` when given.
    static void RunStageJobs(Animator* const* animators, int count, const StageJob& job, AnimatorStageTimes* times);
    // One round of the job for every Animator of the list, on the workers when it is long
    // enough to gain from them, waited for.
    // Wakes the workers an update's first round will go to, before the main thread's work ahead
    // of it, when the round is to be handed out.
    static void WakeWorkersAhead(int count, UpdateStages stages, const class AnimatorRoundPlanner* planner);
    static void RunJobRound(const dynamic_array<Animator*>& animators, const StageJob& job, const StageContext& context);
    static void ControllerJob(Animator& animator, AnimatorStageTally* tally);
    // Humanoids: pose, IK requests (and the layers' IK passes, when no script takes part),
    // write; others: write.
    static void EvaluationJob(Animator& animator, AnimatorStageTally* tally);
    static void IKWriteJob(Animator& animator, AnimatorStageTally* tally);
    static const StageJob kControllerJob;
    static const StageJob kEvaluationJob;
    static const StageJob kIKWriteJob;

    // The transform the bindings start from: where the avatar's skeleton sits below the game
    // object, else the game object's own.
    Transform* GetAvatarRoot(Transform& own) const;
    // The transform root motion moves, which the evaluation leaves to it: the game object's own
    // with a human or root-motion avatar, else none.
    const Transform* GetSkipTransform() const;

    // The controller's parameter entry for the ID, or -1.
    int32_t FindParameter(uint32_t id) const;
    AnimatorParameterResult CheckParameterWrite(uint32_t id, int32_t& index) const;
    // A parameter of a kind the test accepts, in the typed array of the controller's values.
    template<class T>
    AnimatorParameterResult WriteParameter(uint32_t id, T value, bool (*accepts)(velmoro::ValueType),
                                           OffsetPtr<T> velmoro::ValueArray::*values);
    template<class T>
    AnimatorParameterResult ReadParameter(uint32_t id, T& value, bool (*accepts)(velmoro::ValueType),
                                          OffsetPtr<T> velmoro::ValueArray::*values) const;
    // The goal's record after the goal check, or null.
    velmoro::HumanGoal* GetGoal(velmoro::HumanGoalIndex goal) const;
    bool IsHumanoid() const;

    PPtr<Avatar> m_Avatar;
    PPtr<RuntimeAnimatorController> m_Controller;
    int32_t m_CullingMode = kCullAlwaysAnimate;
    bool m_ApplyRootMotion = true;
    bool m_AnimatePhysics = false;
    bool m_HasTransformHierarchy = true;

    int m_NormalListIndex = -1;
    int m_FixedListIndex = -1;
    bool m_Visible = false;
    dynamic_array<Renderer*> m_Renderers{kMemDynamicArray}; // culling mode 1: the renderers listened to
    float m_Speed = 1.0f;  // a factor of the delta time, no unit
    bool m_FireEvents = true;
    UserListNode m_ControllerLink;
    UserListNode m_AvatarLink;

    // Every evaluation record lives in this allocator and goes with it.
    velmoro::memory::ChainedAllocator m_Allocator;
    const velmoro::AvatarConstant* m_AvatarConstant = nullptr;
    velmoro::AnimatorInstance* m_Instance = nullptr;
    velmoro::AnimatorEvalInput* m_Input = nullptr;
    velmoro::AnimatorScratch* m_Scratch = nullptr;
    velmoro::AnimatorResult* m_Result = nullptr;
    velmoro::ControllerInstance* m_ControllerInstance = nullptr;
    velmoro::HumanPose* m_IKPose = nullptr; // the goals and look-at of the IK pass, with the memory
    velmoro::ControllerScratch* m_ControllerScratch = nullptr;
    velmoro::ClipPlaybackSet* m_Playbacks = nullptr;
    velmoro::ControllerBinding* m_Binding = nullptr;
    const struct AnimationSetBindings* m_SetBindings = nullptr;
    bool m_ClipsHaveEvents = false; // some clip of the controller, as bound, has animation events

    dynamic_array<Transform*> m_BoundTransforms{kMemAnimation};
    dynamic_array<CurveTarget> m_FloatTargets{kMemAnimation};
    dynamic_array<CurveTarget> m_ObjectTargets{kMemAnimation};
    // Every bound transform and target object, watched for its destruction.
    dynamic_array<Object*> m_WatchedObjects{kMemAnimation};
    uint32_t m_WrittenTransformCount = 0; // leading transform bindings the evaluation writes
    int m_TransformChangedMask = 0;      // sent to the root after writing: 3, or 0xB with a scale

    bool m_LogWarnings = true;
    RecorderMode m_RecorderMode = kRecorderNormal;
    float m_PlaybackTime = 0.0f;         // seconds on the recording's clock
    float m_PendingPlaybackDelta = 0.0f; // seconds the next controller stage advances a placed frame
    size_t m_ContiguousSize = 0;         // of the memory block; 0 while the memory is a tree
    AnimatorRecorder m_Recorder;
    struct SkeletonTransformBindings* m_SkeletonBindings = nullptr;
    velmoro::SkeletonPose* m_SkeletonLocalPose = nullptr;  // without a hierarchy
    velmoro::SkeletonPose* m_SkeletonPoseOutput = nullptr; // without a hierarchy, global
    TargetMatchState m_Match;
    velmoro::memory::ChainedAllocator m_SamplingAllocator; // what one SampleClip makes

    // What a step passes between the main thread and the jobs, together and apart from the
    // settings above, which the main thread reads while other Animators' jobs run.
    float m_StageDeltaTime = 0.0f;  // seconds
    Vector3f m_DeltaPosition = Vector3f(0.0f, 0.0f, 0.0f);
    Quaternionf m_DeltaRotation = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    float m_GravityWeight = 0.0f;
    bool m_Evaluated = false; // a controller stage has filled the values since binding
    bool m_WritePending = false;
    bool m_IKPass = false; // humanoids: the next IK job applies the pose's requests
    bool m_LayerIKInJob = false; // humanoids: the evaluation job also takes the layers' IK passes
    bool m_SkeletonPoseOutputReady = false;
    // Set at binding and when the Animator comes into view; cleared by an evaluation with a
    // non-zero delta time.
    bool m_FirstEval = true;
    // The listeners of the transforms the last write changed, told on the main thread.
    dynamic_array<Transform::RecordedChange> m_TransformChanges{kMemAnimation};
};
