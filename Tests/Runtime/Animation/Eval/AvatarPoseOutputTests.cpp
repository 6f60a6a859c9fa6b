/*
 * Checks how a solved human pose becomes avatar transforms. The twist tests split a limb bone's
 * twist between the bone and its child, working directly on a fixture's local pose.
 * AvatarOutputTest runs retargeting, the transfer to the avatar pose and the global evaluation in
 * that order. Each run overwrites the shared scratch, result and global records, so a test must
 * copy what it still needs before it runs again. The fixture's records come from one counting
 * allocator that has to end with no live blocks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "HumanSkeletonFixture.h"
#include "Runtime/Animation/Eval/Controller/AnimatorRecords.h"
#include "Runtime/Animation/Eval/Controller/ControllerConstant.h"
#include "Runtime/Animation/Eval/Passes/AvatarPoseOutput.h"
#include "Runtime/Animation/Eval/Passes/HumanRetarget.h"
#include "Runtime/Animation/Eval/Human/MuscleRotation.h"

namespace
{
using namespace velmoro;
using math::float4;
using math::xform;
using test::HumanSkeletonFixture;

constexpr float kToDegrees = 57.29578f;

// Reads the bone's local rotation back as muscle values, the reverse of MusclesToRotation; x is
// the twist. Only local rotations are used, so it can be called before Refresh.
float4 TwistMuscles(HumanSkeletonFixture& f, int32_t bone)
{
    return RotationToMuscles(f.skeleton(), *f.local, f.Node(bone));
}

TEST(TwistDistribution, FactorsOfOneLeaveThePose)
{
    HumanSkeletonFixture f;
    Human& human = *f.humanoid->human;
    // With a factor of 1 the whole twist stays on its own bone and nothing may pass to the child.
    // The twists of 0.7 and -0.5 set below make a wrong share visible on an arm and on a leg.
    human.m_ArmTwist = human.m_ForeArmTwist = human.m_UpperLegTwist = human.m_LegTwist = 1.0f;
    MusclesToRotation(f.skeleton(), *f.local, float4(0.7f, 0.1f, 0.3f, 0), f.Node(kLeftLowerArm));
    MusclesToRotation(f.skeleton(), *f.local, float4(-0.5f, 0.2f, 0.1f, 0), f.Node(kRightUpperLeg));
    // The copy comes from the fixture's allocator, so it has to be destroyed while the fixture
    // still exists.
    SkeletonPose* const before = CreateSkeletonPose(f.skeleton(), f.allocator);
    SkeletonPoseCopy(*f.local, *before);
    HumanTwistDistribution(human, *f.local, *f.work);
    for (uint32_t n = 0; n < before->m_Count; ++n)
        EXPECT_TRUE(test::Near(before->m_X[n], f.local->m_X[n], 1e-5f)) << n;
    DestroySkeletonPose(before, f.allocator);
}

TEST(TwistDistribution, TheForearmKeepsItsShareAndTheHandTheRest)
{
    struct Case
    {
        int32_t bone, child;
        float factor;
        float keptDegrees, childDegrees;
    };
    // The bone keeps 90° times the factor and the child takes the remainder: 0.8 leaves 72° and
    // hands on 18°, 0.2 leaves 18° and hands on 72°.
    const Case cases[] = {{kLeftLowerArm, kLeftHand, 0.8f, 72.0f, 18.0f},
                          {kLeftLowerArm, kLeftHand, 0.2f, 18.0f, 72.0f},
                          {kLeftUpperArm, kLeftLowerArm, 0.2f, 18.0f, 72.0f}};
    for (const Case& c : cases)
    {
        HumanSkeletonFixture f;
        // A twist muscle of 1: the bone's full twist of 90°.
        const Axes& frame = f.skeleton().m_AxesArray[uint32_t(f.skeleton().m_Node[f.Node(c.bone)].m_AxesId)];
        // The degrees in the table hold only for an upper twist limit of 90°, so a skeleton with
        // another limit stops the test here.
        ASSERT_NEAR(90.0f, frame.m_Limit.m_Max.x * kToDegrees, 1e-3f);
        MusclesToRotation(f.skeleton(), *f.local, float4(1.0f, 0, 0, 0), f.Node(c.bone));
        f.Refresh();
        // Both rotations are taken before the split: the global one must survive it, and the local
        // one is the base for measuring how far the child turned.
        const float4 childGlobal = f.G(c.child).q;
        const float4 childLocal = f.L(c.child).q;
        TwistBone(f.human(), *f.local, *f.work, c.bone, c.child, float4(c.factor));
        EXPECT_NEAR(c.keptDegrees / 90.0f, TwistMuscles(f, c.bone).x, 1e-4f);
        // The conjugate of the old local rotation times the new one leaves just the added turn,
        // whatever rotation the child had before.
        EXPECT_NEAR(c.childDegrees, test::RotationAngle(math::quatMul(math::quatConj(childLocal), f.L(c.child).q)) * kToDegrees,
                    0.05f);
        // The split writes local rotations, so the globals must be rebuilt before the comparison.
        // The child's global rotation stays equal because it gains exactly the twist its parent
        // gave up.
        f.Refresh();
        EXPECT_TRUE(test::Near(childGlobal, f.G(c.child).q, 1e-5f));
    }
}

// The whole pipeline from a human pose to the avatar pose, for a T-pose with extra avatar
// nodes above the hips.
class AvatarOutputTest : public testing::Test
{
protected:
    AvatarOutputTest()
    {
        test::TPoseOptions options;
        options.extraParents = 2;
        humanoid = std::make_unique<test::TPoseHumanoid>(allocator, options);
        input = CreateAnimatorEvalInput(allocator);
        instance = CreateAnimatorInstance(allocator);
        scratch = CreateAnimatorScratch(*humanoid->avatar, allocator);
        result = CreateAnimatorResult(*humanoid->avatar, false, allocator);
        // The controller has a single layer without a state machine. The layer is not destroyed
        // separately in the destructor, so the final block count also shows that it went with the
        // controller.
        LayerConstant* layer = CreateLayerConstant(kNoStateMachine, 0, allocator);
        controller = CreateControllerConstant(1, &layer, 0, nullptr, nullptr, nullptr, allocator);
        global = CreateSkeletonPose(*humanoid->avatarSkeleton, allocator);
        // The extra nodes turned and moved, so that the hips' parent is not the identity.
        humanoid->avatarPose->m_X[1] = test::Transform(float4(0.1f, 0.05f, -0.2f, 0), test::AxisAngle(0, 1, 0, 0.3f), float4(1, 1, 1, 1));
        humanoid->avatarPose->m_X[2] = test::Transform(float4(0, 0.02f, 0.1f, 0), test::AxisAngle(1, 0, 0, -0.2f), float4(1, 1, 1, 1));
    }
    ~AvatarOutputTest() override
    {
        DestroySkeletonPose(global, allocator);
        DestroyControllerConstant(controller, allocator);
        DestroyAnimatorResult(result, allocator);
        DestroyAnimatorScratch(scratch, allocator);
        DestroyAnimatorInstance(instance, allocator);
        DestroyAnimatorEvalInput(input, allocator);
        // The humanoid has to be released by hand here, because as a member it would otherwise
        // outlive this body and its blocks would still be counted as live.
        humanoid.reset();
        EXPECT_EQ(0u, allocator.LiveBlocks());
    }
    // Puts the same pose into the root layers' pose and the output pose, then runs the passes.
    // Retargeting must come first, since it fills the scratch pose that the second pass carries
    // over to the avatar.
    void Run(const HumanPose& pose)
    {
        *result->rootLayersPose = pose;
        *result->outputPose = pose;
        RetargetHumanPose(*humanoid->avatar, *input, *result, *instance, *scratch, controller);
        ApplyHumanSkeletonToAvatarPose(*humanoid->avatar, *input, *result, *instance, *scratch);
        SkeletonPoseComputeGlobal(*humanoid->avatarSkeleton, *result->avatarPose, *global);
    }
    HumanPose Pose() const
    {
        HumanPose pose;
        pose.m_RootX = test::Transform(float4(0.05f, 0.95f, 0.1f, 0), test::AxisAngle(0, 1, 0, 0.4f), float4(1, 1, 1, 1));
        // The sine gives the muscles different values of both signs within ±0.4, for example 0 for
        // muscle 0 and about 0.34 for muscle 1, so that swapped muscles would show.
        for (int32_t i = 0; i < kMuscleCount; ++i)
            pose.m_DoFArray[i] = 0.4f * std::sin(float(i));
        return pose;
    }

    test::CountingAllocator allocator;
    std::unique_ptr<test::TPoseHumanoid> humanoid;
    AnimatorEvalInput* input;
    AnimatorInstance* instance;
    AnimatorScratch* scratch;
    AnimatorResult* result;
    ControllerConstant* controller;
    SkeletonPose* global;
};

TEST_F(AvatarOutputTest, TheHipsLandWhereTheBodyRootPutsThemUnderTheirExtraParents)
{
    Run(Pose());
    // The hips' global transform from the human skeleton: body root (node 0) times the hips' local.
    const uint32_t hips = uint32_t(humanoid->Node(kHips));
    const xform expected = math::xformMul(scratch->localPose->m_X[0], scratch->localPose->m_X[hips]);
    // Human and avatar node numbers differ because of the extra parents, so the hips are looked up
    // through the index array.
    const uint32_t avatarHips = uint32_t(humanoid->avatar->m_HumanSkeletonIndexArray[hips]);
    EXPECT_TRUE(test::Near(expected, global->m_X[avatarHips], 1e-5f));
    EXPECT_TRUE(test::Near(humanoid->avatarPose->m_X[1], result->avatarPose->m_X[1], 1e-6f));
    EXPECT_TRUE(test::Near(humanoid->avatarPose->m_X[2], result->avatarPose->m_X[2], 1e-6f));
    // Below the hips every human node's local transform is its avatar node's.
    const uint32_t knee = uint32_t(humanoid->Node(kLeftLowerLeg));
    // The two extra nodes shift the numbering, so human node n below the hips is avatar node n +
    // 2. A tolerance of 0 asks for equal values, not merely close ones.
    EXPECT_TRUE(test::Near(scratch->globalPose->m_X[knee], result->avatarPose->m_X[2 + knee], 0.0f));
}

TEST_F(AvatarOutputTest, MovingTheRootMovesEveryNodeRigidly)
{
    Run(Pose());
    // The next run overwrites the global pose, so the result for the unmoved root is kept in a
    // copy.
    SkeletonPose* const still = CreateSkeletonPose(*humanoid->avatarSkeleton, allocator);
    SkeletonPoseCopy(*global, *still);
    const xform root = test::Transform(float4(3.0f, 0.0f, -2.0f, 0), test::AxisAngle(0, 1, 0, 1.1f), float4(1, 1, 1, 1));
    instance->rootX = root;
    Run(Pose());
    // The root multiplies from the left, so it moves the finished global pose as a whole. The
    // tolerance is wider than elsewhere in these tests because positions are now some units away
    // from the origin.
    for (uint32_t n = 0; n < global->m_Count; ++n)
        EXPECT_TRUE(test::Near(math::xformMul(root, still->m_X[n]), global->m_X[n], 1e-4f)) << n;
    DestroySkeletonPose(still, allocator);
}
}
