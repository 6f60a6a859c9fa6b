/*
 * Checks how a human pose of muscles, goals and a body root becomes a skeleton pose, both through
 * RetargetHumanPose with its animator records and through the single steps it can be checked by.
 * Each test calls Make first, fills the input poses in the result or on the stack, runs a
 * conversion and reads the scratch poses or the output pose back. Muscle values are verified by
 * the return trip through RotationToMuscles. TearDown then releases everything and demands that no
 * allocated block is left.
 */
#include <gtest/gtest.h>

#include <memory>

#include "EvalTestMath.h"
#include "Runtime/Animation/Eval/Controller/AnimatorRecords.h"
#include "Runtime/Animation/Eval/Controller/ControllerConstant.h"
#include "Runtime/Animation/Eval/Human/HumanBodyRoot.h"
#include "Runtime/Animation/Eval/Passes/HumanRetarget.h"
#include "Runtime/Animation/Eval/Human/HumanSkeletonPose.h"
#include "Runtime/Animation/Eval/Human/HumanTables.h"
#include "Runtime/Animation/Eval/Human/MuscleRotation.h"
#include "TPoseHumanoid.h"
#include "TestAllocators.h"

namespace
{
using namespace velmoro;
using math::float4;
using math::xform;

// A T-pose humanoid with the animator records the conversion reads.
class RetargetTest : public testing::Test
{
protected:
    // Call this once at the start of a test. The records are raw pointers, so a second call would
    // lose the first set and TearDown would count its blocks as still live. The scratch and the
    // result are sized from the avatar, so the humanoid has to exist before them.
    void Make(const test::TPoseOptions& options = test::TPoseOptions())
    {
        humanoid = std::make_unique<test::TPoseHumanoid>(allocator, options);
        input = CreateAnimatorEvalInput(allocator);
        instance = CreateAnimatorInstance(allocator);
        scratch = CreateAnimatorScratch(*humanoid->avatar, allocator);
        result = CreateAnimatorResult(*humanoid->avatar, false, allocator);
    }
    // The humanoid took its memory from the same allocator, so it must be reset before the live
    // blocks are counted. Were it left to the member's destructor, the count could not reach zero.
    void TearDown() override
    {
        DestroyAnimatorResult(result, allocator);
        DestroyAnimatorScratch(scratch, allocator);
        DestroyAnimatorInstance(instance, allocator);
        DestroyAnimatorEvalInput(input, allocator);
        for (ControllerConstant* c : controllers)
            DestroyControllerConstant(c, allocator);
        humanoid.reset();
        EXPECT_EQ(0u, allocator.LiveBlocks());
    }
    // A controller of `layers` layers without state machines: only its layer count is read.
    ControllerConstant* Controller(uint32_t layers)
    {
        // The list itself is temporary and the layers get no release of their own. The zero block
        // count in TearDown therefore holds only if destroying the controller frees its layers
        // too.
        std::vector<LayerConstant*> list;
        for (uint32_t l = 0; l < layers; ++l)
            list.push_back(CreateLayerConstant(kNoStateMachine, 0, allocator));
        // Kept in the list so that a test can pass Controller(n) inline and still have it
        // destroyed in TearDown.
        controllers.push_back(CreateControllerConstant(layers, list.data(), 0, nullptr, nullptr, nullptr, allocator));
        return controllers.back();
    }
    const Human& human() const { return *humanoid->human; }
    const xform& Local(int32_t bone) const { return scratch->localPose->m_X[uint32_t(humanoid->Node(bone))]; }

