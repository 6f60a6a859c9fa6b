/*
 * Fixes which parts of a motion record are copied or blended, and with what arithmetic. A record
 * splits into transform groups plus a gravity weight; the generic and humanoid selectors and the
 * body mask decide which of them an operation touches. The mask tests come first, then the masked
 * copy, then layer blending, where layer 0 replaces the record and later layers override or add.
 * The helpers build records that differ member by member and report which groups changed, so a
 * test sees both what was written and what was left alone. The last cases cover the transform
 * arithmetic underneath.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "EvalTestMath.h"
#include "MotionTestSupport.h"
#include "Runtime/Animation/Eval/Math/XformBlend.h"
#include "Runtime/Animation/Eval/Motion/MotionBlend.h"
#include "Runtime/Animation/Eval/Motion/MotionRecord.h"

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

using Member = xform MotionRecord::*;
// Pointers to members let one loop compare a whole group. Together the four arrays cover the eight
// transforms of a record, so a transform added to the record needs a place here and in Distinct,
// or its changes go unnoticed.
constexpr Member kDelta[] = {&MotionRecord::m_DX};
constexpr Member kGenericMotion[] = {&MotionRecord::m_MotionX, &MotionRecord::m_MotionStartX, &MotionRecord::m_MotionStopX};
constexpr Member kPreviousFeet[] = {&MotionRecord::m_PrevRootX, &MotionRecord::m_PrevLeftFootX, &MotionRecord::m_PrevRightFootX};
constexpr Member kTarget[] = {&MotionRecord::m_TargetX};

// A record whose eight transforms and gravity weight all differ from each other and from
// those of another seed.
MotionRecord Distinct(float seed)
{
    MotionRecord record;
    Member all[] = {&MotionRecord::m_DX,       &MotionRecord::m_MotionX,       &MotionRecord::m_MotionStartX,
                    &MotionRecord::m_MotionStopX, &MotionRecord::m_PrevRootX,  &MotionRecord::m_PrevLeftFootX,
                    &MotionRecord::m_PrevRightFootX, &MotionRecord::m_TargetX};
    // k grows by 1 per member, so seed 1 gives the members 1 to 8 and seed 5 gives them 5 to 12.
    // Comparisons are made between the same member of two records, where k differs by the gap
    // between the seeds.
    float k = seed;
    for (Member member : all)
    {
        record.*member = Transform(float4(k, k + 0.5f, -k, 0.0f), AxisAngle(0.0f, 0.6f, 0.8f, 0.1f * k),
                                   float4(1.0f + 0.01f * k, 1.0f, 1.0f - 0.01f * k, 1.0f));
        k += 1.0f;
    }
    record.m_GravityWeight = 0.01f * seed;
    return record;
}

// The mask is passed by value, so the caller's copy stays whole and calls can be nested to clear
// several bits. Bit 35, for example, is bit 3 of word1.
HumanPoseMask WithoutBit(HumanPoseMask mask, uint32_t bit)
{
    (bit < 32 ? mask.word0 : mask.word1) &= ~(1u << (bit % 32));
    return mask;
}

// Which groups of `after` differ from `before`.
struct Changed
{
    bool delta, genericMotion, previousFeet, target, gravity;
};

// One differing member is enough to report the group as changed. The comparison is bytewise, so
// even a change from 0 to -0 counts.
template<size_t N>
bool AnyChanged(const MotionRecord& before, const MotionRecord& after, const Member (&members)[N])
{
    for (Member member : members)
    {
        if (!Same(before.*member, after.*member))
            return true;
    }
    return false;
}

Changed Compare(const MotionRecord& before, const MotionRecord& after)
{
    return {AnyChanged(before, after, kDelta), AnyChanged(before, after, kGenericMotion),
            AnyChanged(before, after, kPreviousFeet), AnyChanged(before, after, kTarget),
            before.m_GravityWeight != after.m_GravityWeight};
}

TEST(HumanPoseMaskTest, TheFullBodyMaskSetsBitsZeroToFiftyEightOnly)
{
    HumanPoseMask mask;
    SetFullBodyMask(mask);
    EXPECT_EQ(0xFFFFFFFFu, mask.word0);
    // Bits 0 to 58 are 59 bits: 32 fill word0 and the remaining 27 give 0x07FFFFFF in word1.
    EXPECT_EQ(0x07FFFFFFu, mask.word1);
    EXPECT_TRUE(HumanPoseMaskBit(mask, 0));
    EXPECT_TRUE(HumanPoseMaskBit(mask, 58));
    // Bits above 58 read as clear even when set.
    mask.word1 = 0xFFFFFFFFu;
    for (uint32_t bit = 59; bit < 64; ++bit)
        EXPECT_FALSE(HumanPoseMaskBit(mask, bit)) << bit;
}

TEST(MotionRecordTest, ANewRecordIsTheResetState)
{
    const MotionRecord record;
    const xform identity;
    EXPECT_TRUE(Same(identity, record.m_DX));
    EXPECT_TRUE(Same(identity, record.m_TargetX));
    EXPECT_EQ(float4(0.0f, 0.0f, 0.0f, 1.0f), record.m_PrevLeftFootX.q);
    EXPECT_EQ(0.0f, record.m_GravityWeight);
}

TEST(MotionRecordTest, BothLegsNeedAllSixteenLegMuscleBits)
{
    const HumanPoseMask full = FullMask();
    EXPECT_TRUE(MaskHasBothLegs(full));
    // The leg range crosses the word boundary: bits 19 to 31 lie in word0 and 32 to 34 in word1.
    // Clearing one bit at a time shows that no single bit may be missing.
    for (uint32_t bit = 19; bit <= 34; ++bit)
        EXPECT_FALSE(MaskHasBothLegs(WithoutBit(full, bit))) << bit;
    // Bits outside the legs do not matter.
    EXPECT_TRUE(MaskHasBothLegs(WithoutBit(WithoutBit(full, 18), 35)));
}

// The groups a masked copy takes, from the avatar's kind and the layer's body mask.
struct GroupCase
{
    const char* name;
    bool generic;
    bool humanoid;
    HumanPoseMask mask;
    Changed expected;
};

class MaskedCopyTest : public testing::TestWithParam<GroupCase>
{
};

// The target starts as a copy of seed 1 and the source is seed 20, so a copied group differs from
// before and a skipped one is bytewise equal.
TEST_P(MaskedCopyTest, CopiesTheSelectedGroupsAndLeavesTheOthers)
{
    const GroupCase& c = GetParam();
    const MotionRecord before = Distinct(1.0f);
    MotionRecord after = before;
    CopyMotionMasked(after, Distinct(20.0f), c.generic, c.humanoid, c.mask);
    const Changed changed = Compare(before, after);
    EXPECT_EQ(c.expected.delta, changed.delta);
    EXPECT_EQ(c.expected.genericMotion, changed.genericMotion);
    EXPECT_EQ(c.expected.previousFeet, changed.previousFeet);
    EXPECT_EQ(c.expected.target, changed.target);
    EXPECT_EQ(c.expected.gravity, changed.gravity);
}

// A generic avatar ignores the mask: even an empty one copies the delta, the generic motion and
// gravity. For a humanoid, bit 0 gates the delta, the target and gravity, while the leg bits gate
// the previous feet independently. That is why clearing bit 26 or 27 drops the feet alone, and
// clearing bit 0 keeps them alone. Gravity goes with the delta in all rows.
INSTANTIATE_TEST_SUITE_P(
    Groups, MaskedCopyTest,
    testing::Values(GroupCase{"neither", false, false, FullMask(), {false, false, false, false, false}},
                    GroupCase{"generic", true, false, HumanPoseMask(), {true, true, false, false, true}},
                    GroupCase{"humanoidFull", false, true, FullMask(), {true, false, true, true, true}},
                    GroupCase{"humanoidNoRoot", false, true, WithoutBit(FullMask(), 0), {false, false, true, false, false}},
                    GroupCase{"humanoidNoLeftToes", false, true, WithoutBit(FullMask(), 26), {true, false, false, true, true}},
                    GroupCase{"humanoidNoRightUpperLeg", false, true, WithoutBit(FullMask(), 27), {true, false, false, true, true}},
                    GroupCase{"both", true, true, HumanPoseMask(), {true, true, false, false, true}}),
    [](const testing::TestParamInfo<GroupCase>& info) { return std::string(info.param.name); });

TEST(BlendLayerMotionTest, LayerZeroReplacesEveryFieldWhateverItsWeightAndSelectors)
{
    const MotionRecord layer = Distinct(5.0f);
    for (const float weight : {0.0f, -1.0f, 0.5f})
    {
        MotionRecord output = Distinct(1.0f);
        // Layer 0 is the base that later layers build on, so it is taken whole even with a weight
        // of 0 or below, both selectors off and an empty mask.
        BlendLayerMotion(layer, 0, weight, false, output, false, false, HumanPoseMask());
        EXPECT_EQ(0, std::memcmp(&layer, &output, sizeof layer)) << weight;
    }
}

TEST(BlendLayerMotionTest, LaterLayersWithoutPositiveWeightOrWithoutSelectorsChangeNothing)
{
    const MotionRecord layer = Distinct(5.0f);
    const MotionRecord before = Distinct(1.0f);
    for (const bool additive : {false, true})
    {
        // NaN has to count as no weight. A test for weight > 0 rejects it, but an early return on
        // weight <= 0 would let it through and spread NaN into the record.
        for (const float weight : {0.0f, -0.0f, -0.5f, std::numeric_limits<float>::quiet_NaN()})
        {
            MotionRecord output = before;
            BlendLayerMotion(layer, 1, weight, additive, output, true, true, FullMask());
            EXPECT_EQ(0, std::memcmp(&before, &output, sizeof before)) << weight << " additive " << additive;
        }
        MotionRecord output = before;
        BlendLayerMotion(layer, 2, 0.5f, additive, output, false, false, FullMask());
        EXPECT_EQ(0, std::memcmp(&before, &output, sizeof before)) << "no selector, additive " << additive;
    }
}

TEST(BlendLayerMotionTest, WithoutTheRootBitOnlyThePreviousFeetOfAHumanoidChange)
{
    const MotionRecord layer = Distinct(5.0f);
    const MotionRecord before = Distinct(1.0f);
    for (const bool additive : {false, true})
    {
        MotionRecord output = before;
        // The legs are still complete here, so the previous feet pass although the root bit is
        // clear.
        BlendLayerMotion(layer, 1, 0.5f, additive, output, false, true, WithoutBit(FullMask(), 0));
        const Changed changed = Compare(before, output);
        EXPECT_FALSE(changed.delta);
        EXPECT_FALSE(changed.gravity);
        EXPECT_FALSE(changed.target);
        EXPECT_FALSE(changed.genericMotion);
        EXPECT_TRUE(changed.previousFeet);

        // Bit 30 is one of the leg bits; without it the feet drop out too and nothing is left to
        // blend.
        output = before;
        BlendLayerMotion(layer, 1, 0.5f, additive, output, false, true, WithoutBit(WithoutBit(FullMask(), 0), 30));
        EXPECT_EQ(0, std::memcmp(&before, &output, sizeof before)) << "one leg bit clear, additive " << additive;
    }
}

TEST(BlendLayerMotionTest, OverrideAtFullWeightCopiesTheLayerBitForBit)
{
    MotionRecord layer = Distinct(5.0f);
    const MotionRecord before = Distinct(1.0f);
    // A rotation in the other hemisphere from the output's is taken as it is.
    layer.m_DX.q = -before.m_DX.q;
    for (const float weight : {1.0f, 1.5f})
    {
        MotionRecord output = before;
        BlendLayerMotion(layer, 3, weight, false, output, true, true, FullMask());
        EXPECT_EQ(0, std::memcmp(&layer, &output, sizeof layer)) << weight;
    }
}

TEST(BlendLayerMotionTest, OverrideScalesOfOppositeSignTakeTheLayerSignAboveOneHalf)
{
    MotionRecord output, layer;
    output.m_DX.s = float4(2.0f, -2.0f, 1.0f, 1.0f);
    layer.m_DX.s = float4(-8.0f, 8.0f, 1.0f, 1.0f);
    MotionRecord half = output;
    BlendLayerMotion(layer, 1, 0.5f, false, half, true, false, HumanPoseMask());
    // Magnitudes blend geometrically: sqrt(2) * sqrt(8) = 4, where a linear blend would give 5. At
    // exactly one half the output's sign still holds.
    EXPECT_TRUE(Near(float4(4.0f, -4.0f, 1.0f, 1.0f), half.m_DX.s, 1e-5f));
    MotionRecord over = output;
    BlendLayerMotion(layer, 1, 0.51f, false, over, true, false, HumanPoseMask());
    // The magnitude is 2^0.49 * 8^0.51 = 2^2.02, about 4.06, so crossing one half flips the sign
    // while the size barely moves.
    const float magnitude = std::pow(2.0f, 0.49f) * std::pow(8.0f, 0.51f);
    EXPECT_TRUE(Near(float4(-magnitude, magnitude, 1.0f, 1.0f), over.m_DX.s, 1e-5f));
}

TEST(BlendLayerMotionTest, OverrideBlendsTowardTheLayerOnItsSideOfTheRotations)
{
    MotionRecord output, layer;
    output.m_DX = Transform(float4(1.0f, 0.0f, 0.0f, 0.0f), AxisAngle(0.0f, 1.0f, 0.0f, 0.2f), float4(1.0f));
    // Negating the quaternion keeps the rotation but puts it in the other hemisphere. The blend
    // has to turn it back, or it would head the long way round.
    layer.m_DX = Transform(float4(3.0f, 2.0f, 0.0f, 0.0f), -AxisAngle(0.0f, 1.0f, 0.0f, 0.6f), float4(1.0f));
    BlendLayerMotion(layer, 1, 0.25f, false, output, true, false, HumanPoseMask());
    // A quarter of the way from 1 to 3 is 1.5, and from 0 to 2 is 0.5.
    EXPECT_TRUE(Near(float4(1.5f, 0.5f, 0.0f, 0.0f), output.m_DX.t, 1e-6f));
    // Normalised linear interpolation of 0.2 rad and the flipped 0.6 rad about y.
    const float4 from = AxisAngle(0.0f, 1.0f, 0.0f, 0.2f), to = AxisAngle(0.0f, 1.0f, 0.0f, 0.6f);
    EXPECT_TRUE(Near(math::normalize(from + 0.25f * (to - from)), output.m_DX.q, 1e-6f));
}

TEST(BlendLayerMotionTest, AdditiveComposesTheWeightedLayerOnTheRight)
{
    MotionRecord output, layer;
    output.m_MotionX = Transform(float4(1.0f, 2.0f, 3.0f, 0.0f), AxisAngle(0.0f, 1.0f, 0.0f, 0.5f), float4(2.0f, 1.0f, 1.0f, 1.0f));
    layer.m_MotionX = Transform(float4(0.5f, 0.0f, -1.0f, 0.0f), AxisAngle(1.0f, 0.0f, 0.0f, 0.3f), float4(1.5f, 1.0f, 0.5f, 1.0f));
    MotionRecord once = output;
    // At weight 1 the layer is applied in full, so the result is the plain product with the output
    // as parent. The layer's translation is therefore scaled and rotated by the output before it
    // is added.
    BlendLayerMotion(layer, 1, 1.0f, true, once, true, false, HumanPoseMask());
    EXPECT_TRUE(Near(math::xformMul(output.m_MotionX, layer.m_MotionX), once.m_MotionX, 1e-5f));

    // At weight 2 the vector part of the rotation doubles before it is normalised; translation
    // and scale extrapolate.
    MotionRecord twice = output;
    BlendLayerMotion(layer, 1, 2.0f, true, twice, true, false, HumanPoseMask());
    const float4& q = layer.m_MotionX.q;
    xform doubled;
    doubled.t = 2.0f * layer.m_MotionX.t;
    // w keeps its value while x, y and z double, so the angle grows without being exactly doubled.
    doubled.q = math::normalize(float4(2.0f * q.x, 2.0f * q.y, 2.0f * q.z, q.w));
    // Scale extrapolates as a power of the weight: 1.5^2 = 2.25 and 0.5^2 = 0.25. A linear rule
    // would give 2 and 0.
    doubled.s = float4(2.25f, 1.0f, 0.25f, 1.0f);
    EXPECT_TRUE(Near(math::xformMul(output.m_MotionX, doubled), twice.m_MotionX, 1e-5f));
}

TEST(BlendLayerMotionTest, TheGravityWeightIsAddedOrBlended)
{
    MotionRecord output, layer;
    output.m_GravityWeight = 0.3f;
    layer.m_GravityWeight = 0.7f;
    MotionRecord added = output;
    BlendLayerMotion(layer, 1, 0.5f, true, added, true, false, HumanPoseMask());
    // Additive gives 0.3 + 0.5*0.7 = 0.65; override moves halfway from 0.3 to 0.7.
    EXPECT_FLOAT_EQ(0.65f, added.m_GravityWeight);
    MotionRecord blended = output;
    BlendLayerMotion(layer, 1, 0.5f, false, blended, true, false, HumanPoseMask());
    EXPECT_FLOAT_EQ(0.5f, blended.m_GravityWeight);
}

TEST(XformBlendTest, TheExpandedRotationIsTheRotationForUnitQuaternionsAndIsUsedAsItStandsOtherwise)
{
    const float4 q = AxisAngle(0.0f, 0.6f, 0.8f, 1.1f);
    const float4 v(1.0f, -2.0f, 0.5f, 0.0f);
    // The two agree for unit length because w² minus the squared vector part then equals 2·w² − 1.
    // For other lengths the expanded form does not normalise.
    EXPECT_TRUE(Near(math::quatMulVec(q, v), math::quatRotateExpanded(q, v), 1e-5f));
    // The scalar quaternion 2 scales by 2·w² − 1 = 7, not by its squared length.
    EXPECT_TRUE(Near(float4(7.0f, 0.0f, 0.0f, 0.0f),
                     math::quatRotateExpanded(float4(0.0f, 0.0f, 0.0f, 2.0f), float4(1.0f, 0.0f, 0.0f, 0.0f)), 1e-6f));
}

TEST(XformBlendTest, SignsFollowTheSignBitIncludingNegativeZero)
{
    xform d, s;
    s.s = float4(-0.0f, 4.0f, -4.0f, 1.0f);
    // d starts with unit scale, so afterwards it holds the weighted layer scale itself: 4^0.5 = 2
    // with the layer's sign put back. Comparing with < 0 would lose the sign of -0.
    xformLayerAdd(d, s, 0.5f);
    EXPECT_TRUE(std::signbit(d.s.x));
    EXPECT_EQ(0.0f, d.s.x);
    EXPECT_FLOAT_EQ(2.0f, d.s.y);
    EXPECT_FLOAT_EQ(-2.0f, d.s.z);
}
}
