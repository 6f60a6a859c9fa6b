/*
 * Checks how layouts of typed values, the value arrays and the masks made from them are created,
 * searched, copied and combined, and how skeleton poses are read into and written from value
 * arrays. A layout gives each entry a type and a slot number within that type; an array keeps its
 * slots by kind, and a mask holds a flag for each slot that is not a boolean. The fixture builds a
 * mixed layout before each test and frees it afterwards, together with what its helpers made. The
 * library's memory comes from a counting allocator, so the teardown can tell a leak or a stray
 * release. The last test works without the fixture and makes creation fail at each of its
 * requests.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "EvalTestMath.h"
#include "Runtime/Animation/Eval/Human/SkeletonValues.h"
#include "Runtime/Animation/Eval/Values/ValueArray.h"
#include "Runtime/Animation/Eval/Values/ValueMask.h"
#include "TestAllocators.h"

namespace
{
using namespace velmoro;
using math::float4;
using math::xform;
using test::CountingAllocator;

// Every kind of value once or twice, a trigger among the booleans and one entry without a slot.
const ValueType kMixed[] = {ValueType::Float,    ValueType::Bool,       ValueType::Position, ValueType::Trigger,
                            ValueType::Int,      ValueType::Quaternion, ValueType::None,     ValueType::Scale,
                            ValueType::Float,    ValueType::Bool,       ValueType::Int,      ValueType::Position};
constexpr uint32_t kMixedCount = sizeof(kMixed) / sizeof(kMixed[0]);

// Owns the mixed layout and whatever Values, Constant and Mask return. Tests that call the
// library's create functions directly must destroy the result themselves, before the teardown
// counts the live blocks.
class ValueArrayFixture : public testing::Test
{
protected:
    void SetUp() override { m_Constant = CreateValueArrayConstant(kMixed, kMixedCount, m_Allocator); }
    void TearDown() override
    {
        for (ValueArray* values : m_Arrays)
            DestroyValueArray(values, m_Allocator);
        for (ValueMask* mask : m_Masks)
            DestroyValueMask(mask, m_Allocator);
        for (ValueArrayConstant* constant : m_Constants)
            DestroyValueArrayConstant(constant, m_Allocator);
        DestroyValueArrayConstant(m_Constant, m_Allocator);
        // These checks come after every release above: a block still live is a leak of the test or
        // the library, and the other two counts catch a release of an unknown or a null pointer.
        EXPECT_EQ(0u, m_Allocator.LiveBlocks());
        EXPECT_EQ(0, m_Allocator.UnknownDeallocations());
        EXPECT_EQ(0, m_Allocator.NullDeallocations());
    }
    // Makes an array for the given layout, or for the fixture's mixed one when none is given.
    ValueArray* Values(const ValueArrayConstant* constant = nullptr)
    {
        m_Arrays.push_back(CreateValueArray(constant != nullptr ? *constant : *m_Constant, m_Allocator));
        return m_Arrays.back();
    }
    ValueArrayConstant* Constant(const ValueType* types, uint32_t count)
    {
        m_Constants.push_back(CreateValueArrayConstant(types, count, m_Allocator));
        return m_Constants.back();
    }
    ValueMask* Mask()
    {
        m_Masks.push_back(CreateValueMask(*m_Constant, m_Allocator));
        return m_Masks.back();
    }
    // Distinct values in every slot, from a seed.
    static void Fill(ValueArray& values, float seed)
    {
        // With a seed of 5 the floats are 5 and 6, the integers 50 and 51, the positions (5, 0, 0,
        // 0) and (5, 1, 0, 0). Booleans have no distinct values, so they are all set, which
        // differs from their default of false.
        for (uint32_t i = 0; i < values.m_FloatCount; ++i)
            values.m_FloatValues[i] = seed + float(i);
        for (uint32_t i = 0; i < values.m_IntCount; ++i)
            values.m_IntValues[i] = int32_t(seed) * 10 + int32_t(i);
        for (uint32_t i = 0; i < values.m_BoolCount; ++i)
            values.m_BoolValues[i] = true;
        for (uint32_t i = 0; i < values.m_PositionCount; ++i)
            values.m_PositionValues[i] = float4(seed, float(i), 0, 0);
        for (uint32_t i = 0; i < values.m_QuaternionCount; ++i)
            values.m_QuaternionValues[i] = math::normalize(float4(seed, 1, float(i), 1));
        for (uint32_t i = 0; i < values.m_ScaleCount; ++i)
            values.m_ScaleValues[i] = float4(seed, seed, float(i + 1), 1);
    }

    CountingAllocator m_Allocator;
    ValueArrayConstant* m_Constant = nullptr;
    // What these lists hold is destroyed in TearDown, so a test must not destroy it as well.
    std::vector<ValueArrayConstant*> m_Constants;
    std::vector<ValueArray*> m_Arrays;
    std::vector<ValueMask*> m_Masks;
};

// Each type counts its own entries from 0: the floats at entries 0 and 8 get slots 0 and 1.
// Entries 1, 3 and 9 are bool, trigger, bool and get 0, 1, 2. The entry of type None keeps index 0
// and uses up no number.
TEST_F(ValueArrayFixture, EntriesAreNumberedWithinTheirType)
{
    ASSERT_EQ(kMixedCount, m_Constant->m_Count);
    // Booleans and triggers share one numbering.
    const uint32_t expected[] = {0, 0, 0, 1, 0, 0, 0, 0, 1, 2, 1, 1};
    for (uint32_t i = 0; i < kMixedCount; ++i)
    {
        const ValueConstant& entry = m_Constant->m_ValueArray[i];
        EXPECT_EQ(kMixed[i], entry.m_Type);
        EXPECT_EQ(expected[i], entry.m_Index) << i;
        EXPECT_EQ(0u, entry.m_ID);
        EXPECT_EQ(0u, entry.m_TypeID);
    }

    // A layout of a single type numbers its entries straight through. It is not in the fixture's
    // lists and is destroyed by hand.
    ValueArrayConstant* const uniform = CreateValueArrayConstant(ValueType::Scale, 4, m_Allocator);
    for (uint32_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(ValueType::Scale, uniform->m_ValueArray[i].m_Type);
        EXPECT_EQ(i, uniform->m_ValueArray[i].m_Index);
    }
    DestroyValueArrayConstant(uniform, m_Allocator);

    const ValueConstant fresh;
    EXPECT_EQ(ValueType::None, fresh.m_Type);
    // Pins the numeric value of None, so that reordering the enumeration is noticed.
    EXPECT_EQ(10u, static_cast<uint32_t>(fresh.m_Type));
    EXPECT_EQ(0u, fresh.m_ID + fresh.m_TypeID + fresh.m_Index);
}

TEST_F(ValueArrayFixture, ACloneCopiesTheFirstEntries)
{
    // The marked entries 1 and 2 both lie within the three that are cloned, so the byte comparison
    // also covers IDs that differ from their initial 0.
    m_Constant->m_ValueArray[1].m_ID = 42;
    m_Constant->m_ValueArray[2].m_TypeID = 7;
    ValueArrayConstant* const clone = CloneValueArrayConstant(*m_Constant, 3, m_Allocator);
    ASSERT_EQ(3u, clone->m_Count);
    EXPECT_EQ(0, std::memcmp(clone->m_ValueArray.Get(), m_Constant->m_ValueArray.Get(), 3 * sizeof(ValueConstant)));
    DestroyValueArrayConstant(clone, m_Allocator);
}

// Entries 3 and 8 share the ID 99 and the lower index wins. ID 0 is no special case: entry 0 still
// has it from creation, so it is found. Both an unknown ID and a null layout give -1.
TEST_F(ValueArrayFixture, FindValueIndexReturnsTheFirstEntryOfAnID)
{
    m_Constant->m_ValueArray[3].m_ID = 99;
    m_Constant->m_ValueArray[8].m_ID = 99;
    m_Constant->m_ValueArray[5].m_ID = 12;
    EXPECT_EQ(3, FindValueIndex(m_Constant, 99));
    EXPECT_EQ(5, FindValueIndex(m_Constant, 12));
    EXPECT_EQ(0, FindValueIndex(m_Constant, 0));
    EXPECT_EQ(-1, FindValueIndex(m_Constant, 13));
    EXPECT_EQ(-1, FindValueIndex(nullptr, 0));
}

TEST_F(ValueArrayFixture, ANewArrayHasASlotPerTypedEntryAtItsDefault)
{
    // Marks where the request log stands, so that the comparison at the end sees just the requests
    // of this one array and not those of the layout.
    const size_t before = m_Allocator.Alignments().size();
    const ValueArray* const values = Values();
    // The twelve entries give eleven slots, as None has none; the trigger is the third boolean.
    EXPECT_EQ(3u, values->m_BoolCount);
    EXPECT_EQ(2u, values->m_IntCount);
    EXPECT_EQ(2u, values->m_FloatCount);
    EXPECT_EQ(2u, values->m_PositionCount);
    EXPECT_EQ(1u, values->m_QuaternionCount);
    EXPECT_EQ(1u, values->m_ScaleCount);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_FALSE(values->m_BoolValues[i]);
    for (uint32_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(0, values->m_IntValues[i]);
        EXPECT_EQ(0.0f, values->m_FloatValues[i]);
        EXPECT_EQ(float4(0, 0, 0, 0), values->m_PositionValues[i]);
    }
    // Rotations start as the identity and scales at one, not at zero, so an unwritten slot is
    // still a usable transform.
    EXPECT_EQ(float4(0, 0, 0, 1), values->m_QuaternionValues[0]);
    EXPECT_EQ(float4(1, 1, 1, 1), values->m_ScaleValues[0]);
    // The record, then booleans, integers, floats and the three vector kinds.
    const std::vector<size_t> alignments(m_Allocator.Alignments().begin() + before, m_Allocator.Alignments().end());
    EXPECT_EQ((std::vector<size_t>{4, 1, 4, 4, 16, 16, 16}), alignments);
}

TEST_F(ValueArrayFixture, CopiesTakeTheSmallerCountOfEachKind)
{
    const ValueType fewer[] = {ValueType::Float, ValueType::Position, ValueType::Bool};
    const ValueArrayConstant* const small = Constant(fewer, 3);
    ValueArray* const big = Values();
    ValueArray* const little = Values(small);
    Fill(*big, 5);
    // The first argument is the source. The smaller array has one float, one position and one
    // boolean slot, so just slot 0 of each is written.
    CopyValueArray(*big, *little);
    EXPECT_EQ(5.0f, little->m_FloatValues[0]);
    EXPECT_EQ(float4(5, 0, 0, 0), little->m_PositionValues[0]);
    EXPECT_TRUE(little->m_BoolValues[0]);

    ValueArray* const other = Values();
    // The other way round, the larger array gets its float slot 0 and keeps the default in slot 1.
    // Its integers stay 0 because the source has no integer slots.
    CopyValueArray(*little, *other);
    EXPECT_EQ(5.0f, other->m_FloatValues[0]);
    EXPECT_EQ(0.0f, other->m_FloatValues[1]);
    EXPECT_EQ(0, other->m_IntValues[0]);
}

TEST_F(ValueArrayFixture, CopiesByMapTakeOnlyMappedEntriesOfTheSameType)
{
    // Destination: float, bool, int, position, scale, trigger.
    const ValueType destinationTypes[] = {ValueType::Float, ValueType::Bool, ValueType::Int,
                                          ValueType::Position, ValueType::Scale, ValueType::Trigger};
    ValueArrayConstant* const destinationConstant = Constant(destinationTypes, 6);
    ValueArray* const source = Values();
    Fill(*source, 3);
    ValueArray* const destination = Values(destinationConstant);

    // Per destination entry: source float 8 (slot 1), source bool 1, -1, source position 11
    // (slot 1), source None 6 (other type), source trigger 3 (bool slot 1) onto a trigger.
    const int32_t map[] = {8, 1, -1, 11, 6, 3};
    // Source boolean slot 1 differs from its neighbours, and destination slot 1 starts as true;
    // the false expected there below can therefore only come from a copy of the right slot.
    source->m_BoolValues[1] = false;
    source->m_BoolValues[2] = true;
    destination->m_BoolValues[1] = true;
    CopyValuesByMap(*m_Constant, *source, *destinationConstant, *destination, map);
    // Filled from a seed of 3, source float slot 1 holds 3 + 1 = 4. The unmapped integer and the
    // scale mapped to an entry of another type keep their defaults of 0 and 1.
    EXPECT_EQ(4.0f, destination->m_FloatValues[0]);
    EXPECT_TRUE(destination->m_BoolValues[0]);
    EXPECT_EQ(0, destination->m_IntValues[0]);
    EXPECT_EQ(float4(3, 1, 0, 0), destination->m_PositionValues[0]);
    EXPECT_EQ(float4(1, 1, 1, 1), destination->m_ScaleValues[0]);
    EXPECT_FALSE(destination->m_BoolValues[1]);

    // Indexed by source entries: source float 0 onto destination 0, source bool 9 onto the
    // destination's trigger 5 (types differ: skipped), source int 4 onto destination int 2.
    std::vector<int32_t> bySource(kMixedCount, -1);
    // The map is now read the other way: the position in it is the source entry, the number the
    // destination entry, and -1 skips. It needs one element for each source entry.
    bySource[0] = 0;
    bySource[9] = 5;
    bySource[4] = 2;
    // Source entry 9 holds true, so a copy across the differing types would show as true here,
    // although booleans and triggers share one storage.
    destination->m_BoolValues[1] = false;
    CopyValuesByMapFromSource(*m_Constant, *source, *destinationConstant, *destination, bySource.data());
    EXPECT_EQ(3.0f, destination->m_FloatValues[0]);
    EXPECT_FALSE(destination->m_BoolValues[1]);
    EXPECT_EQ(30, destination->m_IntValues[0]);

    // An entry whose slot lies outside its array is skipped.
    destinationConstant->m_ValueArray[0].m_Index = 7;
    // The destination has a single float slot, so index 7 is out of range. Had the copy gone
    // ahead, 4 would have replaced the -1.
    destination->m_FloatValues[0] = -1.0f;
    CopyValuesByMap(*m_Constant, *source, *destinationConstant, *destination, map);
    EXPECT_EQ(-1.0f, destination->m_FloatValues[0]);
}

TEST_F(ValueArrayFixture, MasksHoldNoBooleansAndCombineFlagByFlag)
{
    ValueMask* const a = Mask();
    ValueMask* const b = Mask();
    EXPECT_EQ(0u, a->m_BoolCount);
    EXPECT_TRUE(a->m_BoolValues.IsNull());
    EXPECT_EQ(2u, a->m_IntCount);
    EXPECT_EQ(2u, a->m_FloatCount);
    EXPECT_EQ(2u, a->m_PositionCount);
    EXPECT_EQ(1u, a->m_QuaternionCount);
    EXPECT_EQ(1u, a->m_ScaleCount);
    EXPECT_FALSE(a->m_FloatValues[1]);

    SetValueMask(*a, true);
    EXPECT_TRUE(a->m_IntValues[1] && a->m_FloatValues[0] && a->m_PositionValues[1] && a->m_QuaternionValues[0] && a->m_ScaleValues[0]);
    b->m_FloatValues[1] = true;
    b->m_PositionValues[0] = true;
    // The result goes to the first mask. It was all true, so it now equals the second: floats
    // {false, true}, positions {true, false}, the rest false.
    AndValueMask(*a, *b);
    EXPECT_EQ((std::vector<bool>{false, true}), (std::vector<bool>{a->m_FloatValues[0], a->m_FloatValues[1]}));
    EXPECT_TRUE(a->m_PositionValues[0]);
    EXPECT_FALSE(a->m_PositionValues[1]);
    EXPECT_FALSE(a->m_ScaleValues[0]);

    b->m_ScaleValues[0] = true;
    // The scale flag is the only one the second mask has beyond the first, so the union changes
    // just that one.
    OrValueMask(*a, *b);
    EXPECT_TRUE(a->m_ScaleValues[0]);
    EXPECT_FALSE(a->m_IntValues[0]);

    InvertValueMask(*a);
    EXPECT_TRUE(a->m_IntValues[0]);
    EXPECT_FALSE(a->m_ScaleValues[0]);
    EXPECT_TRUE(a->m_FloatValues[0]);

    // The first argument is the destination here, unlike in CopyValueArray, which takes the source
    // first. The integer flag shows it: it was true after the inversion and becomes false as in
    // the second mask.
    CopyValueMask(*a, *b);
    EXPECT_FALSE(a->m_IntValues[0]);
    EXPECT_TRUE(a->m_ScaleValues[0]);
    EXPECT_TRUE(a->m_FloatValues[1]);
}

TEST_F(ValueArrayFixture, AMaskedCopyTakesTheMaskedSlotsAndNoBooleans)
{
    ValueArray* const source = Values();
    ValueArray* const destination = Values();
    Fill(*source, 2);
    ValueMask* const mask = Mask();
    mask->m_FloatValues[1] = true;
    mask->m_IntValues[0] = true;
    mask->m_QuaternionValues[0] = true;
    // The seed of 2 gives floats 2 and 3 and integers 20 and 21; the mask lets through the 3 and
    // the 20. The source's booleans are true, yet the destination's stay false, since a mask has
    // no flags for them.
    CopyValuesMasked(*source, *destination, *mask);
    EXPECT_EQ(0.0f, destination->m_FloatValues[0]);
    EXPECT_EQ(3.0f, destination->m_FloatValues[1]);
    EXPECT_EQ(20, destination->m_IntValues[0]);
    EXPECT_EQ(0, destination->m_IntValues[1]);
    EXPECT_EQ(source->m_QuaternionValues[0], destination->m_QuaternionValues[0]);
    EXPECT_EQ(float4(), destination->m_PositionValues[0]);
    EXPECT_FALSE(destination->m_BoolValues[0]);
}

TEST_F(ValueArrayFixture, PosesAndValuesMeetThroughTheTransformBindings)
{
    const ValueType types[] = {ValueType::Position, ValueType::Quaternion, ValueType::Scale, ValueType::Position};
    ValueArray* const values = Values(Constant(types, 4));
    Skeleton* const skeleton = CreateSkeleton(3, 0, m_Allocator);
    SkeletonPose* const pose = CreateSkeletonPose(*skeleton, m_Allocator);
    SkeletonPose* const defaults = CreateSkeletonPose(*skeleton, m_Allocator);
    for (uint32_t i = 0; i < 3; ++i)
    {
        pose->m_X[i] = test::Transform(float4(float(i), 1, 0, 0), test::AxisAngle(0, 1, 0, float(i)), float4(2, 2, 2, 1));
        defaults->m_X[i] = test::Transform(float4(-1, -1, -1, 0), test::AxisAngle(1, 0, 0, 1), float4(3, 3, 3, 1));
    }
    // One binding per node, where -1 means no slot. Node 0 uses slot 0 of all three kinds, node 1
    // is unbound, and node 2 has only its position bound, to position slot 1.
    const TransformValueBinding bindings[] = {{0, 0, 0}, {-1, -1, -1}, {1, -1, -1}};
    SkeletonPoseToValues(3, *pose, bindings, *values);
    EXPECT_EQ(pose->m_X[0].t, values->m_PositionValues[0]);
    EXPECT_EQ(pose->m_X[0].q, values->m_QuaternionValues[0]);
    EXPECT_EQ(pose->m_X[0].s, values->m_ScaleValues[0]);
    EXPECT_EQ(pose->m_X[2].t, values->m_PositionValues[1]);

    // Makes the slot differ from what the pose wrote, so that the value read back below must come
    // from the array.
    values->m_PositionValues[1] = float4(9, 9, 9, 0);
    SkeletonPose* const out = CreateSkeletonPose(*skeleton, m_Allocator);
    // Node 0 is skipped as the first node; the human map claims none.
    const int32_t humanMap[] = {-1, -1, -1};
    ValuesToSkeletonPose(*skeleton, *defaults, *values, bindings, *out, humanMap, 1);
    // The pose is freshly created, so a node that is skipped still has a zero translation. Node 1
    // is unbound and takes the default transform; node 2 mixes its bound position with the default
    // scale.
    EXPECT_EQ(float4(0, 0, 0, 0), out->m_X[0].t);
    EXPECT_EQ(defaults->m_X[1].t, out->m_X[1].t);
    EXPECT_EQ(defaults->m_X[1].q, out->m_X[1].q);
    EXPECT_EQ(float4(9, 9, 9, 0), out->m_X[2].t);
    EXPECT_EQ(defaults->m_X[2].s, out->m_X[2].s);

    // Nodes a human map claims keep what they hold.
    const int32_t claimed[] = {0, -1, 4};
    SkeletonPose* const humanOut = CreateSkeletonPose(*skeleton, m_Allocator);
    ValuesToSkeletonPose(*skeleton, *defaults, *values, bindings, *humanOut, claimed, 0);
    EXPECT_EQ(float4(), humanOut->m_X[0].t);
    EXPECT_EQ(defaults->m_X[1].t, humanOut->m_X[1].t);
    EXPECT_EQ(float4(), humanOut->m_X[2].t);
    // Without a human map no node is claimed. Node 0 is written this time, with the (0, 1, 0, 0)
    // that position slot 0 still holds.
    ValuesToSkeletonPose(*skeleton, *defaults, *values, bindings, *humanOut, nullptr, 0);
    EXPECT_EQ(values->m_PositionValues[0], humanOut->m_X[0].t);

    // The poses and the skeleton are not in the fixture's lists and must go before the teardown
    // counts live blocks.
    for (SkeletonPose* p : {pose, defaults, out, humanOut})
        DestroySkeletonPose(p, m_Allocator);
    DestroySkeleton(skeleton, m_Allocator);
}

// Lets creation succeed for a growing number of requests and then fail. Each time the result must
// be null and only the two blocks of the layout, its record and its entries, may remain live.
TEST(ValueArray, CreationThatRunsOutOfMemoryGivesBackWhatItTook)
{
    CountingAllocator allocator;
    ValueArrayConstant* const constant = CreateValueArrayConstant(kMixed, kMixedCount, allocator);
    // The record and six arrays, the mask's record and five arrays.
    for (int granted = 0; granted < 7; ++granted)
    {
        // Sets the counter anew for each round, as the round before used it up. The array needs
        // seven requests, so granting 0 to 6 covers a failure at each one.
        allocator.FailAfter(granted);
        EXPECT_EQ(nullptr, CreateValueArray(*constant, allocator)) << granted;
        EXPECT_EQ(2u, allocator.LiveBlocks()) << granted;
    }
    for (int granted = 0; granted < 6; ++granted)
    {
        allocator.FailAfter(granted);
        EXPECT_EQ(nullptr, CreateValueMask(*constant, allocator)) << granted;
        EXPECT_EQ(2u, allocator.LiveBlocks()) << granted;
    }
    // Turns failing off again, as the counter still stands at 0.
    allocator.FailAfter(-1);
    DestroyValueArrayConstant(constant, allocator);
}
}
