/*
 * Finds a human's body root from a posed skeleton: the centre of mass as translation and the
 * torso's facing as rotation. HumanComputeRootX averages the segment centres by bone mass and
 * takes the rotation from HumanComputeBodyOrientation. The positions are combined across bones, so
 * the pose must be global, not local. Upper legs and upper arms must be mapped, as the orientation
 * reads them unchecked.
 */
#include "Runtime/Animation/Eval/Human/HumanBodyRoot.h"

#include "Runtime/Animation/Eval/Human/MuscleRotation.h"

namespace velmoro
{
namespace
{
constexpr float kThird = 0.33333334f;

struct BonePositions
{
    const Human& human;
    const SkeletonPose& pose;

    bool Has(int32_t bone) const { return human.m_HumanBoneIndex[bone] != -1; }
    // Needs a mapped bone: an index of -1 would turn into 4294967295 and read far outside the
    // pose.
    math::float4 operator()(int32_t bone) const { return pose.m_X[uint32_t(human.m_HumanBoneIndex[bone])].t; }
    math::float4 Mid(int32_t a, int32_t b) const { return ((*this)(a) + (*this)(b)) * 0.5f; }
};

math::float4 Cross(const math::float4& a, const math::float4& b)
{
    return math::float4(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f);
}
}

math::float4 HumanSegmentCenter(const Human& human, const SkeletonPose& globalPose, int32_t bone)
{
    const BonePositions p{human, globalPose};
    switch (bone)
    {
    case kHips:
        return (p(kLeftUpperLeg) + p(kRightUpperLeg) + p(kSpine)) * kThird;
    case kLeftUpperLeg:
        return p.Mid(kLeftUpperLeg, kLeftLowerLeg);
    case kRightUpperLeg:
        return p.Mid(kRightUpperLeg, kRightLowerLeg);
    case kLeftLowerLeg:
        return p.Mid(kLeftLowerLeg, kLeftFoot);
    case kRightLowerLeg:
        return p.Mid(kRightLowerLeg, kRightFoot);
    case kSpine:
        if (p.Has(kChest))
            return p.Mid(kSpine, kChest);
        // Without a chest the segment reaches up to the shoulders. The weights 0.1 + 0.45 + 0.45
        // sum to 1: a spine at height 1.0 and both upper arms at 1.4 give 1.36.
        return p(kSpine) * 0.1f + (p(kLeftUpperArm) + p(kRightUpperArm)) * 0.45f;
    case kChest:
        // One missing bone of the three switches to the upper arms, which keeps unmapped bones out
        // of the average.
        if (p.Has(kNeck) && p.Has(kLeftShoulder) && p.Has(kRightShoulder))
            return (p(kChest) + p(kNeck) + p(kLeftShoulder) + p(kRightShoulder)) * 0.25f;
        return (p(kChest) + p(kLeftUpperArm) + p(kRightUpperArm)) * kThird;
    case kNeck:
        return p.Mid(kNeck, kHead);
    case kLeftShoulder:
        return p.Mid(kLeftShoulder, kLeftUpperArm);
    case kRightShoulder:
        return p.Mid(kRightShoulder, kRightUpperArm);
    case kLeftUpperArm:
        return p.Mid(kLeftUpperArm, kLeftLowerArm);
    case kRightUpperArm:
        return p.Mid(kRightUpperArm, kRightLowerArm);
    case kLeftLowerArm:
        return p.Mid(kLeftUpperArm, kLeftHand);
    case kRightLowerArm:
        return p.Mid(kRightLowerArm, kRightHand);
    default:
        return p(bone);
    }
}

math::float4 HumanComputeBodyOrientation(const Human& human, const SkeletonPose& globalPose)
{
    const BonePositions p{human, globalPose};
    const math::float4 hipsMid = p.Mid(kLeftUpperLeg, kRightUpperLeg);
    const math::float4 shoulderMid = p.Mid(kLeftUpperArm, kRightUpperArm);
    const math::float4 side =
        math::normalize((p(kRightUpperLeg) - p(kLeftUpperLeg)) + (p(kRightUpperArm) - p(kLeftUpperArm)));
    const math::float4 up = math::normalize(shoulderMid - hipsMid);
    // Side and up need not be perpendicular, so forward comes from both and across is then
    // rebuilt. Side (0.8, 0.6, 0) with up (0, 1, 0) gives forward (0, 0, 1) and across (1, 0, 0).
    const math::float4 forward = math::normalize(Cross(side, up));
    const math::float4 across = Cross(up, forward);
    const math::float4 frame = QuatFromAxes(across, up, forward);
    // Removes the reference orientation: a frame equal to m_RootX.q yields the identity, and an
    // identity m_RootX.q leaves the frame unchanged.
    return math::normalize(math::quatMul(frame, math::quatConj(human.m_RootX.q)));
}

math::xform HumanComputeRootX(const Human& human, const SkeletonPose& globalPose)
{
    float mass = 0.0f;
    math::float4 centre;
    for (int32_t bone = 0; bone < kHumanBoneCount; ++bone)
    {
        if (human.m_HumanBoneIndex[bone] == -1)
            continue;
        const float m = human.m_HumanBoneMass[bone];
        mass += m;
        centre += HumanSegmentCenter(human, globalPose, bone) * m;
    }
    math::xform root;
    // Divides by the mass actually visited, since absent bones add none. Masses 0.6 at height 1
    // and 0.2 at height 2 give 1.0 / 0.8 = 1.25.
    root.t = centre * math::rcp(mass);
    root.t.w = 0.0f;
    root.q = HumanComputeBodyOrientation(human, globalPose);
    return root;
}
}
