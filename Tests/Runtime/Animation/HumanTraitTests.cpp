/*
 * Checks the HumanTrait lookups against literal index pairs: muscle to bone, bone and axis back to
 * muscle, names, required bones, parents and default limits. Out-of-range indices sit among the
 * ordinary ones, so the tables and their fallback results are held together. One loop checks the
 * two muscle lookups against each other over the full muscle range.
 */
#include <gtest/gtest.h>

#include "Runtime/Animation/Avatar/HumanTrait.h"

namespace
{
struct MuscleBoneCase
{
    int32_t muscle;
    int32_t bone;
};

TEST(HumanTrait, EachMuscleTurnsItsBone)
{
    // Muscles run from 0 to 91, so 92 is one past the end; it and -1 both give bone -1.
    const MuscleBoneCase cases[] = {{0, 7}, {18, 1}, {55, 26}, {52, 24}, {72, 39}, {91, 53}, {92, -1}, {-1, -1}};
    for (const MuscleBoneCase& c : cases)
        EXPECT_EQ(HumanTrait::BoneFromMuscle(c.muscle), c.bone) << c.muscle;
}

struct BoneAxisCase
{
    int32_t bone;
    int32_t axis;
    int32_t muscle;
};

TEST(HumanTrait, EachBoneAndAxisNamesItsMuscleOrNone)
{
    // Axis order is not muscle order: bone 7 gives muscle 2 on axis 0 and muscle 0 on axis 2. Bone
    // 0 has no muscle, and axes 3 and -1 give -1.
    const BoneAxisCase cases[] = {{24, 1, 53}, {25, 1, -1}, {0, 0, -1}, {0, 1, -1}, {0, 2, -1}, {7, 0, 2},
                                  {7, 2, 0},   {39, 2, 72}, {53, 2, 91}, {54, 2, -1}, {7, 3, -1}, {7, -1, -1}};
    for (const BoneAxisCase& c : cases)
        EXPECT_EQ(HumanTrait::MuscleFromBone(c.bone, c.axis), c.muscle) << c.bone << " " << c.axis;
}

TEST(HumanTrait, MuscleFromBoneAndBoneFromMuscleAgreeOverEveryMuscle)
{
    for (int32_t muscle = 0; muscle < HumanTrait::kMuscleCount; ++muscle)
    {
        const int32_t bone = HumanTrait::BoneFromMuscle(muscle);
        int found = 0;
        for (int32_t axis = 0; axis < 3; ++axis)
            found += HumanTrait::MuscleFromBone(bone, axis) == muscle ? 1 : 0;
        // Zero would mean that the reverse lookup lost the muscle, two that a second axis also
        // claims it.
        EXPECT_EQ(found, 1) << muscle;
    }
}

TEST(HumanTrait, TheNamesListBodyThenLeftThenRightInIndexOrder)
{
    const HumanTrait::NameList bones = HumanTrait::GetBoneNames();
    ASSERT_EQ(bones.size(), 54u);
    EXPECT_EQ(bones[0], "Hips");
    EXPECT_EQ(bones[23], "Jaw");
    EXPECT_EQ(bones[24], "Left Thumb Proximal");
    EXPECT_EQ(bones[39], "Right Thumb Proximal");
    EXPECT_EQ(bones[53], "Right Little Distal");
    const HumanTrait::NameList muscles = HumanTrait::GetMuscleNames();
    ASSERT_EQ(muscles.size(), 92u);
    EXPECT_EQ(muscles[0], "Spine Front-Back");
    EXPECT_EQ(muscles[18], "Left Upper Leg Front-Back");
    EXPECT_EQ(muscles[53], "Left Thumb Spread");
    EXPECT_EQ(muscles[72], "Right Thumb 1 Stretched");
    // A hand has 15 bones (24 to 38 on the left), so 15 is one past the end and leaves just the
    // side prefix.
    EXPECT_EQ(HumanTrait::GetLeftHandBoneName(15), "Left ");
    EXPECT_EQ(HumanTrait::GetFingerMuscleName(20, false), "Right ");
    EXPECT_EQ(HumanTrait::GetBodyBoneName(24), "");
}

TEST(HumanTrait, FifteenBodyBonesAreRequired)
{
    EXPECT_FALSE(HumanTrait::RequiredBone(8));
    EXPECT_TRUE(HumanTrait::RequiredBone(10));
    EXPECT_FALSE(HumanTrait::RequiredBone(24));
    EXPECT_FALSE(HumanTrait::RequiredBone(-1));
    EXPECT_EQ(HumanTrait::GetRequiredBoneCount(), 15);
}

TEST(HumanTrait, ParentsFollowTheBodyAndTheFingers)
{
    // Finger chains start at the hands, 24 under 17 and 39 under 18; further along, the parent is
    // the previous index.
    const std::pair<int32_t, int32_t> cases[] = {{0, -1}, {9, 8}, {10, 9}, {19, 5}, {24, 17}, {25, 24}, {26, 25}, {39, 18}, {53, 52}, {54, -1}};
    for (const auto& [bone, parent] : cases)
        EXPECT_EQ(HumanTrait::GetParentBone(bone), parent) << bone;
}

struct LimitCase
{
    int32_t muscle;
    float min;
    float max;
};

TEST(HumanTrait, DefaultLimitsAreInDegreesAboutTheMusclesAxis)
{
    // Indices without a muscle give 0 for both limits.
    const LimitCase cases[] = {{18, -90, 50}, {12, -10, 15}, {13, -20, 20}, {53, -25, 25},
                               {54, -40, 35}, {61, -7.5f, 7.5f}, {60, -50, 50}, {92, 0, 0}, {-1, 0, 0}};
    for (const LimitCase& c : cases)
    {
        EXPECT_EQ(HumanTrait::GetMuscleDefaultMin(c.muscle), c.min) << c.muscle;
        EXPECT_EQ(HumanTrait::GetMuscleDefaultMax(c.muscle), c.max) << c.muscle;
    }
}
}
