/*
 * Decides for each update whether its work is handed off or done alone, by comparing smoothed
 * times per animator of both ways. A controller stage and the evaluation stage after it form one
 * update and share one decision. Recorded times add up until the next update begins, which closes
 * the sum into the estimate of the way used. Probes regularly retry the slower way.
 */
#include "Runtime/Animation/Animator/AnimatorRoundPlanner.h"

namespace
{
// Weight of the newest update in an estimate: a few updates follow a change of load.
constexpr double kNewestUpdateWeight = 0.25;

void Smooth(double& estimate, double sample)
{
    // An estimate of 0 means not measured yet, so the first sample is taken whole; after that, 10
    // with a sample of 20 becomes 12.5.
    estimate = estimate == 0.0 ? sample : estimate + (sample - estimate) * kNewestUpdateWeight;
}
}

bool AnimatorRoundPlanner::ShouldHandOff(StageKind kind, int count, int workerCount)
{
    if (kind == kEvaluationStage && m_AfterController && m_InUpdate && count == m_Count)
    {
        m_AfterController = false;
        return m_HandingOff;
    }
    // Must run before the count, the time and the way are overwritten, as it still needs those of
    // the previous update.
    EndUpdate();
    m_AfterController = kind == kControllerStage;
    m_Count = count;
    m_Nanoseconds = 0;
    m_InUpdate = workerCount != 0 && count >= kMinAnimatorsToHandOff;
    if (!m_InUpdate)
        return m_HandingOff = false;
    m_HandingOff = ChooseWay();
    // The first update after a change of way is left out of the estimates. The comparison needs
    // the previous way, so it comes before that is replaced.
    m_Counted = m_HadUpdate && m_LastHandedOff == m_HandingOff;
    m_HadUpdate = true;
    m_LastHandedOff = m_HandingOff;
    return m_HandingOff;
}

// Foretells what ShouldHandOff would answer now, working on copies of the estimates so that asking
// changes nothing.
bool AnimatorRoundPlanner::WillHandOff(StageKind kind, int count, int workerCount) const
{
    if (kind == kEvaluationStage && m_AfterController && m_InUpdate && count == m_Count)
        return m_HandingOff;
    if (workerCount == 0 || count < kMinAnimatorsToHandOff)
        return false;
    // The update under way ends first and goes into its estimate.
    double alone = m_Alone, handedOff = m_HandedOff;
    if (m_InUpdate && m_Counted && m_Count > 0)
        Smooth(m_HandingOff ? handedOff : alone, double(m_Nanoseconds) / double(m_Count));
    bool beginsProbe = false;
    return NextWay(alone, handedOff, beginsProbe);
}

bool AnimatorRoundPlanner::NextWay(double alone, double handedOff, bool& beginsProbe) const
{
    beginsProbe = m_ProbeLeft == 0;
    if (m_ProbeLeft > 0)
        return m_ProbeHandsOff;
    // Each way is tried before the estimates decide.
    if (handedOff == 0.0)
        return true;
    if (alone == 0.0)
        return false;
    const bool favoured = handedOff < alone;
    if (m_UpdatesSinceProbe + 1 < kUpdatesBetweenProbes)
    {
        beginsProbe = false;
        return favoured;
    }
    // The slower way gets a probe, since its estimate would otherwise never change and a shift in
    // load would go unnoticed.
    return !favoured;
}

bool AnimatorRoundPlanner::ChooseWay()
{
    bool beginsProbe = false;
    const bool handOff = NextWay(m_Alone, m_HandedOff, beginsProbe);
    ++m_UpdatesSinceProbe;
    if (beginsProbe)
        return StartProbe(handOff);
    if (m_ProbeLeft > 0)
        --m_ProbeLeft;
    return handOff;
}

bool AnimatorRoundPlanner::StartProbe(bool handOff)
{
    m_ProbeHandsOff = handOff;
    // The update that starts the probe counts as its first, hence one less remains.
    m_ProbeLeft = kProbeUpdates - 1;
    m_UpdatesSinceProbe = 0;
    return handOff;
}

void AnimatorRoundPlanner::Record(int64_t nanoseconds)
{
    if (m_InUpdate)
        m_Nanoseconds += nanoseconds;
}

void AnimatorRoundPlanner::EndUpdate()
{
    if (m_InUpdate && m_Counted && m_Count > 0)
        Smooth(m_HandingOff ? m_HandedOff : m_Alone, double(m_Nanoseconds) / double(m_Count));
    m_InUpdate = false;
}
