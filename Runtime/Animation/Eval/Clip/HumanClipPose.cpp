/*
 * Turns a humanoid clip's sampled curves into a pose and separates the root's movement from it as
 * a motion transform. EvaluateClipHumanPose drives the rest: ValuesToHumanPose reads the curves
 * through the clip's slot table, HumanMotionX builds the motion transforms of the current,
 * previous, start, stop and target moments, the loop functions correct the pose, and RootStep
 * gives the movement since the previous time. Mirroring is applied to the finished results, so the
 * steps before it work in the clip's unmirrored space. The motion record brings the previous root
 * and feet in and takes the results out, so those fields must be filled before the call.
 */
#include "Runtime/Animation/Eval/Clip/HumanClipPose.h"

#include <algorithm>

#include "Runtime/Animation/Eval/Clip/ClipSampling.h"
#include "Runtime/Animation/Eval/Clip/HumanClipLoop.h"
#include "Runtime/Animation/Eval/Human/HumanPoseOps.h"
#include "Runtime/Animation/Eval/Math/XformBlend.h"
#include "Runtime/Animation/Eval/Clip/ClipMotion.h"
#include "Runtime/Animation/Eval/Motion/MotionFrame.h"

namespace velmoro
{
namespace
{
constexpr uint32_t kHumanRootSlot = 7;       // "RootT.x" … "RootQ.w"
constexpr uint32_t kHumanGoalSlot = 14;      // goal g from 14 + 7g
constexpr uint32_t kHumanTransformSlots = 7;
// Goals 0 to 3 at seven slots each fill 14 to 41, so the body muscles begin at 42. The groups are
// read by adding an index to their first slot: more than 52 body muscles or 20 left finger muscles
// would run into the next group.
constexpr uint32_t kBodyMuscleSlot = 42;
constexpr uint32_t kLeftFingerSlot = 94;
constexpr uint32_t kRightFingerSlot = 114;
constexpr float kDeltaZeroW = 1.0e-6f;

// `values` is addressed by the curve index from the table, not by the slot; -1 marks a slot
// without a curve.
float SlotValue(const ClipMuscleConstant& clip, const float* values, uint32_t slot, float absent)
{
    const int32_t curve = clip.m_IndexArray[slot];
    return curve != -1 ? values[curve] : absent;
}

math::float4 SlotTranslation(const ClipMuscleConstant& clip, const float* values, uint32_t slot)
{
    return math::float4(SlotValue(clip, values, slot, 0.0f), SlotValue(clip, values, slot + 1, 0.0f),
                        SlotValue(clip, values, slot + 2, 0.0f), 0.0f);
}

math::float4 SlotRotation(const ClipMuscleConstant& clip, const float* values, uint32_t slot)
{
    // With all four curves absent this is (0, 0, 0, 1), the identity, so normalize is not handed a
    // zero vector.
    return math::normalize(math::float4(SlotValue(clip, values, slot, 0.0f), SlotValue(clip, values, slot + 1, 0.0f),
                                        SlotValue(clip, values, slot + 2, 0.0f), SlotValue(clip, values, slot + 3, 1.0f)));
}

math::xform WithUnitScale(math::xform x)
{
    x.s = math::float4(1.0f, 1.0f, 1.0f, 1.0f);
    return x;
}

// base (X, L, F) of the motion transform: the position, lowered to the lower foot with
// m_HeightFromFeet, and the yaw.
void MotionBase(const ClipMuscleConstant& clip, const math::xform& root, const math::xform& leftFoot,
                const math::xform& rightFoot, math::float4& position, math::float4& rotation)
{
    position = root.t;
    if (clip.m_HeightFromFeet)
    {
        // The feet are in the root's frame, so they are brought into the root's own space before
        // heights are compared. A root at height 1.0 with feet at 0.1 and 0.05 gives 0.05; as the
        // root takes part in the minimum, the base never lies above it.
        const float left = math::xformMul(root, leftFoot).t.y;
        const float right = math::xformMul(root, rightFoot).t.y;
        position.y = std::min(root.t.y, std::min(left, right));
    }
    rotation = YawRotation(root.q);
}

// The root step with its rotation turned to w ≥ 0 and unit scale.
math::xform DeltaWithPositiveW(math::xform delta)
{
    delta.s = math::float4(1.0f, 1.0f, 1.0f, 1.0f);
    const math::float4 q = delta.q;
    // Dividing by w and normalising gives q and -q, which are the same rotation, one form: (0,
    // -0.6, 0, -0.8) becomes (0, 0.75, 0, 1), then (0, 0.6, 0, 0.8). A w of exactly 0 would divide
    // by zero; the small substitute keeps the axis of the half turn and leaves w just above 0.
    const float inverseW = math::rcp(q.w == 0.0f ? kDeltaZeroW : q.w);
    delta.q = math::normalize(math::float4(q.x * inverseW, q.y * inverseW, q.z * inverseW, 1.0f));
    return delta;
}

math::xform RootStep(const ClipMuscleConstant& clip, const ClipEvalInput& input, float current, float previous,
                     const math::xform& previousMotion, const math::xform& currentMotion, const math::xform& startMotion,
                     const math::xform& stopMotion)
{
    if (!clip.m_LoopTime)
        return input.time == input.previousTime ? math::xform() : math::xformInvMul(previousMotion, currentMotion);
    const float step = current - previous;
    // A step of more than half a cycle is read as a wrap. Going from 0.9 to 0.1 gives -0.8, so the
    // path runs from the previous motion to the stop, then from the start to the current motion.
    // Subtracting the times alone would yield a jump back over the clip.
    if (step < -0.5f)
        return math::xformInvMul(previousMotion, math::xformMul(stopMotion, math::xformInvMul(startMotion, currentMotion)));
    // The same wrap when playing backwards: from 0.1 to 0.9 the path runs back to the start, then
    // from the stop back to the current motion.
    if (step > 0.5f)
        return math::xformInvMul(previousMotion, math::xformMul(startMotion, math::xformInvMul(stopMotion, currentMotion)));
    return current == previous ? math::xform() : math::xformInvMul(previousMotion, currentMotion);
}

math::xform MirrorTarget(int32_t kind, const math::xform& x)
{
    // Kinds 2 and 3 are the feet and 4 and 5 the hands, since a goal's index is its kind minus 2.
    if (kind <= 1)
        return MirrorX(x);
    return kind <= 3 ? FootMirror(x) : HandMirror(x);
}
}

void ValuesToHumanPose(const ClipMuscleConstant& clip, const float* values, HumanPose& pose)
{
    pose.m_RootX.t = SlotTranslation(clip, values, kHumanRootSlot);
    pose.m_RootX.q = SlotRotation(clip, values, kHumanRootSlot + 3);
    pose.m_RootX.s = math::float4(1.0f, 1.0f, 1.0f, 1.0f);
    for (int32_t g = 0; g < kGoalCount; ++g)
    {
        const uint32_t slot = kHumanGoalSlot + kHumanTransformSlots * uint32_t(g);
        pose.m_GoalArray[g].m_X.t = SlotTranslation(clip, values, slot);
        pose.m_GoalArray[g].m_X.q = SlotRotation(clip, values, slot + 3);
    }
    for (int32_t i = 0; i < kMuscleCount; ++i)
        pose.m_DoFArray[i] = SlotValue(clip, values, kBodyMuscleSlot + uint32_t(i), 0.0f);
    for (int32_t i = 0; i < kHandMuscleCount; ++i)
    {
        pose.m_LeftHandPose.m_DoFArray[i] = SlotValue(clip, values, kLeftFingerSlot + uint32_t(i), 0.0f);
        pose.m_RightHandPose.m_DoFArray[i] = SlotValue(clip, values, kRightFingerSlot + uint32_t(i), 0.0f);
    }
}

math::xform SampleRootX(const ClipMuscleConstant& clip, ClipPlayback& playback, float clipTime)
{
    return SampleSlotX(clip, playback, clipTime, kHumanRootSlot);
}

math::xform SampleGoalX(const ClipMuscleConstant& clip, ClipPlayback& playback, float clipTime, int32_t goal)
{
    return SampleSlotX(clip, playback, clipTime, kHumanGoalSlot + kHumanTransformSlots * uint32_t(goal));
}

math::xform HumanMotionX(const ClipMuscleConstant& clip, const math::xform& root, const math::xform& leftFoot,
                         const math::xform& rightFoot)
{
    math::float4 p, r, p0, r0;
    MotionBase(clip, root, leftFoot, rightFoot, p, r);
    // The clip's start pose is the reference: the keep options measure from it and the loop blend
    // options pin the motion to it.
    MotionBase(clip, clip.m_StartX, clip.m_LeftFootStartX, clip.m_RightFootStartX, p0, r0);
    // The keep options must run before the loop blend options, because they also move the
    // reference to zero. With a height of 1.2 and a start height of 1.0, keeping gives 0.2,
    // pinning alone gives 1.0, and both together give 0.
    if (clip.m_KeepOriginalPositionY)
    {
        p.y -= p0.y;
        p0.y = 0.0f;
    }
    if (clip.m_KeepOriginalPositionXZ)
    {
        p.x -= p0.x;
        p.z -= p0.z;
        p0.x = 0.0f;
        p0.z = 0.0f;
    }
    if (clip.m_KeepOriginalOrientation)
    {
        r = math::normalize(math::quatMul(r, math::quatConj(r0)));
        r0 = math::quatIdentity();
    }
    // Pinned to the reference, the rotation is the same for each moment passed through here, so
    // the turn stays in the pose root and leaves the root motion. The position options below do
    // the same for their axes.
    if (clip.m_LoopBlendOrientation)
        r = r0;
    if (clip.m_LoopBlendPositionY)
        p.y = p0.y;
    if (clip.m_LoopBlendPositionXZ)
    {
        p.x = p0.x;
        p.z = p0.z;
    }
    math::xform motion;
    // The orientation offset and the level come last, so they also act on pinned components.
    motion.q = math::normalize(math::quatMul(r, OrientationOffsetRotation(clip.m_OrientationOffsetY)));
    motion.t = math::float4(p.x, p.y + clip.m_Level, p.z, 0.0f);
    return motion;
}

void EvaluateClipHumanPose(const ClipMuscleConstant& clip, const ClipEvalInput& input, const float* values,
                           MotionRecord& motion, HumanPose& pose, ClipPlayback& playback)
{
    // Times, mirror, the root and feet at the stop.
    const float cycleOffset = clip.m_CycleOffset + input.cycleOffset;
    const float current =
        ClipTime(input.time, clip.m_StartTime, clip.m_StopTime, cycleOffset, clip.m_LoopTime, input.reverse).normalizedTime;
    const float previous = ClipTime(input.previousTime, clip.m_StartTime, clip.m_StopTime, cycleOffset, clip.m_LoopTime,
                                    input.reverse).normalizedTime;
    const bool targetAtStop = input.targetTime == 1.0f;
    // A target time of exactly 1 bypasses ClipTime and stands for the stop frame at full weight;
    // its root is then stopRoot, not a sample.
    ClipTimeResult target{clip.m_StopTime, 1.0f};
    if (!targetAtStop)
        target = ClipTime(input.targetTime, clip.m_StartTime, clip.m_StopTime, cycleOffset, clip.m_LoopTime, input.reverse);
    const bool mirrored = clip.m_Mirror != input.mirror;
    const HumanPose& delta = clip.m_DeltaPose;
    // The stop pose is not sampled but rebuilt from the start pose and the stored delta.
    const math::xform stopRoot = TransformMulInverse(clip.m_StartX, delta.m_RootX);
    // MotionBase reads the feet only with m_HeightFromFeet, so the stop feet, like the target feet
    // below, are worked out only then.
    math::xform stopLeftFoot, stopRightFoot;
    if (clip.m_HeightFromFeet)
    {
        stopLeftFoot = TransformMulInverse(clip.m_LeftFootStartX, delta.m_GoalArray[kLeftFootGoal].m_X);
        stopRightFoot = TransformMulInverse(clip.m_RightFootStartX, delta.m_GoalArray[kRightFootGoal].m_X);
    }

    // The sampled pose and the target samples.
    ValuesToHumanPose(clip, values, pose);
    // The sampled root and goals are set aside because the pose's own fields are overwritten
    // below, while the motion transforms and the loop blend still need them in their sampled
    // frames.
    const math::xform root = pose.m_RootX;
    LoopBlendFrames frames;
    for (int32_t g = 0; g < kGoalCount; ++g)
        frames.rootGoals[g] = pose.m_GoalArray[g].m_X;
    TargetFrames targetFrames;
    targetFrames.kind = input.targetIndex;
    targetFrames.targetWeight = target.normalizedTime;
    targetFrames.targetRoot = targetAtStop ? stopRoot : SampleRootX(clip, playback, target.time);
    if (input.targetIndex >= 2)
    {
        // Flipping the lowest bit swaps sides, foot 0 with 1 and hand 2 with 3. The partner is
        // sampled because mirroring the finished target moves it to the requested side.
        int32_t goal = input.targetIndex - 2;
        if (mirrored)
            goal ^= 1;
        targetFrames.goal = goal;
        targetFrames.targetGoal = SampleGoalX(clip, playback, target.time, goal);
    }
    math::xform targetLeftFoot, targetRightFoot;
    if (clip.m_HeightFromFeet)
    {
        targetLeftFoot = SampleGoalX(clip, playback, target.time, kLeftFootGoal);
        targetRightFoot = SampleGoalX(clip, playback, target.time, kRightFootGoal);
    }

    // Motion transforms: current, previous, start, stop, target.
    const math::xform previousRoot = motion.m_PrevRootX;
    const math::xform currentMotion =
        HumanMotionX(clip, root, frames.rootGoals[kLeftFootGoal], frames.rootGoals[kRightFootGoal]);
    // This reads the previous feet while they are still in the previous root's frame. The record
    // gets them back in the previous motion's frame, so it must be refilled before another
    // evaluation.
    const math::xform previousMotion = HumanMotionX(clip, previousRoot, motion.m_PrevLeftFootX, motion.m_PrevRightFootX);
    const math::xform startMotion = HumanMotionX(clip, clip.m_StartX, clip.m_LeftFootStartX, clip.m_RightFootStartX);
    const math::xform stopMotion = HumanMotionX(clip, stopRoot, stopLeftFoot, stopRightFoot);
    targetFrames.targetMotion = HumanMotionX(clip, targetFrames.targetRoot, targetLeftFoot, targetRightFoot);

    // The pose relative to the motion, then the loop blend.
    frames.poseRoot = math::xformInvMul(currentMotion, WithUnitScale(root));
    // These placements stand without loop blend; otherwise ApplyLoopBlend writes the goals again
    // from the corrected root.
    for (int32_t g = 0; g < kGoalCount; ++g)
        pose.m_GoalArray[g].m_X = math::xformMul(frames.poseRoot, frames.rootGoals[g]);
    frames.previousPoseRoot = math::xformInvMul(previousMotion, WithUnitScale(previousRoot));
    frames.previousLeftFoot = motion.m_PrevLeftFootX;
    frames.previousRightFoot = motion.m_PrevRightFootX;
    const bool loopBlend = clip.m_LoopTime && clip.m_LoopBlend;
    if (loopBlend)
    {
        // The root delta is filled in only under the condition that ComputeTargetX also tests
        // before using it.
        targetFrames.rootDelta = LoopRootDelta(clip, startMotion, stopMotion, stopRoot);
        ApplyLoopBlend(clip, targetFrames.rootDelta, current, previous, frames, pose);
    }
    else
    {
        // ApplyLoopBlend would have moved the previous feet into the previous motion's frame, so
        // without it that step is done here.
        frames.previousLeftFoot = math::xformMul(frames.previousPoseRoot, frames.previousLeftFoot);
        frames.previousRightFoot = math::xformMul(frames.previousPoseRoot, frames.previousRightFoot);
    }
    pose.m_RootX = frames.poseRoot;
    motion.m_MotionX = currentMotion;
    motion.m_PrevLeftFootX = frames.previousLeftFoot;
    motion.m_PrevRightFootX = frames.previousRightFoot;
    motion.m_DX = DeltaWithPositiveW(
        RootStep(clip, input, current, previous, previousMotion, currentMotion, startMotion, stopMotion));

    if (mirrored)
    {
        HumanPoseMirror(pose);
        motion.m_DX = MirrorX(motion.m_DX);
        // The sides swap as well as mirror, so the left foot is saved before the mirrored right
        // one replaces it.
        const math::xform left = motion.m_PrevLeftFootX;
        motion.m_PrevLeftFootX = FootMirror(motion.m_PrevRightFootX);
        motion.m_PrevRightFootX = FootMirror(left);
    }

    // The offset is the sum of the clip's and the input's, as in the ClipTime calls, so that
    // cycles and sampled times are counted from the same position.
    targetFrames.cycles = loopBlend ? TargetCycles(input.time, input.targetTime, cycleOffset, targetAtStop) : 0;
    targetFrames.currentMotion = currentMotion;
    targetFrames.startMotion = startMotion;
    targetFrames.stopMotion = stopMotion;
    const math::xform targetX = ComputeTargetX(clip, targetFrames);
    motion.m_TargetX = mirrored ? MirrorTarget(input.targetIndex, targetX) : targetX;
}
}
