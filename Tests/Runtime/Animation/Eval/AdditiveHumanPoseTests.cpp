/*
 * Checks how a humanoid clip's pose becomes an offset from the pose held in the clip's start
 * values. The tests set root, goals and muscles by hand, derive the start values from them, run
 * the conversion in place on a pose and compare the result with transforms worked out in the test.
 * A clip that stays at its start values has to give the neutral pose, which is identity transforms
 * and zero muscles.
 */
#include <gtest/gtest.h>

#include "EvalTestMath.h"
#include "HumanClipFixture.h"
#include "HumanPoseFixtures.h"
#include "Runtime/Animation/Eval/Clip/AdditiveHumanPose.h"

namespace
{
using namespace velmoro;
using math::float4;
using math::xform;
using test::At;
using test::HumanClipFixture;
using test::RotationX;
using test::RotationY;
using test::Times;

constexpr float kAdditiveTolerance = 1e-5f;

// Every start value is the clip's value: a clip that does not change.
void StartAtTheValues(HumanClipFixture& fixture)
{
    std::vector<ValueDelta> deltas;
    for (float v : fixture.values)
        deltas.push_back({v, v});
    fixture.clip.SetDeltas(deltas);
}

// Covers the root, the goals, the body muscles and both hands. Goal weights and look-at are left
// out, because the conversion does not clear them.
void ExpectNeutral(const HumanPose& pose)
{
    const xform identity;
    EXPECT_TRUE(test::Near(identity, pose.m_RootX, kAdditiveTolerance));
    for (int32_t g = 0; g < kGoalCount; ++g)
        EXPECT_TRUE(test::Near(identity, pose.m_GoalArray[g].m_X, kAdditiveTolerance)) << g;
    for (int32_t i = 0; i < kMuscleCount; ++i)
        EXPECT_NEAR(0.0f, pose.m_DoFArray[i], kAdditiveTolerance) << i;
    for (int32_t i = 0; i < kHandMuscleCount; ++i)
    {
        EXPECT_NEAR(0.0f, pose.m_LeftHandPose.m_DoFArray[i], kAdditiveTolerance) << i;
        EXPECT_NEAR(0.0f, pose.m_RightHandPose.m_DoFArray[i], kAdditiveTolerance) << i;
    }
}

TEST(AdditiveHumanPose, AnUnchangingClipAddsNothingAtAnyTime)
{
    for (float time : {0.0f, 0.35f, 0.8f})
    {
        HumanClipFixture fixture;
        fixture.SetRoot(At(0.3f, 0.95f, -0.2f, math::quatMul(RotationY(35.0f), RotationX(12.0f))));
        for (int32_t g = 0; g < kGoalCount; ++g)
            fixture.SetGoal(g, At(0.1f * float(g), -0.5f, 0.05f, RotationX(10.0f * float(g + 1))));
        for (uint32_t i = 0; i < kMuscleCount; ++i)
            fixture.values[HumanClipFixture::kMuscle + i] = 0.01f * float(i) - 0.2f;
        fixture.values[HumanClipFixture::kLeftFinger + 4] = 0.6f;
        StartAtTheValues(fixture);
        MotionRecord motion;
        // The previous root differs from the clip's own root, and the additive root must still
        // come out as identity.
        motion.m_PrevRootX = At(0.1f, 0.9f, -0.3f, RotationY(30.0f));
        HumanPose pose, reference;
        ClipEvalInput input;
        input.time = time;
        // For time 0 this gives -0.1, a previous time before the clip's start.
        input.previousTime = time - 0.1f;
        fixture.Evaluate(input, motion, pose);
        MakeAdditiveHumanPose(fixture.constant(), pose, motion, reference);
        ExpectNeutral(pose);
    }
}

TEST(AdditiveHumanPose, GoalWeightsAndLookAtPassUnchanged)
{
    HumanClipFixture fixture;
    StartAtTheValues(fixture);
    HumanPose pose = test::MakePose(0.4f);
    // Copied before the call because the conversion overwrites the pose it is given.
    const HumanPose before = pose;
    HumanPose reference;
    MakeAdditiveHumanPose(fixture.constant(), pose, MotionRecord(), reference);
    test::ExpectUntouchedFieldsKept(before, pose);
}

TEST(AdditiveHumanPose, TheGoalsAreRelativeToTheRootAndTheRootPlacedByTheMotion)
{
    HumanClipFixture fixture;
    StartAtTheValues(fixture); // identity root and goals, zero muscles
    HumanPose pose;
    pose.m_RootX = At(0.0f, -0.1f, 0.0f, RotationX(20.0f));
    pose.m_GoalArray[kLeftHandGoal].m_X = At(0.3f, 0.4f, 0.1f, RotationY(15.0f));
    MotionRecord motion;
    motion.m_MotionX = At(1.0f, 0.0f, 2.0f, RotationY(90.0f));
    HumanPose reference;
    MakeAdditiveHumanPose(fixture.constant(), pose, motion, reference);
    // The motion is multiplied on the left. With an identity start root nothing is subtracted, so
    // the root is the motion times the pose's root.
    EXPECT_TRUE(test::Near(math::xformMul(motion.m_MotionX, At(0.0f, -0.1f, 0.0f, RotationX(20.0f))), pose.m_RootX, kAdditiveTolerance));
    // The goal is taken relative to the pose's root as it was before the motion was applied, so
    // the motion has no part in it.
    const xform expectedGoal = math::xformInvMul(At(0.0f, -0.1f, 0.0f, RotationX(20.0f)), At(0.3f, 0.4f, 0.1f, RotationY(15.0f)));
    EXPECT_TRUE(test::Near(expectedGoal, pose.m_GoalArray[kLeftHandGoal].m_X, kAdditiveTolerance));
}

TEST(HumanPoseFromStartValues, AnAbsentRootWTakesOne)
{
    HumanClipFixture fixture;
    fixture.values[HumanClipFixture::kRoot + 3] = 0.6f;
    fixture.values[HumanClipFixture::kRoot + 6] = 0.0f;
    fixture.values[HumanClipFixture::kMuscle + 7] = 0.25f;
    StartAtTheValues(fixture);
    // The stored w is 0, so reading it would normalize to (1, 0, 0, 0). With index -1 the w
    // becomes 1 and (0.6, 0, 0, 1) normalizes to about (0.514, 0, 0, 0.857).
    fixture.constant().m_IndexArray[HumanClipFixture::kRoot + 6] = -1;
    HumanPose reference;
    // The goal's scale is preset because the function must leave it as it finds it.
    reference.m_GoalArray[0].m_X.s = float4(2.0f, 2.0f, 2.0f, 1.0f);
    HumanPoseFromStartValues(fixture.constant(), reference);
    EXPECT_TRUE(test::Near(math::normalize(float4(0.6f, 0.0f, 0.0f, 1.0f)), reference.m_RootX.q, 1e-6f));
    EXPECT_EQ(0.25f, reference.m_DoFArray[7]);
    EXPECT_EQ(float4(2.0f, 2.0f, 2.0f, 1.0f), reference.m_GoalArray[0].m_X.s);
}

TEST(HumanPoseDifference, APoseLessItselfIsNeutral)
{
    HumanPose pose = test::MakePose(0.7f);
    // Output and first operand are the same object, so the difference has to work in place.
    HumanPoseDifference(pose, pose, test::MakePose(0.7f));
    ExpectNeutral(pose);
    HumanPose a = test::MakePose(0.2f);
    const HumanPose b = test::MakePose(0.9f);
    HumanPose out;
    HumanPoseDifference(out, a, b);
    // The inverse of b comes first, so b times the result gives a back.
    EXPECT_TRUE(test::Near(math::xformInvMul(b.m_RootX, a.m_RootX), out.m_RootX, kAdditiveTolerance));
    EXPECT_NEAR(a.m_DoFArray[5] - b.m_DoFArray[5], out.m_DoFArray[5], 1e-6f);
}
}
