/*
 * Drives the foot goal step with hand-set state and checks the goal it leaves in the output pose.
 * A test sets the animated goal, the previous goal in the instance and the foot's motion in the
 * scratch, calls Stabilize, then reads the same goal back. Following by speed, turning by rate and
 * spacing are tested apart, as are the conditions under which the previous goal is ignored.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "EvalTestMath.h"
#include "Runtime/Animation/Eval/Passes/FootGoalStabilization.h"
#include "TPoseHumanoid.h"
#include "TestAllocators.h"

namespace
{
using namespace velmoro;
using math::float4;
using math::xform;

constexpr float kDegrees = 0.017453292f;

class FootGoalTest : public testing::Test
{
protected:
    FootGoalTest() : humanoid(allocator)
    {
        // Spacing is off by default so that the following tests see no extra offset; the spacing
        // tests turn it on themselves.
        humanoid.human->m_FeetSpacing = 0.0f;
        input.stabilizeFeet = true;
        input.deltaTime = 0.1f;
        instance.pivotUninitialised = false;
        result.outputPose.Set(&output);
    }
    HumanGoal& Goal(bool left) { return output.m_GoalArray[left ? kLeftFootGoal : kRightFootGoal]; }
    void Stabilize(bool left) { StabilizeFootGoal(left, *humanoid.avatar, input, instance, scratch, result); }

    // Declared before the humanoid, which is constructed from it; members are initialised in
    // declaration order.
    test::CountingAllocator allocator;
    test::TPoseHumanoid humanoid;
    AnimatorEvalInput input;
    AnimatorInstance instance;
    AnimatorScratch scratch;
    HumanPose output;
    AnimatorResult result;
};

TEST_F(FootGoalTest, TheGoalFollowsByTheFootsSpeed)
{
    struct Case
    {
        float speed;     // m/s
        float rootMove;  // m in this step
        float advance;   // m
    };
    // The previous goal lies 0.3 behind the animated one.
    const Case cases[] = {{0.0f, 0.0f, 0.0f}, {0.5f, 0.0f, 0.05f}, {1.5f, 0.0f, 0.3f}, {0.05f, 0.01f, 0.015f},
                          {0.09f, 0.0f, 0.0f}};
    for (const Case& c : cases)
    {
        // Reset for each case, because Stabilize overwrites the stored goal with its result.
        instance.leftFootGoalX.t = float4(0.1f, 0.0f, 0.2f, 0.0f);
        instance.rootX.t = float4();
        scratch.rootX.t = float4(c.rootMove, 0.0f, 0.0f, 0.0f);
        scratch.footMotion = float4(c.speed, 0.0f, 0.0f, 0.0f);
        Goal(true).m_X.t = float4(0.1f, 0.0f, 0.5f, 0.0f);
        Stabilize(true);
        EXPECT_NEAR(0.2f + c.advance, Goal(true).m_X.t.z, 1e-6f) << c.speed;
        // The result must be stored exactly, as the next step starts from it.
        EXPECT_TRUE(test::Near(Goal(true).m_X, instance.leftFootGoalX, 0.0f));
    }
    // Still: exactly the previous goal.
    instance.leftFootGoalX = test::Transform(float4(0.13f, 0.01f, 0.27f, 0), test::AxisAngle(0, 1, 0, 0.3f), float4(1, 1, 1, 1));
    scratch.rootX = instance.rootX;
    scratch.footMotion = float4();
    Goal(true).m_X = xform();
    Stabilize(true);
    EXPECT_EQ(instance.leftFootGoalX.t, Goal(true).m_X.t);
    EXPECT_EQ(instance.leftFootGoalX.q, Goal(true).m_X.q);
}

TEST_F(FootGoalTest, TheGoalTurnsByTheFootsTurnRate)
{
    struct Case
    {
        float turnRate; // rad/s
        float degrees;  // turned towards the animated rotation
    };
    // 1 rad/s over 0.1 s is 0.1 rad, or 5.73 degrees. At 1.75 rad/s the expected turn is twice the
    // plain 10.03 degrees, and at 10 rad/s it stops at the animated 60 degrees without
    // overshooting.
    const Case cases[] = {{0.1f, 0.0f}, {1.0f, 5.7295780f}, {1.75f, 20.053523f}, {10.0f, 60.0f}};
    for (const Case& c : cases)
    {
        instance.rightFootGoalX = xform();
        scratch.footMotion = float4(0.0f, 0.0f, 0.0f, c.turnRate);
        Goal(false).m_X = xform();
        Goal(false).m_X.q = test::AxisAngle(0, 1, 0, 60.0f * kDegrees);
        Stabilize(false);
        EXPECT_TRUE(test::Near(test::AxisAngle(0, 1, 0, c.degrees * kDegrees), Goal(false).m_X.q, 2e-6f)) << c.turnRate;
    }
}

TEST_F(FootGoalTest, SpacingPushesTheFeetApartOnTheGround)
{
    humanoid.human->m_Scale = 1.0564f;
    humanoid.human->m_FeetSpacing = 0.1f;
    input.stabilizeFeet = false;
    struct Case
    {
        bool left;
        float4 rotation;
        float4 offset;
    };
    const float turned = 20.0f * kDegrees;
    // The push is scale times spacing, 1.0564 * 0.1 = 0.10564, along the foot's own Z axis:
    // negative for the left foot, positive for the right. A 45 degree pitch leaves 0.10564 * cos
    // 45 = 0.0747, because the vertical part is dropped and the rest is not stretched back to full
    // length.
    const Case cases[] = {
        {true, test::AxisAngle(0, 1, 0, turned), float4(-0.10564f * std::sin(turned), 0, -0.10564f * std::cos(turned), 0)},
        {true, test::AxisAngle(1, 0, 0, 45.0f * kDegrees), float4(0, 0, -0.07469893f, 0)},
        {false, math::quatIdentity(), float4(0, 0, 0.10564f, 0)}};
    for (const Case& c : cases)
    {
        Goal(c.left).m_X = xform();
        Goal(c.left).m_X.q = c.rotation;
        Stabilize(c.left);
        EXPECT_TRUE(test::Near(c.offset, Goal(c.left).m_X.t, 1e-6f)) << c.left;
    }
}

TEST_F(FootGoalTest, WithoutAPivotOrATimeStepOnlyWeightsAndSpacingApply)
{
    humanoid.human->m_FeetSpacing = 0.1f;
    const xform stored = test::Transform(float4(0.3f, 0, 0.3f, 0), test::AxisAngle(0, 1, 0, 0.4f), float4(1, 1, 1, 1));
    // Variant 0 has a valid step but no pivot, variant 1 a zero step and variant 2 a negative one.
    for (int variant = 0; variant < 3; ++variant)
    {
        instance.pivotUninitialised = variant == 0;
        input.deltaTime = variant == 1 ? 0.0f : -0.1f;
        if (variant == 0)
            input.deltaTime = 0.1f;
        instance.leftFootGoalX = stored;
        scratch.rootX = instance.rootX;
        scratch.footMotion = float4();
        Goal(true) = HumanGoal();
        Goal(true).m_X.t = float4(0.5f, 0.2f, -0.1f, 0);
        Stabilize(true);
        EXPECT_EQ(1.0f, Goal(true).m_WeightT);
        EXPECT_EQ(1.0f, Goal(true).m_WeightR);
        EXPECT_TRUE(test::Near(float4(0.5f, 0.2f, -0.1f - 0.1f * humanoid.human->m_Scale, 0), Goal(true).m_X.t, 1e-6f)) << variant;
        // Unlike a normal step, this path leaves the stored goal untouched.
        EXPECT_TRUE(test::Near(stored, instance.leftFootGoalX, 0.0f));
    }
}
}
