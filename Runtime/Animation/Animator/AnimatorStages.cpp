// The Animators' update stages over a list of Animators (AnimatorUpdate): the job rounds, the
// main-thread work between them, and the Animators a script destroyed or switched off on the way.
#include "Runtime/Animation/Animator/Animator.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "Runtime/Animation/Animator/AnimatorRoundPlanner.h"
#include "Runtime/Animation/Animator/AnimatorStageTimes.h"
#include "Runtime/Animation/Eval/Controller/ControllerBinding.h"
#include "Runtime/Animation/Eval/Controller/ControllerConstant.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Threads/ThreadAffineRange.h"
#include "Runtime/Utilities/Prefetch.h"
#include "Runtime/Animation/Eval/Controller/AnimatorRecords.h"

namespace
{
// Animators of a round per thread: at least this many, so that a thread's work (a microsecond
// or more per Animator) outweighs the fraction of a microsecond it costs the scheduler and the
// cache lines neighbouring runs share.
constexpr int kMinAnimatorsPerRun = 8;

// How far ahead of the main thread's walk over a step's Animators their data is asked for: far
// enough for the lines to arrive from another processor's cache, two steps deep.
constexpr size_t kStepDataAhead = 8;
constexpr size_t kRootPoseAhead = 4;

// How long workers woken ahead of an update's first round keep looking for it: longer than the
// main thread's work before the round, which is binding and preparing the Animators.
constexpr std::chrono::microseconds kWorkersLookAhead(200);
}

// One step's list of Animators, each with the instance ID it had when the step took it on.
class AnimatorUpdate::StepList
{
public:
    void Add(Animator* animator, int instanceID)
    {
        m_Animators.push_back(animator);
        m_IDs.push_back(instanceID);
    }
    void Add(Animator* animator) { Add(animator, animator->GetInstanceID()); }
    // Drops the Animators that cannot go on: destroyed, or unbound.
    void DropStopped()
    {
        KeepOnly([](const Animator* animator, int instanceID) {
            return Animator::IsStillPlaying(animator, instanceID);
        });
    }
    // Drops the Animators whose bindings are gone, where nothing could have destroyed them.
    void DropUnbound()
    {
        KeepOnly([](const Animator* animator, int) { return animator->IsInitialized(); });
    }
    // Asks for the main thread's data of the Animators a little ahead of the i-th.
    void PrefetchAhead(size_t i) const
    {
        if (i + kStepDataAhead < m_Animators.size())
            m_Animators[i + kStepDataAhead]->PrefetchStepData();
        if (i + kRootPoseAhead < m_Animators.size())
            m_Animators[i + kRootPoseAhead]->PrefetchRootPose();
    }
    size_t size() const { return m_Animators.size(); }
    bool empty() const { return m_Animators.empty(); }
    Animator* operator[](size_t i) const { return m_Animators[i]; }
    int InstanceID(size_t i) const { return m_IDs[i]; }
    const dynamic_array<Animator*>& Animators() const { return m_Animators; }

private:
    template<class Keep>
    void KeepOnly(Keep&& keep)
    {
        size_t kept = 0;
        for (size_t i = 0; i < m_Animators.size(); ++i)
        {
            if (!keep(m_Animators[i], m_IDs[i]))
                continue;
            m_Animators[kept] = m_Animators[i];
            m_IDs[kept++] = m_IDs[i];
        }
        m_Animators.resize_uninitialized(kept);
        m_IDs.resize_uninitialized(kept);
    }

    dynamic_array<Animator*> m_Animators{kMemTempAlloc};
    dynamic_array<int> m_IDs{kMemTempAlloc};
};

void AnimatorUpdate::RunStageJobs(Animator* const* animators, int count, const StageJob& job, AnimatorStageTimes* times)
{
    if (times == nullptr)
    {
        for (int i = 0; i < count; ++i)
            job.run(*animators[i], nullptr);
        return;
    }
    // The run is timed whole: what its jobs do not time themselves is the job's own stage.
    AnimatorStageTally tally;
    int64_t run = 0;
    {
        AnimatorStageClock clock(&run);
        for (int i = 0; i < count; ++i)
            job.run(*animators[i], &tally);
    }
    tally.*job.rest += run - (tally.controller + tally.humanPose + tally.ik + tally.write);
    times->Add(tally);
}

