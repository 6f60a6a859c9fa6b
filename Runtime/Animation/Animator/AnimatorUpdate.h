#pragma once

#include <cstdint>

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/dynamic_array.h"

class Animator;
class AnimatorRoundPlanner;
struct AnimatorStageTally;
struct AnimatorStageTimes;

// The Animators' update: the controller stage (state machines and clips into values) and the
// evaluation stage (values into the scene) run over a list of Animators, their per-Animator work
// as jobs in as few rounds as the stages allow; and what one Animator's step passes between the
// main thread and its jobs, which each Animator holds.
class AnimatorUpdate
{
public:
    enum UpdateStages
    {
        kControllerStage = 1,
        kEvaluationStage = 2,
        kBothStages = 3
    };

    // Runs the stages on the Animators, on the job scheduler's workers when a round is long
    // enough to gain from them (the planner's choice when one is given, which learns from the
    // rounds' times). Animators whose bindings cannot be built are skipped; values are written on
    // the main thread where hierarchies overlap. An Animator that a script destroys or switches
    // off during the update drops out of it at once. With `times` the update adds where its time
    // went.
    static void UpdateAnimators(Animator* const* animators, int count, float deltaTime, UpdateStages stages,
                                AnimatorStageTimes* times = nullptr, AnimatorRoundPlanner* planner = nullptr);

    // The last controller stage's world-space root motion.
    const Vector3f& GetDeltaPosition() const { return m_DeltaPosition; }
    const Quaternionf& GetDeltaRotation() const { return m_DeltaRotation; }
    // Whether no visible evaluation with a non-zero delta time has run since binding or since
    // the Animator last came into view.
    bool IsFirstEvaluation() const { return m_FirstEval; }

private:
    friend class Animator;

    // The stages over the Animators that can play (AnimatorStages.cpp): the controller jobs,
    // events and root motion; then poses, IK layers and writes. Each drops the Animators its
    // messages stopped.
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
    // Wakes the workers an update's first round will go to, before the main thread's work ahead
    // of it, when the round is to be handed out.
    static void WakeWorkersAhead(int count, UpdateStages stages, const AnimatorRoundPlanner* planner);
    // One round of the job for every Animator of the list, on the workers when it is long
    // enough to gain from them, waited for.
    static void RunJobRound(const dynamic_array<Animator*>& animators, const StageJob& job,
                            const StageContext& context);
    static void ControllerJob(Animator& animator, AnimatorStageTally* tally);
    // Humanoids: pose, IK requests (and the layers' IK passes, when no script takes part),
    // write; others: write.
    static void EvaluationJob(Animator& animator, AnimatorStageTally* tally);
    static void IKWriteJob(Animator& animator, AnimatorStageTally* tally);
    static const StageJob kControllerJob;
    static const StageJob kEvaluationJob;
    static const StageJob kIKWriteJob;
    // Flags the Animators whose hierarchy contains another Animator of the list or lies in one.
    static void FindOverlappingAnimators(const dynamic_array<Animator*>& animators, dynamic_array<bool>& overlapping);

    // What a step passes between the main thread and the jobs, together and apart from the
    // Animator's settings, which the main thread reads while other Animators' jobs run.
    float m_StageDeltaTime = 0.0f; // seconds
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
