/*
 * Checks the two ways of combining value arrays: a weighted blend of several sources at once, and
 * layers applied one after another onto a running result. Both write only the slots their mask
 * selects and leave booleans alone. The blend fills the weight missing up to one from the
 * defaults; a layer starts from the default in a slot that is still marked untouched and from the
 * result otherwise. Positions and floats combine linearly, scales by weighted powers with a
 * separate rule for the sign, and integers are picked, not mixed. The fixture holds one slot of
 * each kind, so index 0 is used throughout.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "EvalTestMath.h"
#include "Runtime/Animation/Eval/Values/ValueBlend.h"
#include "TestAllocators.h"

namespace
{
using namespace velmoro;
using math::float4;
using test::AxisAngle;
using test::Near;

bool BitEqual(float a, float b)
{
    // Compares the bytes, as == would take -0 and +0 for equal.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool BitEqual(const float4& a, const float4& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// One slot of each kind: position, rotation, scale, float, integer and boolean.
class ValueBlendFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        const ValueType types[] = {ValueType::Position, ValueType::Quaternion, ValueType::Scale,
                                   ValueType::Float,    ValueType::Int,        ValueType::Bool};
        m_Constant = CreateValueArrayConstant(types, 6, m_Allocator);
        m_Mask = CreateValueMask(*m_Constant, m_Allocator);
        // All flags are set at first, so a test that says nothing about masks works on every slot
        // but the boolean.
        SetValueMask(*m_Mask, true);
    }
    void TearDown() override
    {
        for (ValueArray* values : m_Arrays)
            DestroyValueArray(values, m_Allocator);
        for (ValueMask* mask : m_Masks)
            DestroyValueMask(mask, m_Allocator);
        DestroyValueMask(m_Mask, m_Allocator);
        DestroyValueArrayConstant(m_Constant, m_Allocator);
        EXPECT_EQ(0u, m_Allocator.LiveBlocks());
    }
    // The boolean keeps its initial false; a test that needs another value sets it afterwards. The
    // teardown destroys the array.
    ValueArray* Values(const float4& position, const float4& rotation, const float4& scale, float number, int32_t integer)
    {
        ValueArray* const values = CreateValueArray(*m_Constant, m_Allocator);
        values->m_PositionValues[0] = position;
        values->m_QuaternionValues[0] = rotation;
        values->m_ScaleValues[0] = scale;
        values->m_FloatValues[0] = number;
        values->m_IntValues[0] = integer;
        m_Arrays.push_back(values);
        return values;
    }
    // Values that change nothing: zero, no turn and a scale of one.
    ValueArray* Defaults() { return Values(float4(), math::quatIdentity(), float4(1.0f), 0.0f, 0); }
    // A mask with the same flag everywhere. As the last argument of BlendLayerValues, true means
    // that no layer has written the slot yet and its content is stale, false that the result
    // already holds a valid base.
    ValueMask* Untouched(bool flag)
    {
        ValueMask* const mask = CreateValueMask(*m_Constant, m_Allocator);
        SetValueMask(*mask, flag);
        m_Masks.push_back(mask);
        return mask;
    }

    test::CountingAllocator m_Allocator;
    ValueArrayConstant* m_Constant = nullptr;
    ValueMask* m_Mask = nullptr;
    std::vector<ValueArray*> m_Arrays;
    std::vector<ValueMask*> m_Masks;
};

TEST_F(ValueBlendFixture, OneSourceOfWeightOneIsReproduced)
{
    const float4 rotation = math::normalize(float4(0.1f, -0.7f, 0.3f, 0.6f));
    // The -0 is there for the bitwise check: adding a default of 0 to it, even at no weight, would
    // make it +0.
    const ValueArray* const source = Values(float4(-0.0f, 1e-30f, 3.3f, 0), rotation, float4(-2, 0.5f, 7, 1), -0.0f, 9);
    source->m_BoolValues[0] = true;
    ValueArray* const out = Defaults();
    const float weight = 1.0f;
    // Passing no defaults and passing neutral ones must give the same result.
    for (const ValueArray* defaults : {static_cast<const ValueArray*>(nullptr), static_cast<const ValueArray*>(Defaults())})
    {
        BlendValueArrays(defaults, *out, *m_Mask, &source, &weight, 1);
        EXPECT_TRUE(BitEqual(source->m_PositionValues[0], out->m_PositionValues[0]));
        EXPECT_TRUE(BitEqual(source->m_FloatValues[0], out->m_FloatValues[0]));
        // The rotation is compared within a tolerance, unlike the position and the float, which
        // must match bit for bit.
        EXPECT_TRUE(Near(rotation, out->m_QuaternionValues[0], 1e-7f));
        EXPECT_EQ(float4(-2, 0.5f, 7, 1), out->m_ScaleValues[0]);
        EXPECT_EQ(9, out->m_IntValues[0]);
        // The source's boolean is true, so the false shows that the blend does not copy it.
        EXPECT_FALSE(out->m_BoolValues[0]);
    }
}

// A quaternion and its negative are the same rotation. Summed as they stand, 0.5·q and -0.5·q
// would cancel to zero and leave no direction to normalize, so the second must be brought to the
// side of the first.
TEST_F(ValueBlendFixture, OppositeQuaternionsBlendToTheFirst)
{
    const float4 q = AxisAngle(0, 0.6f, 0.8f, 1.1f);
    const ValueArray* const sources[] = {Values(float4(), q, float4(1.0f), 0, 0), Values(float4(), -q, float4(1.0f), 0, 0)};
    const float weights[] = {0.5f, 0.5f};
    ValueArray* const out = Defaults();
    BlendValueArrays(nullptr, *out, *m_Mask, sources, weights, 2);
    EXPECT_TRUE(Near(q, out->m_QuaternionValues[0], 1e-6f));
}

TEST_F(ValueBlendFixture, WeightsBelowOnePullTowardTheDefaults)
{
    const float4 turn = AxisAngle(1, 0, 0, 1.0f);
    const ValueArray* const source = Values(float4(2, 0, 0, 0), turn, float4(4, 4, 4, 1), 6.0f, 0);
    const float weight = 0.5f;
    ValueArray* const defaults = Defaults();
    for (const ValueArray* given : {static_cast<const ValueArray*>(nullptr), static_cast<const ValueArray*>(defaults)})
    {
        // Starts from values unlike the expected ones, since the previous content of the output
        // must not enter the blend.
        ValueArray* const out = Values(float4(5, 5, 5, 0), turn, float4(5.0f), 5, 5);
        BlendValueArrays(given, *out, *m_Mask, &source, &weight, 1);
        // Half the weight goes to neutral defaults: the position is 0.5·2 = 1, the float 0.5·6 =
        // 3, the turn half of one radian. The scale is 4^0.5·1^0.5 = 2, where a linear blend would
        // give 2.5.
        EXPECT_EQ(float4(1, 0, 0, 0), out->m_PositionValues[0]);
        EXPECT_EQ(3.0f, out->m_FloatValues[0]);
        EXPECT_TRUE(Near(AxisAngle(1, 0, 0, 0.5f), out->m_QuaternionValues[0], 1e-6f));
        EXPECT_TRUE(Near(float4(2, 2, 2, 1), out->m_ScaleValues[0], 1e-6f));
    }
    // Defaults of their own: the rest of the weight goes to them.
    defaults->m_PositionValues[0] = float4(0, 4, 0, 0);
    defaults->m_FloatValues[0] = -2.0f;
    defaults->m_ScaleValues[0] = float4(1, 1, 9, 1);
    ValueArray* const out = Defaults();
    BlendValueArrays(defaults, *out, *m_Mask, &source, &weight, 1);
    // The position is 0.5·(2, 0, 0) + 0.5·(0, 4, 0), the float 0.5·6 - 0.5·2 = 2. The scale in z
    // is the root of 4·9, which is 6.
    EXPECT_EQ(float4(1, 2, 0, 0), out->m_PositionValues[0]);
    EXPECT_EQ(2.0f, out->m_FloatValues[0]);
    EXPECT_TRUE(Near(float4(2, 2, 6, 1), out->m_ScaleValues[0], 1e-5f));

    // No source at all: the defaults.
    BlendValueArrays(defaults, *out, *m_Mask, nullptr, nullptr, 0);
    EXPECT_EQ(float4(0, 4, 0, 0), out->m_PositionValues[0]);
    EXPECT_TRUE(Near(math::quatIdentity(), out->m_QuaternionValues[0], 1e-7f));
}

// The magnitude is |a|^0.5·|b|^0.5, so 2 and 8 give 4 in each sign combination. The sign is that
// of the second source: -2 and 8 give +4, 2 and -8 give -4.
TEST_F(ValueBlendFixture, ScalesBlendAsAWeightedGeometricMeanWithTheLastSign)
{
    const struct
    {
        float a, b, expected;
    } cases[] = {{2, 8, 4}, {-2, 8, 4}, {2, -8, -4}, {-2, -8, -4}, {1, 1, 1}};
    const float weights[] = {0.5f, 0.5f};
    for (const auto& c : cases)
    {
        const ValueArray* const sources[] = {Values(float4(), math::quatIdentity(), float4(c.a, 1, 1, 1), 0, 0),
                                             Values(float4(), math::quatIdentity(), float4(c.b, 1, 1, 1), 0, 0)};
        ValueArray* const out = Defaults();
        BlendValueArrays(nullptr, *out, *m_Mask, sources, weights, 2);
        EXPECT_FLOAT_EQ(c.expected, out->m_ScaleValues[0].x) << c.a << " and " << c.b;
        // The components are blended separately, so y stays at one whatever x does.
        EXPECT_FLOAT_EQ(1.0f, out->m_ScaleValues[0].y);
    }
}

// The integer comes whole from the source of the greatest weight. On a tie the earlier one is
// kept, so 0.4, 0.2, 0.4 gives the first source's 10; so do three weights of zero. The size of the
// weight does not matter: 0.1 is enough when the others are 0.
TEST_F(ValueBlendFixture, IntegersTakeTheHeaviestSourceAndBooleansStay)
{
    const ValueArray* const sources[] = {Values(float4(), math::quatIdentity(), float4(1.0f), 0, 10),
                                         Values(float4(), math::quatIdentity(), float4(1.0f), 0, 20),
                                         Values(float4(), math::quatIdentity(), float4(1.0f), 0, 30)};
    const struct
    {
        float weights[3];
        int32_t expected;
    } cases[] = {{{0.2f, 0.5f, 0.3f}, 20}, {{0.4f, 0.2f, 0.4f}, 10}, {{0.0f, 0.0f, 0.1f}, 30}, {{0, 0, 0}, 10}};
    for (const auto& c : cases)
    {
        ValueArray* const out = Defaults();
        // The sources hold false, so a boolean taken from any of them would show.
        out->m_BoolValues[0] = true;
        BlendValueArrays(nullptr, *out, *m_Mask, sources, c.weights, 3);
        EXPECT_EQ(c.expected, out->m_IntValues[0]);
        EXPECT_TRUE(out->m_BoolValues[0]);
    }
}

TEST_F(ValueBlendFixture, UnmaskedSlotsAreLeftAlone)
{
    const ValueArray* const source = Values(float4(1, 1, 1, 0), AxisAngle(0, 1, 0, 1), float4(3.0f), 1, 1);
    const float weight = 1.0f;
    ValueArray* const out = Values(float4(7, 7, 7, 0), math::quatIdentity(), float4(7.0f), 7, 7);
    // Only the float flag is left on. The source differs from the output's 7 in each numeric slot,
    // so a write past the mask would be seen.
    SetValueMask(*m_Mask, false);
    m_Mask->m_FloatValues[0] = true;
    BlendValueArrays(nullptr, *out, *m_Mask, &source, &weight, 1);
    EXPECT_EQ(1.0f, out->m_FloatValues[0]);
    EXPECT_EQ(float4(7, 7, 7, 0), out->m_PositionValues[0]);
    EXPECT_EQ(math::quatIdentity(), out->m_QuaternionValues[0]);
    EXPECT_EQ(float4(7.0f), out->m_ScaleValues[0]);
    EXPECT_EQ(7, out->m_IntValues[0]);
}

// The limit is strict: at 0.5 the result keeps its 3, at 0.51 it takes the layer's 8. Additive
// layers follow the same rule and do not add integers.
TEST_F(ValueBlendFixture, AnOverrideLayerTakesIntegersAboveHalfWeight)
{
    const ValueArray* const defaults = Defaults();
    const ValueArray* const layer = Values(float4(), math::quatIdentity(), float4(1.0f), 0, 8);
    const struct
    {
        float weight;
        bool additive;
        int32_t expected;
    } cases[] = {{0.5f, false, 3}, {0.51f, false, 8}, {0.5f, true, 3}, {0.51f, true, 8}, {1.0f, false, 8}, {0.0f, false, 3}};
    for (const auto& c : cases)
    {
        ValueArray* const result = Values(float4(), math::quatIdentity(), float4(1.0f), 0, 3);
        // The slots count as already written, so the base is the result's own 3 and not the
        // default 0.
        BlendLayerValues(*defaults, *layer, *m_Mask, c.weight, c.additive, *result, *Untouched(false));
        EXPECT_EQ(c.expected, result->m_IntValues[0]) << c.weight << (c.additive ? " additive" : " override");
    }
}

// A weight of zero adds nothing to positions and floats and multiplies scales by a power of zero,
// which is one, so these must stay exactly equal. The rotation may come back negated, which is
// still the same turn, hence the two comparisons.
TEST_F(ValueBlendFixture, AnAdditiveLayerOfWeightZeroChangesNothingButTheRotationSign)
{
    const ValueArray* const defaults = Defaults();
    const ValueArray* const layer = Values(float4(3, 4, 5, 0), AxisAngle(0, 0, 1, 2.0f), float4(2, 3, 4, 1), 5.0f, 1);
    const float4 base = AxisAngle(1, 0, 0, 0.8f);
    ValueArray* const result = Values(float4(1, 2, 3, 0), base, float4(0.5f, 2, 3, 1), -1.5f, 0);
    BlendLayerValues(*defaults, *layer, *m_Mask, 0.0f, true, *result, *Untouched(false));
    EXPECT_EQ(float4(1, 2, 3, 0), result->m_PositionValues[0]);
    EXPECT_EQ(-1.5f, result->m_FloatValues[0]);
    EXPECT_EQ(float4(0.5f, 2, 3, 1), result->m_ScaleValues[0]);
    const float4 q = result->m_QuaternionValues[0];
    EXPECT_TRUE(Near(base, q, 1e-6f) || Near(-base, q, 1e-6f));
}

TEST_F(ValueBlendFixture, LayersBlendAgainstTheDefaultUntilASlotIsWritten)
{
    ValueArray* const defaults = Values(float4(10, 0, 0, 0), math::quatIdentity(), float4(1.0f), 100.0f, 0);
    const ValueArray* const layer = Values(float4(20, 0, 0, 0), math::quatIdentity(), float4(1.0f), 200.0f, 0);
    // The result holds stale values a previous frame left.
    ValueArray* const result = Values(float4(-5, 0, 0, 0), math::quatIdentity(), float4(1.0f), -5.0f, 0);
    ValueMask* const untouched = Untouched(true);
    // The base is the default because the slots are marked untouched: halfway from 10 to 20 is 15,
    // and from 100 to 200 is 150. Starting from the stale -5 would give 7.5 for the position.
    BlendLayerValues(*defaults, *layer, *m_Mask, 0.5f, false, *result, *untouched);
    EXPECT_EQ(float4(15, 0, 0, 0), result->m_PositionValues[0]);
    EXPECT_EQ(150.0f, result->m_FloatValues[0]);
    // The integer's flag is cleared as well, although a weight of 0.5 is not enough to take the
    // layer's integer.
    EXPECT_FALSE(untouched->m_PositionValues[0] || untouched->m_FloatValues[0] || untouched->m_QuaternionValues[0] ||
                 untouched->m_ScaleValues[0] || untouched->m_IntValues[0]);
    // The second layer blends against the first one's result.
    BlendLayerValues(*defaults, *layer, *m_Mask, 0.5f, false, *result, *untouched);
    EXPECT_EQ(float4(17.5f, 0, 0, 0), result->m_PositionValues[0]);
    EXPECT_EQ(175.0f, result->m_FloatValues[0]);

    // A slot outside the layer's mask keeps its value and stays untouched.
    ValueMask* const fresh = Untouched(true);
    // Serves as the layer's own mask here, with just the float selected.
    ValueMask* const floatsOnly = Untouched(false);
    floatsOnly->m_FloatValues[0] = true;
    BlendLayerValues(*defaults, *layer, *floatsOnly, 1.0f, false, *result, *fresh);
    EXPECT_EQ(200.0f, result->m_FloatValues[0]);
    EXPECT_FALSE(fresh->m_FloatValues[0]);
    EXPECT_EQ(float4(17.5f, 0, 0, 0), result->m_PositionValues[0]);
    // The flag has to stay set, so that a later layer writing this slot still starts from the
    // default.
    EXPECT_TRUE(fresh->m_PositionValues[0]);
}

TEST_F(ValueBlendFixture, OverrideLayersBlendTowardTheLayerAndCopyItAtFullWeight)
{
    const ValueArray* const defaults = Defaults();
    const float4 layerTurn = AxisAngle(0, 1, 0, 1.0f);
    // The negated quaternion is the same turn with the opposite sign, so a blend that does not
    // align the two sides would go wrong.
    const ValueArray* const layer = Values(float4(4, 0, -4, 0), -layerTurn, float4(-8, 8, 2, 1), 10.0f, 0);
    const float4 baseTurn = AxisAngle(0, 1, 0, 0.2f);

    ValueArray* const result = Values(float4(0, 2, 0, 0), baseTurn, float4(2, 2, 2, 1), 2.0f, 0);
    BlendLayerValues(*defaults, *layer, *m_Mask, 0.25f, false, *result, *Untouched(false));
    // A quarter of the way from (0, 2, 0) to (4, 0, -4), and from 2 to 10 for the float.
    EXPECT_EQ(float4(1, 1.5f, -1, 0), result->m_PositionValues[0]);
    EXPECT_EQ(4.0f, result->m_FloatValues[0]);
    // The layer's rotation is taken on the base's side: a quarter of the way from 0.2 to 1.0.
    EXPECT_TRUE(Near(AxisAngle(0, 1, 0, 0.4f), result->m_QuaternionValues[0], 2e-3f));
    // |2|^0.75·|8|^0.25 = 2.828; the base's sign at a weight of 0.5 or less.
    EXPECT_TRUE(Near(float4(2.828427f, 2.828427f, 2, 1), result->m_ScaleValues[0], 1e-5f));

    ValueArray* const heavy = Values(float4(0, 2, 0, 0), baseTurn, float4(2, 2, 2, 1), 2.0f, 0);
    BlendLayerValues(*defaults, *layer, *m_Mask, 0.75f, false, *heavy, *Untouched(false));
    // Above half weight the layer's sign wins, so x is negative: 2^0.25·8^0.75 = 2^2.5 = 5.657.
    EXPECT_TRUE(Near(float4(-5.656854f, 5.656854f, 2, 1), heavy->m_ScaleValues[0], 1e-5f));

    ValueArray* const full = Values(float4(0, 2, 0, 0), baseTurn, float4(2, 2, 2, 1), 2.0f, 0);
    BlendLayerValues(*defaults, *layer, *m_Mask, 1.0f, false, *full, *Untouched(false));
    // At full weight the layer is copied bit for bit. That includes the sign of its quaternion,
    // which is not turned to the base's side as in a partial blend.
    EXPECT_TRUE(BitEqual(layer->m_PositionValues[0], full->m_PositionValues[0]));
    EXPECT_TRUE(BitEqual(layer->m_QuaternionValues[0], full->m_QuaternionValues[0]));
    EXPECT_TRUE(BitEqual(layer->m_ScaleValues[0], full->m_ScaleValues[0]));
    EXPECT_EQ(10.0f, full->m_FloatValues[0]);
}

TEST_F(ValueBlendFixture, AdditiveLayersAddTheWeightedLayer)
{
    const ValueArray* const defaults = Defaults();
    const ValueArray* const layer = Values(float4(2, 0, -2, 0), AxisAngle(0, 0, 1, 1.0f), float4(-4, 4, 1, 1), 3.0f, 0);
    const float4 base = AxisAngle(0, 0, 1, 0.5f);
    ValueArray* const result = Values(float4(1, 1, 1, 0), base, float4(2, 2, 2, 1), 1.0f, 0);
    BlendLayerValues(*defaults, *layer, *m_Mask, 0.5f, true, *result, *Untouched(false));
    // The base keeps its full weight and half the layer is added: (1, 1, 1) + 0.5·(2, 0, -2), and
    // 1 + 0.5·3 for the float.
    EXPECT_EQ(float4(2, 1, 0, 0), result->m_PositionValues[0]);
    EXPECT_EQ(2.5f, result->m_FloatValues[0]);
    // normalize(0.5·v.xyz, v.w) about z turns by about 2·atan(0.5·tan(0.5)) = 0.5335 on top of the base.
    const float half = std::atan(0.5f * std::tan(0.5f));
    // Both rotations are about z, so their angles simply add up, to about 1.03, and the order in
    // which they are multiplied does not matter here.
    EXPECT_TRUE(Near(AxisAngle(0, 0, 1, 0.5f + 2 * half), result->m_QuaternionValues[0], 1e-6f));
    // Scales multiply: 2·|-4|^0.5 = 4 in x and y, 2·1 = 2 in z. The layer's negative sign in x
    // shows at a weight of 0.5 already, where an override layer would keep the base's.
    EXPECT_TRUE(Near(float4(-4, 4, 2, 1), result->m_ScaleValues[0], 1e-5f));
}
}
