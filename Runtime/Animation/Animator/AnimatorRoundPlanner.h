#pragma once

#include <cstdint>

// Decides for the Animator update whether its stages hand their job rounds to the job
// scheduler's workers or keep them on the calling thread, from the time updates took each way:
// handing rounds out pays only when the work saved outweighs waking the workers, waiting for the
// slowest, and the main thread's work between the rounds finding the Animators' data in other
// processors' caches, which depends on the work and on what else the machine runs. One choice
// holds for a controller stage and the evaluation stage after it, and their times together judge
// it. An update stays on the calling thread when its Animators are few, or when updates handed
// out have lately taken longer per Animator than updates run alone; now and then a few go the
// other way, so that the choice follows the load. The first update after a change of way finds
// the Animators' data in the caches of the threads of the other way and is not counted: only
// updates that follow one of their own way judge it. One planner serves one caller (a list of
// the AnimatorManager).
class AnimatorRoundPlanner
{
public:
    enum StageKind
    {
        kControllerStage,
        kEvaluationStage
    };

    // An update of fewer Animators than this is never handed out.
    static constexpr int kMinAnimatorsToHandOff = 16;
    // Every this many updates, kProbeUpdates updates go the way the estimates do not favour (and
    // as many go each way before the estimates decide).
    static constexpr uint32_t kUpdatesBetweenProbes = 128;
    static constexpr uint32_t kProbeUpdates = 2;

    // Whether the stage of `count` Animators hands its rounds to the workers. A controller stage
    // (or an evaluation stage after another evaluation stage) begins an update and chooses; an
    // evaluation stage after a controller stage keeps that choice.
    bool ShouldHandOff(StageKind kind, int count, int workerCount);
    // What ShouldHandOff will say for the stage, without choosing: for waking the workers ahead
    // of an update that hands its rounds out.
    bool WillHandOff(StageKind kind, int count, int workerCount) const;
    // The wall time the stage took.
    void Record(int64_t nanoseconds);

private:
    // The update so far is over: its time per Animator goes into the estimate of its way.
    void EndUpdate();
    // The way of an update with a choice.
    bool ChooseWay();
    // The way the next update with a choice goes with the given estimates, and whether it
    // begins a probe.
    bool NextWay(double alone, double handedOff, bool& beginsProbe) const;
    // The first update of kProbeUpdates that go the given way, which it returns.
    bool StartProbe(bool handOff);

    // Nanoseconds per Animator of the latest updates each way, smoothed; 0 before the first.
    double m_Alone = 0.0;
    double m_HandedOff = 0.0;
    uint32_t m_UpdatesSinceProbe = 0;
    // Updates still to go the way of the probe under way.
    uint32_t m_ProbeLeft = 0;
    bool m_ProbeHandsOff = false;
    // The way of the latest update that had a choice, once there was one.
    bool m_HadUpdate = false;
    bool m_LastHandedOff = false;
    // The update under way: its choice, whether its time counts, its Animators and time so far.
    bool m_InUpdate = false;
    bool m_HandingOff = false;
    bool m_Counted = false;
    bool m_AfterController = false;
    int m_Count = 0;
    int64_t m_Nanoseconds = 0;
};
