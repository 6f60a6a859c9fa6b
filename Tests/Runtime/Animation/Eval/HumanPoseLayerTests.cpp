/*
 * Checks how BlendLayerHumanPose merges one layer into two accumulated poses, `output` and
 * `rootLayers`, under a bit mask, a layer index and a weight. Layer 0 starts both poses afresh:
 * masked elements are copied and the rest reset, even at weight 0. A later layer overrides or adds
 * by its weight, and reaches `rootLayers` only when its mask holds bit 0, the root. Both poses are
 * changed in place, so the tests keep copies from before the call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "HumanPoseFixtures.h"
#include "MotionTestSupport.h"
#include "Runtime/Animation/Eval/Human/HumanPoseLayers.h"
#include "Runtime/Animation/Eval/Math/XformBlend.h"

namespace
{
using namespace velmoro;
using math::xform;
using test::FullMask;

// The mask spans two 32-bit words, so `bit` must stay below 64; bit 59 is bit 27 of word1.
void SetBit(HumanPoseMask& mask, uint32_t bit)
{
    (bit < 32 ? mask.word0 : mask.word1) |= 1u << (bit % 32);
}

void ClearBit(HumanPoseMask& mask, uint32_t bit)
{
    (bit < 32 ? mask.word0 : mask.word1) &= ~(1u << (bit % 32));
}

Human HumanWithHands(bool left, bool right)
{
    Human human;
    human.m_HasLeftHand = left;
    human.m_HasRightHand = right;
    return human;
}

// Muscle indexes, both ends included. A muscle's mask bit is its index plus one, because bit 0 is
// the root, so these take bits 35 to 43, all in word1.
constexpr int32_t kLeftArmFirst = 34, kLeftArmLast = 42;

TEST(HumanPoseLayers, LayerZeroResetsWhatItsMaskLeavesOut)
{
    HumanPoseMask mask = FullMask();
    ClearBit(mask, 0);
    for (int32_t m = kLeftArmFirst; m <= kLeftArmLast; ++m)
        ClearBit(mask, uint32_t(m) + 1);
    const HumanPose layer = test::MakePose(1.0f);
    HumanPose output = test::MakePose(2.0f), rootLayers = test::MakePose(3.0f);
    const HumanPose outputBefore = output, rootLayersBefore = rootLayers;
    // With weight 0 a later layer would do nothing; layer 0 still has to copy and reset in full.
    BlendLayerHumanPose(HumanWithHands(true, true), layer, mask, 0, 0.0f, false, output, rootLayers);
    for (const HumanPose* pose : {&output, &rootLayers})
    {
        // Seeds 2 and 3 gave both poses a root of their own, so a default transform here shows a
        // reset.
        EXPECT_TRUE(test::SameTransform(xform(), pose->m_RootX));
        // In the layer, muscles 34 to 42 hold 0.14 to 0.22, so a zero cannot come from copying.
        for (int32_t m = 0; m < kMuscleCount; ++m)
            EXPECT_EQ(pose->m_DoFArray[m], m >= kLeftArmFirst && m <= kLeftArmLast ? 0.0f : layer.m_DoFArray[m]) << m;
        EXPECT_TRUE(test::SameTransform(layer.m_GoalArray[2].m_X, pose->m_GoalArray[2].m_X));
    }
    test::ExpectUntouchedFieldsKept(outputBefore, output);
    test::ExpectUntouchedFieldsKept(rootLayersBefore, rootLayers);
}

TEST(HumanPoseLayers, AMaskHoldingEveryElementCopiesThePose)
{
    const struct
    {
        const char* what;
        uint32_t extraBit; // 0 for none
    } cases[] = {{"the full mask", 0}, {"with bit 59", 59}, {"with bit 63", 63}};
    for (const auto& c : cases)
    {
        HumanPoseMask mask = FullMask();
        if (c.extraBit != 0)
            SetBit(mask, c.extraBit);
        const HumanPose layer = test::MakePose(1.0f);
        HumanPose output = test::MakePose(2.0f), rootLayers = test::MakePose(3.0f);
        const HumanPose before = output;
        // The human has no hands, yet the finger muscles must be copied too, and the extra bits
        // must not alter the result.
        BlendLayerHumanPose(HumanWithHands(false, false), layer, mask, 0, 1.0f, false, output, rootLayers);
        test::ExpectAnimatedNear(layer, output, 0.0f);
        test::ExpectAnimatedNear(layer, rootLayers, 0.0f);
        test::ExpectUntouchedFieldsKept(before, output);
    }
}

TEST(HumanPoseLayers, AnOverrideMovesMaskedMusclesByItsWeight)
{
    HumanPoseMask upperBody;
    for (uint32_t m = 0; m < 18; ++m)
        SetBit(upperBody, m + 1);
    const HumanPose layer = test::MakePose(4.0f);
    HumanPose output = test::MakePose(1.0f), rootLayers = test::MakePose(2.0f);
    const HumanPose outputBefore = output, rootLayersBefore = rootLayers;
    BlendLayerHumanPose(HumanWithHands(true, true), layer, upperBody, 1, 0.25f, false, output, rootLayers);
    for (int32_t m = 0; m < kMuscleCount; ++m)
    {
        // Seeds 4 and 1 put the layer 0.3 above the output at each muscle, so a weight of a
        // quarter adds 0.075: muscle 0 goes from -0.2 to -0.125.
        const float d = outputBefore.m_DoFArray[m];
        EXPECT_FLOAT_EQ(output.m_DoFArray[m], m < 18 ? d + 0.25f * (layer.m_DoFArray[m] - d) : d) << m;
    }
    EXPECT_TRUE(test::SameTransform(outputBefore.m_RootX, output.m_RootX));
    // The mask lacks the root bit, so even the masked muscles stay as they were in rootLayers.
    test::ExpectAnimatedNear(rootLayersBefore, rootLayers, 0.0f);
}

TEST(HumanPoseLayers, FingerBitsCountOnlyForHandsTheHumanHas)
{
    HumanPoseMask fingers;
    // Bit 57 stands for the left hand's fingers and bit 58 for the right hand's.
    SetBit(fingers, 57);
    SetBit(fingers, 58);
    const HumanPose layer = test::MakePose(4.0f);
    HumanPose output = test::MakePose(1.0f), rootLayers = test::MakePose(2.0f);
    const HumanPose before = output;
    BlendLayerHumanPose(HumanWithHands(false, true), layer, fingers, 1, 1.0f, false, output, rootLayers);
    for (int32_t i = 0; i < kHandMuscleCount; ++i)
    {
        EXPECT_EQ(output.m_LeftHandPose.m_DoFArray[i], before.m_LeftHandPose.m_DoFArray[i]);
        EXPECT_EQ(output.m_RightHandPose.m_DoFArray[i], layer.m_RightHandPose.m_DoFArray[i]);
    }
    // Layer 0 takes its mask as it is: it copies the fingers of a missing hand, or clears them.
    BlendLayerHumanPose(HumanWithHands(false, false), layer, fingers, 0, 1.0f, false, output, rootLayers);
    EXPECT_EQ(output.m_LeftHandPose.m_DoFArray[5], layer.m_LeftHandPose.m_DoFArray[5]);
    ClearBit(fingers, 57);
    BlendLayerHumanPose(HumanWithHands(false, false), layer, fingers, 0, 1.0f, false, output, rootLayers);
    // The call before the last left 0.3 here, so zero shows a reset.
    EXPECT_EQ(output.m_LeftHandPose.m_DoFArray[5], 0.0f);
}

TEST(HumanPoseLayers, AnOverrideAtWeightOneOrMoreCopiesExactly)
{
    const HumanPose layer = test::MakePose(4.0f);
    // A weight above one must not overshoot: blending muscle 0 by 2.5 would give -0.2 + 2.5 * 0.3
    // = 0.55 instead of the layer's 0.1.
    for (float weight : {1.0f, 2.5f})
    {
        HumanPose output = test::MakePose(1.0f), rootLayers = test::MakePose(2.0f);
        BlendLayerHumanPose(HumanWithHands(true, true), layer, FullMask(), 1, weight, false, output, rootLayers);
        test::ExpectAnimatedNear(layer, output, 0.0f);
        test::ExpectAnimatedNear(layer, rootLayers, 0.0f);
    }
    HumanPose output = test::MakePose(1.0f), rootLayers = test::MakePose(2.0f);
    xform expectedRoot = output.m_RootX;
    // Worked out before the call, which overwrites the root it starts from. Just below one the
    // blend still applies instead of the copy, so the rotation differs from the layer's but keeps
    // unit length.
    math::xformLayerOverride(expectedRoot, layer.m_RootX, 0.999f);
    BlendLayerHumanPose(HumanWithHands(true, true), layer, FullMask(), 1, 0.999f, false, output, rootLayers);
    EXPECT_TRUE(test::SameTransform(expectedRoot, output.m_RootX));
    EXPECT_FALSE(output.m_RootX.q == layer.m_RootX.q);
    EXPECT_NEAR(math::dot(output.m_RootX.q, output.m_RootX.q), 1.0f, 1e-6f);
}

TEST(HumanPoseLayers, AnAdditiveLayerAddsItsWeightedValues)
{
    HumanPose layer = test::MakePose(4.0f);
    layer.m_DoFArray[20] = 0.4f;
    HumanPose output = test::MakePose(1.0f), rootLayers = test::MakePose(2.0f);
    output.m_DoFArray[20] = 0.3f;
    xform expectedGoal = output.m_GoalArray[1].m_X;
    math::xformLayerAdd(expectedGoal, layer.m_GoalArray[1].m_X, 2.0f);
    const HumanPose rootLayersBefore = rootLayers;
    HumanPoseMask mask = FullMask();
    ClearBit(mask, 0);
    BlendLayerHumanPose(HumanWithHands(true, true), layer, mask, 1, 2.0f, true, output, rootLayers);
    // 0.3 + 2 * 0.4: an additive weight above one is not clamped, unlike that of an override.
    EXPECT_FLOAT_EQ(output.m_DoFArray[20], 1.1f);
    EXPECT_TRUE(test::SameTransform(expectedGoal, output.m_GoalArray[1].m_X));
    test::ExpectAnimatedNear(rootLayersBefore, rootLayers, 0.0f);
}

TEST(HumanPoseLayers, ALaterLayerWithoutPositiveWeightChangesNothing)
{
    const HumanPose layer = test::MakePose(4.0f);
    for (bool additive : {false, true})
    {
        // NaN compares false with everything, so a guard written as `weight <= 0` would let it
        // through, while a test for `weight > 0` stops it.
        for (float weight : {0.0f, -0.5f, NAN})
        {
            HumanPose output = test::MakePose(1.0f), rootLayers = test::MakePose(2.0f);
            const HumanPose outputBefore = output, rootLayersBefore = rootLayers;
            BlendLayerHumanPose(HumanWithHands(true, true), layer, FullMask(), 2, weight, additive, output, rootLayers);
            test::ExpectAnimatedNear(outputBefore, output, 0.0f);
            test::ExpectAnimatedNear(rootLayersBefore, rootLayers, 0.0f);
        }
    }
}
}
