/*
 * Checks weighting, adding and mirroring of whole human poses, along with functions on single
 * transforms. Separate outputs start from another seed than the inputs, so a value that was not
 * written is noticed. HumanPoseAdd may write into its first input and HumanPoseMirror works in
 * place, so those tests keep a copy of the original to derive the expected values from.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "HumanPoseFixtures.h"
#include "Runtime/Animation/Eval/Human/HumanPoseOps.h"
#include "Runtime/Animation/Eval/Math/XformBlend.h"

namespace
{
using namespace velmoro;
using math::float4;
using math::xform;

TEST(HumanPoseOps, WeightingScalesTheRotationsVectorPart)
{
    HumanPose in = test::MakePose(1.0f);
    in.m_RootX.q = float4(0.5f, 0.0f, 0.0f, 0.866f);
    HumanPose out = test::MakePose(2.0f);
    const HumanPose before = out;
    HumanPoseWeight(out, in, 0.5f);
    // Only x, y and z are halved; w stays and the result is normalized. The half-angle's tangent
    // is then 0.25 / 0.866 = 0.289, which makes 32.2 degrees out of 60, where halving the angle
    // itself would give 30.
    const float4 expected = math::normalize(float4(0.25f, 0.0f, 0.0f, 0.866f));
    EXPECT_TRUE(test::Near(expected, out.m_RootX.q, 1e-6f));
    EXPECT_NEAR(2.0f * std::acos(out.m_RootX.q.w) * 180.0f / 3.14159265f, 32.2f, 0.05f);
    EXPECT_TRUE(test::Near(0.5f * in.m_RootX.t, out.m_RootX.t, 0.0f));
    EXPECT_EQ(out.m_DoFArray[7], 0.5f * in.m_DoFArray[7]);
    EXPECT_EQ(out.m_RightHandPose.m_DoFArray[3], 0.5f * in.m_RightHandPose.m_DoFArray[3]);
    test::ExpectUntouchedFieldsKept(before, out);
}

TEST(HumanPoseOps, WeightOneChangesNothing)
{
    const HumanPose in = test::MakePose(1.5f);
    HumanPose out = test::MakePose(3.0f);
    HumanPoseWeight(out, in, 1.0f);
    test::ExpectAnimatedNear(in, out, 1e-6f);
}

TEST(HumanPoseOps, TransformWeightKeepsTheScalesSign)
{
    // Translation is multiplied by the weight, but scale is raised to its power with the sign
    // kept: at 0.5, -4 gives -2 and 9 gives 3.
    const xform x = test::Transform(float4(2, 4, -6, 0), math::quatIdentity(), float4(-4.0f, 9.0f, -0.0f, 1.0f));
    const xform half = math::TransformWeight(x, 0.5f);
    EXPECT_EQ(half.t, float4(1, 2, -3, 0));
    EXPECT_EQ(half.s.x, -2.0f);
    EXPECT_EQ(half.s.y, 3.0f);
    // -0.0f == 0.0f is true, so the sign needs a check of its own.
    EXPECT_TRUE(std::signbit(half.s.z) && half.s.z == 0.0f);
}

TEST(HumanPoseOps, AddingTheIdentityPoseReturnsThePose)
{
    // The root and the muscles rely on their defaults being neutral; the goals are set explicitly.
    HumanPose identity;
    for (int32_t g = 0; g < kGoalCount; ++g)
        identity.m_GoalArray[g].m_X = xform();
    const HumanPose pose = test::MakePose(1.0f);
    HumanPose out = test::MakePose(4.0f);
    const HumanPose before = out;
    HumanPoseAdd(out, pose, identity);
    test::ExpectAnimatedNear(pose, out, 1e-6f);
    test::ExpectUntouchedFieldsKept(before, out);
    HumanPose inPlace = pose;
    // Output and first input are one object here, so no element may be overwritten before its last
    // read.
    HumanPoseAdd(inPlace, inPlace, identity);
    test::ExpectAnimatedNear(pose, inPlace, 1e-6f);
}

TEST(HumanPoseOps, AddingComposesTransformsAndSumsMuscles)
{
    HumanPose a = test::MakePose(1.0f);
    const HumanPose b = test::MakePose(2.0f);
    const HumanPose original = a;
    HumanPoseAdd(a, a, b);
    // The order matters: the first pose is the left factor of the product.
    EXPECT_TRUE(test::Near(math::xformMul(original.m_RootX, b.m_RootX), a.m_RootX, 1e-6f));
    EXPECT_TRUE(test::Near(math::xformMul(original.m_GoalArray[2].m_X, b.m_GoalArray[2].m_X), a.m_GoalArray[2].m_X, 1e-6f));
    EXPECT_EQ(a.m_DoFArray[40], original.m_DoFArray[40] + b.m_DoFArray[40]);
    EXPECT_EQ(a.m_LeftHandPose.m_DoFArray[19], original.m_LeftHandPose.m_DoFArray[19] + b.m_LeftHandPose.m_DoFArray[19]);
}

TEST(HumanPoseOps, MirroringTwiceRestoresThePose)
{
    const HumanPose original = test::MakePose(1.0f);
    HumanPose pose = original;
    HumanPoseMirror(pose);
    // After a single mirror the goal weights and the hands' grab fields still sit on their own
    // side.
    test::ExpectUntouchedFieldsKept(original, pose);
    HumanPoseMirror(pose);
    // Exact, since mirroring just moves values and flips signs, which loses no precision.
    test::ExpectAnimatedNear(original, pose, 0.0f);
    const xform x = test::PoseTransform(2.5f);
    EXPECT_TRUE(test::SameTransform(x, FootMirror(FootMirror(x))));
    EXPECT_TRUE(test::SameTransform(x, HandMirror(HandMirror(x))));
    EXPECT_TRUE(test::SameTransform(x, MirrorX(MirrorX(x))));
}

TEST(HumanPoseOps, MirroringExchangesSidesAndNegatesSideMuscles)
{
    HumanPose pose = test::MakePose(1.0f);
    pose.m_GoalArray[0].m_X.t = float4(0.2f, 0.0f, 0.1f, 0.0f);
    const HumanPose original = pose;
    HumanPoseMirror(pose);
    EXPECT_EQ(pose.m_GoalArray[1].m_X.t, float4(-0.2f, 0.0f, 0.1f, 0.0f));
    EXPECT_EQ(pose.m_GoalArray[1].m_X.s, original.m_GoalArray[0].m_X.s);
    const float4 q = original.m_GoalArray[0].m_X.q;
    // Goals 0 and 1 trade places, as do 2 and 3, each pair with its own rule. Here (x, y) and (z,
    // w) change places; the rule for 2 and 3 also negates two components. Applying either rule
    // twice gives back the start.
    EXPECT_EQ(pose.m_GoalArray[1].m_X.q, float4(q.z, q.w, q.x, q.y));
    const float4 hand = original.m_GoalArray[3].m_X.q;
    EXPECT_EQ(pose.m_GoalArray[2].m_X.q, float4(-hand.y, -hand.x, hand.w, hand.z));
    const float4 root = original.m_RootX.q;
    // A reflection across x = 0 keeps the turn about x and reverses those about y and z.
    EXPECT_EQ(pose.m_RootX.q, float4(root.x, -root.y, -root.z, root.w));
    EXPECT_EQ(pose.m_RootX.t.x, -original.m_RootX.t.x);
    // Muscles 18 and 26 are a pair 8 apart, 34 and 43 like 42 and 51 pairs 9 apart; these swap
    // without a sign change. The listed ones below 18 stay at their index, and 1, 13 and 17 change
    // sign.
    const struct
    {
        int muscle;
        float expected;
    } muscles[] = {
        {0, original.m_DoFArray[0]},   {1, -original.m_DoFArray[1]},   {12, original.m_DoFArray[12]},
        {13, -original.m_DoFArray[13]}, {17, -original.m_DoFArray[17]}, {18, original.m_DoFArray[26]},
        {26, original.m_DoFArray[18]},  {34, original.m_DoFArray[43]},  {43, original.m_DoFArray[34]},
        {51, original.m_DoFArray[42]},
    };
    for (const auto& m : muscles)
        EXPECT_EQ(pose.m_DoFArray[m.muscle], m.expected) << m.muscle;
    for (int32_t i = 0; i < kHandMuscleCount; ++i)
        EXPECT_EQ(pose.m_LeftHandPose.m_DoFArray[i], original.m_RightHandPose.m_DoFArray[i]);
}
}
