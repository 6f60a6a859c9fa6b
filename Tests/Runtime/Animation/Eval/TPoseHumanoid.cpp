/*
 * Builds a small humanoid standing in a T-pose, with a human skeleton and an avatar skeleton that
 * match by node ID. Layout turns the options into a list of bones with global positions, parents
 * first; the constructor gives each one a node in both skeletons, places it in the global pose,
 * runs the human and hand setup on that pose and finally wraps it all in an avatar constant. Each
 * step reads what earlier ones filled in, so their order matters, and the destructor releases
 * every part by itself.
 */
#include "TPoseHumanoid.h"


#include "Runtime/Animation/Eval/Human/HumanSetup.h"
#include "Runtime/Animation/Eval/Human/HumanTables.h"

namespace velmoro::test
{
namespace
{
// A node's ID is this plus its avatar index, in both skeletons. Matching IDs are what lets the
// pose be copied from one to the other.
constexpr uint32_t kIDBase = 1000;

struct PlacedBone
{
    int32_t bone;       // human bone, or -1 for a finger (then `finger`)
    int32_t handBone;   // finger × 3 + phalanx with `left`, or -1
    // Read for fingers only; body bones pass false on either side.
    bool left;
    // Global, not relative to the parent.
    math::float4 position;
    int32_t parentBone; // human bone of the parent, -1 for the hips' parent; finger parent: handBone - 1 or the hand
};

math::float4 P(float x, float y, float z)
{
    return math::float4(x, y, z, 0.0f);
}

// The body bones of the T-pose, parents first, with the absent ones left out and their
// children attached to the nearest present ancestor.
std::vector<PlacedBone> Layout(const TPoseOptions& o)
{
    // Carries the neck, shoulders and arms, or the head and upper arms where neck and shoulders
    // are left out.
    const int32_t upper = o.chest ? kChest : kSpine;
    std::vector<PlacedBone> bones = {
        {kHips, -1, false, P(0, 1.0f, 0), -1},
        {kLeftUpperLeg, -1, false, P(-0.1f, 0.95f, 0), kHips},
        {kRightUpperLeg, -1, false, P(0.1f, 0.95f, 0), kHips},
        {kLeftLowerLeg, -1, false, P(-0.1f, 0.5f, 0.01f), kLeftUpperLeg},
        {kRightLowerLeg, -1, false, P(0.1f, 0.5f, 0.01f), kRightUpperLeg},
        {kLeftFoot, -1, false, P(-0.1f, 0.08f, 0), kLeftLowerLeg},
        {kRightFoot, -1, false, P(0.1f, 0.08f, 0), kRightLowerLeg},
        {kSpine, -1, false, P(0, 1.1f, 0), kHips}};
    if (o.toes)
    {
        bones.push_back({kLeftToes, -1, false, P(-0.1f, 0.02f, 0.12f), kLeftFoot});
        bones.push_back({kRightToes, -1, false, P(0.1f, 0.02f, 0.12f), kRightFoot});
    }
    if (o.chest)
        bones.push_back({kChest, -1, false, P(0, 1.3f, 0), kSpine});
    if (o.neck)
        bones.push_back({kNeck, -1, false, P(0, 1.5f, 0), upper});
    bones.push_back({kHead, -1, false, P(0, 1.6f, 0), o.neck ? kNeck : upper});
    if (o.eyes)
    {
        bones.push_back({kLeftEye, -1, false, P(-0.03f, 1.65f, 0.08f), kHead});
        bones.push_back({kRightEye, -1, false, P(0.03f, 1.65f, 0.08f), kHead});
    }
    for (int side = 0; side < 2; ++side)
    {
        const float s = side == 0 ? -1.0f : 1.0f;
        const int32_t shoulder = side == 0 ? kLeftShoulder : kRightShoulder;
        const int32_t arm = side == 0 ? kLeftUpperArm : kRightUpperArm;
        if (o.shoulders)
            bones.push_back({shoulder, -1, false, P(0.05f * s, 1.45f, 0), upper});
        bones.push_back({arm, -1, false, P(0.18f * s, 1.45f, 0), o.shoulders ? shoulder : upper});
        // Adding 2 steps down the arm on the same side, because left and right alternate in the
        // bone values; the upper arm plus 4 is the hand.
        bones.push_back({arm + 2, -1, false, P(0.45f * s, 1.45f, 0), arm});
        bones.push_back({arm + 4, -1, false, P(0.7f * s, 1.45f, 0), arm + 2});
        if (!o.hands)
            continue;
        const int32_t hand = arm + 4;
        // Only the thumb and index finger are placed, so the other fingers' entries in the hand
        // are not written here.
        for (int32_t finger : {kThumb, kIndex})
            for (int32_t phalanx = 0; phalanx < kPhalanxCount; ++phalanx)
            {
                const float reach = 0.75f + 0.03f * float(phalanx);
                const math::float4 at = finger == kThumb ? P((reach - 0.03f) * s, 1.44f, 0.03f + 0.02f * float(phalanx))
                                                         : P(reach * s, 1.45f, 0.01f);
                // Later phalanges pass -1 and hang from the finger node added just before them, so
                // the three of a finger must stay together and in order.
                bones.push_back({-1, finger * kPhalanxCount + phalanx, side == 0, at, phalanx == 0 ? hand : -1});
            }
    }
    return bones;
}
}

TPoseHumanoid::TPoseHumanoid(memory::Allocator& allocator, const TPoseOptions& options) : m_Allocator(allocator)
{
    const std::vector<PlacedBone> bones = Layout(options);
    const uint32_t extra = options.extraParents;
    // One more than the bones, for node 0, which stands for the hips' parent.
    const uint32_t humanCount = uint32_t(bones.size()) + 1;
    const uint32_t avatarCount = humanCount + extra;
    // Human node n is avatar node n + extra for n ≥ 1; human node 0 is the hips' avatar parent.
    humanSkeleton = CreateSkeleton(humanCount, uint32_t(bones.size()), allocator);
    avatarSkeleton = CreateSkeleton(avatarCount, 0, allocator);
    globalPose = CreateSkeletonPose(*humanSkeleton, allocator);
    m_HumanLocal = CreateSkeletonPose(*humanSkeleton, allocator);
    human = CreateHuman(humanSkeleton, m_HumanLocal, 0, humanSkeleton->m_AxesCount, allocator);
    if (options.hands)
        for (int side = 0; side < 2; ++side)
            m_Hands[side] = CreateHand(allocator);
    human->m_LeftHand.Set(m_Hands[0]);
    human->m_RightHand.Set(m_Hands[1]);
    human->m_HasLeftHand = human->m_HasRightHand = options.hands;

    SkeletonPose* const avatarGlobal = CreateSkeletonPose(*avatarSkeleton, allocator);
    for (uint32_t a = 0; a < avatarCount; ++a)
    {
        avatarSkeleton->m_ID[a] = kIDBase + a;
        // A first guess for all nodes; the bone nodes get their real parent in the loop below.
        avatarSkeleton->m_Node[a].m_ParentId = a == 0 ? -1 : int32_t(a) - 1; // the extra parents form a chain
    }
    for (uint32_t e = 1; e <= extra; ++e)
        avatarGlobal->m_X[e].t = P(0.0f, 0.01f * float(e), 0.02f * float(e));
    // With two extra parents, human node 0 shares the ID of avatar node 2 and the hips are avatar
    // node 3. Without extras it is the avatar's root.
    humanSkeleton->m_ID[0] = kIDBase + extra;
    int32_t lastFingerNode = -1;
    for (uint32_t i = 0; i < bones.size(); ++i)
    {
        const PlacedBone& b = bones[i];
        const int32_t node = int32_t(i) + 1;
        int32_t parent = 0;
        if (b.bone >= 0)
        {
            human->m_HumanBoneIndex[b.bone] = node;
            // Works only because parents come first in the list: the parent's node index must
            // already be stored.
            parent = b.parentBone >= 0 ? human->m_HumanBoneIndex[b.parentBone] : 0;
        }
        else
        {
            Hand& hand = *(b.left ? m_Hands[0] : m_Hands[1]);
            hand.m_HandBoneIndex[b.handBone] = node;
            parent = b.parentBone >= 0 ? human->m_HumanBoneIndex[b.parentBone] : lastFingerNode;
            lastFingerNode = node;
        }
        humanSkeleton->m_Node[node].m_ParentId = parent;
        humanSkeleton->m_Node[node].m_AxesId = int32_t(i);
        humanSkeleton->m_ID[node] = kIDBase + extra + uint32_t(node);
        const uint32_t avatarNode = extra + uint32_t(node);
        avatarSkeleton->m_Node[avatarNode].m_ParentId = int32_t(extra) + parent;
        avatarGlobal->m_X[avatarNode].t = b.position;
    }
    // The builder's order: the pose by ID with node 0 the identity, masses, frames, colliders, hands.
    SkeletonPoseCopyByID(*avatarSkeleton, *avatarGlobal, *humanSkeleton, *globalPose);
    // Must follow the copy, which brings in the avatar node's own position, for example (0, 0.02,
    // 0.04) with two extra parents.
    globalPose->m_X[0] = math::xform();
    HumanAdjustMass(*human);
    HumanSetupAxes(*human, *globalPose);
    HumanSetupColliders(*human, *globalPose);
    if (options.hands)
    {
        // The last argument tells the left hand (1) from the right (0).
        HandSetupAxes(*m_Hands[0], *globalPose, *humanSkeleton, 1);
        HandSetupAxes(*m_Hands[1], *globalPose, *humanSkeleton, 0);
    }
    avatarPose = CreateSkeletonPose(*avatarSkeleton, allocator);
    // Needs the parents of all avatar nodes in place, since local transforms are relative to them.
    // The global pose is only a working copy and is freed afterwards.
    SkeletonPoseComputeLocal(*avatarSkeleton, *avatarGlobal, *avatarPose);
    defaultPose = CreateSkeletonPose(*avatarSkeleton, allocator);
    SkeletonPoseCopy(*avatarPose, *defaultPose);
    DestroySkeletonPose(avatarGlobal, allocator);
    avatar = CreateAvatarConstant(avatarSkeleton, avatarPose, defaultPose, human, nullptr, -1, math::xform(), allocator);
}

TPoseHumanoid::~TPoseHumanoid()
{
    // The avatar constant goes first, as it was built from everything below; the human goes before
    // the pose and skeleton it was created with.
    DestroyAvatarConstant(avatar, m_Allocator);
    DestroySkeletonPose(defaultPose, m_Allocator);
    DestroySkeletonPose(avatarPose, m_Allocator);
    for (Hand* hand : m_Hands)
        DestroyHand(hand, m_Allocator);
    DestroyHuman(human, m_Allocator);
    DestroySkeletonPose(m_HumanLocal, m_Allocator);
    DestroySkeletonPose(globalPose, m_Allocator);
    DestroySkeleton(avatarSkeleton, m_Allocator);
    DestroySkeleton(humanSkeleton, m_Allocator);
}
}