void AnimatorUpdate::RunJobRound(const dynamic_array<Animator*>& animators, const StageJob& job,
                                 const StageContext& context)
{
    if (animators.empty())
        return;
    AnimatorStageTimes* const times = context.times;
    AnimatorStageClock clock(times != nullptr ? &times->jobRounds : nullptr);
    const int count = static_cast<int>(animators.size());
    JobScheduler* const scheduler = GetJobScheduler();
    if (!context.handOff || scheduler == nullptr || count < 2 * kMinAnimatorsPerRun)
        return RunStageJobs(animators.data(), count, job, times);
    // An Animator's job takes about a microsecond or more: queued one by one, the scheduler's
    // bookkeeping would cost more than the jobs. Each thread takes one run of neighbouring
    // Animators instead, the same run at every round of the same list, so that an Animator's
    // records, values and transforms stay in the cache of the thread that worked on them last.
    struct Round
    {
        Animator* const* animators;
        const StageJob& job;
        AnimatorStageTimes* times;
    };
    Round round{animators.data(), job, times};
    const JobRangeFunction runRange = [](void* data, int begin, int end) {
        const Round& round = *static_cast<const Round*>(data);
        RunStageJobs(round.animators + begin, end - begin, round.job, round.times);
    };
    const int threads = std::min(scheduler->GetWorkerCount() + 1, count / kMinAnimatorsPerRun);
    ThreadAffineReport report;
    ParallelForByThread(scheduler, runRange, &round, count, threads, times != nullptr ? &report : nullptr);
    if (times == nullptr)
        return;
    ++times->handOffs;
    times->pieces += report.pieces;
    times->callerPieces += report.callerPieces;
    times->stolenPieces += report.stolenPieces;
    times->lastJoin += report.lastJoinNanoseconds;
    times->callerWait += report.callerWaitNanoseconds;
}

void AnimatorUpdate::RunStage(StepList& ready, float deltaTime, int kind, StageContext context,
                              void (*stage)(StepList&, float, const StageContext&))
{
    const int count = static_cast<int>(ready.size());
    JobScheduler* const scheduler = GetJobScheduler();
    const int workers = scheduler != nullptr ? scheduler->GetWorkerCount() : 0;
    const auto stageKind = static_cast<AnimatorRoundPlanner::StageKind>(kind);
    context.handOff = context.planner != nullptr ? context.planner->ShouldHandOff(stageKind, count, workers)
                                                 : workers != 0 && count >= AnimatorRoundPlanner::kMinAnimatorsToHandOff;
    int64_t elapsed = 0;
    {
        AnimatorStageClock clock(context.planner != nullptr ? &elapsed : nullptr);
        stage(ready, deltaTime, context);
    }
    if (context.planner != nullptr)
        context.planner->Record(elapsed);
}

void AnimatorUpdate::UpdateAnimators(Animator* const* animators, int count, float deltaTime, UpdateStages stages,
                                     AnimatorStageTimes* times, AnimatorRoundPlanner* planner)
{
    const StageContext context{times, planner, false};
    const int64_t jobsBefore = times != nullptr ? times->jobRounds : 0;
    {
        AnimatorStageClock total(times != nullptr ? &times->mainThreadOnly : nullptr);
        WakeWorkersAhead(count, stages, planner);
        if (times != nullptr)
            ++times->updates;
        // The Animators that can play, bound on the main thread first. The list is the step's own:
        // Animators that scripts add or remove on the way do not change it.
        StepList ready;
        for (int i = 0; i < count; ++i)
        {
            if (animators[i] != nullptr && animators[i]->EnsureInitialized())
                ready.Add(animators[i]);
        }
        if (!ready.empty() && (stages & kControllerStage))
            RunStage(ready, deltaTime, AnimatorRoundPlanner::kControllerStage, context, &RunControllerStage);
        if (!ready.empty() && (stages & kEvaluationStage))
            RunStage(ready, deltaTime, AnimatorRoundPlanner::kEvaluationStage, context, &RunEvaluationStage);
    }
    // The main thread's share is the whole call but for the job rounds in it.
    if (times != nullptr)
        times->mainThreadOnly -= times->jobRounds - jobsBefore;
}