    test::CountingAllocator allocator;
    std::unique_ptr<test::TPoseHumanoid> humanoid;
    std::vector<ControllerConstant*> controllers;
    AnimatorEvalInput* input = nullptr;
    AnimatorInstance* instance = nullptr;
    AnimatorScratch* scratch = nullptr;
    AnimatorResult* result = nullptr;
};

// The same muscle is given a different value in each pose, so the angle found on the knee tells
// which pose was converted: 0.2 from the root layers' pose with one layer, 0.7 from the output
// pose with two.
TEST_F(RetargetTest, MusclesComeFromTheOutputPoseOnlyWithTwoLayers)
{
    Make();
    const int32_t muscle = HumanBoneMuscle(kLeftLowerLeg, kAxisZ);
    for (uint32_t layers : {1u, 2u})
    {
        // Both poses are written anew in each pass, since the conversion changes the output pose
        // and the next pass must not start from that.
        HumanPose rootLayers, output;
        rootLayers.m_DoFArray[muscle] = 0.2f;
        output.m_DoFArray[muscle] = 0.7f;
        *result->rootLayersPose = rootLayers;
        *result->outputPose = output;
        RetargetHumanPose(*humanoid->avatar, *input, *result, *instance, *scratch, Controller(layers));
        const float expected = layers == 1 ? 0.2f : 0.7f;
        // The muscle sits on the z axis of its bone, so it is read from the z lane.
        EXPECT_NEAR(expected, RotationToMuscles(*humanoid->humanSkeleton, *scratch->localPose, humanoid->Node(kLeftLowerLeg)).z,
                    1e-5f)
            << layers;
        // With one layer the output pose held 0.7 before the call and must hold 0.2 after it, so
        // the root layers' muscles have been written into the output pose as well.
        EXPECT_EQ(expected, result->outputPose->m_DoFArray[muscle]);
    }
}

// The two body roots differ in every used lane, which makes the source of the placement
// unmistakable. With the flag set, the output pose's root is used although rootLayersPose has one
// of its own.
TEST_F(RetargetTest, LayersAffectingTheMassCenterPlaceTheBodyByEveryLayer)
{
    Make();
    result->rootLayersPose->m_RootX.t = float4(0.0f, 0.9f, 0.0f, 0.0f);
    result->outputPose->m_RootX.t = float4(0.3f, 0.8f, 0.1f, 0.0f);
    result->outputPose->m_DoFArray[5] = 0.4f;
    input->layersAffectMassCenter = true;
    RetargetHumanPose(*humanoid->avatar, *input, *result, *instance, *scratch, Controller(2));
    // This muscle was set in the output pose only, so finding it here shows that the output pose's
    // muscles reached the root layers' pose.
    EXPECT_EQ(0.4f, result->rootLayersPose->m_DoFArray[5]);
    // Node 0 carries the body root, multiplied by the human's scale.
    EXPECT_TRUE(test::Near(float4(0.3f, 0.8f, 0.1f, 0.0f) * human().m_Scale, scratch->localPose->m_X[0].t, 1e-6f));
}

// The translation of 5 on each axis is a marker that no conversion of these poses would produce;
// finding it unchanged shows that the local pose was not written.
TEST_F(RetargetTest, NothingWithoutAController)
{
    Make();
    scratch->localPose->m_X[0].t = float4(5, 5, 5, 0);
    RetargetHumanPose(*humanoid->avatar, *input, *result, *instance, *scratch, nullptr);
    EXPECT_EQ(float4(5, 5, 5, 0), scratch->localPose->m_X[0].t);
}

// With an identity root and zero muscles, node 0 stays at the identity and the hips' local
// transform has to carry the whole offset from the body root. The test derives that offset itself
// from the global pose and compares.
TEST_F(RetargetTest, AZeroPoseHangsTheHipsBelowTheZeroMuscleBodyRoot)
{
    Make();
    HumanPose pose, out;
    HumanPoseToSkeletonPose(human(), pose, nullptr, xform(), out, *scratch->localPose, *scratch->globalPose);
    EXPECT_TRUE(test::Near(xform(), scratch->localPose->m_X[0], 1e-6f));
    const uint32_t hips = uint32_t(humanoid->Node(kHips));
    // The global pose of the zero muscles still holds the hips at their reference place.
    EXPECT_TRUE(test::Near(humanoid->Position(int32_t(hips)), scratch->globalPose->m_X[hips].t, 1e-6f));
    // Has to be taken before the global pose is recomputed below, because that overwrites the same
    // scratch pose. At this point the pose still has the hips at their reference place, which is
    // what the offset is derived from.
    const xform bodyRoot = HumanComputeRootX(human(), *scratch->globalPose);
    EXPECT_TRUE(test::Near(math::xformInvMul(bodyRoot, scratch->globalPose->m_X[hips]), scratch->localPose->m_X[hips], 1e-5f));
    // Placed again, the skeleton's body root lands on the pose's (the origin).
    SkeletonPose& global = *scratch->globalPose;
    SkeletonPoseComputeGlobal(*humanoid->humanSkeleton, *scratch->localPose, global);
    EXPECT_TRUE(test::Near(float4(), HumanComputeRootX(human(), global).t, 1e-5f));
}

// Only the pose's translation is multiplied by the human's scale, and the result is then placed by
// the root transform: 0.1 * 1.0564 = 0.10564, 0.9 * 1.0564 = 0.95076 and 0.2 * 1.0564 = 0.21128.
// The root's own scale of 1.5 comes in through xformMul.
TEST_F(RetargetTest, TheBodyRootIsScaledAndPlacedByTheRoot)
{
    Make();
    // Set after Make so that the scale is a known number instead of the one the humanoid was built
    // with.
    humanoid->human->m_Scale = 1.0564f;
    HumanPose pose, out;
    pose.m_RootX.t = float4(0.1f, 0.9f, 0.2f, 0.0f);
    const xform rootX = test::Transform(float4(0.5f, 0.2f, -1.0f, 0.0f), test::AxisAngle(0, 1, 0, 0.6981317f),
                                        float4(1.5f, 1.5f, 1.5f, 1.0f));
    HumanPoseToSkeletonPose(human(), pose, nullptr, rootX, out, *scratch->localPose, *scratch->globalPose);
    xform scaled;
    scaled.t = float4(0.10564f, 0.95076f, 0.21128f, 0.0f);
    EXPECT_TRUE(test::Near(math::xformMul(rootX, scaled), out.m_RootX, 1e-5f));
    // A tolerance of zero: node 0 has to receive the very transform stored in the output pose, not
    // one computed a second time.
    EXPECT_TRUE(test::Near(out.m_RootX, scratch->localPose->m_X[0], 0.0f));
}

// A foot goal is scaled like a hand goal and then moved back along x by the foot's length of 0.08.
// Both goals start at 0.2 on x, so the expected results differ by just that length.
TEST_F(RetargetTest, FootGoalsMoveToTheAnkleByTheFootLength)
{
    Make();
    ASSERT_NEAR(0.08f, FootBoneLength(human(), true), 1e-6f);
    HumanPose pose, out;
    pose.m_GoalArray[kLeftFootGoal].m_X.t = float4(0.2f, 0.0f, 0.0f, 0.0f);
    pose.m_GoalArray[kLeftHandGoal].m_X.t = float4(0.2f, 0.0f, 0.0f, 0.0f);
    pose.m_GoalArray[kLeftFootGoal].m_WeightT = 0.3f;
    // The input and the output get different weights beforehand. The output keeping 0.6 shows that
    // the conversion moves the goal's transform and leaves its weight alone.
    out.m_GoalArray[kLeftFootGoal].m_WeightT = 0.6f;
    HumanPoseToSkeletonPose(human(), pose, nullptr, xform(), out, *scratch->localPose, *scratch->globalPose);
    EXPECT_TRUE(test::Near(float4(0.2f * human().m_Scale - 0.08f, 0, 0, 0), out.m_GoalArray[kLeftFootGoal].m_X.t, 1e-6f));
    EXPECT_TRUE(test::Near(float4(0.2f * human().m_Scale, 0, 0, 0), out.m_GoalArray[kLeftHandGoal].m_X.t, 1e-6f));
    EXPECT_EQ(0.6f, out.m_GoalArray[kLeftFootGoal].m_WeightT);
}

// Muscles 3 to 5 are added whole to 0 to 2, and 6 to 8 whole to 9 to 11, after which the sources
// are cleared. For i = 0 that gives 0.01 + 0.04 = 0.05 and 0.10 + 0.07 = 0.17. The shoulders'
// muscles are weighted before they are added to the arms.
TEST_F(RetargetTest, MusclesOfAbsentBonesFoldIntoTheirStandIns)
{
    test::TPoseOptions options;
    options.neck = false;
    options.chest = false;
    options.shoulders = false;
    Make(options);
    HumanPose pose;
    for (int32_t i = 0; i < kMuscleCount; ++i)
        pose.m_DoFArray[i] = 0.01f * float(i + 1);
    pose.m_DoFArray[34] = 1.0f; // left shoulder Down-Up
    pose.m_DoFArray[35] = 0.8f; // left shoulder Front-Back
    // Folding works in place, so the unfolded values are kept to compute the expectations from.
    HumanPose folded = pose;
    HumanPoseFoldMissingBones(human(), folded);
    for (int32_t i = 0; i < 3; ++i)
    {
        EXPECT_FLOAT_EQ(pose.m_DoFArray[9 + i] + pose.m_DoFArray[6 + i], folded.m_DoFArray[9 + i]);
        EXPECT_FLOAT_EQ(pose.m_DoFArray[i] + pose.m_DoFArray[3 + i], folded.m_DoFArray[i]);
        EXPECT_EQ(0.0f, folded.m_DoFArray[6 + i]);
        EXPECT_EQ(0.0f, folded.m_DoFArray[3 + i]);
    }
    // Muscle 36 starts at 0.37 and gains 0.15 * 1.0, giving 0.52. Muscle 37 starts at 0.38 and
    // gains 0.28125 * 0.8 = 0.225, giving 0.605.
    EXPECT_FLOAT_EQ(pose.m_DoFArray[36] + 0.15f, folded.m_DoFArray[36]);
    EXPECT_FLOAT_EQ(pose.m_DoFArray[37] + 0.28125f * 0.8f, folded.m_DoFArray[37]);
    EXPECT_EQ(0.0f, folded.m_DoFArray[34]);
    // The right side uses the same weight on its unaltered ramp values: 0.46 + 0.15 * 0.44 =
    // 0.526.
    EXPECT_FLOAT_EQ(pose.m_DoFArray[45] + 0.15f * pose.m_DoFArray[43], folded.m_DoFArray[45]);
}

// Writes rotations from muscles and reads the muscles back from the rotations. The sine gives
// neighbouring muscles different values, so a swapped axis or bone shows up.
TEST_F(RetargetTest, EveryBonesMusclesComeBackFromItsRotation)
{
    Make();
    HumanPose pose;
    for (int32_t i = 0; i < kMuscleCount; ++i)
        pose.m_DoFArray[i] = 0.9f * std::sin(1.7f * float(i));
    for (int32_t i = 0; i < kHandMuscleCount; ++i)
        pose.m_LeftHandPose.m_DoFArray[i] = pose.m_RightHandPose.m_DoFArray[i] = 0.5f * std::cos(float(i));
    HumanPoseToSkeletonRotations(human(), pose, *scratch->localPose);
    for (int32_t bone = 1; bone < kHumanBoneCount; ++bone)
    {
        const int32_t node = humanoid->Node(bone);
        // A bone the humanoid lacks has no node and hence no rotation to read.
        if (node == -1)
            continue;
        const float4 m = RotationToMuscles(*humanoid->humanSkeleton, *scratch->localPose, node);
        const float lanes[3] = {m.x, m.y, m.z};
        for (int32_t axis = 0; axis < 3; ++axis)
        {
            const int32_t muscle = HumanBoneMuscle(bone, axis);
            // An axis without a muscle must come back as zero, so a bone may not pick up rotation
            // about an axis that nothing drives.
            EXPECT_NEAR(muscle < 0 ? 0.0f : pose.m_DoFArray[muscle], lanes[axis], 1e-4f) << HumanBoneName(bone) << axis;
        }
    }
    // Hand bones are numbered finger by finger with kPhalanxCount each, and finger muscles with
    // four per finger. Offset 2 is the muscle that turns the intermediate phalanx about z.
    const int32_t indexMiddle = human().m_LeftHand->m_HandBoneIndex[kIndex * kPhalanxCount + kIntermediate];
    EXPECT_NEAR(pose.m_LeftHandPose.m_DoFArray[kIndex * 4 + 2],
                RotationToMuscles(*humanoid->humanSkeleton, *scratch->localPose, indexMiddle).z, 1e-4f);
}

TEST_F(RetargetTest, SegmentCentresOfTheForearms)
{
    Make();
    const SkeletonPose& g = *humanoid->globalPose;
    auto p = [&](int32_t bone) { return humanoid->Position(humanoid->Node(bone)); };
    EXPECT_TRUE(test::Near((p(kLeftUpperArm) + p(kLeftHand)) * 0.5f, HumanSegmentCenter(human(), g, kLeftLowerArm), 1e-6f));
    EXPECT_TRUE(test::Near((p(kRightLowerArm) + p(kRightHand)) * 0.5f, HumanSegmentCenter(human(), g, kRightLowerArm), 1e-6f));
    // The centre of the hips is the mean of three joints, the two upper legs and the spine, hence
    // the factor of one third.
    EXPECT_TRUE(test::Near((p(kLeftUpperLeg) + p(kRightUpperLeg) + p(kSpine)) * 0.33333334f,
                           HumanSegmentCenter(human(), g, kHips), 1e-6f));
    // The head's centre is the head joint itself, so no rounding is allowed for.
    EXPECT_TRUE(test::Near(p(kHead), HumanSegmentCenter(human(), g, kHead), 0.0f));
}

// The reference pose has to give the identity, and a rotation applied to the whole body has to
// come out as exactly that rotation, within rounding.
TEST_F(RetargetTest, AnUprightBodyFacingForwardHasTheIdentityOrientation)
{
    Make();
    EXPECT_TRUE(test::Near(math::quatIdentity(), HumanComputeBodyOrientation(human(), *humanoid->globalPose), 1e-6f));
    // Turned about y with the whole body, the orientation turns with it.
    SkeletonPose* const turned = CreateSkeletonPose(*humanoid->humanSkeleton, allocator);
    xform turn;
    turn.q = test::AxisAngle(0, 1, 0, 0.5f);
    // Multiplying from the left turns each global transform about the origin, which moves the body
    // rigidly without changing the pose.
    for (uint32_t n = 0; n < turned->m_Count; ++n)
        turned->m_X[n] = math::xformMul(turn, humanoid->globalPose->m_X[n]);
    EXPECT_TRUE(test::Near(turn.q, HumanComputeBodyOrientation(human(), *turned), 1e-5f));
    // It came from the fixture's allocator, so it has to be gone before TearDown counts the
    // blocks.
    DestroySkeletonPose(turned, allocator);
}

// With needsFootIK set, the conversion itself raises the weights of both foot goals to 1 in the
// output pose. The hand goal is checked as a counterexample: its weight stays at 0.
TEST_F(RetargetTest, FootIKStabilisesBothFeet)
{
    Make();
    scratch->needsFootIK = true;
    RetargetHumanPose(*humanoid->avatar, *input, *result, *instance, *scratch, Controller(1));
    for (int32_t g : {kLeftFootGoal, kRightFootGoal})
    {
        EXPECT_EQ(1.0f, result->outputPose->m_GoalArray[g].m_WeightT);
        EXPECT_EQ(1.0f, result->outputPose->m_GoalArray[g].m_WeightR);
    }
    EXPECT_EQ(0.0f, result->outputPose->m_GoalArray[kLeftHandGoal].m_WeightT);
}
}
