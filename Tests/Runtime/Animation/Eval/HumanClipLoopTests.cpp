/*
 * Evaluates a small muscle clip through HumanClipFixture and checks how loop blending and target
 * matching change the results. Most blend tests evaluate the same clip twice, with m_LoopBlend on
 * and off, and compare the two MotionRecord and HumanPose pairs, so the plain run supplies the
 * expected values. The previous root and feet have to be put into the record before an evaluation,
 * which reads them and writes its results into the same record. The target tests read m_TargetX,
 * which is expressed in the motion's frame, and TargetCycles is also checked directly with
 * edge-case times.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "EvalTestMath.h"
#include "HumanClipFixture.h"
#include "HumanPoseFixtures.h"
#include "MotionTestSupport.h"
#include "Runtime/Animation/Eval/Clip/HumanClipLoop.h"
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

constexpr float kLoopTolerance = 1e-5f;

// A looping clip whose last frame differs from its first in the root, the goals and the
// muscles; the previous root and feet are set.
class LoopBlendTest : public testing::Test
{
protected:
    void Configure(HumanClipFixture& fixture, bool loopTime, bool loopBlend)
    {
        ClipMuscleConstant& clip = fixture.constant();
        clip.m_LoopTime = loopTime;
        clip.m_LoopBlend = loopBlend;
        clip.m_StartX = At(0.0f, 1.0f, 0.0f, RotationX(10.0f));
        clip.m_DeltaPose.m_RootX = At(0.05f, 0.02f, -1.0f, RotationX(-8.0f));
        clip.m_DeltaPose.m_GoalArray[kLeftFootGoal].m_X = At(0.1f, 0.0f, 0.0f, RotationX(30.0f));
        clip.m_DeltaPose.m_GoalArray[kRightHandGoal].m_X = At(0.0f, 0.2f, 0.0f, RotationY(-20.0f));
        clip.m_DeltaPose.m_DoFArray[3] = 0.1f;
        clip.m_DeltaPose.m_LeftHandPose.m_DoFArray[2] = -0.2f;
        // The sampled root is the stop root, start * inverse(delta), so that stop * delta gives
        // m_StartX again. A fully weighted delta therefore has to bring the sampled root back to
        // the first frame.
        fixture.SetRoot(math::TransformMulInverse(clip.m_StartX, clip.m_DeltaPose.m_RootX));
        fixture.SetGoal(kLeftFootGoal, At(0.1f, -0.9f, 0.1f, RotationX(5.0f)));
        fixture.SetGoal(kRightHandGoal, At(-0.3f, 0.4f, 0.0f));
        fixture.values[HumanClipFixture::kMuscle + 3] = 0.2f;
        fixture.values[HumanClipFixture::kLeftFinger + 2] = 0.5f;
    }
    // Each call builds a fresh fixture, so two runs share no state and differ only in the flags
    // and input passed. The previous transforms are reset here because an evaluation overwrites
    // the previous feet in the record.
    void Evaluate(bool loopTime, bool loopBlend, const ClipEvalInput& input, MotionRecord& motion, HumanPose& pose)
    {
        HumanClipFixture fixture;
        Configure(fixture, loopTime, loopBlend);
        motion.m_PrevRootX = At(0.0f, 1.0f, -0.2f, RotationX(4.0f));
        motion.m_PrevLeftFootX = At(0.1f, -0.9f, 0.0f, RotationY(3.0f));
        motion.m_PrevRightFootX = At(-0.1f, -0.9f, 0.05f);
        fixture.Evaluate(input, motion, pose);
    }
};

// At time 0 the delta has weight 0, so the blended run must equal the plain one. The previous time
// is 0 as well, which leaves the previous foot unchanged too.
TEST_F(LoopBlendTest, AtTheStartThePoseIsTheSampledOne)
{
    MotionRecord blended, plain;
    HumanPose blendedPose, plainPose;
    Evaluate(true, true, Times(0.0f, 0.0f), blended, blendedPose);
    Evaluate(true, false, Times(0.0f, 0.0f), plain, plainPose);
    test::ExpectAnimatedNear(plainPose, blendedPose, 1e-6f);
    EXPECT_TRUE(test::Near(plain.m_PrevLeftFootX, blended.m_PrevLeftFootX, 1e-6f));
}

TEST_F(LoopBlendTest, NearTheEndThePoseReachesTheFirstFrame)
{
    HumanClipFixture fixture;
    Configure(fixture, true, true);
    const ClipMuscleConstant& clip = fixture.constant();
    // The expected root is the start root seen from the motion frame that HumanMotionX derives
    // from the start root and the clip's start feet. Comparing with m_StartX itself would be
    // wrong, since the pose root holds only what the motion leaves over.
    const xform startPoseRoot =
        math::xformInvMul(HumanMotionX(clip, clip.m_StartX, clip.m_LeftFootStartX, clip.m_RightFootStartX), clip.m_StartX);
    MotionRecord motion;
    HumanPose pose;
    // At 0.99999 the delta is short of full weight by 1e-5. On the root's z delta of -1 that
    // leaves an error of about 1e-5, which the tolerance of 1e-4 covers.
    fixture.Evaluate(Times(0.99999f, 0.9f), motion, pose);
    EXPECT_TRUE(test::Near(startPoseRoot, pose.m_RootX, 1e-4f));
    EXPECT_NEAR(0.2f + 0.1f, pose.m_DoFArray[3], 1e-4f);
    EXPECT_NEAR(0.5f - 0.2f, pose.m_LeftHandPose.m_DoFArray[2], 1e-4f);
}

TEST_F(LoopBlendTest, GoalsMoveWithTheRootAndPreviousFeetAlsoWithTheirDelta)
{
    // A delta without root change: only the goals' own deltas act.
    auto run = [](bool loopBlend, MotionRecord& motion, HumanPose& pose) {
        HumanClipFixture fixture;
        ClipMuscleConstant& clip = fixture.constant();
        clip.m_LoopTime = true;
        clip.m_LoopBlend = loopBlend;
        clip.m_DeltaPose.m_GoalArray[kLeftFootGoal].m_X = At(0.1f, 0.0f, 0.0f, RotationX(30.0f));
        fixture.SetRoot(At(0.0f, 1.0f, 0.3f, RotationX(10.0f)));
        fixture.SetGoal(kLeftFootGoal, At(0.1f, -0.9f, 0.1f));
        motion.m_PrevRootX = At(0.0f, 1.0f, 0.2f, RotationX(4.0f));
        motion.m_PrevLeftFootX = At(0.1f, -0.9f, 0.0f);
        fixture.Evaluate(Times(0.5f, 0.4f), motion, pose);
    };
    MotionRecord blended, plain;
    HumanPose blendedPose, plainPose;
    run(true, blended, blendedPose);
    run(false, plain, plainPose);
    const xform& goal = blendedPose.m_GoalArray[kLeftFootGoal].m_X;
    // The current goal takes only the rotation of its own delta: the delta's 0.1 along x must not
    // show up in the translation, while half of its 30 degree turn is multiplied on from the
    // right.
    EXPECT_TRUE(test::Near(plainPose.m_GoalArray[kLeftFootGoal].m_X.t, goal.t, kLoopTolerance));
    const float4 halfTurn = math::TransformWeight(At(0.0f, 0.0f, 0.0f, RotationX(30.0f)), 0.5f).q;
    EXPECT_TRUE(test::Near(math::quatMul(plainPose.m_GoalArray[kLeftFootGoal].m_X.q, halfTurn), goal.q, kLoopTolerance));
    // The previous foot is weighted by the previous time, 0.4, and not by the current 0.5. Unlike
    // the current goal it takes the whole transform, translation included.
    const xform footDelta = math::TransformWeight(At(0.1f, 0.0f, 0.0f, RotationX(30.0f)), 0.4f);
    EXPECT_TRUE(test::Near(math::xformMul(plain.m_PrevLeftFootX, footDelta), blended.m_PrevLeftFootX, kLoopTolerance));
    // The weighted delta moves the foot by 0.1 * 0.4 = 0.04 along x, so a difference above 0.03
    // shows that the translation really was applied.
    EXPECT_GT(std::fabs(blended.m_PrevLeftFootX.t.x - plain.m_PrevLeftFootX.t.x), 0.03f);
}

TEST_F(LoopBlendTest, TheMotionAndTheStepStayAsTheyAre)
{
    MotionRecord blended, plain;
    HumanPose blendedPose, plainPose;
    Evaluate(true, true, Times(0.6f, 0.5f), blended, blendedPose);
    Evaluate(true, false, Times(0.6f, 0.5f), plain, plainPose);
    EXPECT_TRUE(test::Same(plain.m_MotionX, blended.m_MotionX));
    EXPECT_TRUE(test::Same(plain.m_DX, blended.m_DX));
    // The pose roots must differ, otherwise the two exact comparisons above would also pass if the
    // blend had done nothing at all.
    EXPECT_FALSE(test::Near(plainPose.m_RootX, blendedPose.m_RootX, 1e-3f));
}

TEST_F(LoopBlendTest, LoopBlendWithoutLoopTimeDoesNothing)
{
    MotionRecord blended, plain;
    HumanPose blendedPose, plainPose;
    ClipEvalInput input = Times(0.6f, 0.5f);
    // A target is requested as well, at a time more than two cycles ahead. Without m_LoopTime the
    // blend flag must not change it either, so the targets are compared exactly.
    input.targetIndex = 1;
    input.targetTime = 2.3f;
    Evaluate(false, true, input, blended, blendedPose);
    Evaluate(false, false, input, plain, plainPose);
    test::ExpectAnimatedNear(plainPose, blendedPose, 0.0f);
    EXPECT_TRUE(test::Same(plain.m_TargetX, blended.m_TargetX));
    EXPECT_TRUE(test::Same(plain.m_PrevLeftFootX, blended.m_PrevLeftFootX));
}

TEST(ComputeTargetX, TheBodyRootNowIsBelowTheMotionByTheLevel)
{
    HumanClipFixture fixture;
    fixture.constant().m_Level = 0.3f;
    fixture.SetRoot(At(0.4f, 1.0f, 0.2f, math::quatMul(RotationY(30.0f), RotationX(5.0f))));
    ClipEvalInput input = Times(0.4f, 0.3f);
    input.targetIndex = 1;
    input.targetTime = 0.4f;
    MotionRecord motion;
    HumanPose pose;
    fixture.Evaluate(input, motion, pose);
    // The motion sits at the root's height plus the level, 1.0 + 0.3, so the root lies 0.3 below
    // it. The motion also takes the 30 degree yaw, which leaves only the 5 degree tilt.
    EXPECT_TRUE(test::Near(float4(0.0f, -0.3f, 0.0f, 0.0f), motion.m_TargetX.t, kLoopTolerance));
    EXPECT_TRUE(test::Near(RotationX(5.0f), motion.m_TargetX.q, kLoopTolerance));
}

TEST(ComputeTargetX, WholeCyclesAheadMoveTheTargetByTheCyclesMotion)
{
    struct Case
    {
        float targetTime;
        float cyclesZ;
    };
    // Cycle offset 0.2 at time 0.1: the current time lies in cycle 0.
    const Case cases[] = {{0.9f, 1.0f}, {0.7f, 0.0f}, {2.3f, 2.0f}, {-3.0f, 0.0f}};
    // The offset is added to both times before whole cycles are counted. For a target of 0.9 this
    // gives 0.9 + 0.2 = 1.1, in cycle 1, against 0.1 + 0.2 = 0.3, in cycle 0, so the target moves
    // by one cycle. For 0.7 the sum is 0.9 and it stays.
    for (const Case& c : cases)
    {
        HumanClipFixture fixture;
        ClipMuscleConstant& clip = fixture.constant();
        clip.m_LoopTime = true;
        clip.m_LoopBlend = true;
        clip.m_DeltaPose.m_RootX = At(0.0f, 0.0f, -1.0f); // one cycle moves 1 along z
        fixture.SetRoot(At(0.0f, 1.0f, 0.4f));
        ClipEvalInput input = Times(0.1f, 0.05f);
        input.cycleOffset = 0.2f;
        input.targetTime = c.targetTime;
        MotionRecord motion;
        HumanPose pose;
        fixture.Evaluate(input, motion, pose);
        EXPECT_TRUE(test::Near(float4(0.0f, 0.0f, c.cyclesZ, 0.0f), motion.m_TargetX.t, kLoopTolerance)) << c.targetTime;
    }
}

TEST(TargetCycles, CountsWholeCyclesAheadOnly)
{
    struct Case
    {
        float time, targetTime, cycleOffset;
        bool atStop;
        uint64_t cycles;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A target behind the current time counts 0 cycles, as from 1.5 to 0.5. With atStop, a target
    // of 1.0 still belongs to the cycle that ends there, so from 0.2 it counts 0 and not 1.
    // Infinite and NaN targets must give 0 as well.
    const Case cases[] = {{0.1f, 0.9f, 0.2f, false, 1},  {0.1f, 0.7f, 0.2f, false, 0}, {0.1f, 2.3f, 0.2f, false, 2},
                          {1.5f, 0.5f, 0.0f, false, 0},  {-1.5f, 1.0f, 0.0f, true, 1}, {0.2f, 1.0f, 0.0f, true, 0},
                          {0.0f, inf, 0.0f, false, 0},   {0.0f, nan, 0.0f, false, 0},  {0.0f, -inf, 0.0f, false, 0},
                          {0.0f, 1e30f, 0.0f, false, uint64_t(1e30f) > 0 ? UINT64_MAX : 0}};
    for (const Case& c : cases)
        EXPECT_EQ(c.cycles, TargetCycles(c.time, c.targetTime, c.cycleOffset, c.atStop)) << c.time << " " << c.targetTime;
}

TEST(ComputeTargetX, AMirroredRightFootTargetIsTheClipsLeftFootMirrored)
{
    HumanClipFixture fixture;
    const xform root = At(0.2f, 1.0f, 0.1f, math::quatMul(RotationY(20.0f), RotationX(6.0f)));
    const xform leftFoot = At(0.1f, -0.9f, 0.2f, RotationX(25.0f));
    fixture.SetRoot(root);
    fixture.SetGoal(kLeftFootGoal, leftFoot);
    // The right foot differs from the left in position and rotation, so taking the clip's right
    // foot by mistake would fail the comparison.
    fixture.SetGoal(kRightFootGoal, At(-0.1f, -0.95f, -0.1f));
    ClipEvalInput input = Times(0.5f, 0.4f);
    input.mirror = true;
    input.targetIndex = 3;
    input.targetTime = 0.5f;
    MotionRecord motion;
    HumanPose pose;
    fixture.Evaluate(input, motion, pose);
    // Goals are stored relative to the root, so root * leftFoot places the foot before it is taken
    // into the motion's frame. The mirroring comes last, because m_MotionX itself is not mirrored.
    const xform expected = FootMirror(math::xformInvMul(motion.m_MotionX, math::xformMul(root, leftFoot)));
    EXPECT_TRUE(test::Near(expected, motion.m_TargetX, kLoopTolerance));
}
}
