#include "Runtime/Animation/AnimatorRoundPlanner.h"

namespace
{
// Weight of the newest round in an estimate: a few rounds follow a change of load.
constexpr double kNewestRoundWeight = 0.25;

void Smooth(double& estimate, double sample)
{
    estimate = estimate == 0.0 ? sample : estimate + (sample - estimate) * kNewestRoundWeight;
}
}

bool AnimatorRoundPlanner::ShouldHandOff(RoundKind kind, int count, int workerCount)
{
    if (workerCount == 0 || count < kMinAnimatorsToHandOff)
        return false;
    Estimate& estimate = m_Estimates[kind];
    // Each way is tried once before the estimates decide.
    if (estimate.handedOff == 0.0)
        return true;
    if (estimate.alone == 0.0)
        return false;
    const bool favoured = estimate.handedOff < estimate.alone;
    if (++estimate.roundsSinceProbe < kRoundsBetweenProbes)
        return favoured;
    estimate.roundsSinceProbe = 0;
    return !favoured;
}

void AnimatorRoundPlanner::Record(RoundKind kind, bool handedOff, int count, int64_t nanoseconds)
{
    if (count < kMinAnimatorsToHandOff)
        return;
    Estimate& estimate = m_Estimates[kind];
    Smooth(handedOff ? estimate.handedOff : estimate.alone, double(nanoseconds) / double(count));
}
