/*
 * Checks target matching, which corrects an Animator's root motion so that a chosen body part
 * reaches a given pose within a window of normalized time. The first test feeds hand-made steps to
 * CorrectRootMotionForMatch and needs no scene. The fixtures build on each other: one brings an
 * Animator to a chosen time in a single state, the next gives it a humanoid avatar so that a match
 * can move the character. Those tests step the Animator first, then start the match, then read the
 * stored window and target or step again to see where the root lands.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "AnimatorTestSupport.h"
#include "HumanoidRig.h"
#include "LogCapture.h"
#include "Runtime/Animation/Eval/Controller/AnimatorRecords.h"
#include "Runtime/Animation/Eval/Controller/ControllerConstant.h"
#include "Runtime/Animation/Eval/Controller/ControllerRecords.h"

namespace
{
using velmoro::math::float4;
using velmoro::math::xform;

// Normalizes its arguments, so the tests can write rounded values such as (0, 0.38, 0, 0.92) and
// still get a unit quaternion.
float4 Rotation(float x, float y, float z, float w)
{
    return velmoro::math::normalize(float4(x, y, z, w));
}

// The world pose of the step's body part after the corrected root motion.
xform PredictedPart(const TargetMatchStep& step, const xform& delta)
{
    // The delta's translation is in units of the human's size: 0.1 with a human scale of 1.2
    // becomes 0.12 before the root's own scale applies. Setting the delta's scale to one leaves
    // only the scales of the root and the part in the product.
    xform move = delta;
    move.t = move.t * step.humanScale;
    move.s = float4(1, 1, 1, 1);
    return velmoro::math::xformMul(velmoro::math::xformMul(step.root, move), step.part);
}

TEST(TargetMatchCorrection, TheFractionAndWeightsDecideHowFarThePartMoves)
{
    TargetMatchStep step;
    step.root.t = float4(1, 0, 2, 0);
    step.root.q = Rotation(0, 0.38f, 0, 0.92f);
    step.root.s = float4(1.5f, 1.5f, 1.5f, 1);
    step.delta.t = float4(0, 0, 0.1f, 0);
    step.delta.q = Rotation(0, 0.05f, 0, 1);
    step.humanScale = 1.2f;
    step.part.t = float4(0.2f, 1.0f, 0.1f, 0);
    step.part.q = Rotation(0.3f, 0, 0, 0.95f);
    step.matchPosition = float4(3, 1, -1, 0);
    step.matchRotation = Rotation(0, -0.7f, 0, 0.7f);
    // Taken with the uncorrected delta, so it is where the part would go without a match. The
    // expectations for partial weights and fractions are measured from it.
    const xform before = PredictedPart(step, step.delta);
    // Half a fraction leaves the part midway between its uncorrected and its match position, and a
    // weight of 0 keeps an axis where the uncorrected motion puts it.
    const struct
    {
        Vector3f weights;
        float rotationWeight, fraction;
        float4 position; // expected part position
        // False expects the uncorrected rotation; those rows have a rotation weight of 0.
        bool rotationLands;
    } cases[] = {
        {{1, 1, 1}, 1.0f, 1.0f, step.matchPosition, true},
        {{1, 0, 1}, 0.0f, 1.0f, float4(3, 0, -1, 0), false},
        {{1, 1, 1}, 0.0f, 0.5f, (before.t + step.matchPosition) * 0.5f, false},
        {{0, 0, 0}, 0.0f, 1.0f, before.t, false},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.fraction);
        step.weights.m_PositionXYZWeight = test.weights;
        step.weights.m_RotationWeight = test.rotationWeight;
        step.fraction = test.fraction;
        const xform part = PredictedPart(step, CorrectRootMotionForMatch(step));
        float4 expected = test.position;
        // The second row's y of 0 is replaced by the uncorrected height, while x and z must still
        // reach 3 and -1.
        if (test.weights.y == 0.0f)
            expected.y = before.t.y;
        EXPECT_NEAR(expected.x, part.t.x, 1e-4f);
        EXPECT_NEAR(expected.y, part.t.y, 1e-4f);
        EXPECT_NEAR(expected.z, part.t.z, 1e-4f);
        const float4 rotation = test.rotationLands ? step.matchRotation : before.q;
        // A quaternion and its negative are the same rotation, so the absolute dot product is
        // compared with 1.
        EXPECT_NEAR(1.0f, std::fabs(velmoro::math::dot(rotation, part.q)), 1e-5f);
    }
    // A human without size is not moved by root motion: nothing is corrected.
    step.humanScale = 0.0f;
    const xform unchanged = CorrectRootMotionForMatch(step);
    // Compared without a tolerance: the delta has to come back just as it went in.
    EXPECT_EQ(step.delta.t, unchanged.t);
    EXPECT_EQ(step.delta.q, unchanged.q);
}

// A controller of one looping state over the cube clip, or of one that does not loop.
class AnimatorTargetMatchingTest : public AnimatorTest
{
protected:
    // Builds the controller without a constant, so that the loop flag can be set in a hand-built
    // block before the asset is assigned; AwakeAfterLoad then runs again with the block in place.
    Animator& AnimatorAt(float normalizedTime, bool loop = true)
    {
        AnimatorController& controller = MakeController(CubeClip(), false);
        velmoro::ControllerConstant* const block = BuildClipController(controller.GetAllocator(), {1});
        block->m_StateMachineArray[0]->m_StateConstantArray[0]->m_Loop = loop;
        controller.SetAsset(block, 0);
        controller.AwakeAfterLoad(kDidLoadFromDisk);
        Animator& animator = AddAnimator(*character, &controller);
        // The step of zero has to come first: the next line reads the state's duration from the
        // Animator's memory to turn normalized time into seconds. With 2.7, the state ends up 70%
        // into its third loop.
        animator.Update(0.0f);
        animator.Update(normalizedTime * State(animator).duration);
        return animator;
    }
    // Valid only after the Animator has been stepped, as the memory is not checked for null. The
    // reference is writable even for a const Animator, which a test uses to set the transition
    // flag.
    static velmoro::StateMachineInstance& Machine(const Animator& animator)
    {
        return *animator.GetMemory()->controllerInstance->stateMachines[0];
    }
    static velmoro::StateInstance& State(const Animator& animator) { return *Machine(animator).states[0]; }

    // The tests that pass these weights look at the window and the stored target, not at how far a
    // part moves.
    static inline const MatchTargetWeightMask kWeights{};
};

TEST_F(AnimatorTargetMatchingTest, TheWindowLiesInTheCurrentLoopOrTheNextAndIsRefusedAfterTheEndWithoutLoop)
{
    // With a window of 0.2 to 0.5, time 2.7 has passed the third loop's window, so the match waits
    // for 3.2 to 3.5. At 2.1 the window of the current loop still lies ahead, and at 2.3 it is
    // already open, so it starts at the current time. Without looping, 0.7 has no later window:
    // the match is refused and the start time reads -1.
    const struct
    {
        float time, start, target;
        bool loop, matching;
        float windowStart, windowEnd;
    } cases[] = {
        {2.7f, 0.2f, 0.5f, true, true, 3.2f, 3.5f},
        {2.1f, 0.2f, 0.5f, true, true, 2.2f, 2.5f},
        {2.3f, 0.2f, 0.5f, true, true, 2.3f, 2.5f},
        {0.7f, 0.2f, 0.5f, false, false, -1.0f, 0.0f},
        {0.1f, 0.2f, 0.5f, false, true, 0.2f, 0.5f},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.time);
        Animator& animator = AnimatorAt(test.time, test.loop);
        LogCapture log;
        animator.GetTargetMatching().MatchTarget(Vector3f(1, 2, 3), Quaternionf(0, 0, 0, 1), kAvatarTargetLeftHand,
                                                 kWeights, test.start, test.target);
        // A refusal for lack of a window is silent.
        EXPECT_TRUE(log.Text().empty());
        EXPECT_EQ(test.matching, animator.GetTargetMatching().IsMatchingTarget());
        EXPECT_NEAR(test.windowStart, animator.GetTargetMatching().GetTargetMatch().startTime, 1e-4f);
        // A refused match has no end to compare, so the last column of that row is not read.
        if (test.matching)
        {
            EXPECT_NEAR(test.windowEnd, animator.GetTargetMatching().GetMatchEndTime(), 1e-4f);
        }
        // The next row adds a new Animator to the same character, so the old one has to go first.
        DestroyNow(animator);
    }
}

TEST_F(AnimatorTargetMatchingTest, MisuseIsReportedOrIgnoredAndLeavesTheRunningMatch)
{
    Animator& animator = AnimatorAt(0.1f);
    {
        LogCapture log;
        // One index lies just past the last target and the other below the first. Each call
        // reports once, which makes the count of 2.
        animator.GetTargetMatching().MatchTarget(Vector3f(), Quaternionf(0, 0, 0, 1), kAvatarTargetCount, kWeights,
                                                 0.2f, 0.5f);
        animator.GetTargetMatching().SetTarget(static_cast<AvatarTarget>(-1), 0.5f);
        EXPECT_EQ(2, log.Count("Invalid Target Index"));
        EXPECT_FALSE(animator.GetTargetMatching().IsMatchingTarget());
    }
    animator.GetTargetMatching().MatchTarget(Vector3f(1, 2, 3), Quaternionf(0, 0, 0, 1), kAvatarTargetRightFoot,
                                             kWeights, 0.2f, 0.5f);
    ASSERT_TRUE(animator.GetTargetMatching().IsMatchingTarget());
    LogCapture log;
    // A second MatchTarget is dropped without a message, whereas SetTarget warns. The checks below
    // then find the first match's window and position, not 0.3 to 0.9 or (9, 9, 9).
    animator.GetTargetMatching().MatchTarget(Vector3f(9, 9, 9), Quaternionf(0, 0, 0, 1), kAvatarTargetBody, kWeights,
                                             0.3f, 0.9f);
    EXPECT_TRUE(log.Text().empty());
    animator.GetTargetMatching().SetTarget(kAvatarTargetRoot, 0.8f);
    EXPECT_EQ(1, log.Count("Calling Animator::SetTarget while already Matching Target does not have any effect"));
    EXPECT_NEAR(0.2f, animator.GetTargetMatching().GetTargetMatch().startTime, 1e-5f);
    EXPECT_NEAR(0.5f, animator.GetTargetMatching().GetMatchEndTime(), 1e-5f);
    EXPECT_EQ(Vector3f(1, 2, 3), animator.GetTargetMatching().GetTargetMatch().position);

    // False ends the match at once, without a further step, and SetTarget takes effect again: the
    // end time now reads its 0.8.
    animator.GetTargetMatching().InterruptMatchTarget(false);
    EXPECT_FALSE(animator.GetTargetMatching().IsMatchingTarget());
    animator.GetTargetMatching().SetTarget(kAvatarTargetRoot, 0.8f);
    EXPECT_NEAR(0.8f, animator.GetTargetMatching().GetMatchEndTime(), 1e-5f);
}

TEST_F(AnimatorTargetMatchingTest, AMatchInATransitionWarnsWithLogWarningsAndAZeroRotationIsTheIdentity)
{
    Animator& animator = AnimatorAt(0.1f);
    // The controller has a single state, so the flag is set by hand in the memory. No step runs
    // before it is cleared, which keeps it as set.
    Machine(animator).inTransition = true;
    for (const bool logWarnings : {true, false})
    {
        animator.SetLogWarnings(logWarnings);
        LogCapture log;
        animator.GetTargetMatching().MatchTarget(Vector3f(), Quaternionf(0, 0, 0, 1), kAvatarTargetRoot, kWeights, 0.2f,
                                                 0.5f);
        EXPECT_EQ(logWarnings ? 1 : 0, log.Count("Calling Animator.MatchTarget while in transition does not have any effect"));
        EXPECT_FALSE(animator.GetTargetMatching().IsMatchingTarget());
    }
    Machine(animator).inTransition = false;
    // The same call as above, now accepted; the quaternion of zeros is stored as the identity.
    animator.GetTargetMatching().MatchTarget(Vector3f(), Quaternionf(0, 0, 0, 0), kAvatarTargetRoot, kWeights, 0.2f,
                                             0.5f);
    EXPECT_EQ(Quaternionf(0, 0, 0, 1), animator.GetTargetMatching().GetTargetMatch().rotation);
}

// A humanoid standing on the character: its root lands on the match pose once the match runs.
class HumanoidTargetMatchingTest : public AnimatorTargetMatchingTest
{
protected:
    Animator& HumanoidAt(float normalizedTime)
    {
        const HumanDescription description =
            BuildHumanoidRig(*character->GetTransform(), [this](Transform& parent, const char* name) -> Transform& { return MakeChild(parent, name); });
        Avatar& avatar = static_cast<Avatar&>(Track(*Object::Produce(ClassID(Avatar), 0, kMemBaseObject, kCreateObjectDefault)));
        // ASSERT macros cannot be used in a function that returns a value, so a failed build is
        // recorded and the helper goes on.
        EXPECT_EQ("", std::string(AvatarBuilder::BuildAvatar(avatar, *character, description, AvatarBuilder::kHumanoid,
                                                             AvatarBuilder::kReadTransformPose)
                                      .c_str()));
        Animator& animator = AnimatorAt(normalizedTime);
        animator.SetAvatar(&avatar);
        // Both steps run again now that the avatar is set. The test reads the state's time
        // afterwards instead of relying on normalizedTime.
        animator.Update(0.0f);
        animator.Update(normalizedTime * State(animator).duration);
        return animator;
    }
};

TEST_F(HumanoidTargetMatchingTest, NoTimeLeftOrACompletionRequestLandsTheRootAtOnceAndEndsTheMatch)
{
    for (const bool complete : {false, true})
    {
        SCOPED_TRACE(complete);
        Animator& animator = HumanoidAt(0.1f);
        ASSERT_TRUE(animator.GetAvatarConstant()->IsHuman());
        // The window ends before the next step (no time left then), or far ahead with the
        // completion requested.
        const float now = State(animator).time;
        animator.GetTargetMatching().MatchTarget(Vector3f(4, 0, -2), Quaternionf(0, 0.70710678f, 0, 0.70710678f),
                                                 kAvatarTargetRoot, {Vector3f(1, 1, 1), 1.0f}, 0.0f,
                                                 complete ? 0.9f : now + 1e-4f);
        ASSERT_TRUE(animator.GetTargetMatching().IsMatchingTarget());
        // The request alone does not move anything here; the landing is checked after the next
        // step.
        if (complete)
            animator.GetTargetMatching().InterruptMatchTarget(true);
        animator.Update(0.01f);
        EXPECT_FALSE(animator.GetTargetMatching().IsMatchingTarget());
        const Vector3f landed = character->GetTransform()->GetPosition();
        EXPECT_NEAR(4.0f, landed.x, 1e-3f);
        EXPECT_NEAR(-2.0f, landed.z, 1e-3f);
        // The target is a quarter turn about y, whose quaternion has y = sin(45°) = 0.7071; the
        // sign may be either.
        EXPECT_NEAR(0.70710678f, std::fabs(character->GetTransform()->GetRotation().y), 1e-3f);
        // Destroying the character takes its children and the rig along, so the three fixture
        // pointers are renewed before the next pass uses them.
        DestroyNow(*character);
        character = &MakeGameObject("Character");
        cube = &MakeChild(*character->GetTransform(), "Cube");
        lamp = &MakeChild(*cube, "Lamp");
    }
}
}
