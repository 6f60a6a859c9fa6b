/*
 * Checks the operations that turn a clip's sampled curves into typed values and then make those
 * values relative or loopable. ValuesFixture owns three value arrays and one mask of the same
 * layout, and EntryMaps says which curve feeds which value. A test fills the arrays, builds a mask
 * by binding or by hand, runs one operation and compares the first value of a kind, which the mask
 * includes, with the second, which it leaves out. Filling two arrays from the same seed gives a
 * copy of the state before the operation, because the operations write in place.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ClipFixtures.h"
#include "EvalTestMath.h"
#include "Runtime/Animation/Eval/Clip/ClipValues.h"
#include "TestAllocators.h"

namespace
{
using namespace velmoro;
using math::float4;

// Two values of each maskable kind and one boolean, with the arrays and the mask the
// operations take.
class ValuesFixture
{
public:
    // The constant comes first because the arrays and the mask take their layout from it.
    ValuesFixture()
    {
        // Indices count within a kind, so both positions are at 0 and 1 of m_PositionValues, and
        // the boolean is at 0 of m_BoolValues although it is the eleventh type.
        const ValueType types[] = {ValueType::Position, ValueType::Position, ValueType::Quaternion, ValueType::Quaternion,
                                   ValueType::Scale,    ValueType::Scale,    ValueType::Float,      ValueType::Float,
                                   ValueType::Int,      ValueType::Int,      ValueType::Bool};
        constant = CreateValueArrayConstant(types, 11, allocator);
        for (ValueArray*& array : arrays)
            array = CreateValueArray(*constant, allocator);
        mask = CreateValueMask(*constant, allocator);
    }
    ~ValuesFixture()
    {
        // The arrays and the mask are released before the constant they were made from.
        for (ValueArray* array : arrays)
            DestroyValueArray(array, allocator);
        DestroyValueMask(mask, allocator);
        DestroyValueArrayConstant(constant, allocator);
    }

    // Distinct values in every slot, different for each `seed`.
    static void Fill(ValueArray& values, float seed)
    {
        for (uint32_t i = 0; i < 2; ++i)
        {
            const float f = seed + float(i);
            // The fourth component is 0 for positions and 1 for scales, the same padding that
            // binding writes. Seed 1 gives position 0 as (1, 1.5, -1, 0) and integer 0 as 10.
            values.m_PositionValues[i] = float4(f, f + 0.5f, -f, 0.0f);
            values.m_QuaternionValues[i] = math::normalize(float4(0.1f * f, -0.2f, 0.05f * f, 1.0f));
            values.m_ScaleValues[i] = float4(1.0f + 0.1f * f, 2.0f, 0.5f + f, 1.0f);
            values.m_FloatValues[i] = 3.0f * f;
            values.m_IntValues[i] = int32_t(10 * f);
        }
        values.m_BoolValues[0] = true;
    }

    test::CountingAllocator allocator;
    ValueArrayConstant* constant;
    ValueArray* arrays[3];
    ValueArray& values() { return *arrays[0]; }
    ValueArray& other() { return *arrays[1]; }
    ValueArray& third() { return *arrays[2]; }
    ValueMask* mask;
};

// The entry maps of a clip that animates the first value of each kind and both integers.
struct EntryMaps
{
    // Each map gives the index of the first curve of a value, or -1 for a value without a curve.
    // Positions and scales read three curves in a row and rotations four, so the first values use
    // 0 to 2, 3 to 6, 7 to 9 and 10. With the integers at 11 and 12 a clip needs 13 samples, and a
    // shorter sample array would be read past its end.
    const int16_t position[2] = {0, -1};
    const int16_t rotation[2] = {3, -1};
    const int16_t scale[2] = {7, -1};
    const int16_t floats[2] = {10, -1};
    const int16_t ints[2] = {11, 12};
    const int32_t objects[3] = {100, 101, 102};
    LayerClipEntry entry;

    EntryMaps()
    {
        entry.positionMap.Set(position);
        entry.rotationMap.Set(rotation);
        entry.scaleMap.Set(scale);
        entry.floatMap.Set(floats);
        entry.intMap.Set(ints);
        entry.objectMapping.Set(objects);
        // The count bounds the lookup: curve values 0 to 2 select 100 to 102, and index 3 is
        // already outside.
        entry.objectMappingCount = 3;
    }
};

TEST(ClipValues, BindingTakesMappedCurvesAndDefaultsElsewhere)
{
    ValuesFixture fixture;
    EntryMaps maps;
    ValuesFixture::Fill(fixture.other(), 5.0f); // the defaults
    fixture.values().m_BoolValues[0] = true;
    // The last two samples are integer curves. 2.7 is cut to index 2 and gives object 102, where
    // rounding would give 3 and miss the table; -1 is raised to index 0 and gives 100.
    const float samples[] = {1.0f, 2.0f, 3.0f, 0.1f, 0.2f, 0.3f, 0.4f, 2.0f, 3.0f, 4.0f, 5.0f, 2.7f, -1.0f};
    BindClipValues(fixture.other(), samples, maps.entry, 4, fixture.values(), *fixture.mask);
    const ValueArray& v = fixture.values();
    const ValueArray& defaults = fixture.other();
    EXPECT_EQ(v.m_PositionValues[0], float4(1.0f, 2.0f, 3.0f, 0.0f));
    // The squared length of this quaternion is 0.3, so normalising it anywhere in the binding
    // would fail the exact comparison.
    EXPECT_EQ(v.m_QuaternionValues[0], float4(0.1f, 0.2f, 0.3f, 0.4f)); // not normalised
    EXPECT_EQ(v.m_ScaleValues[0], float4(2.0f, 3.0f, 4.0f, 1.0f));
    EXPECT_EQ(v.m_FloatValues[0], 5.0f);
    EXPECT_EQ(v.m_IntValues[0], 102);
    EXPECT_EQ(v.m_IntValues[1], 100);
    // The second value of each of these kinds is mapped to -1 and takes the default. With seed 5
    // that is position (6, 6.5, -6, 0).
    EXPECT_EQ(v.m_PositionValues[1], defaults.m_PositionValues[1]);
    EXPECT_EQ(v.m_QuaternionValues[1], defaults.m_QuaternionValues[1]);
    EXPECT_EQ(v.m_ScaleValues[1], defaults.m_ScaleValues[1]);
    EXPECT_EQ(v.m_FloatValues[1], defaults.m_FloatValues[1]);
    EXPECT_TRUE(v.m_BoolValues[0]);
    const ValueMask& m = *fixture.mask;
    // Binding also writes the mask: true where a curve was mapped, false where the default was
    // taken. Later operations use it to choose what they touch.
    EXPECT_TRUE(m.m_PositionValues[0] && m.m_QuaternionValues[0] && m.m_ScaleValues[0] && m.m_FloatValues[0]);
    EXPECT_TRUE(m.m_IntValues[0] && m.m_IntValues[1]);
    EXPECT_FALSE(m.m_PositionValues[1] || m.m_QuaternionValues[1] || m.m_ScaleValues[1] || m.m_FloatValues[1]);
}

TEST(ClipValues, AnIntegerCurveSelectsAnObjectTableEntry)
{
    // The edges of the lookup: negative and NaN curves fall to the first entry, while an index at
    // or past the count gives 0. 1e10 does not fit an int32_t, so it has to be handled before or
    // without a plain conversion.
    const struct
    {
        float curve;
        int32_t object;
    } cases[] = {{0.0f, 100}, {1.0f, 101}, {2.7f, 102}, {-1.0f, 100}, {3.0f, 0}, {1e10f, 0}, {NAN, 100}};
    for (const auto& c : cases)
    {
        ValuesFixture fixture;
        EntryMaps maps;
        std::vector<float> samples(13, 0.0f);
        // Curve 11 feeds integer 0. Integer 1 reads curve 12, which stays 0 here.
        samples[11] = c.curve;
        BindClipValues(fixture.other(), samples.data(), maps.entry, 4, fixture.values(), *fixture.mask);
        EXPECT_EQ(fixture.values().m_IntValues[0], c.object) << c.curve;
    }
}

TEST(ClipValues, StartAndStopValuesComeFromTheDeltasOfMaskedValues)
{
    test::CountingAllocator allocator;
    test::ClipFixture clip(allocator);
    // Curve k starts at k and stops at -k, so a result shows both the curve it was read from and
    // the side.
    std::vector<ValueDelta> deltas(13);
    for (uint32_t k = 0; k < deltas.size(); ++k)
        deltas[k] = {float(k), -float(k)};
    clip.SetDeltas(deltas);
    ValuesFixture fixture;
    EntryMaps maps;
    ValuesFixture::Fill(fixture.values(), 1.0f);
    ValuesFixture::Fill(fixture.other(), 1.0f);
    const std::vector<float> samples(13, 0.5f);
    // This call is made for its mask. The third array serves as defaults and as target, which
    // leaves the two arrays under test as they were filled.
    BindClipValues(fixture.third(), samples.data(), maps.entry, 4, fixture.third(), *fixture.mask);
    fixture.mask->m_ScaleValues[0] = false; // a scale the layer leaves alone keeps what the arrays held
    // A second fixture with the same seed holds the values as they were before the call.
    ValuesFixture untouched;
    ValuesFixture::Fill(untouched.values(), 1.0f);
    ClipStartStopValues(*clip.constant, maps.entry, *fixture.mask, fixture.values(), fixture.other());
    const ValueArray& start = fixture.values();
    const ValueArray& stop = fixture.other();
    EXPECT_EQ(start.m_PositionValues[0], float4(0, 1, 2, 0));
    EXPECT_EQ(stop.m_PositionValues[0], float4(0, -1, -2, 0));
    // Curves 3 to 6 arrive unchanged. Like binding, this step does not normalise rotations.
    EXPECT_EQ(start.m_QuaternionValues[0], float4(3, 4, 5, 6));
    EXPECT_EQ(stop.m_QuaternionValues[0], float4(-3, -4, -5, -6));
    EXPECT_EQ(start.m_FloatValues[0], 10.0f);
    EXPECT_EQ(stop.m_FloatValues[0], -10.0f);
    const ValueArray& before = untouched.values();
    EXPECT_EQ(start.m_ScaleValues[0], before.m_ScaleValues[0]);
    // Binding set the mask of both integers, yet they keep their old value: the integers here are
    // object numbers looked up from a table, not curve values.
    EXPECT_EQ(start.m_IntValues[0], before.m_IntValues[0]);
    EXPECT_EQ(start.m_PositionValues[1], before.m_PositionValues[1]);
    EXPECT_EQ(stop.m_FloatValues[1], before.m_FloatValues[1]);
}

// Starts from a cleared mask, so the second value of each kind is surely off. The first integer is
// switched on so that ExpectUnmaskedKept can show that integers are left alone even when the mask
// includes them.
void SetMaskFirstOfEachKind(ValueMask& mask)
{
    SetValueMask(mask, false);
    mask.m_PositionValues[0] = mask.m_QuaternionValues[0] = mask.m_ScaleValues[0] = mask.m_FloatValues[0] = true;
    mask.m_IntValues[0] = true;
}

// Values the mask leaves out, integers and booleans are the same in both arrays.
void ExpectUnmaskedKept(const ValueArray& before, const ValueArray& after)
{
    EXPECT_EQ(after.m_PositionValues[1], before.m_PositionValues[1]);
    EXPECT_EQ(after.m_QuaternionValues[1], before.m_QuaternionValues[1]);
    EXPECT_EQ(after.m_ScaleValues[1], before.m_ScaleValues[1]);
    EXPECT_EQ(after.m_FloatValues[1], before.m_FloatValues[1]);
    EXPECT_EQ(after.m_IntValues[0], before.m_IntValues[0]);
    EXPECT_EQ(after.m_BoolValues[0], before.m_BoolValues[0]);
}

TEST(ClipValues, SubtractingTheValuesThemselvesGivesTheNeutralValues)
{
    ValuesFixture fixture;
    ValuesFixture::Fill(fixture.values(), 2.0f);
    ValuesFixture::Fill(fixture.other(), 2.0f);
    // The third array is never passed to the operation and keeps the values from before the
    // subtraction.
    ValuesFixture::Fill(fixture.third(), 2.0f);
    SetMaskFirstOfEachKind(*fixture.mask);
    SubtractReferenceValues(fixture.other(), fixture.values(), *fixture.mask);
    const ValueArray& v = fixture.values();
    EXPECT_EQ(v.m_PositionValues[0], float4(0, 0, 0, 0));
    // Neutral depends on the kind: zero for positions and floats, the identity for rotations and
    // one for scales. Rotations and scales go through products or quotients, hence the tolerance.
    EXPECT_TRUE(test::Near(math::quatIdentity(), v.m_QuaternionValues[0], 1e-6f));
    EXPECT_TRUE(test::Near(float4(1, 1, 1, 1), v.m_ScaleValues[0], 1e-6f));
    EXPECT_EQ(v.m_FloatValues[0], 0.0f);
    ExpectUnmaskedKept(fixture.third(), v);
}

TEST(ClipValues, SubtractingAReferenceMakesValuesRelative)
{
    ValuesFixture fixture;
    SetMaskFirstOfEachKind(*fixture.mask);
    ValueArray& v = fixture.values();
    ValueArray& r = fixture.other();
    r.m_PositionValues[0] = float4(1, 2, 3, 0);
    v.m_PositionValues[0] = float4(4, 4, 4, 0);
    // Both rotations turn about y, so their angles simply subtract: 1.25 - 0.5 = 0.75.
    r.m_QuaternionValues[0] = test::AxisAngle(0, 1, 0, 0.5f);
    v.m_QuaternionValues[0] = test::AxisAngle(0, 1, 0, 1.25f);
    r.m_ScaleValues[0] = float4(2, 4, 0.5f, 1);
    v.m_ScaleValues[0] = float4(1, 1, 1, 1);
    r.m_FloatValues[0] = 0.25f;
    v.m_FloatValues[0] = 1.0f;
    SubtractReferenceValues(r, v, *fixture.mask);
    // Positions and floats subtract, (4, 4, 4) - (1, 2, 3) = (3, 2, 1), while scales divide, 1 /
    // (2, 4, 0.5) = (0.5, 0.25, 2).
    EXPECT_EQ(v.m_PositionValues[0], float4(3, 2, 1, 0));
    EXPECT_TRUE(test::Near(test::AxisAngle(0, 1, 0, 0.75f), v.m_QuaternionValues[0], 1e-6f));
    EXPECT_TRUE(test::Near(float4(0.5f, 0.25f, 2.0f, 1.0f), v.m_ScaleValues[0], 1e-6f));
    EXPECT_EQ(v.m_FloatValues[0], 0.75f);
}

TEST(ClipValues, TheLoopPoseSpreadsTheStopToStartDifferenceOverTheCycle)
{
    // Three different axes make the order of the rotation products matter: the value comes first,
    // then the inverse of the stop rotation, then the start rotation.
    const float4 startRotation = test::AxisAngle(0, 0, 1, 0.4f);
    const float4 stopRotation = test::AxisAngle(1, 0, 0, 0.3f);
    const float4 valueRotation = test::AxisAngle(0, 1, 0, 0.2f);
    const struct
    {
        // The correction is start less stop, weighted by u. For the position it is (1, -2, 0.5)
        // and for the float 4 - 1 = 3. For the scale it is the ratio (2, 0.5, 1) raised to the
        // power u, which gives the square roots at u 0.5. At u 0 nothing changes.
        const char* what;
        float u;
        bool equalRotations;
        float4 position, rotation, scale;
        float floatValue;
    } cases[] = {
        {"u 0", 0.0f, false, float4(1, 2, 3, 0), valueRotation, float4(2, 3, 4, 1), 5.0f},
        {"u 1", 1.0f, false, float4(1 + 1, 2 - 2, 3 + 0.5f, 0),
         math::normalize(math::quatMul(valueRotation, math::quatMul(math::quatConj(stopRotation), startRotation))),
         float4(2 * 2, 3 * 0.5f, 4 * 1, 1), 5.0f + 3.0f},
        {"u 0.5, equal rotations", 0.5f, true, float4(1 + 0.5f, 2 - 1, 3 + 0.25f, 0), valueRotation,
         float4(2 * std::sqrt(2.0f), 3 * std::sqrt(0.5f), 4, 1), 5.0f + 1.5f},
    };
    for (const auto& c : cases)
    {
        ValuesFixture fixture;
        ValuesFixture::Fill(fixture.values(), 1.0f);
        ValuesFixture::Fill(fixture.third(), 1.0f);
        SetMaskFirstOfEachKind(*fixture.mask);
        ValueArray& v = fixture.values();
        v.m_PositionValues[0] = float4(1, 2, 3, 0);
        v.m_QuaternionValues[0] = valueRotation;
        v.m_ScaleValues[0] = float4(2, 3, 4, 1);
        v.m_FloatValues[0] = 5.0f;
        ValueArray& start = fixture.other();
        ValueArray& stop = fixture.third();
        start.m_PositionValues[0] = float4(1, 0, 0.5f, 0);
        stop.m_PositionValues[0] = float4(0, 2, 0, 0);
        start.m_QuaternionValues[0] = startRotation;
        // With equal start and stop rotations the difference is the identity, so the rotation
        // stays as it was at a fractional u too.
        stop.m_QuaternionValues[0] = c.equalRotations ? startRotation : stopRotation;
        start.m_ScaleValues[0] = float4(4, 1, 3, 1);
        stop.m_ScaleValues[0] = float4(2, 2, 3, 1);
        start.m_FloatValues[0] = 4.0f;
        stop.m_FloatValues[0] = 1.0f;
        // Filled with the seed the blended array got, so its second values and its integer are the
        // expected ones after the blend.
        ValuesFixture kept;
        ValuesFixture::Fill(kept.values(), 1.0f);
        BlendLoopPose(start, stop, v, c.u, *fixture.mask);
        EXPECT_TRUE(test::Near(c.position, v.m_PositionValues[0], 1e-6f)) << c.what;
        EXPECT_TRUE(test::Near(c.rotation, v.m_QuaternionValues[0], 1e-6f)) << c.what;
        EXPECT_TRUE(test::Near(c.scale, v.m_ScaleValues[0], 1e-5f)) << c.what;
        EXPECT_FLOAT_EQ(c.floatValue, v.m_FloatValues[0]) << c.what;
        ExpectUnmaskedKept(kept.values(), v);
    }
}
}
