/*
 * Carries the human skeleton pose over to the avatar's nodes. The twist works on a copy, which
 * leaves the scratch's localPose as it was and uses globalPose and workPose as working space. The
 * hips are then moved from the body root to their avatar parent by way of global transforms, and
 * one indexed copy writes the result out. The two poses change between local and global form in
 * place, so the order of the steps in ApplyHumanSkeletonToAvatarPose matters.
 */
#include "Runtime/Animation/Eval/Passes/AvatarPoseOutput.h"

#include "Runtime/Animation/Eval/Human/MuscleRotation.h"

namespace velmoro
{
namespace
{
struct TwistPair
{
    int32_t bone;
    int32_t child;
    float Human::*factor;
};

// The lower pair comes first because twisting an upper bone rewrites its child's rotation. In the
// other order, the twist released by the upper arm would reach the forearm and be partly passed on
// to the hand.
const TwistPair kTwistPairs[] = {
    {kLeftLowerArm, kLeftHand, &Human::m_ForeArmTwist},   {kLeftUpperArm, kLeftLowerArm, &Human::m_ArmTwist},
    {kRightLowerArm, kRightHand, &Human::m_ForeArmTwist}, {kRightUpperArm, kRightLowerArm, &Human::m_ArmTwist},
    {kLeftLowerLeg, kLeftFoot, &Human::m_LegTwist},       {kLeftUpperLeg, kLeftLowerLeg, &Human::m_UpperLegTwist},
    {kRightLowerLeg, kRightFoot, &Human::m_LegTwist},     {kRightUpperLeg, kRightLowerLeg, &Human::m_UpperLegTwist}};

constexpr int32_t kHipsNode = 1; // the human skeleton's hips, under node 0
}

void TwistBone(const Human& human, SkeletonPose& pose, SkeletonPose& work, int32_t bone, int32_t child,
               const math::float4& factor)
{
    const Skeleton& skeleton = *human.m_Skeleton;
    const uint32_t b = uint32_t(human.m_HumanBoneIndex[bone]);
    const uint32_t c = uint32_t(human.m_HumanBoneIndex[child]);
    const math::float4 before = pose.m_X[b].q;
    math::float4 m = RotationToMuscles(skeleton, pose, int32_t(b));
    // Lane x is the twist; the other lanes go back unchanged.
    m.x *= factor.x;
    MusclesToRotation(skeleton, work, m, int32_t(b));
    const math::float4 after = work.m_X[b].q;
    pose.m_X[b].q = after;
    // The child becomes after⁻¹ · before · child, so after · child' equals before · child. If
    // `before` is a twist of 40° and `after` one of 20°, the child takes the missing 20° in front
    // of its own rotation.
    pose.m_X[c].q = math::normalize(math::quatMul(math::quatMul(math::quatConj(after), before), pose.m_X[c].q));
}

void HumanTwistDistribution(const Human& human, SkeletonPose& pose, SkeletonPose& work)
{
    for (const TwistPair& pair : kTwistPairs)
        TwistBone(human, pose, work, pair.bone, pair.child, math::float4(human.*pair.factor));
}

void ApplyHumanSkeletonToAvatarPose(const AvatarConstant& avatar, const AnimatorEvalInput&, AnimatorResult& result,
                                    const AnimatorInstance& instance, AnimatorScratch& scratch)
{
    if (!avatar.IsHuman())
        return;
    const Human& human = *avatar.m_Human;
    const Skeleton& humanSkeleton = *human.m_Skeleton;
    const Skeleton& avatarSkeleton = *avatar.m_AvatarSkeleton;
    const int32_t parent = avatar.m_HumanSkeletonIndexArray[0];
    SkeletonPose& twisted = *scratch.globalPose;
    SkeletonPose& avatarPose = *result.avatarPose;

    SkeletonPoseCopy(*scratch.localPose, twisted);
    HumanTwistDistribution(human, twisted, *scratch.workPose);
    SkeletonPoseCopy(*avatar.m_AvatarSkeletonPose, avatarPose);
    avatarPose.m_X[0] = instance.rootX;
    // From here the avatar nodes from `parent` up to the root hold global transforms, while the
    // others stay local.
    SkeletonPoseComputeGlobalChain(avatarSkeleton, avatarPose, avatarPose, parent, 0);
    // Node 0 still holds the body root here, which fixes the hips' global transform before node 0
    // is replaced.
    SkeletonPoseComputeGlobalChain(humanSkeleton, twisted, twisted, kHipsNode, kHipsNode);
    // Must precede the return to local form, which overwrites the parent's global transform.
    // Without rotation or scale, hips at global height 1.0 over a parent at 0.2 get a local height
    // of 0.8.
    twisted.m_X[0] = avatarPose.m_X[uint32_t(parent)];
    SkeletonPoseComputeLocalChain(avatarSkeleton, avatarPose, avatarPose, parent, 0);
    SkeletonPoseComputeLocalChain(humanSkeleton, twisted, twisted, kHipsNode, kHipsNode);
    // The indexed copy also writes human node 0 to `parent`, so node 0 must hold the parent's
    // local transform by then, not its global one.
    twisted.m_X[0] = avatarPose.m_X[uint32_t(parent)];
    SkeletonPoseCopyByIndex(twisted, avatarPose, avatar.m_HumanSkeletonIndexCount, avatar.m_HumanSkeletonIndexArray.Get());
}
}
