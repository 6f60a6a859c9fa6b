/*
 * Fixes the default values of the human records and the rules for creating, destroying and copying
 * them. The defaults matter because other code tells an unmapped bone by -1 and an absent part by
 * a null pointer, so zeroed memory would not do. The ownership test works by counting live blocks
 * around CreateHuman and DestroyHuman, and the copy test by filling a source with values unlike
 * the defaults and looking at which of them arrive.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Animation/Eval/Human/AvatarConstant.h"
#include "Runtime/Animation/Eval/Human/Human.h"
#include "Runtime/Animation/Eval/Human/HumanTables.h"
#include "TestAllocators.h"

namespace
{
using namespace velmoro;
using math::float4;
using math::xform;
using test::CountingAllocator;

// The fourth lanes are part of the check: 0 for a translation and 1 for a scale.
void ExpectIdentity(const xform& x)
{
    EXPECT_EQ(float4(0, 0, 0, 0), x.t);
    EXPECT_EQ(float4(0, 0, 0, 1), x.q);
    EXPECT_EQ(float4(1, 1, 1, 1), x.s);
}

// Bone and collider indices start at -1 because 0 is a valid index. The body starts at scale 1,
// with half of each twist and a stretch of 0.05 for arms and legs.
TEST(Human, ANewHumanHoldsTheDefaults)
{
    const Human human;
    ExpectIdentity(human.m_RootX);
    EXPECT_TRUE(human.m_Skeleton.IsNull());
    EXPECT_TRUE(human.m_SkeletonPose.IsNull());
    EXPECT_TRUE(human.m_LeftHand.IsNull());
    EXPECT_TRUE(human.m_RightHand.IsNull());
    EXPECT_EQ(0u, human.m_HandlesCount);
    EXPECT_EQ(0u, human.m_ColliderCount);
    for (int32_t bone = 0; bone < kHumanBoneCount; ++bone)
    {
        EXPECT_EQ(-1, human.m_HumanBoneIndex[bone]);
        EXPECT_EQ(-1, human.m_ColliderIndex[bone]);
    }
    EXPECT_EQ(1.0f, human.m_Scale);
    EXPECT_EQ(0.5f, human.m_ArmTwist);
    EXPECT_EQ(0.5f, human.m_ForeArmTwist);
    EXPECT_EQ(0.5f, human.m_UpperLegTwist);
    EXPECT_EQ(0.5f, human.m_LegTwist);
    EXPECT_EQ(0.05f, human.m_ArmStretch);
    EXPECT_EQ(0.05f, human.m_LegStretch);
    EXPECT_EQ(0.0f, human.m_FeetSpacing);
    EXPECT_FALSE(human.m_HasLeftHand);
    EXPECT_FALSE(human.m_HasRightHand);
}

// The table holds unscaled masses that add up to 82.5, and a human stores each one as a share of
// that sum. The hips, for example, get 12 / 82.5, about 0.1455. The shares therefore add up to 1,
// which lets them serve as weights without a further division.
TEST(Human, TheDefaultMassesAreTheTableDividedByItsSum)
{
    const Human human;
    const float* const table = DefaultHumanBoneMasses();
    float tableSum = 0.0f, sum = 0.0f;
    for (int32_t bone = 0; bone < kHumanBoneCount; ++bone)
    {
        tableSum += table[bone];
        sum += human.m_HumanBoneMass[bone];
        EXPECT_NEAR(table[bone] / 82.5f, human.m_HumanBoneMass[bone], 1e-7f) << HumanBoneName(bone);
    }
    // The sums are compared with a tolerance because adding up that many floats leaves rounding
    // behind.
    EXPECT_NEAR(82.5f, tableSum, 1e-4f);
    EXPECT_NEAR(1.0f, sum, 1e-6f);
    const struct
    {
        HumanBone bone;
        float mass;
    } cases[] = {{kHips, 12}, {kLeftUpperLeg, 10}, {kChest, 24}, {kLeftFoot, 0.8f}, {kRightToes, 0.2f},
                       {kSpine, 2.5f}, {kLeftLowerArm, 1.5f}, {kJaw, 0}, {kLeftEye, 0}};
    // These are literals from the table and are never computed, so they are compared exactly.
    for (const auto& c : cases)
        EXPECT_EQ(c.mass, table[c.bone]) << HumanBoneName(c.bone);
}

TEST(Human, PosesHandsHandlesAndCollidersStartAtTheirDefaults)
{
    const HumanPose pose;
    ExpectIdentity(pose.m_RootX);
    EXPECT_EQ(float4(), pose.m_LookAtPosition);
    EXPECT_EQ(float4(), pose.m_LookAtWeight);
    for (const HumanGoal& goal : pose.m_GoalArray)
    {
        ExpectIdentity(goal.m_X);
        EXPECT_EQ(0.0f, goal.m_WeightT);
        EXPECT_EQ(0.0f, goal.m_WeightR);
    }
    for (const HandPose* hand : {&pose.m_LeftHandPose, &pose.m_RightHandPose})
    {
        ExpectIdentity(hand->m_GrabX);
        for (float muscle : hand->m_DoFArray)
            EXPECT_EQ(0.0f, muscle);
        EXPECT_EQ(0.0f, hand->m_Override + hand->m_CloseOpen + hand->m_InOut + hand->m_Grab);
    }
    for (float muscle : pose.m_DoFArray)
        EXPECT_EQ(0.0f, muscle);

    // The loop's range refers to a member of the temporary Hand, which keeps the whole temporary
    // alive until the loop ends.
    for (int32_t bone : Hand().m_HandBoneIndex)
        EXPECT_EQ(-1, bone);
    const Handle handle;
    ExpectIdentity(handle.m_X);
    // These fields are unsigned, so their unset value is the largest one and not -1 as for the
    // signed bone indices.
    EXPECT_EQ(UINT32_MAX, handle.m_ParentHumanIndex);
    EXPECT_EQ(UINT32_MAX, handle.m_ID);
    const Collider collider;
    ExpectIdentity(collider.m_X);
    EXPECT_EQ(1u, collider.m_Type);
    // Unsigned values add up to zero here only if all three are zero, short of a wraparound.
    EXPECT_EQ(0u, collider.m_XMotionType + collider.m_YMotionType + collider.m_ZMotionType);
    EXPECT_EQ(0.0f, collider.m_MinLimitX + collider.m_MaxLimitX + collider.m_MaxLimitY + collider.m_MaxLimitZ);

    const AvatarConstant avatar;
    EXPECT_EQ(-1, avatar.m_RootMotionBoneIndex);
    ExpectIdentity(avatar.m_RootMotionBoneX);
    EXPECT_TRUE(avatar.m_Human.IsNull());
    // With no human and a root motion bone of -1, both queries have to answer no.
    EXPECT_FALSE(avatar.IsHuman());
    EXPECT_FALSE(avatar.HasRootMotion());
}

// The human points at the skeleton and the pose it is given but does not own them, while its
// handles and colliders are its own. The block counts prove both sides: destroying the human
// returns to the count taken before it was created, and the skeleton and pose are destroyed
// separately afterwards.
TEST(Human, CreateHumanRefersToItsSkeletonAndOwnsItsArrays)
{
    CountingAllocator allocator;
    Skeleton* const skeleton = CreateSkeleton(3, 1, allocator);
    SkeletonPose* const pose = CreateSkeletonPose(*skeleton, allocator);
    // Taken after the skeleton and the pose exist. If DestroyHuman freed either of them, the later
    // count would fall below this one.
    const size_t before = allocator.LiveBlocks();
    Human* const human = CreateHuman(skeleton, pose, 2, 3, allocator);
    ASSERT_NE(nullptr, human);
    // The record contains vector types, so its address has to be a multiple of 16.
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(human) % 16);
    EXPECT_EQ(skeleton, human->m_Skeleton.Get());
    EXPECT_EQ(pose, human->m_SkeletonPose.Get());
    ASSERT_EQ(2u, human->m_HandlesCount);
    // The last element of each array is looked at, here and for the colliders, since
    // initialisation that stops short would leave precisely that one without its defaults.
    EXPECT_EQ(UINT32_MAX, human->m_Handles[1].m_ParentHumanIndex);
    ASSERT_EQ(3u, human->m_ColliderCount);
    EXPECT_EQ(1u, human->m_ColliderArray[2].m_Type);
    EXPECT_EQ(1.0f, human->m_Scale);
    EXPECT_EQ(-1, human->m_HumanBoneIndex[kHead]);
    // CreateHuman has to give the same defaults as the constructor, including the divided masses.
    EXPECT_NEAR(12.0f / 82.5f, human->m_HumanBoneMass[kHips], 1e-7f);

    Hand* const hand = CreateHand(allocator);
    ASSERT_NE(nullptr, hand);
    for (int32_t bone : hand->m_HandBoneIndex)
        EXPECT_EQ(-1, bone);

    DestroyHand(hand, allocator);
    DestroyHuman(human, allocator);
    EXPECT_EQ(before, allocator.LiveBlocks());
    DestroySkeletonPose(pose, allocator);
    DestroySkeleton(skeleton, allocator);
    EXPECT_EQ(0u, allocator.LiveBlocks());

    // Destroying null must do nothing at all: the allocator counts null deallocations, and none
    // may have reached it.
    DestroyHuman(nullptr, allocator);
    DestroyHand(nullptr, allocator);
    EXPECT_EQ(0, allocator.NullDeallocations());
    EXPECT_EQ(0, allocator.UnknownDeallocations());

    // Without handles and colliders nothing but the record is allocated.
    Human* const bare = CreateHuman(nullptr, nullptr, 0, 0, allocator);
    // All earlier blocks are gone by now, so a count of one is the record alone, and empty arrays
    // are left as null pointers.
    EXPECT_EQ(1u, allocator.LiveBlocks());
    EXPECT_TRUE(bare->m_Handles.IsNull());
    EXPECT_TRUE(bare->m_ColliderArray.IsNull());
    DestroyHuman(bare, allocator);
}

// Body and finger muscles are copied in both modes. The root and the goal transforms come along
// only when musclesOnly is false. Goal weights, the look-at values and the rest of the hand poses
// stay as they were in the destination, whatever the flag.
TEST(Human, PoseCopyTakesMusclesAndUnlessAskedNotTheRootAndGoalTransforms)
{
    HumanPose source;
    source.m_RootX.t = float4(1, 2, 3, 0);
    source.m_LookAtPosition = float4(4, 4, 4, 0);
    source.m_LookAtWeight = float4(1, 1, 1, 1);
    for (int32_t goal = 0; goal < kGoalCount; ++goal)
    {
        source.m_GoalArray[goal].m_X.t = float4(float(goal), 0, 0, 0);
        source.m_GoalArray[goal].m_WeightT = 1.0f;
        source.m_GoalArray[goal].m_WeightR = 1.0f;
    }
    for (int32_t muscle = 0; muscle < kMuscleCount; ++muscle)
        source.m_DoFArray[muscle] = float(muscle) / 52.0f;
    for (int32_t muscle = 0; muscle < kHandMuscleCount; ++muscle)
    {
        source.m_LeftHandPose.m_DoFArray[muscle] = float(muscle);
        // Negated against the left hand, so that copying one hand into both would be noticed.
        source.m_RightHandPose.m_DoFArray[muscle] = -float(muscle);
    }
    source.m_LeftHandPose.m_Grab = 1.0f;
    source.m_LeftHandPose.m_GrabX.t = float4(9, 9, 9, 0);

    for (const bool musclesOnly : {false, true})
    {
        // A fresh destination in each pass, so a value left over from the full copy cannot hide
        // what the muscles-only copy does.
        HumanPose copy;
        HumanPoseCopy(copy, source, musclesOnly);
        EXPECT_EQ(musclesOnly ? float4() : source.m_RootX.t, copy.m_RootX.t);
        for (int32_t goal = 0; goal < kGoalCount; ++goal)
        {
            EXPECT_EQ(musclesOnly ? float4() : source.m_GoalArray[goal].m_X.t, copy.m_GoalArray[goal].m_X.t);
            // The source weights are 1, so a zero shows that a goal's transform is taken without
            // its weights.
            EXPECT_EQ(0.0f, copy.m_GoalArray[goal].m_WeightT);
            EXPECT_EQ(0.0f, copy.m_GoalArray[goal].m_WeightR);
        }
        for (int32_t muscle = 0; muscle < kMuscleCount; ++muscle)
            EXPECT_EQ(source.m_DoFArray[muscle], copy.m_DoFArray[muscle]);
        for (int32_t muscle = 0; muscle < kHandMuscleCount; ++muscle)
        {
            EXPECT_EQ(source.m_LeftHandPose.m_DoFArray[muscle], copy.m_LeftHandPose.m_DoFArray[muscle]);
            EXPECT_EQ(source.m_RightHandPose.m_DoFArray[muscle], copy.m_RightHandPose.m_DoFArray[muscle]);
        }
        EXPECT_EQ(float4(), copy.m_LookAtPosition);
        EXPECT_EQ(float4(), copy.m_LookAtWeight);
        EXPECT_EQ(0.0f, copy.m_LeftHandPose.m_Grab);
        EXPECT_EQ(float4(), copy.m_LeftHandPose.m_GrabX.t);
    }
}
}
