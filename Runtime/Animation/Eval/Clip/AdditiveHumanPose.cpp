/*
 * Turns a sampled human pose into its offset from the pose at the clip's start, for adding onto
 * another pose. MakeAdditiveHumanPose first re-expresses the goals and the root, then fills the
 * reference from the clip's start values and subtracts it in place. Transforms give relative
 * transforms, while muscle values are simply subtracted.
 */
#include "Runtime/Animation/Eval/Clip/AdditiveHumanPose.h"

namespace velmoro
{
namespace
{
// A transform takes seven consecutive slots, three for translation and four for rotation. Goal g
// starts at 14 + 7 * g, so goal 2 uses slots 28 to 34, and there is room for four goals before the
// body slots at 42.
constexpr uint32_t kStartRootSlot = 7;
constexpr uint32_t kStartGoalSlot = 14;
constexpr uint32_t kStartSlotsPerTransform = 7;
constexpr uint32_t kStartBodySlot = 42;
constexpr uint32_t kStartLeftFingerSlot = 94;
constexpr uint32_t kStartRightFingerSlot = 114;

// The start value of slot k, or `absent` when the clip has no curve for it.
float StartValue(const ClipMuscleConstant& clip, uint32_t slot, float absent)
{
    // The index array maps a slot to a curve; a negative or too large index means that the slot
    // has no start value.
    const int32_t curve = clip.m_IndexArray[slot];
    if (curve < 0 || uint32_t(curve) >= clip.m_ValueArrayDeltaCount)
        return absent;
    return clip.m_ValueArrayDelta[uint32_t(curve)].m_Start;
}

void StartTransform(const ClipMuscleConstant& clip, uint32_t slot, math::xform& x)
{
    x.t = math::float4(StartValue(clip, slot, 0.0f), StartValue(clip, slot + 1, 0.0f), StartValue(clip, slot + 2, 0.0f),
                       0.0f);
    // Only the fourth component defaults to 1, so a clip without rotation curves gives the
    // identity. The components are looked up one by one, and normalizing restores unit length when
    // just some are present.
    x.q = math::normalize(math::float4(StartValue(clip, slot + 3, 0.0f), StartValue(clip, slot + 4, 0.0f),
                                       StartValue(clip, slot + 5, 0.0f), StartValue(clip, slot + 6, 1.0f)));
}

// Expresses x in the frame of y, so that y followed by the result leads back to x. With y
// unrotated at (1, 0, 0) and x at (3, 0, 0), the translation is (2, 0, 0).
math::xform Difference(const math::xform& x, const math::xform& y)
{
    // The conjugate is the inverse only for a unit quaternion, so y.q must be normalized.
    const math::float4 inverse = math::quatConj(y.q);
    math::xform r;
    r.t = math::quatMulVec(inverse, x.t - y.t);
    r.q = math::normalize(math::quatMul(inverse, x.q));
    return r;
}
}

void MakeAdditiveHumanPose(const ClipMuscleConstant& clip, HumanPose& pose, const MotionRecord& motion,
                           HumanPose& reference)
{
    // Has to come before the root is multiplied by the motion: the goals are made relative to the
    // root as it was sampled.
    for (int32_t g = 0; g < kGoalCount; ++g)
        pose.m_GoalArray[g].m_X = math::xformInvMul(pose.m_RootX, pose.m_GoalArray[g].m_X);
    pose.m_RootX = math::xformMul(motion.m_MotionX, pose.m_RootX);
    HumanPoseFromStartValues(clip, reference);
    HumanPoseDifference(pose, pose, reference);
}

void HumanPoseFromStartValues(const ClipMuscleConstant& clip, HumanPose& reference)
{
    StartTransform(clip, kStartRootSlot, reference.m_RootX);
    // The slots read for a transform carry no scale, so the root gets unit scale.
    reference.m_RootX.s = math::float4(1.0f, 1.0f, 1.0f, 1.0f);
    for (int32_t g = 0; g < kGoalCount; ++g)
        StartTransform(clip, kStartGoalSlot + kStartSlotsPerTransform * uint32_t(g), reference.m_GoalArray[g].m_X);
    for (int32_t i = 0; i < kMuscleCount; ++i)
        reference.m_DoFArray[i] = StartValue(clip, kStartBodySlot + uint32_t(i), 0.0f);
    for (int32_t i = 0; i < kHandMuscleCount; ++i)
    {
        reference.m_LeftHandPose.m_DoFArray[i] = StartValue(clip, kStartLeftFingerSlot + uint32_t(i), 0.0f);
        reference.m_RightHandPose.m_DoFArray[i] = StartValue(clip, kStartRightFingerSlot + uint32_t(i), 0.0f);
    }
}

// The output may be the same pose as a or b, as in MakeAdditiveHumanPose: each element is computed
// from its own inputs alone, before it is overwritten.
void HumanPoseDifference(HumanPose& out, const HumanPose& a, const HumanPose& b)
{
    out.m_RootX = Difference(a.m_RootX, b.m_RootX);
    for (int32_t g = 0; g < kGoalCount; ++g)
        out.m_GoalArray[g].m_X = Difference(a.m_GoalArray[g].m_X, b.m_GoalArray[g].m_X);
    for (int32_t i = 0; i < kMuscleCount; ++i)
        out.m_DoFArray[i] = a.m_DoFArray[i] - b.m_DoFArray[i];
    for (int32_t i = 0; i < kHandMuscleCount; ++i)
    {
        out.m_LeftHandPose.m_DoFArray[i] = a.m_LeftHandPose.m_DoFArray[i] - b.m_LeftHandPose.m_DoFArray[i];
        out.m_RightHandPose.m_DoFArray[i] = a.m_RightHandPose.m_DoFArray[i] - b.m_RightHandPose.m_DoFArray[i];
    }
}
}
