/*
 * Checks how one evaluation of a humanoid clip divides the sampled root between the motion, the
 * step since the previous time and the pose that remains. The tests set the root, goals and clip
 * options on a HumanClipFixture, put the previous root and feet into the MotionRecord where a step
 * matters, evaluate once or twice and compare with transforms worked out by hand. The motion keeps
 * the root's position and yaw, shaped by the clip options, and the pose root and goals are
 * expressed relative to it. The last tests cover the transform helpers behind these calculations.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "EvalTestMath.h"
#include "HumanClipFixture.h"
#include "HumanPoseFixtures.h"
#include "MotionTestSupport.h"
#include "Runtime/Animation/Eval/Human/HumanPoseOps.h"
#include "Runtime/Animation/Eval/Math/XformBlend.h"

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

constexpr float kPoseTolerance = 1e-5f;

// Looks at all twelve lanes, including the w lanes of translation and scale, and returns false for
// NaN as well as for either infinity.
bool AllFinite(const xform& x)
{
    const float lanes[12] = {x.t.x, x.t.y, x.t.z, x.t.w, x.q.x, x.q.y, x.q.z, x.q.w, x.s.x, x.s.y, x.s.z, x.s.w};
    for (float v : lanes)
        if (!std::isfinite(v))
            return false;
    return true;
}

TEST(HumanClipPose, TheRootSplitsIntoItsYawAsMotionAndItsTiltAsPose)
{
    HumanClipFixture fixture;
    // The yaw is the left factor, so inverse(yaw) * root leaves exactly the 30 degree tilt. With
    // the factors swapped the remainder would be a different rotation.
    fixture.SetRoot(At(0.4f, 0.9f, -0.3f, math::quatMul(RotationY(40.0f), RotationX(30.0f))));
    MotionRecord motion;
    HumanPose pose;
    fixture.Evaluate(Times(0.5f, 0.5f), motion, pose);
    EXPECT_TRUE(test::Near(At(0.4f, 0.9f, -0.3f, RotationY(40.0f)), motion.m_MotionX, kPoseTolerance));
    EXPECT_TRUE(test::Near(At(0.0f, 0.0f, 0.0f, RotationX(30.0f)), pose.m_RootX, kPoseTolerance));
}

TEST(HumanClipPose, TheLevelRaisesTheMotionAndLowersThePoseRoot)
{
    HumanClipFixture fixture;
    fixture.constant().m_Level = 0.3f;
    fixture.SetRoot(At(0.2f, 0.95f, 0.1f));
    MotionRecord motion;
    HumanPose pose;
    fixture.Evaluate(Times(0.5f, 0.5f), motion, pose);
    // The motion rises to 0.95 + 0.3 = 1.25 while the sampled root stays at 0.95. The pose root
    // makes up the difference of -0.3, so motion * pose still gives the sampled root.
    EXPECT_NEAR(0.95f + 0.3f, motion.m_MotionX.t.y, kPoseTolerance);
    EXPECT_TRUE(test::Near(float4(0.0f, -0.3f, 0.0f, 0.0f), pose.m_RootX.t, kPoseTolerance));
}

TEST(HumanClipPose, TheOrientationOffsetTurnsTheMotionAndRotatesTheStepsTranslationOnly)
{
    MotionRecord plain, turned;
    for (float offset : {0.0f, 90.0f})
    {
        HumanClipFixture fixture;
        fixture.constant().m_OrientationOffsetY = offset;
        fixture.SetRoot(At(0.3f, 1.0f, 0.5f, RotationY(20.0f)));
        // Picks the record for this offset, so the results of both runs outlive the loop and can
        // be compared after it.
        MotionRecord& motion = offset == 0.0f ? plain : turned;
        motion.m_PrevRootX = At(0.0f, 1.0f, 0.0f, RotationY(10.0f));
        HumanPose pose;
        fixture.Evaluate(Times(0.6f, 0.5f), motion, pose);
    }
    // The offset O is multiplied on from the right at both ends of the step, which makes the step
    // inverse(O) * step * O. Turns about y commute, so its rotation stays the same, while its
    // translation is turned by the inverse of O.
    EXPECT_TRUE(test::Near(math::quatMul(plain.m_MotionX.q, RotationY(90.0f)), turned.m_MotionX.q, kPoseTolerance));
    EXPECT_TRUE(test::Near(plain.m_DX.q, turned.m_DX.q, kPoseTolerance));
    EXPECT_TRUE(test::Near(math::quatMulVec(math::quatConj(RotationY(90.0f)), plain.m_DX.t), turned.m_DX.t, kPoseTolerance));
    // Makes sure the step has a translation that the offset visibly turns. With a step near zero
    // the comparison above would hold for any rotation.
    EXPECT_GT(std::fabs(plain.m_DX.t.x - turned.m_DX.t.x), 0.1f);
}

TEST(HumanClipPose, HeightFromFeetLowersTheMotionToTheLowerFoot)
{
    struct Case
    {
        float leftFoot, rightFoot; // heights relative to the root at 1.0
        float motionY, poseRootY;
    };
    // The motion's height is the lowest of the root and both feet. In the first case the left foot
    // is at 1.0 - 0.2 = 0.8, so the motion drops there and the pose root keeps 0.2. In the second
    // both feet are above the root, at 1.1 and 1.3, and the motion stays at 1.0.
    const Case cases[] = {{-0.2f, 0.1f, 0.8f, 0.2f}, {0.1f, 0.3f, 1.0f, 0.0f}};
    for (const Case& c : cases)
    {
        HumanClipFixture fixture;
        fixture.constant().m_HeightFromFeet = true;
        fixture.SetRoot(At(0.0f, 1.0f, 0.0f));
        fixture.SetGoal(kLeftFootGoal, At(0.1f, c.leftFoot, 0.0f));
        fixture.SetGoal(kRightFootGoal, At(-0.1f, c.rightFoot, 0.0f));
        MotionRecord motion;
        HumanPose pose;
        fixture.Evaluate(Times(0.5f, 0.5f), motion, pose);
        EXPECT_NEAR(c.motionY, motion.m_MotionX.t.y, kPoseTolerance) << c.leftFoot;
        EXPECT_NEAR(c.poseRootY, pose.m_RootX.t.y, kPoseTolerance) << c.leftFoot;
    }
}

TEST(HumanClipPose, KeepAndBakeOptionsShapeTheMotionsHeight)
{
    struct Case
    {
        bool keepY, bakeY;
        float motionY, stepY;
    };
    // The start root at 0.4, the root now at 1.1 and before at 1.0, level 0.05.
    const Case cases[] = {
        {false, false, 1.15f, 0.1f}, {true, false, 0.75f, 0.1f}, {false, true, 0.45f, 0.0f}, {true, true, 0.05f, 0.0f}};
    // Keeping subtracts the start height and baking replaces the current height with the start
    // height; the level is added in every case. This gives 1.1 + 0.05, 1.1 - 0.4 + 0.05, 0.4 +
    // 0.05 and 0.4 - 0.4 + 0.05. A baked height is the same at both times, so its vertical step is
    // 0.
    for (const Case& c : cases)
    {
        HumanClipFixture fixture;
        ClipMuscleConstant& clip = fixture.constant();
        clip.m_KeepOriginalPositionY = c.keepY;
        clip.m_LoopBlendPositionY = c.bakeY;
        clip.m_Level = 0.05f;
        clip.m_StartX = At(0.0f, 0.4f, 0.0f);
        fixture.SetRoot(At(0.0f, 1.1f, 0.0f));
        MotionRecord motion;
        motion.m_PrevRootX = At(0.0f, 1.0f, 0.0f);
        HumanPose pose;
        fixture.Evaluate(Times(0.6f, 0.5f), motion, pose);
        EXPECT_NEAR(c.motionY, motion.m_MotionX.t.y, kPoseTolerance) << c.keepY << c.bakeY;
        EXPECT_NEAR(c.stepY, motion.m_DX.t.y, kPoseTolerance) << c.keepY << c.bakeY;
    }
}

TEST(HumanClipPose, KeepingAndBakingTheOrientation)
{
    HumanClipFixture fixture;
    ClipMuscleConstant& clip = fixture.constant();
    clip.m_StartX = At(0.0f, 0.0f, 0.0f, RotationY(30.0f));
    fixture.SetRoot(At(0.0f, 1.0f, 0.0f, RotationY(70.0f)));
    MotionRecord motion;
    motion.m_PrevRootX = At(0.0f, 1.0f, 0.0f, RotationY(60.0f));
    HumanPose pose;
    clip.m_KeepOriginalOrientation = true;
    fixture.Evaluate(Times(0.6f, 0.5f), motion, pose);
    // Keeping takes the start yaw off the current one: 70 - 30 = 40 degrees.
    EXPECT_TRUE(test::Near(RotationY(40.0f), motion.m_MotionX.q, kPoseTolerance));
    clip.m_KeepOriginalOrientation = false;
    clip.m_LoopBlendOrientation = true;
    fixture.Evaluate(Times(0.6f, 0.5f), motion, pose);
    // Baking holds the motion at the start yaw of 30 degrees whatever the sample says, and so the
    // step has no turn left.
    EXPECT_TRUE(test::Near(RotationY(30.0f), motion.m_MotionX.q, kPoseTolerance));
    EXPECT_TRUE(test::Near(math::quatIdentity(), motion.m_DX.q, kPoseTolerance));
}

// The start root at z 0 and the stop root at z 1: a loop moves 1 forward.
TEST(HumanClipPose, LoopsWrapOnceTowardsTheShorterWay)
{
    struct Case
    {
        float previousTime, time;
        float previousZ, z;
        float stepZ;
    };
    // The step is the difference in z, corrected by one cycle when the times are more than half a
    // cycle apart. From 0.9 to 0.1 it is -0.8 + 1 = 0.2, and from 0.1 to 0.9 it is 0.8 - 1 = -0.2.
    // A gap of exactly 0.5 is not corrected. In the last case the roots differ by 0.1, but equal
    // times still give no step.
    const Case cases[] = {
        {0.9f, 0.1f, 0.9f, 0.1f, 0.2f},    // forward past the stop
        {0.1f, 0.9f, 0.1f, 0.9f, -0.2f},   // backward past the start
        {0.25f, 0.75f, 0.25f, 0.75f, 0.5f}, // half a cycle: no wrap
        {0.5f, 0.5f, 0.4f, 0.5f, 0.0f}};   // the same time: no step
    for (const Case& c : cases)
    {
        HumanClipFixture fixture;
        ClipMuscleConstant& clip = fixture.constant();
        clip.m_LoopTime = true;
        clip.m_KeepOriginalPositionY = false;
        clip.m_DeltaPose.m_RootX = At(0.0f, 0.0f, -1.0f);
        fixture.SetRoot(At(0.0f, 1.0f, c.z));
        MotionRecord motion;
        motion.m_PrevRootX = At(0.0f, 1.0f, c.previousZ);
        HumanPose pose;
        fixture.Evaluate(Times(c.time, c.previousTime), motion, pose);
        EXPECT_TRUE(test::Near(float4(0.0f, 0.0f, c.stepZ, 0.0f), motion.m_DX.t, kPoseTolerance)) << c.previousTime;
    }
}

TEST(HumanClipPose, TheStepTurnsAboutYOnlyWithANonNegativeWAndUnitScale)
{
    HumanClipFixture fixture;
    fixture.SetRoot(At(0.0f, 1.0f, 0.0f, math::quatMul(RotationY(-170.0f), RotationX(20.0f))));
    // A start root scaled by 2 must not reach the step, whose scale is checked to be exactly 1.
    fixture.constant().m_StartX.s = float4(2.0f, 2.0f, 2.0f, 1.0f);
    MotionRecord motion;
    motion.m_PrevRootX = At(0.0f, 1.0f, 0.0f, math::quatMul(RotationY(170.0f), RotationX(-10.0f)));
    HumanPose pose;
    fixture.Evaluate(Times(0.6f, 0.5f), motion, pose);
    // From 170 to -170 degrees the plain difference is -340, whose quaternion has a w of about
    // -0.98. Negating it gives the same rotation as the short turn of 20 degrees with a positive
    // w.
    EXPECT_GE(motion.m_DX.q.w, 0.0f);
    // These are exact comparisons: the tilts of 20 and -10 degrees may not leave even a rounding
    // remainder in the step.
    EXPECT_EQ(0.0f, motion.m_DX.q.x);
    EXPECT_EQ(0.0f, motion.m_DX.q.z);
    EXPECT_TRUE(test::Near(RotationY(20.0f), motion.m_DX.q, kPoseTolerance));
    EXPECT_EQ(float4(1.0f, 1.0f, 1.0f, 1.0f), motion.m_DX.s);
}

// Evaluates one fixed asymmetric clip with the mirror flag of the clip and that of the input set
// independently. The two feet differ in position and rotation, both now and before, so a swap of
// sides that is missed or done twice shows up in the results.
class MirroredClip : public testing::Test
{
protected:
    void Evaluate(bool clipMirror, bool inputMirror, MotionRecord& motion, HumanPose& pose)
    {
        HumanClipFixture fixture;
        fixture.constant().m_Mirror = clipMirror;
        fixture.SetRoot(At(0.3f, 1.0f, 0.2f, math::quatMul(RotationY(25.0f), RotationX(10.0f))));
        fixture.SetGoal(kLeftFootGoal, At(0.1f, -0.9f, 0.05f, RotationX(15.0f)));
        fixture.SetGoal(kRightFootGoal, At(-0.1f, -0.85f, -0.1f, RotationY(-5.0f)));
        fixture.values[HumanClipFixture::kMuscle + 1] = 0.4f;
        motion.m_PrevRootX = At(0.1f, 1.0f, 0.0f, RotationY(15.0f));
        motion.m_PrevLeftFootX = At(0.1f, -0.9f, 0.0f);
        motion.m_PrevRightFootX = At(-0.12f, -0.8f, 0.1f, RotationX(-20.0f));
        ClipEvalInput input = Times(0.6f, 0.5f);
        input.mirror = inputMirror;
        fixture.Evaluate(input, motion, pose);
    }
};

TEST_F(MirroredClip, BothMirrorFlagsCancel)
{
    MotionRecord plain, both;
    HumanPose plainPose, bothPose;
    Evaluate(false, false, plain, plainPose);
    Evaluate(true, true, both, bothPose);
    // Two mirror flags have to mean no mirroring at all, not mirroring twice, so the results are
    // compared without tolerance.
    EXPECT_TRUE(test::Same(plain.m_DX, both.m_DX));
    EXPECT_TRUE(test::Same(plain.m_PrevLeftFootX, both.m_PrevLeftFootX));
    test::ExpectAnimatedNear(plainPose, bothPose, 0.0f);
}

TEST_F(MirroredClip, MirroringLeavesTheMotionAndMirrorsTheStepPoseAndFeet)
{
    MotionRecord plain, mirrored;
    HumanPose plainPose, mirroredPose;
    Evaluate(false, false, plain, plainPose);
    Evaluate(false, true, mirrored, mirroredPose);
    EXPECT_TRUE(test::Same(plain.m_MotionX, mirrored.m_MotionX));
    EXPECT_TRUE(test::Near(MirrorX(plain.m_DX), mirrored.m_DX, 0.0f));
    EXPECT_EQ(-plain.m_DX.t.x, mirrored.m_DX.t.x);
    // The sides swap: the mirrored left foot comes from the plain right foot and the other way
    // round. FootMirror then reflects the transform.
    EXPECT_TRUE(test::Near(FootMirror(plain.m_PrevRightFootX), mirrored.m_PrevLeftFootX, 0.0f));
    EXPECT_TRUE(test::Near(FootMirror(plain.m_PrevLeftFootX), mirrored.m_PrevRightFootX, 0.0f));
    HumanPose expected = plainPose;
    // HumanPoseMirror works in place, so it is applied to a copy and plainPose keeps the plain
    // result.
    HumanPoseMirror(expected);
    test::ExpectAnimatedNear(expected, mirroredPose, 0.0f);
}

TEST(HumanClipPose, ATargetTimeOfOneTakesTheStopRootWithoutSampling)
{
    HumanClipFixture fixture;
    ClipMuscleConstant& clip = fixture.constant();
    // With keeping on, the start height of 1.0 would be taken off the motion's height, as the keep
    // and bake cases show. Off, the motion stays level with the root and the targets below have a
    // y of 0.
    clip.m_KeepOriginalPositionY = false;
    clip.m_StartX = At(0.0f, 1.0f, 0.5f);
    clip.m_DeltaPose.m_RootX = At(0.0f, 0.0f, -2.0f); // the stop root at z 2.5
    fixture.SetRoot(At(0.0f, 1.0f, 1.0f));            // every sample: z 1
    ClipEvalInput input = Times(0.5f, 0.5f);
    input.targetIndex = 1;
    MotionRecord motion;
    HumanPose pose;
    fixture.Evaluate(input, motion, pose);
    // No targetTime has been set yet, so its default of 1 applies and the target is the stop root.
    // Seen from the motion at z 1 that is 2.5 - 1 = 1.5; a sampled target would have given 0, as
    // the time of 0.75 does next.
    EXPECT_TRUE(test::Near(float4(0.0f, 0.0f, 1.5f, 0.0f), motion.m_TargetX.t, kPoseTolerance));
    input.targetTime = 0.75f;
    fixture.Evaluate(input, motion, pose);
    EXPECT_TRUE(test::Near(float4(0.0f, 0.0f, 0.0f, 0.0f), motion.m_TargetX.t, kPoseTolerance));
}

TEST(HumanClipPose, AbsentRootRotationSlotsGiveTheIdentity)
{
    HumanClipFixture fixture;
    fixture.SetRoot(At(0.0f, 1.0f, 0.0f, RotationX(50.0f)));
    // Entries 10 to 13 of the index array belong to the root's rotation, and -1 marks them as
    // absent. The fixture still holds values for the 50 degree tilt, which must then be ignored.
    for (uint32_t k = 10; k <= 13; ++k)
        fixture.constant().m_IndexArray[k] = -1;
    MotionRecord motion;
    HumanPose pose;
    fixture.Evaluate(Times(0.5f, 0.5f), motion, pose);
    EXPECT_EQ(math::quatIdentity(), pose.m_RootX.q);
    EXPECT_EQ(math::quatIdentity(), motion.m_MotionX.q);
}

TEST(HumanClipPose, AHalfTurnAboutAHorizontalAxisHasTheIdentityYaw)
{
    HumanClipFixture fixture;
    // This quaternion has y and w both 0. A yaw made by normalising just those two lanes would
    // divide zero by zero, so the identity is expected in its place.
    fixture.SetRoot(At(0.0f, 1.0f, 0.0f, float4(1.0f, 0.0f, 0.0f, 0.0f)));
    fixture.SetGoal(kLeftFootGoal, At(0.1f, -0.9f, 0.0f));
    ClipEvalInput input = Times(0.6f, 0.5f);
    input.targetIndex = 2;
    MotionRecord motion;
    HumanPose pose;
    fixture.Evaluate(input, motion, pose);
    EXPECT_EQ(math::quatIdentity(), motion.m_MotionX.q);
    // A NaN in the motion's yaw would spread to whatever is expressed relative to the motion, so
    // the pose root, the goal, the step and the target are each checked.
    EXPECT_TRUE(AllFinite(pose.m_RootX));
    EXPECT_TRUE(AllFinite(pose.m_GoalArray[kLeftFootGoal].m_X));
    EXPECT_TRUE(AllFinite(motion.m_DX));
    EXPECT_TRUE(AllFinite(motion.m_TargetX));
}

TEST(HumanClipPose, GoalsFollowTheRootIntoTheMotionFrame)
{
    HumanClipFixture fixture;
    const xform root = At(0.2f, 1.0f, 0.3f, math::quatMul(RotationY(35.0f), RotationX(12.0f)));
    const xform goal = At(0.1f, -0.9f, 0.05f, RotationX(15.0f));
    fixture.SetRoot(root);
    fixture.SetGoal(kRightHandGoal, goal);
    MotionRecord motion;
    HumanPose pose;
    // The weight is set before the evaluation and must still be there afterwards: the clip writes
    // the goal's transform but leaves its translation weight alone.
    pose.m_GoalArray[kRightHandGoal].m_WeightT = 0.7f;
    fixture.Evaluate(Times(0.5f, 0.5f), motion, pose);
    const xform expected = math::xformInvMul(motion.m_MotionX, math::xformMul(root, goal));
    EXPECT_TRUE(test::Near(expected, pose.m_GoalArray[kRightHandGoal].m_X, kPoseTolerance));
    EXPECT_EQ(0.7f, pose.m_GoalArray[kRightHandGoal].m_WeightT);
}

TEST(TransformMulInverse, UndoesAProductOfUnitScaleTransforms)
{
    const xform a = At(0.3f, -0.2f, 1.0f, test::AxisAngle(0.6f, 0.0f, 0.8f, 0.9f));
    const xform b = At(-1.0f, 0.5f, 0.25f, RotationY(70.0f));
    // The second argument is the right-hand factor to be removed: (b * a) * inverse(a) = b. Both
    // inputs have unit scale, and the result is promised only for such transforms.
    EXPECT_TRUE(test::Near(b, TransformMulInverse(math::xformMul(b, a), a), kPoseTolerance));
}

TEST(TransformPower, MatchesTheRepeatedProduct)
{
    const xform step = At(0.1f, 0.0f, 0.4f, RotationY(23.0f));
    xform product;
    for (uint64_t n = 0; n <= 4; ++n)
    {
        // The product is compared before it is extended, so the first round checks that the power
        // 0 is the identity.
        EXPECT_TRUE(test::Near(product, math::TransformPower(step, n), kPoseTolerance)) << n;
        product = math::xformMul(product, step);
    }
    // An exponent this large cannot be reached by one multiplication per step in usable time. The
    // result must also stay finite, so rounding errors in the rotation may not grow without bound.
    EXPECT_TRUE(AllFinite(math::TransformPower(At(0.0f, 0.0f, 0.0f, RotationY(1.0f)), UINT64_MAX)));
}
}
