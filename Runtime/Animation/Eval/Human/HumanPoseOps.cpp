/*
 * Scales, composes and mirrors whole human poses element by element, with transforms going through
 * the math library and muscles handled as plain floats. The mirror combines a sign table for the
 * central muscles, range swaps for the limbs and three transform mirrors. Each of those steps
 * undoes itself, so mirroring a pose twice gives back the original.
 */
#include "Runtime/Animation/Eval/Human/HumanPoseOps.h"

#include <algorithm>

#include "Runtime/Animation/Eval/Math/XformBlend.h"

namespace velmoro
{
namespace
{
// Body muscles 0 to 17 (spine, chest, neck, head, eyes, jaw): "Front-Back", "Nod Down-Up",
// "Down-Up" and "Jaw Close" keep their sign; "Left-Right", "Twist", "Tilt", "Turn" and
// "In-Out" change it. Each eye keeps its own muscles.
constexpr float kMirrorSigns[18] = {1, -1, -1, 1, -1, -1, 1, -1, -1, 1, -1, -1, 1, -1, 1, -1, 1, -1};
// The ranges are contiguous and fill the muscle array after the 18 central ones: 18 + 2 × 8 + 2 ×
// 9 = 52, which is kMuscleCount.
constexpr int kLeftLegFirst = 18, kRightLegFirst = 26, kLegMuscles = 8;
constexpr int kLeftArmFirst = 34, kRightArmFirst = 43, kArmMuscles = 9;

math::xform MirroredTranslation(const math::xform& x)
{
    math::xform r = x;
    r.t.x = -x.t.x;
    return r;
}
}

void HumanPoseWeight(HumanPose& out, const HumanPose& in, float w)
{
    out.m_RootX = math::TransformWeight(in.m_RootX, w);
    for (int32_t g = 0; g < kGoalCount; ++g)
        out.m_GoalArray[g].m_X = math::TransformWeight(in.m_GoalArray[g].m_X, w);
    for (int32_t i = 0; i < kMuscleCount; ++i)
        out.m_DoFArray[i] = w * in.m_DoFArray[i];
    for (int32_t i = 0; i < kHandMuscleCount; ++i)
    {
        out.m_LeftHandPose.m_DoFArray[i] = w * in.m_LeftHandPose.m_DoFArray[i];
        out.m_RightHandPose.m_DoFArray[i] = w * in.m_RightHandPose.m_DoFArray[i];
    }
}

void HumanPoseAdd(HumanPose& out, const HumanPose& a, const HumanPose& b)
{
    // The order of a and b matters for the transforms, though not for the muscle sums below.
    out.m_RootX = math::xformMul(a.m_RootX, b.m_RootX);
    for (int32_t g = 0; g < kGoalCount; ++g)
        out.m_GoalArray[g].m_X = math::xformMul(a.m_GoalArray[g].m_X, b.m_GoalArray[g].m_X);
    // Sums are not clamped, so 0.7 + 0.6 leaves the nominal range at 1.3.
    for (int32_t i = 0; i < kMuscleCount; ++i)
        out.m_DoFArray[i] = a.m_DoFArray[i] + b.m_DoFArray[i];
    for (int32_t i = 0; i < kHandMuscleCount; ++i)
    {
        out.m_LeftHandPose.m_DoFArray[i] = a.m_LeftHandPose.m_DoFArray[i] + b.m_LeftHandPose.m_DoFArray[i];
        out.m_RightHandPose.m_DoFArray[i] = a.m_RightHandPose.m_DoFArray[i] + b.m_RightHandPose.m_DoFArray[i];
    }
}

void HumanPoseMirror(HumanPose& pose)
{
    for (int i = 0; i < 18; ++i)
        pose.m_DoFArray[i] *= kMirrorSigns[i];
    // Limb muscles trade places without a sign change; the sign table covers the central muscles
    // alone.
    std::swap_ranges(pose.m_DoFArray + kLeftArmFirst, pose.m_DoFArray + kLeftArmFirst + kArmMuscles,
                     pose.m_DoFArray + kRightArmFirst);
    std::swap_ranges(pose.m_DoFArray + kLeftLegFirst, pose.m_DoFArray + kLeftLegFirst + kLegMuscles,
                     pose.m_DoFArray + kRightLegFirst);
    HumanGoal* const goals = pose.m_GoalArray;
    // The left goals are saved first because the next assignments overwrite them before the right
    // side reads them.
    const math::xform leftFoot = goals[0].m_X, leftHand = goals[2].m_X;
    goals[0].m_X = FootMirror(goals[1].m_X);
    goals[1].m_X = FootMirror(leftFoot);
    goals[2].m_X = HandMirror(goals[3].m_X);
    goals[3].m_X = HandMirror(leftHand);
    pose.m_RootX = MirrorX(pose.m_RootX);
    std::swap(pose.m_LeftHandPose.m_DoFArray, pose.m_RightHandPose.m_DoFArray);
}

math::xform MirrorX(const math::xform& x)
{
    math::xform r = MirroredTranslation(x);
    // A reflection in x keeps the sense of a turn about x and reverses turns about y and z.
    r.q = math::float4(x.q.x, -x.q.y, -x.q.z, x.q.w);
    return r;
}

math::xform FootMirror(const math::xform& x)
{
    math::xform r = MirroredTranslation(x);
    // Equals the MirrorX rotation multiplied on the right by a half turn about y, (0, 1, 0, 0). An
    // identity rotation therefore becomes that half turn.
    r.q = math::float4(x.q.z, x.q.w, x.q.x, x.q.y);
    return r;
}

math::xform HandMirror(const math::xform& x)
{
    math::xform r = MirroredTranslation(x);
    // Equals the MirrorX rotation multiplied on the right by a half turn about z, (0, 0, 1, 0).
    r.q = math::float4(-x.q.y, -x.q.x, x.q.w, x.q.z);
    return r;
}
}
