/*
 * Turns muscle values into node rotations, then places the hips so that the body root computed
 * from the result meets the pose's own root. Root and goals are first scaled and moved by rootX,
 * then the muscles of unmapped bones are folded into their neighbours. The body root depends on
 * the posed limbs, so the order is fixed: rotations, global pose, body root, hips. A separate
 * muscle pose comes last and leaves the hips as placed.
 */
#include "Runtime/Animation/Eval/Human/HumanSkeletonPose.h"

#include "Runtime/Animation/Eval/Human/HumanBodyRoot.h"
#include "Runtime/Animation/Eval/Human/HumanTables.h"
#include "Runtime/Animation/Eval/Human/MuscleRotation.h"

namespace velmoro
{
namespace
{
constexpr float kShoulderDownUpShare = 0.15f;
constexpr float kShoulderFrontBackShare = 0.28125f;

// An axis without a muscle has index -1 and reads as 0; LeftLowerLeg, for one, has none about y.
float MuscleOf(const float* muscles, int32_t index)
{
    return index < 0 ? 0.0f : muscles[index];
}

// Adds `count` muscles from `from` on into those from `to` on and clears them.
void FoldMuscles(float* muscles, int32_t from, int32_t to, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
    {
        // Adding keeps what the receiving bone already has: without a neck, 0.2 in muscle 6 and
        // 0.3 in muscle 9 become 0 and 0.5. The sum is not clamped.
        muscles[to + i] += muscles[from + i];
        muscles[from + i] = 0.0f;
    }
}

// Relies on Front-Back following Down-Up in both bones. A left shoulder Down-Up of 1 adds 0.15 to
// muscle 36; the arm's twist is untouched.
void FoldShoulder(float* muscles, int32_t shoulderDownUp, int32_t armDownUp)
{
    muscles[armDownUp] += kShoulderDownUpShare * muscles[shoulderDownUp];
    muscles[armDownUp + 1] += kShoulderFrontBackShare * muscles[shoulderDownUp + 1];
    muscles[shoulderDownUp] = 0.0f;
    muscles[shoulderDownUp + 1] = 0.0f;
}

void CopyMuscles(HumanPose& destination, const HumanPose& source)
{
    HumanPoseCopy(destination, source, true);
}
}

void HumanPoseFoldMissingBones(const Human& human, HumanPose& pose)
{
    float* const muscles = pose.m_DoFArray;
    if (human.m_HumanBoneIndex[kNeck] == -1)
        FoldMuscles(muscles, 6, 9, 3);
    if (human.m_HumanBoneIndex[kChest] == -1)
        FoldMuscles(muscles, 3, 0, 3);
    if (human.m_HumanBoneIndex[kLeftShoulder] == -1)
        FoldShoulder(muscles, 34, 36);
    if (human.m_HumanBoneIndex[kRightShoulder] == -1)
        FoldShoulder(muscles, 43, 45);
}

void HumanBoneMusclesToRotation(const Human& human, const HumanPose& pose, SkeletonPose& localPose, int32_t bone)
{
    const math::float4 m(MuscleOf(pose.m_DoFArray, HumanBoneMuscle(bone, kAxisX)),
                         MuscleOf(pose.m_DoFArray, HumanBoneMuscle(bone, kAxisY)),
                         MuscleOf(pose.m_DoFArray, HumanBoneMuscle(bone, kAxisZ)), 0.0f);
    MusclesToRotation(*human.m_Skeleton, localPose, m, human.m_HumanBoneIndex[bone]);
}

void HandPoseToSkeletonRotations(const Hand& hand, const Skeleton& skeleton, const HandPose& handPose,
                                 SkeletonPose& localPose)
{
    for (int32_t finger = 0; finger < kFingerCount; ++finger)
        for (int32_t phalanx = 0; phalanx < kPhalanxCount; ++phalanx)
        {
            const int32_t node = hand.m_HandBoneIndex[finger * kPhalanxCount + phalanx];
            if (node == -1)
                continue;
            const float* const muscles = handPose.m_DoFArray + finger * kFingerMuscleCount;
            // A finger's four slots are proximal stretch, spread, intermediate stretch and distal
            // stretch, so phalanx 2 reads slot 3.
            const float z = muscles[phalanx == 0 ? 0 : phalanx + 1];
            const float y = phalanx == 0 ? muscles[1] : 0.0f;
            MusclesToRotation(skeleton, localPose, math::float4(0.0f, y, z, 0.0f), node);
        }
}

void HumanPoseToSkeletonRotations(const Human& human, const HumanPose& pose, SkeletonPose& localPose)
{
    // The hips, bone 0, have no muscles and are skipped, so a second pass leaves their placement
    // intact.
    for (int32_t bone = 1; bone < kHumanBoneCount; ++bone)
        if (human.m_HumanBoneIndex[bone] != -1)
            HumanBoneMusclesToRotation(human, pose, localPose, bone);
    if (human.m_HasLeftHand && !human.m_LeftHand.IsNull())
        HandPoseToSkeletonRotations(*human.m_LeftHand, *human.m_Skeleton, pose.m_LeftHandPose, localPose);
    if (human.m_HasRightHand && !human.m_RightHand.IsNull())
        HandPoseToSkeletonRotations(*human.m_RightHand, *human.m_Skeleton, pose.m_RightHandPose, localPose);
}

void HumanPoseToSkeletonPose(const Human& human, const HumanPose& pose, const HumanPose* musclePose, const math::xform& rootX,
                             HumanPose& out, SkeletonPose& localPose, SkeletonPose& globalPose)
{
    const float scale = human.m_Scale;
    const HumanPose& source = musclePose != nullptr ? *musclePose : pose;
    HumanPoseCopy(out, pose, false);
    // Scaling comes before rootX is applied, so rootX's own translation stays unscaled.
    out.m_RootX.t = pose.m_RootX.t * scale;
    out.m_RootX = math::xformMul(rootX, out.m_RootX);
    for (int32_t g = 0; g < kGoalCount; ++g)
    {
        math::xform goal = source.m_GoalArray[g].m_X;
        goal.t = goal.t * scale;
        math::xform& placed = out.m_GoalArray[g].m_X;
        placed = math::xformMul(rootX, goal);
        if (g == kLeftFootGoal || g == kRightFootGoal)
        {
            // The offset follows the placed rotation and scale: a length of 0.1 at scale 2 moves
            // the goal 0.2 along its -x.
            const float length = FootBoneLength(human, g == kLeftFootGoal);
            placed.t += math::quatMulVec(placed.q, math::float4(-length, 0.0f, 0.0f, 0.0f) * placed.s);
        }
    }

    const Skeleton& skeleton = *human.m_Skeleton;
    // Nodes that get no muscle rotation keep the reference pose, so this must precede the
    // rotations.
    SkeletonPoseCopy(*human.m_SkeletonPose, localPose);
    HumanPoseFoldMissingBones(human, out);
    HumanPoseToSkeletonRotations(human, out, localPose);
    SkeletonPoseComputeGlobal(skeleton, localPose, globalPose);
    const math::xform bodyRoot = HumanComputeRootX(human, globalPose);
    const uint32_t hips = uint32_t(human.m_HumanBoneIndex[kHips]);
    const math::float4 inverse = math::quatConj(bodyRoot.q);
    localPose.m_X[hips].t = math::quatMulVec(inverse, globalPose.m_X[hips].t - bodyRoot.t);
    localPose.m_X[hips].q = math::normalize(math::quatMul(inverse, globalPose.m_X[hips].q));
    localPose.m_X[hips].s = globalPose.m_X[hips].s;
    if (musclePose != nullptr)
    {
        // The new muscles arrive unfolded, so the fold runs again. The root in out has to survive
        // this copy, as node 0 takes it below.
        CopyMuscles(out, *musclePose);
        HumanPoseFoldMissingBones(human, out);
        HumanPoseToSkeletonRotations(human, out, localPose);
    }
    localPose.m_X[0] = out.m_RootX;
}
}
