/*
 * Closes the gap between a looping humanoid clip's last and first pose, and places the target of
 * target matching relative to the current motion transform. Both rest on the root delta that
 * LoopRootDelta derives: ApplyLoopBlend applies it at the current and previous normalized times,
 * ComputeTargetX at the target's. TargetCycles supplies the count that ComputeTargetX turns into
 * extra root motion. No state is kept between calls; results are returned or written into the
 * frames and pose passed in.
 */
#include "Runtime/Animation/Eval/Clip/HumanClipLoop.h"

#include <cmath>

#include "Runtime/Animation/Eval/Human/HumanPoseOps.h"
#include "Runtime/Animation/Eval/Math/XformBlend.h"

namespace velmoro
{
namespace
{
math::xform UnitScale(math::xform x)
{
    x.s = math::float4(1.0f, 1.0f, 1.0f, 1.0f);
    return x;
}

// g with its rotation and scale, not its translation, composed with the weighted delta.
math::xform LoopGoal(const math::xform& goal, const math::xform& weightedDelta)
{
    math::xform r = goal;
    r.q = math::normalize(math::quatMul(goal.q, weightedDelta.q));
    r.s = goal.s * weightedDelta.s;
    return r;
}

// The loop-corrected previous foot: PPR′ · (F · W(ΔF, w)).
math::xform LoopPreviousFoot(const math::xform& previousRoot, const math::xform& foot, const math::xform& footDelta,
                             float weight)
{
    return math::xformMul(previousRoot, math::xformMul(foot, math::TransformWeight(footDelta, weight)));
}

// The integral part of a cycle position, toward zero.
double WholeCycles(float position)
{
    float whole = 0.0f;
    std::modf(position, &whole);
    return double(whole);
}
}

math::xform LoopRootDelta(const ClipMuscleConstant& clip, const math::xform& startMotion, const math::xform& stopMotion,
                          const math::xform& stopRoot)
{
    // Each root is taken in its own motion frame, so the travel carried by the motion transforms
    // drops out and the mismatch of the poses remains. Multiplying stopPoseRoot by the resulting
    // delta on its right gives startPoseRoot.
    const math::xform startPoseRoot = math::xformInvMul(startMotion, UnitScale(clip.m_StartX));
    const math::xform stopPoseRoot = math::xformInvMul(stopMotion, UnitScale(stopRoot));
    return math::xformInvMul(stopPoseRoot, startPoseRoot);
}

void ApplyLoopBlend(const ClipMuscleConstant& clip, const math::xform& rootDelta, float currentWeight, float previousWeight,
                    LoopBlendFrames& frames, HumanPose& pose)
{
    const HumanPose& delta = clip.m_DeltaPose;
    HumanPose weighted;
    HumanPoseWeight(weighted, delta, currentWeight);

    // The goals below are placed by frames.poseRoot, so the root has to be corrected first.
    frames.poseRoot = math::xformMul(frames.poseRoot, math::TransformWeight(rootDelta, currentWeight));
    for (int32_t g = 0; g < kGoalCount; ++g)
        pose.m_GoalArray[g].m_X = math::xformMul(frames.poseRoot, LoopGoal(frames.rootGoals[g], weighted.m_GoalArray[g].m_X));
    // The muscles are added to what the pose holds, so a second call on the same pose would add
    // the delta twice.
    for (int32_t i = 0; i < kMuscleCount; ++i)
        pose.m_DoFArray[i] += weighted.m_DoFArray[i];
    for (int32_t i = 0; i < kHandMuscleCount; ++i)
    {
        pose.m_LeftHandPose.m_DoFArray[i] += weighted.m_LeftHandPose.m_DoFArray[i];
        pose.m_RightHandPose.m_DoFArray[i] += weighted.m_RightHandPose.m_DoFArray[i];
    }

    // The previous feet use the unweighted delta with previousWeight, because `weighted` already
    // holds the current time's share.
    const math::xform previousRoot =
        math::xformMul(frames.previousPoseRoot, math::TransformWeight(rootDelta, previousWeight));
    frames.previousLeftFoot = LoopPreviousFoot(previousRoot, frames.previousLeftFoot, delta.m_GoalArray[kLeftFootGoal].m_X,
                                               previousWeight);
    frames.previousRightFoot = LoopPreviousFoot(previousRoot, frames.previousRightFoot,
                                                delta.m_GoalArray[kRightFootGoal].m_X, previousWeight);
}

uint64_t TargetCycles(float time, float targetTime, float cycleOffset, bool targetAtStop)
{
    // Without this check a target time of positive infinity would saturate to UINT64_MAX cycles
    // below.
    if (!std::isfinite(targetTime))
        return 0;
    // Time 0.5, target time 2.25 and offset 0.25 give positions 0.75 and 2.5, so cycles 0 and 2
    // and a result of 2.
    const double current = WholeCycles(time + cycleOffset);
    const double target = targetAtStop ? 0.0 : WholeCycles(targetTime + cycleOffset);
    const double cycles = target - current;
    // The negated comparison also returns 0 for a NaN difference, such as one from a NaN `time`.
    if (!(cycles > 0.0))
        return 0;
    // Casting a double beyond the range of uint64_t is undefined, so large counts saturate.
    return cycles >= 18446744073709551615.0 ? UINT64_MAX : uint64_t(cycles);
}

math::xform ComputeTargetX(const ClipMuscleConstant& clip, const TargetFrames& target)
{
    const bool loopBlend = clip.m_LoopTime && clip.m_LoopBlend;
    const math::xform root = UnitScale(target.targetRoot);
    math::xform t = target.targetMotion;
    if (target.kind == 1)
        t = loopBlend ? math::xformMul(root, math::TransformWeight(target.rootDelta, target.targetWeight)) : root;
    else if (target.kind >= 2)
    {
        if (loopBlend)
        {
            // Unlike the pose goals in ApplyLoopBlend, the target goal takes its delta with the
            // translation.
            const math::xform goalDelta = clip.m_DeltaPose.m_GoalArray[target.goal].m_X;
            const math::xform correctedRoot = math::xformMul(root, math::TransformWeight(target.rootDelta, target.targetWeight));
            t = math::xformMul(correctedRoot,
                               math::xformMul(target.targetGoal, math::TransformWeight(goalDelta, target.targetWeight)));
        }
        else
            t = math::xformMul(root, target.targetGoal);
    }
    if (loopBlend && target.cycles > 0)
    {
        const math::xform cycle = math::TransformPower(math::xformInvMul(target.startMotion, target.stopMotion), target.cycles);
        // The target is expressed in its own motion frame, moved by the cycles and brought back.
        // For kind 0 the innermost product is the identity, so the motion transform itself moves.
        t = math::xformMul(target.targetMotion, math::xformMul(cycle, math::xformInvMul(target.targetMotion, t)));
    }
    return math::xformInvMul(target.currentMotion, t);
}
}
