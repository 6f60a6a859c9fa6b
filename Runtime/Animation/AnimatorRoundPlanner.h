#pragma once

#include <cstdint>

// Decides for each job round of the Animator update whether it goes to the job scheduler's
// workers or stays on the calling thread, from the time such rounds took: handing a round out
// pays only when the work saved outweighs waking the workers and waiting for the slowest, which
// depends on the round's work and on what else the machine runs. A round stays on the calling
// thread when its Animators are few, or when rounds of its kind handed out have lately taken
// longer per Animator than rounds run alone; now and then a round goes the other way, so that
// the choice follows the load. One planner serves one caller (the AnimatorManager's passes).
class AnimatorRoundPlanner
{
public:
    enum RoundKind
    {
        kControllerRound,
        kEvaluationRound,
        kIKRound,
        kRoundKindCount
    };

    // A round of fewer Animators than this is never handed out.
    static constexpr int kMinAnimatorsToHandOff = 16;
    // Every this many rounds of a kind, the round goes the way the estimates do not favour.
    static constexpr uint32_t kRoundsBetweenProbes = 32;

    // Whether the round of `count` Animators goes to the workers.
    bool ShouldHandOff(RoundKind kind, int count, int workerCount);
    // The wall time the round took, as it ran.
    void Record(RoundKind kind, bool handedOff, int count, int64_t nanoseconds);

private:
    // Nanoseconds per Animator of the latest rounds each way, smoothed; 0 before the first.
    struct Estimate
    {
        double alone = 0.0;
        double handedOff = 0.0;
        uint32_t roundsSinceProbe = 0;
    };
    Estimate m_Estimates[kRoundKindCount];
};