void AnimatorUpdate::WakeWorkersAhead(int count, UpdateStages stages, const AnimatorRoundPlanner* planner)
{
    JobScheduler* const scheduler = GetJobScheduler();
    const int workers = scheduler != nullptr ? scheduler->GetWorkerCount() : 0;
    const auto kind = (stages & kControllerStage) ? AnimatorRoundPlanner::kControllerStage : AnimatorRoundPlanner::kEvaluationStage;
    const bool handOff = planner != nullptr ? planner->WillHandOff(kind, count, workers)
                                            : workers != 0 && count >= AnimatorRoundPlanner::kMinAnimatorsToHandOff;
    if (!handOff || count < 2 * kMinAnimatorsPerRun)
        return;
    // The workers the first round's runs go to (RunJobRound).
    const int threads = std::min(workers + 1, count / kMinAnimatorsPerRun);
    scheduler->WakeWorkersAhead(threads - 1, kWorkersLookAhead);
}

// Events and root motion reach receivers, which may destroy or switch off any Animator: once one
// has run, each Animator is looked up again before its turn, and the list is cleared of those
// that stopped at the end.
void AnimatorUpdate::RunControllerStage(StepList& ready, float deltaTime, const StageContext& context)
{
    // Placing a recorded frame can fail and leave an Animator unbound: it sits this update out.
    for (size_t i = 0; i < ready.size(); ++i)
        ready[i]->m_Update.m_StageDeltaTime = ready[i]->m_Recording.PrepareDeltaTime(deltaTime);
    ready.DropUnbound();
    RunJobRound(ready.Animators(), kControllerJob, context);
    bool receiversRan = false;
    for (size_t i = 0; i < ready.size(); ++i)
    {
        if (!receiversRan)
            ready.PrefetchAhead(i);
        Animator* const animator = ready[i];
        if (receiversRan && !Animator::IsStillPlaying(animator, ready.InstanceID(i)))
            continue;
        const bool fired = animator->FireAnimationEvents();
        receiversRan = receiversRan || fired;
        if (!fired || Animator::IsStillPlaying(animator, ready.InstanceID(i)))
            receiversRan = animator->ApplyRootMotion() || receiversRan;
    }
    if (receiversRan)
        ready.DropStopped();
}

// Visible Animators only. Humanoids take their pose, the IK requests and their write in the
// round where the others write, then one IK round per layer for those whose layer asks for it
// ("OnAnimatorIK" sets its requests). Where no humanoid's object takes "OnAnimatorIK", no script
// runs between these rounds: the humanoids that write apart from the others then take their
// layers' IK passes in the first round, before its write. An Animator below another one's
// transform writes into its hierarchy: such Animators run their writing jobs on the main thread,
// in list order, after the others of each round.
void AnimatorUpdate::RunEvaluationStage(StepList& ready, float deltaTime, const StageContext& context)
{
    dynamic_array<bool> overlaps(kMemTempAlloc);
    FindOverlappingAnimators(ready.Animators(), overlaps);
    StepList visible, humans;
    dynamic_array<bool> humanOverlaps(kMemTempAlloc);
    dynamic_array<Animator*> separate(kMemTempAlloc), inOrder(kMemTempAlloc);
    uint32_t maxLayers = 0;
    bool ikReceivers = false;
    for (size_t i = 0; i < ready.size(); ++i)
    {
        Animator* const animator = ready[i];
        if (!animator->m_Culling.IsVisible())
            continue;
        visible.Add(animator, ready.InstanceID(i));
        (overlaps[i] ? inOrder : separate).push_back(animator);
        animator->m_Update.m_LayerIKInJob = false;
        if (!animator->IsHumanConstant() || !animator->m_Update.m_Evaluated)
            continue;
        humans.Add(animator, ready.InstanceID(i));
        humanOverlaps.push_back(overlaps[i]);
        animator->m_Update.m_IKPass = true;
        maxLayers = std::max(maxLayers, animator->m_Memory.binding->controller->m_LayerCount);
        ikReceivers = ikReceivers || animator->HasOnAnimatorIKReceivers();
    }
    for (size_t i = 0; i < humans.size() && !ikReceivers; ++i)
        humans[i]->m_Update.m_LayerIKInJob = !humanOverlaps[i];
    const auto runRound = [&context](const dynamic_array<Animator*>& jobs, const dynamic_array<Animator*>& onMainThread, const StageJob& job) {
        RunJobRound(jobs, job, context);
        RunStageJobs(onMainThread.data(), int(onMainThread.size()), job, context.times);
    };
    runRound(separate, inOrder, kEvaluationJob);
    // "OnAnimatorIK" reaches scripts, which may destroy or switch off any Animator, its own or
    // another: once one has run, each is looked up again.
    bool receiversRan = false;
    for (uint32_t layer = 0; layer < maxLayers; ++layer)
    {
        separate.clear();
        inOrder.clear();
        for (size_t i = 0; i < humans.size(); ++i)
        {
            Animator* const animator = humans[i];
            if (animator->m_Update.m_LayerIKInJob ||
                (receiversRan && !Animator::IsStillEvaluating(animator, humans.InstanceID(i))))
                continue;
            const velmoro::ControllerConstant& controller = *animator->m_Memory.binding->controller;
            animator->m_Update.m_IKPass = layer < controller.m_LayerCount && controller.m_LayerArray[layer]->m_IKPass;
            if (!animator->m_Update.m_IKPass)
                continue;
            const bool sent = animator->SendOnAnimatorIK(int(layer));
            receiversRan = receiversRan || sent;
            if (!sent || Animator::IsStillEvaluating(animator, humans.InstanceID(i)))
                animator->ApplyScriptIKPose();
        }
        for (size_t i = 0; i < humans.size(); ++i)
        {
            Animator* const animator = humans[i];
            if ((!receiversRan || Animator::IsStillEvaluating(animator, humans.InstanceID(i))) &&
                animator->m_Update.m_IKPass)
                (humanOverlaps[i] ? inOrder : separate).push_back(animator);
        }
        runRound(separate, inOrder, kIKWriteJob);
    }
    for (size_t i = 0; i < visible.size(); ++i)
    {
        if (!receiversRan)
            visible.PrefetchAhead(i);
        Animator* const animator = visible[i];
        if (receiversRan && !Animator::IsStillPlaying(animator, visible.InstanceID(i)))
            continue;
        const bool wrote = animator->WriteSceneValues();
        receiversRan = receiversRan || wrote;
        if (wrote && !Animator::IsStillPlaying(animator, visible.InstanceID(i)))
            continue;
        animator->m_Recording.RecordStep(deltaTime);
        if (deltaTime != 0.0f)
            animator->m_Update.m_FirstEval = false;
    }
}

