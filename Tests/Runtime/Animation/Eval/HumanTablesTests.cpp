/*
 * Pins the constant tables that describe a human: names, required bones, the mapping between bones
 * and muscles, default axis frames and goal rotations. The mapping is checked from both ends, and
 * later tests lean on it to find the axis on which a muscle's limits are stored. The last two
 * tests cover small helpers, one that reads the length of a foot through its node and one that
 * unmaps a hand.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Animation/Eval/Human/Human.h"
#include "Runtime/Animation/Eval/Human/HumanTables.h"
#include "Runtime/Animation/Eval/Memory/ChainedAllocator.h"

namespace
{
using namespace velmoro;
using math::float4;

// One table holds the groups of names back to back: five fingers from 0, three phalanges from 5,
// four finger muscles from 8, then the bones from 12 and the body muscles up to the end. The
// accessors below index into their own group from zero.
TEST(HumanTables, NamesComeInTheirIndexOrder)
{
    const char* const* const names = HumanNameTable();
    EXPECT_STREQ("Thumb", names[0]);
    EXPECT_STREQ("Distal", names[7]);
    EXPECT_STREQ("3 Stretched", names[11]);
    EXPECT_STREQ("Hips", names[12]);
    // The last entry, 87, is body muscle 51, which puts the first body muscle at 36.
    EXPECT_STREQ("Right Hand In-Out", names[kHumanNameCount - 1]);
    EXPECT_EQ(88, kHumanNameCount);

    const struct
    {
        const char* name;
        const char* expected;
    } cases[] = {
        {FingerName(kThumb), "Thumb"},
        {FingerName(kLittle), "Little"},
        {PhalanxName(kIntermediate), "Intermediate"},
        {FingerMuscleName(kFingerStretch1), "1 Stretched"},
        {FingerMuscleName(kFingerSpread), "Spread"},
        {FingerMuscleName(kFingerStretch3), "3 Stretched"},
        {HumanBoneName(kHips), "Hips"},
        {HumanBoneName(kLeftFoot), "LeftFoot"},
        {HumanBoneName(kRightHand), "RightHand"},
        {HumanBoneName(kJaw), "Jaw"},
        {MuscleName(0), "Spine Front-Back"},
        {MuscleName(18), "Left Upper Leg Front-Back"},
        {MuscleName(39), "Left Forearm Stretch"},
        {MuscleName(51), "Right Hand In-Out"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.expected, c.name);
}

// Bit n of the mask stands for bone n. 0x7E4FF has bits 0 to 7, bit 10 and bits 13 to 18 set,
// which makes 8 + 1 + 6 = 15 required bones.
TEST(HumanTables, RequiredBonesAreTheBitsOfTheMask)
{
    int required = 0;
    for (int32_t bone = 0; bone < kHumanBoneCount; ++bone)
    {
        EXPECT_EQ(((0x7E4FF >> bone) & 1) != 0, IsRequiredHumanBone(bone)) << HumanBoneName(bone);
        required += IsRequiredHumanBone(bone);
    }
    EXPECT_EQ(15, required);
    // Spelled out by name as well, so that a reordering of the bone enumeration cannot pass merely
    // because the mask still has fifteen bits.
    for (HumanBone optional : {kChest, kNeck, kLeftShoulder, kRightShoulder, kLeftToes, kRightToes, kLeftEye, kRightEye, kJaw})
        EXPECT_FALSE(IsRequiredHumanBone(optional)) << HumanBoneName(optional);
    EXPECT_TRUE(IsRequiredHumanBone(kHead));
    EXPECT_TRUE(IsRequiredHumanBone(kRightHand));
}

// An axis that no muscle turns maps to -1. The samples include bones with muscles on some axes
// only, such as the left lower leg, which has none on y.
TEST(HumanTables, BonesAndMusclesMapBothWays)
{
    const struct
    {
        HumanBone bone;
        BoneAxis axis;
        int32_t muscle;
    } cases[] = {{kHips, kAxisX, -1},         {kHips, kAxisZ, -1},          {kSpine, kAxisX, 2},
                 {kSpine, kAxisZ, 0},         {kLeftUpperLeg, kAxisZ, 18},  {kLeftUpperLeg, kAxisY, 19},
                 {kLeftUpperLeg, kAxisX, 20}, {kLeftLowerLeg, kAxisY, -1},  {kRightFoot, kAxisX, -1},
                 {kRightFoot, kAxisY, 32},    {kLeftShoulder, kAxisZ, 34},  {kRightLowerArm, kAxisX, 49},
                 {kLeftToes, kAxisZ, 25},     {kRightEye, kAxisY, 15},      {kJaw, kAxisZ, 16}};
    for (const auto& c : cases)
        EXPECT_EQ(c.muscle, HumanBoneMuscle(c.bone, c.axis)) << HumanBoneName(c.bone) << " axis " << c.axis;

    // Every muscle turns one bone about one axis, and the bone names it back.
    int driven[kMuscleCount] = {};
    for (int32_t bone = 0; bone < kHumanBoneCount; ++bone)
    {
        for (int32_t axis = 0; axis < kAxisCount; ++axis)
        {
            const int32_t muscle = HumanBoneMuscle(bone, axis);
            // Must come before the count, since -1 would index in front of the array.
            if (muscle == -1)
                continue;
            ++driven[muscle];
            EXPECT_EQ(bone, MuscleHumanBone(muscle)) << MuscleName(muscle);
        }
    }
    for (int32_t muscle = 0; muscle < kMuscleCount; ++muscle)
        EXPECT_EQ(1, driven[muscle]) << MuscleName(muscle);
}

// A hand bone is finger * 3 + phalanx and its muscle lies within a block of four per finger. The
// index finger's spread is 1 * 4 + 1 = 5, and the little finger's tip is 4 * 4 + 3 = 19. Only the
// proximal phalanx has a muscle on y, the spread, and so it owns two of the four.
TEST(HumanTables, FingerMusclesTurnTheirPhalanges)
{
    const struct
    {
        int32_t handBone;
        BoneAxis axis;
        int32_t muscle;
    } cases[] = {
        {kThumb * 3 + kProximal, kAxisZ, 0},         {kThumb * 3 + kProximal, kAxisY, 1},
        {kThumb * 3 + kProximal, kAxisX, -1},        {kThumb * 3 + kIntermediate, kAxisZ, 2},
        {kThumb * 3 + kIntermediate, kAxisY, -1},    {kThumb * 3 + kDistal, kAxisZ, 3},
        {kThumb * 3 + kDistal, kAxisY, -1},          {kIndex * 3 + kProximal, kAxisY, 5},
        {kLittle * 3 + kDistal, kAxisZ, 19},         {kRing * 3 + kIntermediate, kAxisX, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.muscle, HandBoneMuscle(c.handBone, c.axis)) << c.handBone << " axis " << c.axis;
    EXPECT_EQ(kProximal, FingerMusclePhalanx(kFingerStretch1));
    EXPECT_EQ(kProximal, FingerMusclePhalanx(kFingerSpread));
    EXPECT_EQ(kIntermediate, FingerMusclePhalanx(kFingerStretch2));
    EXPECT_EQ(kDistal, FingerMusclePhalanx(kFingerStretch3));
}

TEST(HumanTables, DefaultFramesHoldTheMuscleLimitsInDegrees)
{
    // The record is 22 floats without padding, which is what lets the memcmp at the end of this
    // test compare values and nothing else.
    static_assert(sizeof(BoneAxesDefaults) == 22 * sizeof(float));
    // Each body muscle's limits sit in its bone's record, on the muscle's axis.
    const struct
    {
        int32_t muscle;
        float min, max;
    } cases[] = {{0, -40, 40},  {12, -10, 15}, {13, -20, 20}, {18, -90, 50},  {21, -80, 80},  {22, -90, 90},
                 {24, -30, 30}, {34, -15, 30}, {36, -60, 100}, {37, -100, 100}, {42, -40, 40}, {51, -40, 40}};
    for (const auto& c : cases)
    {
        const int32_t bone = MuscleHumanBone(c.muscle);
        int32_t axis = 0;
        // Finds the axis by asking the bone about one axis after another. There is no upper bound
        // in the loop: it ends because each muscle is reachable from the bone that MuscleHumanBone
        // names for it.
        while (HumanBoneMuscle(bone, axis) != c.muscle)
            ++axis;
        const BoneAxesDefaults& record = DefaultHumanBoneAxes(bone);
        // For muscle 18 the bone is the left upper leg and the axis is z, so the limits -90 and 50
        // are expected at index 2 of m_Min and m_Max.
        EXPECT_EQ(c.min, record.m_Min[axis]) << MuscleName(c.muscle);
        EXPECT_EQ(c.max, record.m_Max[axis]) << MuscleName(c.muscle);
        EXPECT_EQ(1.0f, record.m_Type);
    }
    const BoneAxesDefaults& rightUpperArm = DefaultHumanBoneAxes(kRightUpperArm);
    EXPECT_EQ(-0.268f, rightUpperArm.m_Rotation[1]);
    EXPECT_EQ(-0.364f, rightUpperArm.m_Rotation[2]);
    EXPECT_EQ(-1.0f, rightUpperArm.m_Sgn[0]);
    EXPECT_EQ(-2.0f, DefaultHumanBoneAxes(kLeftFoot).m_Mode);
    EXPECT_EQ(2.0f, DefaultHumanBoneAxes(kHead).m_Mode);
    EXPECT_EQ(3.0f, DefaultHumanBoneAxes(kJaw).m_Mode);
    EXPECT_EQ(0.09f, DefaultHumanBoneAxes(kJaw).m_Rotation[0]);

    // Finger records: the spread of the middle finger, the thumb's tip, and equal tip rows.
    EXPECT_EQ(-7.5f, DefaultHandBoneAxes(kMiddle * 3 + kProximal).m_Min[1]);
    EXPECT_EQ(35.0f, DefaultHandBoneAxes(kThumb * 3 + kDistal).m_Max[2]);
    EXPECT_EQ(-20.0f, DefaultHandBoneAxes(kThumb * 3 + kProximal).m_Min[2]);
    EXPECT_EQ(0.33f, DefaultHandBoneAxes(kRing * 3 + kIntermediate).m_Rotation[2]);
    // Two different phalanges of two different fingers have to agree in the whole record, not only
    // in the limits.
    EXPECT_EQ(0, std::memcmp(&DefaultHandBoneAxes(kIndex * 3 + kIntermediate), &DefaultHandBoneAxes(kLittle * 3 + kDistal),
                             sizeof(BoneAxesDefaults)));
}

// Both feet share one rotation, while the hands differ in which pair of components is set.
TEST(HumanTables, GoalRotationsAreFixed)
{
    EXPECT_EQ(float4(0.5f, -0.5f, 0.5f, 0.5f), GoalAxesRotation(kLeftFootGoal));
    EXPECT_EQ(float4(0.5f, -0.5f, 0.5f, 0.5f), GoalAxesRotation(kRightFootGoal));
    EXPECT_EQ(float4(0.707107f, 0, 0.707107f, 0), GoalAxesRotation(kLeftHandGoal));
    EXPECT_EQ(float4(0, 0.707107f, 0, 0.707107f), GoalAxesRotation(kRightHandGoal));
}

// The length is found in two steps, from the bone to its node and from the node to its axes
// record. The left foot goes to node 1, record 1 and 0.09; the right foot to node 2, record 0 and
// 0.08.
TEST(HumanTables, FootBoneLengthReadsTheFootFrames)
{
    memory::ChainedAllocator allocator(4096);
    Skeleton* const skeleton = CreateSkeleton(3, 2, allocator);
    // The records are assigned in the opposite order to the nodes, so code that skips the node's
    // m_AxesId cannot get both feet right.
    skeleton->m_Node[1].m_AxesId = 1;
    skeleton->m_Node[2].m_AxesId = 0;
    skeleton->m_AxesArray[0].m_Length = 0.08f;
    skeleton->m_AxesArray[1].m_Length = 0.09f;
    Human* const human = CreateHuman(skeleton, CreateSkeletonPose(*skeleton, allocator), 0, 0, allocator);
    human->m_HumanBoneIndex[kLeftFoot] = 1;
    human->m_HumanBoneIndex[kRightFoot] = 2;
    EXPECT_EQ(0.09f, FootBoneLength(*human, true));
    EXPECT_EQ(0.08f, FootBoneLength(*human, false));
}

TEST(HumanTables, ClearingAHandUnmapsEveryBone)
{
    int32_t indices[kHandBoneCount];
    // Filled with valid indices first, so that each -1 found afterwards must have been written by
    // the call.
    for (int32_t i = 0; i < kHandBoneCount; ++i)
        indices[i] = i;
    ClearHandBoneIndices(indices);
    for (int32_t index : indices)
        EXPECT_EQ(-1, index);
}
}
