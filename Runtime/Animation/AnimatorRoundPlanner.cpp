/*
 * Chooses whether an Animator update runs on the workers or on the calling thread, by comparing
 * the smoothed nanoseconds per Animator of both ways. An evaluation stage that follows a
 * controller stage of the same count reuses its choice, and Record adds both times to one sum. The
 * next update's ShouldHandOff call closes that sum into the estimate of the way used.
 */
#include "Runtime/Animation/AnimatorRoundPlanner.h"

namespace
{
// Weight of the newest update in an estimate: a few updates follow a change of load.
constexpr double kNewestUpdateWeight = 0.25;

void Smooth(double& estimate, double sample)
{
    // An estimate of 100 and a sample of 200 give 125; 0 stands for no sample yet.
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
    EndUpdate();
    m_AfterController = kind == kControllerStage;
    m_Count = count;
    m_Nanoseconds = 0;
    m_InUpdate = workerCount != 0 && count >= kMinAnimatorsToHandOff;
    if (!m_InUpdate)
        return m_HandingOff = false;
    // Each way is tried once before the estimates decide.
    if (m_HandedOff == 0.0)
        return m_HandingOff = true;
    if (m_Alone == 0.0)
        return m_HandingOff = false;
    const bool favoured = m_HandedOff < m_Alone;
    if (++m_UpdatesSinceProbe < kUpdatesBetweenProbes)
        return m_HandingOff = favoured;
    m_UpdatesSinceProbe = 0;
    return m_HandingOff = !favoured;
}

void AnimatorRoundPlanner::Record(int64_t nanoseconds)
{
    if (m_InUpdate)
        m_Nanoseconds += nanoseconds;
}

void AnimatorRoundPlanner::EndUpdate()
{
    if (m_InUpdate && m_Count > 0)
        Smooth(m_HandingOff ? m_HandedOff : m_Alone, double(m_Nanoseconds) / double(m_Count));
    m_InUpdate = false;
}