void AnimatorUpdate::ControllerJob(Animator& animator, AnimatorStageTally*)
{
    animator.RunController(animator.m_Update.m_StageDeltaTime);
}

void AnimatorUpdate::EvaluationJob(Animator& animator, AnimatorStageTally* tally)
{
    if (animator.IsHumanConstant())
    {
        {
            AnimatorStageClock clock(tally != nullptr ? &tally->humanPose : nullptr);
            animator.EvaluateHumanPose();
        }
        AnimatorStageClock clock(tally != nullptr ? &tally->ik : nullptr);
        animator.ApplyIK();
        if (animator.m_Update.m_LayerIKInJob)
            animator.ApplyLayerIKPasses();
    }
    animator.WriteTransformValues();
}

void AnimatorUpdate::IKWriteJob(Animator& animator, AnimatorStageTally* tally)
{
    {
        AnimatorStageClock clock(tally != nullptr ? &tally->ik : nullptr);
        animator.ApplyIK();
    }
    animator.WriteTransformValues();
}

const AnimatorUpdate::StageJob AnimatorUpdate::kControllerJob{&AnimatorUpdate::ControllerJob,
                                                              &AnimatorStageTally::controller};
const AnimatorUpdate::StageJob AnimatorUpdate::kEvaluationJob{&AnimatorUpdate::EvaluationJob,
                                                              &AnimatorStageTally::write};
const AnimatorUpdate::StageJob AnimatorUpdate::kIKWriteJob{&AnimatorUpdate::IKWriteJob, &AnimatorStageTally::write};

void Animator::PrefetchStepData() const
{
    PrefetchLine(&m_Update.m_StageDeltaTime);
    PrefetchLine(&m_Update.m_TransformChanges);
    if (m_Memory.instance != nullptr)
        PrefetchArray(&m_Memory.instance->rootX, 1);
    if (const Tamso::GameObject* const gameObject = GetGameObject())
        gameObject->PrefetchMessageData();
}

void Animator::PrefetchRootPose() const
{
    const Tamso::GameObject* const gameObject = GetGameObject();
    if (const Transform* const root = gameObject != nullptr ? gameObject->GetTransform() : nullptr)
        root->PrefetchPose();
    PrefetchArray(m_Update.m_TransformChanges.data(), m_Update.m_TransformChanges.size());
}

void AnimatorUpdate::FindOverlappingAnimators(const dynamic_array<Animator*>& animators,
                                              dynamic_array<bool>& overlapping)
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
    AnimatorUpdate::UpdateAnimators(&self, 1, deltaTime, AnimatorUpdate::kBothStages);
}
