/*
 * Runs the humanoid IK pass on a T-pose skeleton and checks the local bone transforms it leaves
 * behind. A test calls Make, writes look-at and goal requests into the output pose, calls Pass and
 * compares L or Locals with expected values; Global has to run before G is read again after a
 * pass. Expected rotations are built from the global transforms as they were before the pass,
 * because the pass changes the bones they come from. The look-at weight holds the clamp, body,
 * head and eye weights in x, y, z and w.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "HumanSkeletonFixture.h"
#include "Runtime/Animation/Eval/Controller/AnimatorRecords.h"
#include "Runtime/Animation/Eval/Controller/ControllerConstant.h"
#include "Runtime/Animation/Eval/Passes/HumanIK.h"
#include "Runtime/Animation/Eval/Human/HumanSkeletonPose.h"
#include "Runtime/Animation/Eval/Human/LimbIK.h"
#include "Runtime/Animation/Eval/Human/MuscleRotation.h"

namespace
{
using namespace velmoro;
using math::float4;
using math::xform;

constexpr float kToRadians = 0.017453292f;

// A T-pose humanoid's animator records after the retargeting of a neutral pose, ready for
// the IK pass.
class HumanIKTest : public testing::Test
{
protected:
    // Allocates a full set of records and brings the skeleton into the neutral pose. Each call
    // must be paired with a TearDown before the next one, because the raw pointers are simply
    // overwritten.
    void Make(const test::TPoseOptions& options = test::TPoseOptions())
    {
        humanoid = std::make_unique<test::TPoseHumanoid>(allocator, options);
        input = CreateAnimatorEvalInput(allocator);
        instance = CreateAnimatorInstance(allocator);
        scratch = CreateAnimatorScratch(*humanoid->avatar, allocator);
        result = CreateAnimatorResult(*humanoid->avatar, false, allocator);
        // The layer is not destroyed separately in TearDown. It belongs to the controller once it
        // is passed on, and the check for live blocks relies on the controller releasing it.
        LayerConstant* layer = CreateLayerConstant(kNoStateMachine, 0, allocator);
        controller = CreateControllerConstant(1, &layer, 0, nullptr, nullptr, nullptr, allocator);
        HumanPose neutral;
        // The root height is given in units of the human's scale: with an m_Scale of 0.5 the pose
        // gets 2, which stands for a height of 1.
        neutral.m_RootX.t = float4(0.0f, 1.0f, 0.0f, 0.0f) * (1.0f / humanoid->human->m_Scale);
        HumanPoseToSkeletonPose(*humanoid->human, neutral, nullptr, xform(), *result->outputPose, *scratch->localPose,
                                *scratch->globalPose);
        Global();
    }
    // Tests that build several humanoids call this themselves at the end of each round. The
    // framework then calls it once more, and the null check turns that call into a no-op. The
    // humanoid goes last, after the records made from its avatar, and only then can the allocator
    // be expected to be empty.
    void TearDown() override
    {
        if (humanoid == nullptr)
            return;
        DestroyControllerConstant(controller, allocator);
        DestroyAnimatorResult(result, allocator);
        DestroyAnimatorScratch(scratch, allocator);
        DestroyAnimatorInstance(instance, allocator);
        DestroyAnimatorEvalInput(input, allocator);
        humanoid.reset();
        EXPECT_EQ(0u, allocator.LiveBlocks());
    }
    void Pass() { HumanIKPass(*humanoid->avatar, *input, *result, *instance, *scratch, controller); }
    void Global() { SkeletonPoseComputeGlobal(*humanoid->humanSkeleton, *scratch->localPose, *scratch->globalPose); }
    HumanPose& Pose() { return *result->outputPose; }
    xform& L(int32_t bone) { return scratch->localPose->m_X[uint32_t(humanoid->Node(bone))]; }
    xform& G(int32_t bone) { return scratch->globalPose->m_X[uint32_t(humanoid->Node(bone))]; }
    // Returns a copy, so a snapshot taken before a pass keeps its values while the pass writes to
    // the pose.
    std::vector<xform> Locals() const
    {
        return std::vector<xform>(scratch->localPose->m_X.Get(), scratch->localPose->m_X.Get() + scratch->localPose->m_Count);
    }
    // The head's look direction: −y of its frame.
    float4 LookDirection()
    {
        return math::quatMulVec(ApplyPostQ(*humanoid->human, humanoid->Node(kHead), G(kHead).q), float4(0, -1, 0, 0));
    }

    // Declared before the humanoid, which is built with it. Members are destroyed in reverse
    // order, so the allocator outlives it even if TearDown has not released it.
    test::CountingAllocator allocator;
    std::unique_ptr<test::TPoseHumanoid> humanoid;
    AnimatorEvalInput* input = nullptr;
    AnimatorInstance* instance = nullptr;
    AnimatorScratch* scratch = nullptr;
    AnimatorResult* result = nullptr;
    ControllerConstant* controller = nullptr;
};

bool SameLocals(const std::vector<xform>& a, const std::vector<xform>& b, float tolerance)
{
    // Starts at 1 because node 0 is the root, which a pass overwrites with the pose's root even
    // without any weight. Both lists must come from the same skeleton, since b is indexed by the
    // size of a.
    for (size_t n = 1; n < a.size(); ++n)
        if (!test::Near(a[n], b[n], tolerance))
            return false;
    return true;
}

TEST_F(HumanIKTest, WithoutWeightsOnlyTheRootAndTheFootGoalsAreWritten)
{
    Make();
    const std::vector<xform> before = Locals();
    Pose().m_RootX = test::Transform(float4(0.3f, 1.1f, 0.2f, 0), test::AxisAngle(0, 1, 0, 0.4f), float4(1, 1, 1, 1));
    Pose().m_GoalArray[kLeftFootGoal].m_X.t = float4(0.1f, 0.2f, 0.3f, 0);
    Pose().m_GoalArray[kRightFootGoal].m_X.t = float4(-0.1f, 0.2f, 0.3f, 0);
    // A look-at position without weights must have no effect, so it is set here to show that the
    // weights decide and not the position.
    Pose().m_LookAtPosition = float4(0, 1.6f, 2.0f, 0);
    Pass();
    EXPECT_TRUE(test::Near(Pose().m_RootX, scratch->localPose->m_X[0], 0.0f));
    EXPECT_TRUE(SameLocals(before, Locals(), 0.0f));
    // The instance receives the foot goals even though their weights are 0, copied exactly as they
    // stand in the pose.
    EXPECT_TRUE(test::Near(Pose().m_GoalArray[kLeftFootGoal].m_X, instance->leftFootGoalX, 0.0f));
    EXPECT_TRUE(test::Near(Pose().m_GoalArray[kRightFootGoal].m_X, instance->rightFootGoalX, 0.0f));
}

TEST_F(HumanIKTest, TheClampWeightAloneTurnsNoBone)
{
    Make();
    const std::vector<xform> before = Locals();
    Pose().m_LookAtPosition = float4(1.0f, 1.7f, 1.0f, 0);
    // Only x, the clamp, is set. It limits a turn that the other three weights ask for and causes
    // none by itself.
    Pose().m_LookAtWeight = float4(0.5f, 0, 0, 0);
    Pass();
    EXPECT_TRUE(SameLocals(before, Locals(), 1e-6f));
}

TEST_F(HumanIKTest, TheBodyWeightSplitsBetweenSpineAndChest)
{
    for (bool chest : {true, false})
    {
        test::TPoseOptions options;
        options.chest = chest;
        Make(options);
        const float4 target(0.8f, 1.6f, 1.0f, 0);
        const int32_t head = humanoid->Node(kHead);
        // With a chest the spine takes half of the body weight and the chest the rest; without one
        // the spine takes it all. The rotation is worked out before the pass, while G still
        // describes the unturned bones.
        const float4 expected = HumanAimRotation(G(kSpine).t, G(kHead).t, ApplyPostQ(*humanoid->human, head, G(kHead).q),
                                                 float4(0, 1, 0, 0), target, chest ? 0.5f : 1.0f);
        const float4 spineBefore = G(kSpine).q;
        const float4 hipsRotation = G(kHips).q;
        // The chest is read only if the skeleton was built with one.
        const float4 chestBefore = chest ? L(kChest).q : float4();
        Pose().m_LookAtPosition = target;
        Pose().m_LookAtWeight = float4(0, 1, 0, 0);
        Pass();
        // The aim rotation is global, so it is applied to the spine's old global rotation and then
        // taken into the frame of the hips, its parent. The pass leaves the hips unturned, so
        // their earlier rotation is still valid.
        const float4 spine = math::normalize(math::quatMul(math::quatConj(hipsRotation), math::quatMul(expected, spineBefore)));
        EXPECT_TRUE(test::Near(spine, L(kSpine).q, 1e-5f)) << chest;
        if (chest)
        {
            EXPECT_GT(test::RotationAngle(math::quatMul(math::quatConj(chestBefore), L(kChest).q)), 0.01f);
        }
        TearDown();
    }
}

TEST_F(HumanIKTest, HalfTheHeadWeightIsAQuarterForTheNeckAndTheHead)
{
    Make();
    const float4 target(0.8f, 1.9f, 1.0f, 0);
    // The look origin without a body turn: the eyes' reference mean carried by the head.
    const SkeletonPose& reference = *humanoid->human->m_SkeletonPose;
    const float4 eyes = (reference.m_X[uint32_t(humanoid->Node(kLeftEye))].t + reference.m_X[uint32_t(humanoid->Node(kRightEye))].t) * 0.5f;
    const float4 origin = G(kHead).t + QuatRotate(G(kHead).q, G(kHead).s * eyes);
    // The neck gets 0.25 here: the head weight of 0.5 is shared equally by neck and head. The neck
    // is the pivot, but the aim runs from the look origin to the target.
    const float4 neckTurn = HumanAimRotation(G(kNeck).t, origin, ApplyPostQ(*humanoid->human, humanoid->Node(kHead), G(kHead).q),
                                             float4(0, 1, 0, 0), target, 0.25f);
    const float4 expected =
        math::normalize(math::quatMul(math::quatConj(G(kChest).q), math::quatMul(neckTurn, G(kNeck).q)));
    Pose().m_LookAtPosition = target;
    Pose().m_LookAtWeight = float4(0, 0, 0.5f, 0);
    Pass();
    EXPECT_TRUE(test::Near(expected, L(kNeck).q, 1e-5f));
    // The exact value is checked for the neck only. For the head it is enough that it turned too,
    // which shows that the neck did not take the whole weight.
    EXPECT_GT(test::RotationAngle(L(kHead).q), 0.01f);
}

TEST_F(HumanIKTest, TheClampLimitsTheLookTurn)
{
    struct Case
    {
        float clamp;
        float targetDegrees; // from the current look direction, turned about y
        float lookDegrees;   // the look direction's turn afterwards
    };
    // 120° off with clamp 0.5: the target is brought to about 75°; 60° stays; clamp 0 never clamps.
    const Case cases[] = {{0.5f, 120.0f, 75.0f}, {0.5f, 60.0f, 60.0f}, {0.0f, 120.0f, 120.0f}};
    for (const Case& c : cases)
    {
        Make();
        const float4 look = LookDirection();
        const float4 origin = G(kHead).t;
        const float4 direction = math::quatMulVec(test::AxisAngle(0, 1, 0, c.targetDegrees * kToRadians), look);
        Pose().m_LookAtPosition = origin + direction * 3.0f;
        // Only the clamp and the eye weight are set, so spine, neck and head stay still and the
        // eye's turn shows the clamped target directly.
        Pose().m_LookAtWeight = float4(c.clamp, 0, 0, 1.0f);
        // The eyes turn fully towards the (clamped) target: measure the left eye's look direction.
        const int32_t eye = humanoid->Node(kLeftEye);
        // The look direction of an eye is +x of its frame, whereas the head uses −y.
        const float4 eyeBefore = math::quatMulVec(ApplyPostQ(*humanoid->human, eye, scratch->globalPose->m_X[uint32_t(eye)].q),
                                                  float4(1, 0, 0, 0));
        Pass();
        // The pass result is read from the local pose, so the global transforms must be recomputed
        // before the eye's new direction is measured.
        Global();
        const float4 eyeAfter = math::quatMulVec(ApplyPostQ(*humanoid->human, eye, scratch->globalPose->m_X[uint32_t(eye)].q),
                                                 float4(1, 0, 0, 0));
        // Rounding can push the dot product of two unit vectors slightly above 1, for which acos
        // returns NaN, so it is capped first.
        const float turned = std::acos(std::fmin(math::dot(eyeBefore, eyeAfter), 1.0f)) / kToRadians;
        // The target is placed around the head's position but the eye turns about its own, so the
        // two angles agree only roughly. Hence the wide tolerance of 3 degrees.
        EXPECT_NEAR(c.lookDegrees, turned, 3.0f) << c.clamp << " " << c.targetDegrees;
        TearDown();
    }
}

TEST_F(HumanIKTest, AHandGoalIsReachedAndTranslationsComeBeforeRotations)
{
    const xform goal = test::Transform(float4(-0.45f, 1.2f, 0.3f, 0), test::AxisAngle(0, 0, 1, 0.6f), float4(1, 1, 1, 1));
    std::vector<xform> both, split;
    // The first run asks for translation and rotation in one pass, the second for translation and
    // then rotation in two. Equal poses at the end mean that a single pass also solves the
    // translation first.
    for (int run = 0; run < 2; ++run)
    {
        Make();
        HumanGoal& hand = Pose().m_GoalArray[kLeftHandGoal];
        hand.m_X = goal;
        hand.m_WeightT = 1.0f;
        hand.m_WeightR = run == 0 ? 1.0f : 0.0f;
        Pass();
        if (run == 1)
        {
            // The first pass has cleared the goal's weights, so this second one applies the
            // rotation alone and does not solve the translation again.
            hand.m_WeightR = 1.0f;
            Pass();
        }
        (run == 0 ? both : split) = Locals();
        Global();
        EXPECT_TRUE(test::Near(goal.t, G(kLeftHand).t, 2e-3f)) << run;
        // A quaternion and its negation are the same rotation, so either sign is accepted.
        EXPECT_TRUE(test::Near(goal.q, ApplyPostQ(*humanoid->human, humanoid->Node(kLeftHand), G(kLeftHand).q), 1e-4f) ||
                    test::Near(-goal.q, ApplyPostQ(*humanoid->human, humanoid->Node(kLeftHand), G(kLeftHand).q), 1e-4f));
        TearDown();
    }
    EXPECT_TRUE(SameLocals(both, split, 1e-5f));
}

TEST_F(HumanIKTest, AGoalRotationAndItsNegationGiveTheSamePose)
{
    std::vector<xform> poses[2];
    for (int sign = 0; sign < 2; ++sign)
    {
        Make();
        HumanGoal& foot = Pose().m_GoalArray[kRightFootGoal];
        // Both signs describe the same rotation, but blending by 0.7 towards the negated one could
        // take the long way round. Equal poses show that the sign is brought into line before the
        // blend.
        foot.m_X.q = test::AxisAngle(1, 0, 0, 0.5f) * (sign == 0 ? 1.0f : -1.0f);
        foot.m_WeightR = 0.7f;
        Pass();
        poses[sign] = Locals();
        TearDown();
    }
    EXPECT_TRUE(SameLocals(poses[0], poses[1], 1e-6f));
}

TEST_F(HumanIKTest, HalfATranslationWeightStretchesToTheMidpointAndSolvesTowardsTheGoal)
{
    Make();
    xform goal;
    goal.t = G(kLeftUpperLeg).t + float4(0.0f, -1.4f, 0.3f, 0); // well beyond the leg's reach
    // The same steps by hand: the stretch towards the point halfway to the goal, the solve
    // towards the goal at half weight.
    SkeletonPose* const local = CreateSkeletonPose(*humanoid->humanSkeleton, allocator);
    SkeletonPose* const global = CreateSkeletonPose(*humanoid->humanSkeleton, allocator);
    SkeletonPoseCopy(*scratch->localPose, *local);
    // The pass writes the pose's root into node 0 before it solves the limbs. The copy needs the
    // same root and fresh global transforms, or the manual steps would start from another
    // position.
    local->m_X[0] = Pose().m_RootX;
    SkeletonPoseComputeGlobal(*humanoid->humanSkeleton, *local, *global);
    const int32_t upper = humanoid->Node(kLeftUpperLeg), middle = humanoid->Node(kLeftLowerLeg), end = humanoid->Node(kLeftFoot);
    const float4 foot = global->m_X[uint32_t(end)].t;
    const float4 midpoint = foot + (goal.t - foot) * 0.5f;
    const float4 middleBefore = local->m_X[uint32_t(middle)].t;
    // The weight enters the stretch twice: the point to reach is only halfway to the goal, and the
    // allowed stretch is m_LegStretch * 0.5.
    LimbStretch(*humanoid->humanSkeleton, upper, middle, end, midpoint, float4(humanoid->human->m_LegStretch * 0.5f), *local,
                *global);
    // The stretch has changed local translations, so the global transforms from the foot up to the
    // upper leg must be refreshed before the solve uses them.
    SkeletonPoseComputeGlobalChain(*humanoid->humanSkeleton, *local, *global, end, upper);
    LimbSolveIK(*humanoid->humanSkeleton, upper, middle, end, goal, 0.5f, *local, *global);
    // The lower leg's offset must have grown by more than 2 percent. Without this check the
    // comparison with the pass would also succeed if neither side had stretched anything.
    EXPECT_GT(std::sqrt(math::dot(local->m_X[uint32_t(middle)].t, local->m_X[uint32_t(middle)].t)),
              1.02f * std::sqrt(math::dot(middleBefore, middleBefore)));

    HumanGoal& left = Pose().m_GoalArray[kLeftFootGoal];
    left.m_X = goal;
    left.m_WeightT = 0.5f;
    Pass();
    for (int32_t n : {upper, middle, end})
        EXPECT_TRUE(test::Near(local->m_X[uint32_t(n)], scratch->localPose->m_X[uint32_t(n)], 1e-6f)) << n;
    // These two poses come from the fixture's allocator, so they must be released before TearDown
    // checks that no block is left.
    DestroySkeletonPose(global, allocator);
    DestroySkeletonPose(local, allocator);
}

TEST_F(HumanIKTest, APassClearsItsRequestsSoASecondChangesNothing)
{
    Make();
    Pose().m_LookAtPosition = float4(0.5f, 1.7f, 1.0f, 0);
    Pose().m_LookAtWeight = float4(0.3f, 0.6f, 0.8f, 1.0f);
    for (HumanGoal& goal : Pose().m_GoalArray)
    {
        goal.m_X.t = float4(0.1f, 0.5f, 0.3f, 0);
        goal.m_WeightT = 0.8f;
        goal.m_WeightR = 0.4f;
    }
    Pass();
    // All four lanes are cleared, the clamp included. Callers therefore have to set their weights
    // again before each pass, and the second pass below finds nothing to do.
    EXPECT_EQ(float4(0, 0, 0, 0), Pose().m_LookAtWeight);
    for (const HumanGoal& goal : Pose().m_GoalArray)
    {
        EXPECT_EQ(0.0f, goal.m_WeightT);
        EXPECT_EQ(0.0f, goal.m_WeightR);
    }
    const std::vector<xform> after = Locals();
    Pass();
    EXPECT_TRUE(SameLocals(after, Locals(), 0.0f));
}

TEST_F(HumanIKTest, ALookTargetAtTheLookOriginTurnsNothing)
{
    Make();
    Global();
    const std::vector<xform> before = Locals();
    const SkeletonPose& reference = *humanoid->human->m_SkeletonPose;
    const float4 eyes = (reference.m_X[uint32_t(humanoid->Node(kLeftEye))].t + reference.m_X[uint32_t(humanoid->Node(kRightEye))].t) * 0.5f;
    // The target coincides with the look origin, so the direction between them has zero length and
    // cannot be normalised. The pass must leave the bones as they are instead of turning them by
    // an undefined rotation.
    Pose().m_LookAtPosition = G(kHead).t + QuatRotate(G(kHead).q, G(kHead).s * eyes);
    Pose().m_LookAtWeight = float4(0.5f, 0.0f, 1.0f, 0.0f);
    Pass();
    EXPECT_TRUE(SameLocals(before, Locals(), 1e-6f));
    // The same case called directly: origin and target are both (1, 1, 1), and even at full weight
    // the result must be exactly the identity.
    EXPECT_EQ(math::quatIdentity(), HumanAimRotation(float4(), float4(1, 1, 1, 0), math::quatIdentity(), float4(0, 1, 0, 0),
                                                     float4(1, 1, 1, 0), 1.0f));
}
}
