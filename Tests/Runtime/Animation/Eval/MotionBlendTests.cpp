/*
 * Checks how BlendMotions combines weighted motion records into one output. A single record at
 * practically full weight is copied, and other inputs go through a weighted sum with rules of its
 * own for rotations, translations, scales and the gravity weight. The fixture runs the generic
 * selection and starts its output from a recognisable earlier record, so a kept field can be told
 * from a cleared or a written one. A separate humanoid case lets the body mask choose the groups.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "EvalTestMath.h"
#include "MotionTestSupport.h"
#include "Runtime/Animation/Eval/Motion/MotionBlend.h"

namespace
{
using namespace velmoro;
using math::float4;
using math::xform;
using test::AxisAngle;
using test::FullMask;
using test::Same;
using test::Near;
using test::Transform;

// The same transform goes into all eight slots, so a test can check whichever member stands for a
// group and know its input.
MotionRecord Motion(const float4& t, const float4& q, const float4& s, float gravity)
{
    MotionRecord record;
    const xform x = Transform(t, q, s);
    record.m_DX = x;
    record.m_MotionX = x;
    record.m_MotionStartX = x;
    record.m_MotionStopX = x;
    record.m_PrevRootX = x;
    record.m_PrevLeftFootX = x;
    record.m_PrevRightFootX = x;
    record.m_TargetX = x;
    record.m_GravityWeight = gravity;
    return record;
}

// A generic character: the delta and generic motion groups are selected, the feet and the
// target are not.
class BlendMotionsTest : public testing::Test
{
protected:
    const float4 q1 = AxisAngle(0.0f, 1.0f, 0.0f, 0.4f);
    const float4 q2 = AxisAngle(1.0f, 0.0f, 0.0f, 0.9f);
    const MotionRecord a = Motion(float4(1.0f, 2.0f, 3.0f, 0.0f), q1, float4(2.0f, 2.0f, 2.0f, 1.0f), 0.4f);
    const MotionRecord b = Motion(float4(-2.0f, 0.0f, 4.0f, 0.0f), q2, float4(3.0f, 1.0f, 1.0f, 1.0f), 0.9f);
    // These values differ from both inputs, so a field still holding them was left untouched by
    // the blend.
    const MotionRecord previous = Motion(float4(9.0f, 9.0f, 9.0f, 0.0f), AxisAngle(0.0f, 0.0f, 1.0f, 1.0f),
                                         float4(5.0f, 5.0f, 5.0f, 1.0f), 0.25f);

    // The output starts as a copy of previous, and the selectors are fixed to generic on and
    // humanoid off. When second is given, it receives the result as well.
    MotionRecord Blend(std::initializer_list<const MotionRecord*> records, std::initializer_list<float> weights,
                       MotionRecord* second = nullptr)
    {
        const std::vector<const MotionRecord*> list(records);
        const std::vector<float> w(weights);
        MotionRecord output = previous;
        BlendMotions(list.data(), w.data(), static_cast<int32_t>(list.size()), output, second, true, false, FullMask());
        return output;
    }
};

TEST_F(BlendMotionsTest, OneMotionWithinAMillionthOfFullWeightIsCopied)
{
    // The copy keeps a's scale of 2, while a blend would have reset it to 1; that is how the two
    // paths are told apart.
    const MotionRecord output = Blend({&a}, {1.0000005f});
    EXPECT_TRUE(Same(a.m_DX, output.m_DX));
    EXPECT_TRUE(Same(a.m_MotionStopX, output.m_MotionStopX));
    EXPECT_EQ(a.m_GravityWeight, output.m_GravityWeight);
    // The groups not selected keep what they held.
    EXPECT_TRUE(Same(previous.m_PrevLeftFootX, output.m_PrevLeftFootX));
    EXPECT_TRUE(Same(previous.m_TargetX, output.m_TargetX));
}

TEST_F(BlendMotionsTest, AnyOtherWeightsAreBlendedWithUnitScalesAndClearedUnselectedTransforms)
{
    const MotionRecord one = Blend({&a}, {0.999f});
    // A weight of exactly 1 is not enough for the copy: with two records the blend runs, even
    // though the second adds nothing.
    const MotionRecord two = Blend({&a, &b}, {1.0f, 0.0f});
    for (const MotionRecord* output : {&one, &two})
    {
        EXPECT_EQ(float4(1.0f), output->m_DX.s);
        EXPECT_EQ(float4(1.0f), output->m_MotionX.s);
        // The tolerance is loose because at weight 0.999 the missing 0.001 is filled with the
        // identity, which pulls the rotation slightly away from a's.
        EXPECT_TRUE(Near(a.m_DX.q, output->m_DX.q, 1e-3f));
        for (const xform* cleared : {&output->m_PrevRootX, &output->m_PrevRightFootX, &output->m_TargetX})
        {
            EXPECT_EQ(float4(0.0f), cleared->t);
            // A cleared rotation is four zeros, not the identity, so it must not be used as a
            // rotation.
            EXPECT_EQ(float4(0.0f), cleared->q);
            EXPECT_EQ(float4(1.0f), cleared->s);
        }
    }
    EXPECT_TRUE(Near(0.999f * a.m_DX.t, one.m_DX.t, 1e-6f));
}

TEST_F(BlendMotionsTest, PartialWeightsFillTheMissingRotationWithTheIdentity)
{
    // The weights sum to 0.5, so the identity enters with the other 0.5. Translations are not
    // divided by the sum: x is 0.2*1 + 0.3*(-2) = -0.4. The gravity weight is divided: (0.08 +
    // 0.27) / 0.5 = 0.7.
    const MotionRecord output = Blend({&a, &b}, {0.2f, 0.3f});
    const float4 second = math::dot(0.2f * q1, q2) < 0.0f ? -q2 : q2;
    EXPECT_TRUE(Near(math::normalize(0.2f * q1 + 0.3f * second + float4(0.0f, 0.0f, 0.0f, 0.5f)), output.m_MotionX.q, 1e-6f));
    EXPECT_TRUE(Near(0.2f * a.m_DX.t + 0.3f * b.m_DX.t, output.m_DX.t, 1e-6f));
    EXPECT_FLOAT_EQ((0.2f * 0.4f + 0.3f * 0.9f) / 0.5f, output.m_GravityWeight);
}

TEST_F(BlendMotionsTest, WeightsAboveOneAddNoIdentityAndAreNotDividedOutOfTheTranslations)
{
    // With a sum of 1.4 nothing is left for the identity. The x translation stays at 0.6*1 +
    // 0.8*(-2) = -1, whereas gravity is still averaged over 1.4.
    const MotionRecord output = Blend({&a, &b}, {0.6f, 0.8f});
    const float4 sum = 0.6f * q1 + (math::dot(0.6f * q1, q2) < 0.0f ? -0.8f : 0.8f) * q2;
    EXPECT_TRUE(Near(math::normalize(sum), output.m_DX.q, 1e-6f));
    EXPECT_TRUE(Near(0.6f * a.m_DX.t + 0.8f * b.m_DX.t, output.m_DX.t, 1e-5f));
    EXPECT_FLOAT_EQ((0.6f * 0.4f + 0.8f * 0.9f) / 1.4f, output.m_GravityWeight);
}

TEST_F(BlendMotionsTest, ZeroWeightsGiveIdentityRotationsWithoutTranslation)
{
    const MotionRecord output = Blend({&a, &b}, {0.0f, 0.0f});
    EXPECT_EQ(math::quatIdentity(), output.m_DX.q);
    EXPECT_EQ(math::quatIdentity(), output.m_MotionStartX.q);
    EXPECT_EQ(float4(0.0f), output.m_DX.t);
    // Dividing by the weight sum would give 0/0 here, so the empty sum has to yield 0 instead of
    // NaN.
    EXPECT_EQ(0.0f, output.m_GravityWeight);
}

TEST_F(BlendMotionsTest, AnOppositeHemisphereCopyIsTurnedBeforeItIsAdded)
{
    // The negated quaternion is the same rotation. Added as it stands, 0.5*q1 - 0.5*q1 would
    // cancel to zero and leave no rotation to normalise.
    const MotionRecord flipped = Motion(a.m_DX.t, -q1, a.m_DX.s, a.m_GravityWeight);
    const MotionRecord output = Blend({&a, &flipped}, {0.5f, 0.5f});
    EXPECT_TRUE(Near(q1, output.m_DX.q, 1e-6f));
    EXPECT_TRUE(Near(q1, output.m_MotionX.q, 1e-6f));
}

TEST_F(BlendMotionsTest, TheSecondRecordTakesTheOutputWhateverTheCount)
{
    MotionRecord second = b;
    MotionRecord output = previous;
    // A count of 0 must not read the arrays, which are null here. The second record still takes
    // the selected groups from the output as it stood.
    BlendMotions(nullptr, nullptr, 0, output, &second, true, false, FullMask());
    EXPECT_EQ(0, std::memcmp(&previous, &output, sizeof output)) << "a count of 0 leaves the output";
    EXPECT_TRUE(Same(previous.m_DX, second.m_DX));
    EXPECT_TRUE(Same(previous.m_MotionX, second.m_MotionX));
    EXPECT_TRUE(Same(b.m_TargetX, second.m_TargetX)) << "unselected groups of the second record stay";

    MotionRecord again = b;
    const MotionRecord blended = Blend({&a, &b}, {0.5f, 0.25f}, &again);
    EXPECT_TRUE(Same(blended.m_DX, again.m_DX));
    EXPECT_EQ(blended.m_GravityWeight, again.m_GravityWeight);
}

TEST(BlendMotionsHumanoidTest, TheBodyMaskSelectsWhatAHumanoidBlends)
{
    MotionRecord a, output;
    a.m_DX.t = float4(1.0f, 0.0f, 0.0f, 0.0f);
    a.m_PrevLeftFootX.t = float4(0.0f, 1.0f, 0.0f, 0.0f);
    a.m_TargetX.t = float4(0.0f, 0.0f, 1.0f, 0.0f);
    a.m_MotionX.t = float4(5.0f, 0.0f, 0.0f, 0.0f);
    const MotionRecord* records[] = {&a};
    const float weights[] = {0.5f};
    // The mask holds the 16 leg bits and leaves bit 0, the root, clear. That selects the previous
    // feet, while the delta and the target are cleared.
    HumanPoseMask legsOnly;
    legsOnly.word0 = 0xFFF80000u; // bits 19 to 31
    legsOnly.word1 = 0x00000007u; // bits 32 to 34
    BlendMotions(records, weights, 1, output, nullptr, false, true, legsOnly);
    EXPECT_TRUE(Near(float4(0.0f, 0.5f, 0.0f, 0.0f), output.m_PrevLeftFootX.t, 1e-6f));
    EXPECT_EQ(float4(0.0f), output.m_DX.t);
    // Four zeros prove the group was cleared; a blended target at weight 0.5 would have an
    // identity part and a w of 1.
    EXPECT_EQ(float4(0.0f), output.m_TargetX.q) << "the target is not selected without the root bit";
    EXPECT_EQ(float4(0.0f), output.m_MotionX.t) << "generic motion needs a root-motion bone";
}
}
