/*
 * Checks the values an Animator keeps for inverse kinematics: goals, look-at, body and root pose.
 * The tests set them through GetIK and read them back, or look at the stored pose directly where
 * the stored form differs from the given one. Two helpers supply the two main situations, an
 * Animator that is bound and has memory, and one that never binds, whose setters do nothing and
 * whose getters give defaults. Both play a generic controller without an avatar, so the body pose
 * has no effect here.
 */
#include <gtest/gtest.h>

#include "AnimatorScriptFixture.h"
#include "Runtime/Animation/Eval/Human/Human.h"

namespace
{
// Compares the components one by one, so the sign counts: q and -q are the same rotation but would
// fail here. It also serves for four plain weights.
void ExpectQuaternionNear(const velmoro::math::float4& actual, float x, float y, float z, float w)
{
    EXPECT_NEAR(actual.x, x, 1e-6f);
    EXPECT_NEAR(actual.y, y, 1e-6f);
    EXPECT_NEAR(actual.z, z, 1e-6f);
    EXPECT_NEAR(actual.w, w, 1e-6f);
}

void ExpectQuaternionNear(const Quaternionf& actual, const Quaternionf& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-6f);
    EXPECT_NEAR(actual.y, expected.y, 1e-6f);
    EXPECT_NEAR(actual.z, expected.z, 1e-6f);
    EXPECT_NEAR(actual.w, expected.w, 1e-6f);
}

class AnimatorIKTest : public AnimatorScriptTest
{
protected:
    // Uses EXPECT because the ASSERT macros return without a value and cannot stand in a function
    // that returns a reference.
    Animator& BoundAnimator()
    {
        Animator& animator = AddAnimator(*character, &MakeController());
        EXPECT_TRUE(animator.EnsureInitialized());
        return animator;
    }
    // An Animator on an inactive object: it never binds and has no memory.
    Animator& UnboundAnimator()
    {
        Tamso::GameObject& idle = MakeGameObject("Idle");
        // The object is switched off before the Animator is added, so the component is never
        // active, not even for a moment.
        idle.SetActive(false);
        return AddAnimator(idle, &MakeController());
    }
};

TEST_F(AnimatorIKTest, AGoalOutsideTheFourIsAnErrorOnBothSides)
{
    Animator& animator = BoundAnimator();
    // The four goals are numbered 0 to 3, so 4 is the first number past the end. The other two try
    // a negative and a very large number.
    for (const int number : {4, -1, 1 << 30})
    {
        const velmoro::HumanGoalIndex goal = static_cast<velmoro::HumanGoalIndex>(number);
        log.Clear();
        EXPECT_EQ(animator.GetIK().GetIKPosition(goal), Vector3f(0, 0, 0));
        animator.GetIK().SetIKPosition(goal, Vector3f(1, 2, 3));
        animator.GetIK().SetIKPositionWeight(goal, 1.0f);
        // One error for the getter and one for each of the two setters makes three. Clearing the
        // log in each round keeps the count from adding up.
        EXPECT_EQ(log.Count("Invalid Goal Index"), 3) << number;
    }
    // The refused writes must not have landed in a neighbouring goal either.
    for (const velmoro::HumanGoal& goal : animator.GetIK().GetIKPose()->m_GoalArray)
    {
        EXPECT_EQ(goal.m_X.t.x, 0.0f);
        EXPECT_EQ(goal.m_WeightT, 0.0f);
    }
}

TEST_F(AnimatorIKTest, WithoutMemoryTheGoalsGiveTheirDefaultsSilently)
{
    Animator& animator = UnboundAnimator();
    EXPECT_EQ(animator.GetIK().GetIKPose(), nullptr);
    EXPECT_EQ(animator.GetIK().GetIKRotation(velmoro::kLeftHandGoal), Quaternionf(0, 0, 0, 1));
    EXPECT_EQ(animator.GetIK().GetIKPositionWeight(velmoro::kLeftFootGoal), 0.0f);
    // Without memory there is nowhere to keep the flag, so the setter is dropped and the getter
    // still gives false.
    animator.GetIK().SetStabilizeFeet(true);
    EXPECT_FALSE(animator.GetIK().GetStabilizeFeet());
    animator.GetIK().SetFeetPivotActive(0.5f);
    EXPECT_EQ(animator.GetIK().GetFeetPivotActive(), 0.0f);
    EXPECT_EQ(animator.GetIK().GetPivotWeight(), 0.0f);
    EXPECT_EQ(animator.GetIK().GetRootRotation(), Quaternionf(0, 0, 0, 1));
    // A unit rotation is given, so the identity read back comes from the missing memory and not
    // from normalising.
    animator.GetIK().SetRootRotation(Quaternionf(1, 0, 0, 0));
    EXPECT_EQ(animator.GetIK().GetRootRotation(), Quaternionf(0, 0, 0, 1));
    EXPECT_TRUE(log.Text().empty());
}

// One goal, the rotation given to it and the four components expected in the pose.
struct RotationCase
{
    velmoro::HumanGoalIndex goal;
    Quaternionf given;
    float storedX, storedY, storedZ, storedW; // the stored form
};

