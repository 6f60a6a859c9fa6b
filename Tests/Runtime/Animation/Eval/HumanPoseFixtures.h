/*
 * Builds human poses from a single seed and compares poses in two halves. MakePose derives its
 * values from the seed and the field's position, so a test can fill input and output from
 * different seeds and see which of them a result came from. ExpectAnimatedNear then checks what
 * the pose operations write, and ExpectUntouchedFieldsKept what they must leave alone.
 */
#pragma once

#include <gtest/gtest.h>

#include "EvalTestMath.h"
#include "Runtime/Animation/Eval/Human/Human.h"

// Human poses with a distinct value in every field, and their comparisons.
namespace velmoro::test
{
// The axis (0.6, 0, 0.8) already has unit length, and the angle grows with the seed to keep
// rotations apart. Seed 2 gives a translation of (0.2, -1.8, 0.1); the scale stays at one.
inline math::xform PoseTransform(float seed)
{
    return Transform(math::float4(0.1f * seed, 0.2f - seed, 0.05f * seed, 0.0f),
                     AxisAngle(0.6f, 0.0f, 0.8f, 0.3f + 0.1f * seed), math::float4(1.0f, 1.0f, 1.0f, 1.0f));
}

// Every root, goal and muscle value and every field the pose operations never touch set from
// `seed`.
inline HumanPose MakePose(float seed)
{
    HumanPose pose;
    pose.m_RootX = PoseTransform(seed);
    pose.m_LookAtPosition = math::float4(seed, 1.0f, 2.0f, 0.0f);
    pose.m_LookAtWeight = math::float4(0.5f, seed, 0.25f, 0.125f);
    for (int32_t g = 0; g < kGoalCount; ++g)
    {
        // Goals take their seeds from seed + 1 on and the hands from seed + 7, so a swapped index
        // shows up within one pose.
        pose.m_GoalArray[g].m_X = PoseTransform(seed + 1.0f + float(g));
        pose.m_GoalArray[g].m_WeightT = 0.1f * float(g) + seed;
        pose.m_GoalArray[g].m_WeightR = 0.2f * float(g) - seed;
    }
    for (int32_t i = 0; i < kMuscleCount; ++i)
        pose.m_DoFArray[i] = 0.01f * float(i) - 0.3f + 0.1f * seed;
    HandPose* const hands[2] = {&pose.m_LeftHandPose, &pose.m_RightHandPose};
    for (int32_t h = 0; h < 2; ++h)
    {
        // Left and right differ by 0.2 at each index: for seed 1, muscle 5 is 0.15 on the left and
        // -0.05 on the right.
        for (int32_t i = 0; i < kHandMuscleCount; ++i)
            hands[h]->m_DoFArray[i] = 0.02f * float(i) - 0.2f * float(h) + 0.05f * seed;
        hands[h]->m_GrabX = PoseTransform(seed + 7.0f + float(h));
        hands[h]->m_Override = seed + float(h);
        hands[h]->m_CloseOpen = 0.3f * seed;
        hands[h]->m_InOut = -0.3f * seed;
        hands[h]->m_Grab = 0.7f + float(h);
    }
    return pose;
}

// Compares without tolerance; a quaternion and its negation count as different although they turn
// the same way.
inline bool SameTransform(const math::xform& a, const math::xform& b)
{
    return a.t == b.t && a.q == b.q && a.s == b.s;
}

// The fields no pose operation touches are the same in both poses.
inline void ExpectUntouchedFieldsKept(const HumanPose& before, const HumanPose& after)
{
    EXPECT_EQ(before.m_LookAtPosition, after.m_LookAtPosition);
    EXPECT_EQ(before.m_LookAtWeight, after.m_LookAtWeight);
    for (int32_t g = 0; g < kGoalCount; ++g)
    {
        EXPECT_EQ(before.m_GoalArray[g].m_WeightT, after.m_GoalArray[g].m_WeightT);
        EXPECT_EQ(before.m_GoalArray[g].m_WeightR, after.m_GoalArray[g].m_WeightR);
    }
    // Left is paired with left and right with right, so a value that changed sides counts as a
    // change.
    const HandPose* const a[2] = {&before.m_LeftHandPose, &before.m_RightHandPose};
    const HandPose* const b[2] = {&after.m_LeftHandPose, &after.m_RightHandPose};
    for (int32_t h = 0; h < 2; ++h)
    {
        EXPECT_TRUE(SameTransform(a[h]->m_GrabX, b[h]->m_GrabX));
        EXPECT_EQ(a[h]->m_Override, b[h]->m_Override);
        EXPECT_EQ(a[h]->m_CloseOpen, b[h]->m_CloseOpen);
        EXPECT_EQ(a[h]->m_InOut, b[h]->m_InOut);
        EXPECT_EQ(a[h]->m_Grab, b[h]->m_Grab);
    }
}

// The root, goal transforms and muscles of both poses within a tolerance.
inline void ExpectAnimatedNear(const HumanPose& expected, const HumanPose& actual, float tolerance)
{
    // A tolerance of 0 asks for equality, which the tests of plain copies use.
    EXPECT_TRUE(Near(expected.m_RootX, actual.m_RootX, tolerance));
    for (int32_t g = 0; g < kGoalCount; ++g)
        EXPECT_TRUE(Near(expected.m_GoalArray[g].m_X, actual.m_GoalArray[g].m_X, tolerance)) << "goal " << g;
    for (int32_t i = 0; i < kMuscleCount; ++i)
        EXPECT_NEAR(expected.m_DoFArray[i], actual.m_DoFArray[i], tolerance) << "muscle " << i;
    for (int32_t i = 0; i < kHandMuscleCount; ++i)
    {
        EXPECT_NEAR(expected.m_LeftHandPose.m_DoFArray[i], actual.m_LeftHandPose.m_DoFArray[i], tolerance) << "left " << i;
        EXPECT_NEAR(expected.m_RightHandPose.m_DoFArray[i], actual.m_RightHandPose.m_DoFArray[i], tolerance) << "right " << i;
    }
}
}
