/*
 * Checks how a humanoid is prepared for evaluation: bone masses, bone frames, body scale,
 * colliders and the index arrays that link the human skeleton to the avatar's. Most tests build a
 * TPoseHumanoid and inspect the finished result, so options have to be set before construction.
 * Others call SetupAxes or CreateAvatarConstant on small skeletons made by hand and destroy them
 * through the same allocator. The last test holds the default frame tables against a copy written
 * out here, so a changed default has to be changed in both places.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "EvalTestMath.h"
#include "Runtime/Animation/Eval/Human/AvatarConstant.h"
#include "Runtime/Animation/Eval/Human/HumanBodyRoot.h"
#include "Runtime/Animation/Eval/Human/HumanSetup.h"
#include "Runtime/Animation/Eval/Human/HumanTables.h"
#include "TPoseHumanoid.h"
#include "TestAllocators.h"

namespace
{
using namespace velmoro;
using math::float4;
using math::xform;

// The x axis of a bone's frame in the reference pose: its global rotation followed by m_PostQ.
float4 FrameAxis(const test::TPoseHumanoid& humanoid, int32_t node)
{
    // The node must have a frame: the cast would turn a negative m_AxesId into a huge index.
    const Skeleton& skeleton = *humanoid.humanSkeleton;
    const Axes& axes = skeleton.m_AxesArray[uint32_t(skeleton.m_Node[node].m_AxesId)];
    const float4 frame = math::quatMul(humanoid.globalPose->m_X[uint32_t(node)].q, axes.m_PostQ);
    return math::quatMulVec(frame, float4(1, 0, 0, 0));
}

// Needs a node with a frame, as FrameAxis does. The reference points into the humanoid's skeleton
// and lasts no longer than that.
const Axes& FrameOf(const test::TPoseHumanoid& humanoid, int32_t node)
{
    return humanoid.humanSkeleton->m_AxesArray[uint32_t(humanoid.humanSkeleton->m_Node[node].m_AxesId)];
}

// The two points must differ, because a zero vector has no direction.
float4 Direction(const float4& from, const float4& to)
{
    return math::normalize(to - from);
}

TEST(HumanSetup, AbsentTorsoBonesGiveTheirMassToTheSpine)
{
    test::CountingAllocator allocator;
    test::TPoseOptions options;
    options.chest = options.neck = options.shoulders = false;
    test::TPoseHumanoid humanoid(allocator, options);
    // Supplies the default masses, since setup has already redistributed those in the humanoid's
    // own table.
    const Human defaults;
    const float* const mass = humanoid.human->m_HumanBoneMass;
    const float torso = defaults.m_HumanBoneMass[kSpine] + defaults.m_HumanBoneMass[kChest] +
                        defaults.m_HumanBoneMass[kNeck] + defaults.m_HumanBoneMass[kLeftShoulder] +
                        defaults.m_HumanBoneMass[kRightShoulder];
    // The spine takes the shares of the chest, the neck and both shoulders while their entries
    // drop to zero, so the torso's total stays the same.
    EXPECT_FLOAT_EQ(torso, mass[kSpine]);
    for (int32_t bone : {kChest, kNeck, kLeftShoulder, kRightShoulder})
        EXPECT_EQ(0.0f, mass[bone]);
    // Just the sum is compared, which leaves the split between foot and toes open.
    EXPECT_FLOAT_EQ(defaults.m_HumanBoneMass[kLeftFoot] + defaults.m_HumanBoneMass[kLeftToes], mass[kLeftFoot] + mass[kLeftToes]);
    const int32_t spine = humanoid.Node(kSpine);
    // With chest and neck absent, the spine's frame aims straight at the head.
    EXPECT_TRUE(test::Near(Direction(humanoid.Position(spine), humanoid.Position(humanoid.Node(kHead))),
                           FrameAxis(humanoid, spine), 1e-6f));
}

TEST(HumanSetup, FeetAndToesFrames)
{
    test::CountingAllocator allocator;
    test::TPoseHumanoid humanoid(allocator);
    const int32_t foot = humanoid.Node(kLeftFoot);
    EXPECT_NEAR(0.08f, FrameOf(humanoid, foot).m_Length, 1e-6f);
    // The foot's x axis points straight down rather than towards the toes, whose own frames point
    // forward along z on both sides.
    EXPECT_TRUE(test::Near(float4(0, -1, 0, 0), FrameAxis(humanoid, foot), 1e-6f));
    EXPECT_TRUE(test::Near(float4(0, 0, 1, 0), FrameAxis(humanoid, humanoid.Node(kLeftToes)), 1e-6f));
    EXPECT_TRUE(test::Near(float4(0, 0, 1, 0), FrameAxis(humanoid, humanoid.Node(kRightToes)), 1e-6f));
}

TEST(HumanSetup, TheHandPointsFromTheForearmAtHalfItsLength)
{
    test::CountingAllocator allocator;
    test::TPoseHumanoid humanoid(allocator);
    for (bool left : {true, false})
    {
        const int32_t hand = humanoid.Node(left ? kLeftHand : kRightHand);
        const int32_t forearm = humanoid.Node(left ? kLeftLowerArm : kRightLowerArm);
        // The hand's frame follows the vector that leads to it: it keeps the forearm's direction
        // and takes half its length, so a forearm of 0.26 gives 0.13.
        const float4 span = humanoid.Position(hand) - humanoid.Position(forearm);
        EXPECT_NEAR(0.5f * std::sqrt(math::dot(span, span)), FrameOf(humanoid, hand).m_Length, 1e-6f);
        EXPECT_TRUE(test::Near(math::normalize(span), FrameAxis(humanoid, hand), 1e-6f));
    }
    // Limbs point to their children.
    const int32_t arm = humanoid.Node(kLeftUpperArm);
    EXPECT_TRUE(test::Near(Direction(humanoid.Position(arm), humanoid.Position(humanoid.Node(kLeftLowerArm))),
                           FrameAxis(humanoid, arm), 1e-6f));
}

TEST(HumanSetup, TheRightSideFlipsTheXAndZSignsAndTheZeroRotationsW)
{
    test::CountingAllocator allocator;
    Skeleton* const skeleton = CreateSkeleton(2, 1, allocator);
    // Node 1 uses frame slot 0, the only one in this skeleton.
    skeleton->m_Node[1] = {0, 0};
    SkeletonPose* const pose = CreateSkeletonPose(*skeleton, allocator);
    pose->m_X[1].t = float4(0.3f, 1.0f, 0.0f, 0.0f);
    const BoneAxesDefaults& row = DefaultHumanBoneAxes(kLeftUpperArm);
    Axes sides[2];
    for (int32_t side : {0, 1})
    {
        // Node 1, with -1 for no child. Both passes write frame slot 0, so the result is copied
        // out before the next pass replaces it.
        SetupAxes(*skeleton, *pose, row, 1, -1, side, 1.0f);
        sides[side] = skeleton->m_AxesArray[0];
    }
    EXPECT_EQ(float4(row.m_Sgn[0], row.m_Sgn[1], row.m_Sgn[2], row.m_Sgn[3]), sides[1].m_Sgn);
    // Side 1 takes the row as it stands and side 0 mirrors it. The left arm's signs (1, 1, -1)
    // become (-1, 1, 1), the same as in the RightUpperArm row of the table below.
    EXPECT_EQ(float4(-row.m_Sgn[0], row.m_Sgn[1], -row.m_Sgn[2], -row.m_Sgn[3]), sides[0].m_Sgn);
    const float4 left = math::normalize(float4(row.m_Rotation[0], row.m_Rotation[1], row.m_Rotation[2], 1.0f));
    // Negating w reverses the rotation: (0, 0.268, 0.364, -1) turns the same way as (0, -0.268,
    // -0.364, 1), which is the right arm's row.
    const float4 right = math::normalize(float4(row.m_Rotation[0], row.m_Rotation[1], row.m_Rotation[2], -1.0f));
    EXPECT_TRUE(test::Near(left, sides[1].m_PreQ, 1e-6f));
    EXPECT_TRUE(test::Near(right, sides[0].m_PreQ, 1e-6f));
    // The limits are not mirrored, just converted from degrees to radians: -90 becomes about
    // -1.5708.
    EXPECT_TRUE(test::Near(float4(-90, -100, -60, 0) * 0.017453292f, sides[0].m_Limit.m_Min, 1e-6f));
    EXPECT_EQ(1.0f, sides[0].m_Length); // no child: |f|
    DestroySkeletonPose(pose, allocator);
    DestroySkeleton(skeleton, allocator);
}

TEST(HumanSetup, TheScaleIsTheHeightOfTheCentreOfMass)
{
    test::CountingAllocator allocator;
    test::TPoseHumanoid humanoid(allocator);
    const xform root = HumanComputeRootX(*humanoid.human, *humanoid.globalPose);
    // Computing the root again from the finished human must give the stored scale to the last bit,
    // hence no tolerance.
    EXPECT_EQ(root.t.y, humanoid.human->m_Scale);
    EXPECT_GT(humanoid.human->m_Scale, 0.9f);
    EXPECT_LT(humanoid.human->m_Scale, 1.2f);
    // The reference pose counts as zero body rotation.
    EXPECT_TRUE(test::Near(math::quatIdentity(), humanoid.human->m_RootX.q, 1e-6f));
    // The reference local pose is the global one made local.
    const int32_t knee = humanoid.Node(kLeftLowerLeg);
    const int32_t hip = humanoid.Node(kLeftUpperLeg);
    // The plain difference of two global positions equals the local translation as long as the
    // upper leg is the direct parent and carries no rotation or scale in this pose.
    EXPECT_TRUE(test::Near(humanoid.Position(knee) - humanoid.Position(hip), humanoid.human->m_SkeletonPose->m_X[uint32_t(knee)].t,
                           1e-6f));
}

TEST(HumanSetup, CollidersAreNumberedOverTheMappedBones)
{
    test::CountingAllocator allocator;
    test::TPoseOptions options;
    options.chest = false;
    options.eyes = false;
    test::TPoseHumanoid humanoid(allocator, options);
    const Human& human = *humanoid.human;
    // The number the next mapped bone should get. If the hips to the spine hold 0 to 7, the absent
    // chest gets -1 and the neck 8, so the numbers have no gaps.
    int32_t mapped = 0;
    for (int32_t bone = 0; bone < kHumanBoneCount; ++bone)
    {
        if (human.m_HumanBoneIndex[bone] == -1)
        {
            EXPECT_EQ(-1, human.m_ColliderIndex[bone]) << HumanBoneName(bone);
            continue;
        }
        // The increment is allowed inside the macro because EXPECT_EQ evaluates each argument
        // once.
        EXPECT_EQ(mapped++, human.m_ColliderIndex[bone]) << HumanBoneName(bone);
    }
    struct Row
    {
        int32_t bone;
        uint32_t type, x, y, z;
        float minX, maxX, maxY, maxZ;
    };
    // Rows may name mapped bones only: the loop uses the collider index as it comes, and -1 would
    // become a huge index. The lower arms' x ranges mirror each other, -130 to 0 on the left and 0
    // to 130 on the right.
    const Row rows[] = {{kHips, 1, 0, 0, 0, 0, 0, 0, 0},          {kLeftUpperLeg, 4, 2, 2, 2, -70, 10, 45, 60},
                        {kRightLowerLeg, 4, 2, 1, 2, 0, 130, 0, 10}, {kLeftFoot, 1, 2, 2, 2, -45, 20, 30, 50},
                        {kSpine, 2, 2, 2, 2, -7, 7, 7, 7},          {kNeck, 2, 2, 2, 2, -10, 10, 20, 5},
                        {kHead, 2, 2, 2, 2, -5, 8, 20, 10},         {kRightUpperArm, 4, 2, 2, 2, -100, 100, 20, 45},
                        {kLeftLowerArm, 4, 2, 1, 2, -130, 0, 5, 20}, {kRightLowerArm, 4, 2, 1, 2, 0, 130, 5, 20},
                        {kRightHand, 1, 2, 2, 2, -30, 30, 40, 25},  {kLeftShoulder, 0, 0, 0, 0, 0, 0, 0, 0},
                        {kRightToes, 0, 0, 0, 0, 0, 0, 0, 0}};
    for (const Row& row : rows)
    {
        const Collider& c = human.m_ColliderArray[uint32_t(human.m_ColliderIndex[row.bone])];
        EXPECT_EQ(row.type, c.m_Type) << HumanBoneName(row.bone);
        EXPECT_EQ(row.x, c.m_XMotionType);
        EXPECT_EQ(row.y, c.m_YMotionType);
        EXPECT_EQ(row.z, c.m_ZMotionType);
        EXPECT_EQ(row.minX, c.m_MinLimitX);
        EXPECT_EQ(row.maxX, c.m_MaxLimitX);
        EXPECT_EQ(row.maxY, c.m_MaxLimitY);
        EXPECT_EQ(row.maxZ, c.m_MaxLimitZ);
    }
    // A leg's box: the bone length long, 0.175 of it across, centred halfway along the bone.
    const int32_t shin = humanoid.Node(kLeftLowerLeg);
    const float length = FrameOf(humanoid, shin).m_Length;
    const Collider& leg = human.m_ColliderArray[uint32_t(human.m_ColliderIndex[kLeftLowerLeg])];
    // The long side lies on x because the frame's x axis runs along the bone. A shin of 0.4 gives
    // a box of 0.4 by 0.07 by 0.07 centred at x = 0.2.
    EXPECT_TRUE(test::Near(float4(length, 0.175f * length, 0.175f * length, 1), leg.m_X.s, 1e-6f));
    EXPECT_TRUE(test::Near(float4(0.5f * length, 0, 0, 0), leg.m_X.t, 1e-6f));
}

TEST(HumanSetup, AvatarIndexArraysFollowWhatTheAvatarHas)
{
    test::CountingAllocator allocator;
    {
        test::TPoseOptions options;
        // Two extra nodes stand ahead of the human skeleton, so human node n is avatar node n + 2.
        // In the reverse array avatar node 2 leads back to 0, and node 1, which has no human
        // counterpart, holds -1.
        options.extraParents = 2;
        test::TPoseHumanoid humanoid(allocator, options);
        const AvatarConstant& avatar = *humanoid.avatar;
        // Asserted rather than expected, because the reads that follow depend on the array having
        // this size.
        ASSERT_EQ(humanoid.humanSkeleton->m_Count, avatar.m_HumanSkeletonIndexCount);
        EXPECT_EQ(2, avatar.m_HumanSkeletonIndexArray[0]);
        EXPECT_EQ(2 + humanoid.Node(kHead), avatar.m_HumanSkeletonIndexArray[uint32_t(humanoid.Node(kHead))]);
        ASSERT_EQ(humanoid.avatarSkeleton->m_Count, avatar.m_HumanSkeletonReverseIndexCount);
        EXPECT_EQ(-1, avatar.m_HumanSkeletonReverseIndexArray[1]);
        EXPECT_EQ(0, avatar.m_HumanSkeletonReverseIndexArray[2]);
        EXPECT_EQ(0u, avatar.m_RootMotionSkeletonIndexCount);
    }
    Skeleton* const avatarSkeleton = CreateSkeleton(3, 0, allocator);
    Skeleton* const chain = CreateSkeleton(2, 0, allocator);
    // Nodes are matched by id, not by position: the chain's ids 10 and 12 are found among 10, 11
    // and 12 at indexes 0 and 2.
    for (uint32_t n = 0; n < 3; ++n)
        avatarSkeleton->m_ID[n] = 10 + n;
    chain->m_ID[0] = 10;
    chain->m_ID[1] = 12;
    AvatarConstant* const avatar =
        CreateAvatarConstant(avatarSkeleton, nullptr, nullptr, nullptr, chain, 2, xform(), allocator);
    ASSERT_EQ(2u, avatar->m_RootMotionSkeletonIndexCount);
    EXPECT_EQ(0, avatar->m_RootMotionSkeletonIndexArray[0]);
    EXPECT_EQ(2, avatar->m_RootMotionSkeletonIndexArray[1]);
    // No human is passed in, so neither human index array is created.
    EXPECT_TRUE(avatar->m_HumanSkeletonIndexArray.IsNull());
    EXPECT_TRUE(avatar->m_HumanSkeletonReverseIndexArray.IsNull());
    EXPECT_EQ(2, avatar->m_RootMotionBoneIndex);
    // The avatar constant does not own the skeletons it was given, so they are destroyed
    // separately.
    DestroyAvatarConstant(avatar, allocator);
    DestroySkeleton(chain, allocator);
    DestroySkeleton(avatarSkeleton, allocator);
    // Also covers the first humanoid, which was destroyed at the end of its block.
    EXPECT_EQ(0u, allocator.LiveBlocks());
}

// The frame tables of the muscle space, row by row as they are defined.
struct TableRow
{
    // With w at 1, a single non-zero component is the tangent of half the angle: 0.839 is a turn
    // of about 80 degrees and -0.268 one of about -30.
    float rotation[3]; // x, y, z; w is 1
    float secondary[3];
    float minimum[3];
    float maximum[3];
    float sign[3];
    int mode;
};

// Indexed by bone, so the rows must keep the bones' order; rows left off the end would be
// zero-filled and fail the comparison. Upper and lower arms negate the y and z rotation between
// left and right, while legs share theirs, as a turn about x is its own mirror image. Secondary
// axes and limits are equal on both sides; the remaining differences are in the signs.
const TableRow kBodyRows[kHumanBoneCount] = {
    {{0, 0, 0}, {-1, 0, 0}, {-40, -40, -40}, {40, 40, 40}, {1, 1, 1}, 0},                // Hips
    {{-0.268f, 0, 0}, {1, 0, 0}, {-60, -60, -90}, {60, 60, 50}, {1, 1, 1}, 0},           // LeftUpperLeg
    {{-0.268f, 0, 0}, {1, 0, 0}, {-60, -60, -90}, {60, 60, 50}, {-1, -1, 1}, 0},         // RightUpperLeg
    {{0.839f, 0, 0}, {1, 0, 0}, {-90, 0, -80}, {90, 0, 80}, {1, 1, -1}, 0},              // LeftLowerLeg
    {{0.839f, 0, 0}, {1, 0, 0}, {-90, 0, -80}, {90, 0, 80}, {-1, 1, -1}, 0},             // RightLowerLeg
    {{0, 0, 0}, {1, 0, 0}, {0, -30, -50}, {0, 30, 50}, {1, 1, 1}, -2},                   // LeftFoot
    {{0, 0, 0}, {1, 0, 0}, {0, -30, -50}, {0, 30, 50}, {1, -1, 1}, -2},                  // RightFoot
    {{0, 0, 0}, {-1, 0, 0}, {-40, -40, -40}, {40, 40, 40}, {1, 1, 1}, 0},                // Spine
    {{0, 0, 0}, {-1, 0, 0}, {-40, -40, -40}, {40, 40, 40}, {1, 1, 1}, 0},                // Chest
    {{0, 0, 0}, {-1, 0, 0}, {-40, -40, -40}, {40, 40, 40}, {1, 1, 1}, 0},                // Neck
    {{0, 0, 0}, {-1, 0, 0}, {-40, -40, -40}, {40, 40, 40}, {1, 1, 1}, 2},                // Head
    {{0, 0, 0}, {0, 0, 1}, {0, -15, -15}, {0, 15, 30}, {1, 1, -1}, 0},                   // LeftShoulder
    {{0, 0, 0}, {0, 0, 1}, {0, -15, -15}, {0, 15, 30}, {1, 1, 1}, 0},                    // RightShoulder
    {{0, 0.268f, 0.364f}, {0, 0, 1}, {-90, -100, -60}, {90, 100, 100}, {1, 1, -1}, 0},   // LeftUpperArm
    {{0, -0.268f, -0.364f}, {0, 0, 1}, {-90, -100, -60}, {90, 100, 100}, {-1, 1, 1}, 0}, // RightUpperArm
    {{0, 0.839f, 0}, {0, 1, 0}, {-90, 0, -80}, {90, 0, 80}, {1, 1, -1}, 0},              // LeftLowerArm
    {{0, -0.839f, 0}, {0, 1, 0}, {-90, 0, -80}, {90, 0, 80}, {-1, 1, 1}, 0},             // RightLowerArm
    {{0, 0, 0}, {0, 0, 1}, {0, -40, -80}, {0, 40, 80}, {1, 1, -1}, 0},                   // LeftHand
    {{0, 0, 0}, {0, 0, 1}, {0, -40, -80}, {0, 40, 80}, {1, 1, 1}, 0},                    // RightHand
    {{0, 0, 0}, {1, 0, 0}, {0, 0, -50}, {0, 0, 50}, {1, 1, 1}, 3},                       // LeftToes
    {{0, 0, 0}, {1, 0, 0}, {0, 0, -50}, {0, 0, 50}, {1, 1, 1}, 3},                       // RightToes
    {{0, 0, 0}, {1, 0, 0}, {0, -20, -10}, {0, 20, 15}, {1, 1, -1}, 3},                   // LeftEye
    {{0, 0, 0}, {1, 0, 0}, {0, -20, -10}, {0, 20, 15}, {1, -1, -1}, 3},                  // RightEye
    {{0.09f, 0, 0}, {1, 0, 0}, {0, -10, -10}, {0, 10, 10}, {1, 1, -1}, 3}};              // Jaw

// Serves the second and third row of each of the four fingers. kHandRows copies it, so it has to
// be defined first.
const TableRow kFingerTip = {{0, 0, 0.33f}, {0, 0, 1}, {0, 0, -45}, {0, 0, 45}, {-1, 1, -1}, 0};
// The thumb's outer two rows turn about y instead of z and range from -40 to 35 rather than 45
// either way.
const TableRow kThumbTip = {{0, -0.2f, 0}, {0, 1, 0}, {0, 0, -40}, {0, 0, 35}, {-1, 1, 1}, 0};
// Three rows per digit, thumb first. Across the fingers' first rows the y rotation steps through
// 0.08, 0.04, -0.04 and -0.08, and the outer two allow 20 degrees on y where the inner two allow
// 7.5.
const TableRow kHandRows[kHandBoneCount] = {
    {{0, 0.125f, 0.125f}, {0, 1, 0}, {0, -25, -20}, {0, 25, 20}, {-1, -1, 1}, 0}, kThumbTip, kThumbTip,
    {{0, 0.08f, 0.3f}, {0, 0, 1}, {0, -20, -50}, {0, 20, 50}, {-1, -1, -1}, 0}, kFingerTip, kFingerTip,
    {{0, 0.04f, 0.3f}, {0, 0, 1}, {0, -7.5f, -50}, {0, 7.5f, 50}, {-1, -1, -1}, 0}, kFingerTip, kFingerTip,
    {{0, -0.04f, 0.3f}, {0, 0, 1}, {0, -7.5f, -50}, {0, 7.5f, 50}, {-1, 1, -1}, 0}, kFingerTip, kFingerTip,
    {{0, -0.08f, 0.3f}, {0, 0, 1}, {0, -20, -50}, {0, 20, 50}, {-1, 1, -1}, 0}, kFingerTip, kFingerTip};

// `index` takes no part in the comparison; it labels failures, followed by the component number.
void ExpectRow(const TableRow& expected, const BoneAxesDefaults& actual, int index)
{
    for (int c = 0; c < 3; ++c)
    {
        EXPECT_EQ(expected.rotation[c], actual.m_Rotation[c]) << index << " " << c;
        EXPECT_EQ(expected.secondary[c], actual.m_SecondaryAxis[c]) << index << " " << c;
        EXPECT_EQ(expected.minimum[c], actual.m_Min[c]) << index << " " << c;
        EXPECT_EQ(expected.maximum[c], actual.m_Max[c]) << index << " " << c;
        EXPECT_EQ(expected.sign[c], actual.m_Sgn[c]) << index << " " << c;
    }
    // These two values are the same for each row, so the tables do not list them. The mode is a
    // whole number in the tables and a float in the defaults.
    EXPECT_EQ(1.0f, actual.m_Rotation[3]) << index;
    EXPECT_EQ(float(expected.mode), actual.m_Mode) << index;
    EXPECT_EQ(1.0f, actual.m_Type) << index;
}

TEST(FrameTables, EveryBodyAndFingerRowIsAsSpecified)
{
    for (int32_t bone = 0; bone < kHumanBoneCount; ++bone)
        ExpectRow(kBodyRows[bone], DefaultHumanBoneAxes(bone), bone);
    // Hand rows are reported from 100 up, so 103 means hand row 3 and cannot be mistaken for a
    // body row.
    for (int32_t handBone = 0; handBone < kHandBoneCount; ++handBone)
        ExpectRow(kHandRows[handBone], DefaultHandBoneAxes(handBone), 100 + handBone);
}
}