TEST_F(AnimatorIKTest, GoalRotationsAreStoredInTheirLimbsFrameAndReadBackAsSet)
{
    Animator& animator = BoundAnimator();
    // Dividing by the length of the vector (0.70710701, 0.70710701) gives about 0.7071068, so two
    // components of size h have unit length to within the tolerance.
    const float h = 0.70710701f / std::sqrt(2.0f * 0.70710701f * 0.70710701f);
    // With the identity as input, the stored value is just the limb's own fixed turn. The feet
    // share one with four components of size 0.5 (4 * 0.25 = 1), while the hands differ from each
    // other.
    const RotationCase cases[] = {
        {velmoro::kLeftHandGoal, Quaternionf(0, 0, 0, 1), -h, 0.0f, -h, 0.0f},
        {velmoro::kLeftFootGoal, Quaternionf(0, 0, 0, 1), -0.5f, 0.5f, -0.5f, 0.5f},
        {velmoro::kRightFootGoal, Quaternionf(0, 0, 0, 1), -0.5f, 0.5f, -0.5f, 0.5f},
        {velmoro::kRightHandGoal, Quaternionf(0, 0, 0, 1), 0.0f, -h, 0.0f, h},
    };
    for (const RotationCase& c : cases)
    {
        SCOPED_TRACE(c.goal);
        animator.GetIK().SetIKRotation(c.goal, c.given);
        ExpectQuaternionNear(animator.GetIK().GetIKPose()->m_GoalArray[c.goal].m_X.q, c.storedX, c.storedY, c.storedZ,
                             c.storedW);
        ExpectQuaternionNear(animator.GetIK().GetIKRotation(c.goal), c.given);
    }
    // The identity cannot show in which order the limb's turn is multiplied in. A general rotation
    // does, because reading it back succeeds only if the getter undoes exactly what the setter
    // did.
    const Quaternionf turned = NormalizeSafe(Quaternionf(0.1f, 0.7f, -0.2f, 0.6f));
    for (const velmoro::HumanGoalIndex foot : {velmoro::kLeftFootGoal, velmoro::kRightFootGoal})
    {
        animator.GetIK().SetIKRotation(foot, turned);
        ExpectQuaternionNear(animator.GetIK().GetIKRotation(foot), turned);
    }
}

TEST_F(AnimatorIKTest, GoalPositionsAndWeightsAreKeptAsGiven)
{
    Animator& animator = BoundAnimator();
    animator.GetIK().SetIKPosition(velmoro::kRightHandGoal, Vector3f(1, 2, 3));
    // Weights outside 0 to 1 are stored as they are: 1.5 and -0.5 come back unclamped.
    animator.GetIK().SetIKPositionWeight(velmoro::kRightHandGoal, 1.5f);
    animator.GetIK().SetIKRotationWeight(velmoro::kRightHandGoal, -0.5f);
    EXPECT_EQ(animator.GetIK().GetIKPosition(velmoro::kRightHandGoal), Vector3f(1, 2, 3));
    EXPECT_EQ(animator.GetIK().GetIKPositionWeight(velmoro::kRightHandGoal), 1.5f);
    EXPECT_EQ(animator.GetIK().GetIKRotationWeight(velmoro::kRightHandGoal), -0.5f);
    EXPECT_EQ(animator.GetIK().GetIKPosition(velmoro::kLeftHandGoal), Vector3f(0, 0, 0));
}

TEST_F(AnimatorIKTest, LookAtWeightsFillClampBodyHeadAndEyes)
{
    Animator& animator = BoundAnimator();
    animator.GetIK().SetLookAtPosition(Vector3f(4, 5, 6));
    animator.GetIK().SetLookAtBodyWeight(0.5f);
    animator.GetIK().SetLookAtHeadWeight(0.4f);
    animator.GetIK().SetLookAtEyesWeight(0.0f);
    animator.GetIK().SetLookAtClampWeight(0.25f);
    const velmoro::HumanPose& pose = *animator.GetIK().GetIKPose();
    EXPECT_EQ(pose.m_LookAtPosition.x, 4.0f);
    EXPECT_EQ(pose.m_LookAtPosition.z, 6.0f);
    // The four weights share one vector in the order clamp, body, head, eyes, which is not the
    // order they were set in. The values differ from each other so that a swap would show.
    ExpectQuaternionNear(pose.m_LookAtWeight, 0.25f, 0.5f, 0.4f, 0.0f);
}

TEST_F(AnimatorIKTest, AGenericAnimatorHasNoBodyPoseButARoot)
{
    Animator& animator = BoundAnimator();
    EXPECT_FALSE(animator.IsOptimizable());
    // These setters are ignored on a generic Animator although it has memory; the root setters
    // below do take effect on the same Animator.
    animator.GetIK().SetBodyPosition(Vector3f(1, 2, 3));
    animator.GetIK().SetBodyRotation(Quaternionf(1, 0, 0, 0));
    EXPECT_EQ(animator.GetIK().GetBodyPosition(), Vector3f(0, 0, 0));
    EXPECT_EQ(animator.GetIK().GetBodyRotation(), Quaternionf(0, 0, 0, 1));
    animator.GetIK().SetRootPosition(Vector3f(1, 2, 3));
    // The root rotation is normalised on the way in, so a w of 2 reads back as 1.
    animator.GetIK().SetRootRotation(Quaternionf(0, 0, 0, 2));
    EXPECT_EQ(animator.GetIK().GetRootPosition(), Vector3f(1, 2, 3));
    EXPECT_EQ(animator.GetIK().GetRootRotation(), Quaternionf(0, 0, 0, 1));
    // Without a human the scale is 1 and not 0, so a multiplication by it changes nothing.
    EXPECT_EQ(animator.GetIK().GetHumanScale(), 1.0f);
    EXPECT_EQ(animator.GetIK().GetLeftFeetBottomHeight(), 0.0f);
    EXPECT_EQ(animator.GetBoneTransform(0), nullptr);
    EXPECT_FALSE(animator.IsBoneTransform(cube));
    // The two flags need memory but no human, so here they stick, unlike on an unbound Animator.
    animator.GetIK().SetStabilizeFeet(true);
    EXPECT_TRUE(animator.GetIK().GetStabilizeFeet());
    animator.GetIK().SetLayersAffectMassCenter(true);
    EXPECT_TRUE(animator.GetIK().GetLayersAffectMassCenter());
}
}
