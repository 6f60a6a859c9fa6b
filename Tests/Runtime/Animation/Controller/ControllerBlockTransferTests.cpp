/*
 * Checks the stored form of a controller block in both directions. Builders make blocks in an
 * allocator, WriteBlock turns them into bytes and ReadBlock makes a new block from bytes, both
 * through TransferControllerConstant, so reading and writing share one field order. Round trips
 * show that nothing changes on the way, while hand-written streams fix the layout itself, which a
 * round trip alone could not. CheckControllerConstant is the separate check for indices: it gives
 * null for a sound block and something else for a damaged one. The last test compares the type
 * tree with the same records.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ControllerTestSupport.h"
#include "LogCapture.h"
#include "Runtime/Animation/Stored/ControllerConstantTransfer.h"
#include "Runtime/Animation/Eval/Controller/ControllerConstant.h"
#include "Runtime/Animation/Eval/Memory/Blob.h"
#include "Runtime/Animation/Eval/Memory/ChainedAllocator.h"
#include "Runtime/Serialize/TypeTrees/BuildTypeTree.h"
#include "Runtime/Serialize/TypeTrees/TypeTree.h"
#include "Support/SerializeRoundTrip.h"

namespace
{
using namespace velmoro;

// Writing needs the allocator too, and the block is not const, because null records on the way are
// made and put into it.
std::vector<uint8_t> WriteBlock(ControllerConstant& controller, memory::Allocator& allocator)
{
    return WriteBytesWith([&](StreamedBinaryWrite& transfer) { TransferControllerConstant(controller, transfer, allocator); });
}

// Reads into a new root of the allocator; returns whether the two per-motion-set counts agreed.
bool ReadBlock(const std::vector<uint8_t>& bytes, memory::Allocator& allocator, ControllerConstant*& controller)
{
    controller = memory::NewRecord<ControllerConstant>(allocator);
    // Starts false, so the result is true only when the transfer itself reports agreement.
    bool agreed = false;
    ReadBytesWith(bytes, [&](StreamedBinaryRead& transfer) { agreed = TransferControllerConstant(*controller, transfer, allocator); });
    return agreed;
}

// A leaf playing clipID, the tree's only node.
BlendTreeNodeConstant* Leaf(uint32_t clipID, memory::Allocator& allocator)
{
    BlendTreeNodeConstant* const node = CreateBlendTreeNodeConstant(0, allocator);
    node->m_ClipID = clipID;
    return node;
}

ControllerConstant* BuildEmpty(memory::Allocator& allocator)
{
    return CreateControllerConstant(0, nullptr, 0, nullptr, nullptr, nullptr, allocator);
}

// Parameters of every kind with defaults, three of them booleans.
ControllerConstant* BuildParameters(memory::Allocator& allocator)
{
    const ValueType types[] = {ValueType::Bool, ValueType::Bool, ValueType::Trigger, ValueType::Int, ValueType::Float};
    ValueArrayConstant* const values = CreateValueArrayConstant(types, 5, allocator);
    for (uint32_t i = 0; i < 5; ++i)
        values->m_ValueArray[i].m_ID = 0x100 + i;
    ValueArray* const defaults = CreateValueArray(*values, allocator);
    defaults->m_BoolValues[0] = true;
    // Boolean 2 is the trigger: it shares the store of the two booleans.
    defaults->m_BoolValues[2] = true;
    defaults->m_IntValues[0] = -7;
    defaults->m_FloatValues[0] = 2.5f;
    return CreateControllerConstant(0, nullptr, 0, nullptr, values, defaults, allocator);
}

// Two layers sharing one machine of two states with transitions, conditions and any-state
// transitions; the second layer has a skeleton mask and additive blending.
ControllerConstant* BuildTransitions(memory::Allocator& allocator)
{
    // The two conditions use different fields: the first a parameter and a threshold, the second
    // an exit time of 0.9 and no parameter.
    ConditionConstant* const conditions[] = {CreateConditionConstant(ConditionMode::Greater, 0x100, 0.5f, 0.0f, allocator),
                                             CreateConditionConstant(ConditionMode::ExitTime, 0, 0.0f, 0.9f, allocator)};
    TransitionConstant* const toSecond = CreateTransitionConstant(2, conditions, 1, 0.25f, 0.1f, false, allocator);
    toSecond->m_ID = 77;
    toSecond->m_UserID = 78;
    StateConstant* states[2];
    for (uint32_t s = 0; s < 2; ++s)
    {
        // Each state has one tree per motion set: clips 0 and 10 for state 0, clips 1 and 11 for
        // state 1. The machine below is given the same number of sets, 2.
        BlendTreeConstant* const trees[] = {CreateSingleClipBlendTree(s, allocator), CreateSingleClipBlendTree(10 + s, allocator)};
        // Only state 0 has a transition. Its count is 1 and the address of the single pointer
        // serves as the array; state 1 passes 0 and null.
        TransitionConstant* const* transitions = s == 0 ? &toSecond : nullptr;
        states[s] = CreateStateConstant(s == 0 ? 1 : 0, transitions, -1.5f, false, true, 0.25f, 2, trees, 500 + s, 600 + s, 700,
                                        s == 1, allocator);
    }
    ConditionConstant* const any = CreateConditionConstant(ConditionMode::If, 0x101, 0.0f, 0.0f, allocator);
    TransitionConstant* const anyTransition = CreateTransitionConstant(1, &any, 0, 0.0f, 0.0f, true, allocator);
    StateMachineConstant* const machine = CreateStateMachineConstant(2, states, 1, 1, &anyTransition, 2, allocator);
    // Both layers play machine 0, the first with motion set 0 and the second with set 1, so no
    // state is stored twice.
    LayerConstant* const layers[] = {CreateLayerConstant(0, 0, allocator), CreateLayerConstant(0, 1, allocator)};
    layers[1]->m_LayerBlendingMode = LayerBlendingMode::Additive;
    layers[1]->m_DefaultWeight = 0.75f;
    layers[1]->m_IKPass = false;
    layers[1]->m_SyncedLayerAffectsTiming = true;
    layers[1]->m_BodyMask = {0x12345678u, 0x9u};
    layers[1]->m_Binding = 0xABCD;
    SkeletonMask* const mask = CreateSkeletonMask(2, allocator);
    mask->m_Data[0] = {0x1111, 1.0f};
    mask->m_Data[1] = {0x2222, 0.5f};
    layers[1]->m_SkeletonMask.Set(mask);
    return CreateControllerConstant(2, layers, 1, &machine, nullptr, nullptr, allocator);
}

// A state whose tree is a 2D node over three leaves, with neighbour lists and blend events.
ControllerConstant* BuildBlend2d(memory::Allocator& allocator)
{
    // The root stands at 0 and the leaves at 1 to 3, because a child has to come after its node.
    BlendTreeNodeConstant* nodes[4];
    nodes[0] = CreateBlendTreeNodeConstant(3, allocator);
    nodes[0]->m_BlendType = BlendType::FreeformCartesian2D;
    nodes[0]->m_BlendEventID = 0x100;
    nodes[0]->m_BlendEventYID = 0x101;
    // One length per child: child 0 has two neighbours, child 1 one and child 2 none. The lists
    // filled below must keep to these lengths.
    const uint32_t neighbours[] = {2, 1, 0};
    Blend2dDataConstant* const data = CreateBlend2dDataConstant(3, neighbours, allocator);
    for (uint32_t i = 0; i < 3; ++i)
    {
        nodes[0]->m_ChildIndices[i] = i + 1;
        data->m_ChildPositionArray[i] = Vector2f(float(i), -float(i));
        data->m_ChildMagnitudeArray[i] = float(i) * 1.5f;
        nodes[i + 1] = Leaf(40 + i, allocator);
        nodes[i + 1]->m_Mirror = i == 1;
        nodes[i + 1]->m_CycleOffset = 0.125f * float(i);
    }
    // Pair data has an entry for every ordered pair of children, 3 * 3 = 9.
    for (uint32_t i = 0; i < 9; ++i)
    {
        data->m_ChildPairVectorArray[i] = Vector2f(0.5f * float(i), 1.0f);
        data->m_ChildPairAvgMagInvArray[i] = 1.0f / float(i + 1);
    }
    data->m_ChildNeighborListArray[0].m_NeighborArray[0] = 1;
    data->m_ChildNeighborListArray[0].m_NeighborArray[1] = 2;
    data->m_ChildNeighborListArray[1].m_NeighborArray[0] = 0;
    nodes[0]->m_Blend2dData.Set(data);
    ValueArrayConstant* const events = CreateValueArrayConstant(ValueType::Float, 2, allocator);
    events->m_ValueArray[0].m_ID = 0x100;
    events->m_ValueArray[1].m_ID = 0x101;
    BlendTreeConstant* const tree = CreateBlendTreeConstant(nodes, 4, events, allocator);
    StateConstant* const state = CreateStateConstant(0, nullptr, 1.0f, true, false, 0.0f, 1, &tree, 1, 2, 3, true, allocator);
    StateMachineConstant* const machine = CreateStateMachineConstant(1, &state, 0, 0, nullptr, 1, allocator);
    LayerConstant* const layer = CreateLayerConstant(0, 0, allocator);
    return CreateControllerConstant(1, &layer, 1, &machine, nullptr, nullptr, allocator);
}

// A 1D node over two leaves, and a layer without state machine.
ControllerConstant* BuildBlend1d(memory::Allocator& allocator)
{
    BlendTreeNodeConstant* nodes[3] = {CreateBlendTreeNodeConstant(2, allocator), Leaf(5, allocator), Leaf(6, allocator)};
    nodes[0]->m_BlendEventID = 0x100;
    nodes[0]->m_ChildIndices[0] = 1;
    nodes[0]->m_ChildIndices[1] = 2;
    Blend1dDataConstant* const data = CreateBlend1dDataConstant(2, allocator);
    data->m_ChildThresholdArray[0] = -1.0f;
    data->m_ChildThresholdArray[1] = 3.0f;
    nodes[0]->m_Blend1dData.Set(data);
    BlendTreeConstant* const tree = CreateBlendTreeConstant(nodes, 3, nullptr, allocator);
    StateConstant* const state = CreateStateConstant(0, nullptr, 1.0f, true, false, 0.0f, 1, &tree, 1, 2, 3, false, allocator);
    StateMachineConstant* const machine = CreateStateMachineConstant(1, &state, 0, 0, nullptr, 1, allocator);
    // The second layer names no machine, which the index check must accept although the number is
    // outside the machine array.
    LayerConstant* const layers[] = {CreateLayerConstant(0, 0, allocator), CreateLayerConstant(kNoStateMachine, 0, allocator)};
    return CreateControllerConstant(2, layers, 1, &machine, nullptr, nullptr, allocator);
}

// The builder is kept as a function so that the test can make the block in an allocator of its
// own.
struct RoundTripCase
{
    const char* name;
    std::function<ControllerConstant*(memory::Allocator&)> build;
};

const RoundTripCase kRoundTripCases[] = {
    {"EmptyController", BuildEmpty},
    {"ParametersOfEveryKind", BuildParameters},
    {"TransitionsConditionsAndMasks", BuildTransitions},
    {"Blend2dWithNeighbours", BuildBlend2d},
    {"Blend1dAndALayerWithoutMachine", BuildBlend1d},
    {"ClipStatesOverTwoLayers", [](memory::Allocator& allocator) { return BuildClipController(allocator, {2, 3}, {0x100, 0x200}); }},
};

class ControllerBlockRoundTrip : public testing::TestWithParam<RoundTripCase>
{
};

TEST_P(ControllerBlockRoundTrip, WrittenReadAndWrittenAgainGivesTheSameBytes)
{
    memory::ChainedAllocator built(4096);
    ControllerConstant* const original = GetParam().build(built);
    ASSERT_NE(original, nullptr);
    const std::vector<uint8_t> first = WriteBlock(*original, built);

    // The block is read into a second allocator and written again from there. A field that was
    // written but read wrongly, or left at its default, shows up as a difference in the second set
    // of bytes.
    memory::ChainedAllocator loaded(4096);
    ControllerConstant* read = nullptr;
    EXPECT_TRUE(ReadBlock(first, loaded, read));
    EXPECT_EQ(CheckControllerConstant(*read), nullptr);
    EXPECT_EQ(WriteBlock(*read, loaded), first);
}

INSTANTIATE_TEST_SUITE_P(Cases, ControllerBlockRoundTrip, testing::ValuesIn(kRoundTripCases),
                         [](const testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.name); });

// Six counts of 0: the empty boolean array is followed by no padding.
void EmptyValueStore(ByteWriter& out)
{
    for (int i = 0; i < 6; ++i)
        out.UInt(0);
}

// Nine counts of four bytes, 36 bytes in all: layers, machines and parameters, then the value
// store. The null arguments of the builder leave no mark in the stream.
TEST(ControllerBlockFormat, AnEmptyControllerIsTwoCountsAnEmptyTableAndAnEmptyValueStore)
{
    memory::ChainedAllocator allocator(4096);
    ControllerConstant* const controller = BuildEmpty(allocator);
    ByteWriter expected;
    expected.UInt(0).UInt(0).UInt(0);
    EmptyValueStore(expected);
    EXPECT_EQ(WriteBlock(*controller, allocator), expected.Bytes());
}

TEST(ControllerBlockFormat, ThreeBooleansTakeThreeBytesAndOneOfPaddingBeforeTheIntegerCount)
{
    memory::ChainedAllocator allocator(4096);
    ControllerConstant* const controller = BuildParameters(allocator);
    ByteWriter expected;
    expected.UInt(0).UInt(0).UInt(5);
    const uint32_t types[] = {4, 4, 9, 3, 1};
    // Indices count within a store: the booleans and the trigger get 0, 1 and 2, while the integer
    // and the float begin again at 0.
    const uint32_t indices[] = {0, 1, 2, 0, 0};
    for (uint32_t i = 0; i < 5; ++i)
        expected.UInt(0x100 + i).UInt(0).UInt(types[i]).UInt(indices[i]);
    // The padding byte brings the integer count back to a multiple of four. The stores follow each
    // other as booleans, integers and floats, then three empty ones.
    expected.UInt(3).Bool(true).Bool(false).Bool(true).Byte(0);
    expected.UInt(1).Int(-7).UInt(1).Float(2.5f).UInt(0).UInt(0).UInt(0);
    EXPECT_EQ(WriteBlock(*controller, allocator), expected.Bytes());
}

// One machine of one state over two motion sets: the first plays a one-leaf tree (mirrored,
// so its flag is followed by three bytes of padding), the second nothing.
ControllerConstant* BuildTwoMotionSets(memory::Allocator& allocator)
{
    BlendTreeConstant* const tree = CreateSingleClipBlendTree(9, allocator);
    tree->m_NodeArray[0]->m_Mirror = true;
    // The null tree still takes a motion set; it is stored as index -1 and as an empty leaf info,
    // and no tree is written for it.
    BlendTreeConstant* const trees[] = {tree, nullptr};
    StateConstant* const state = CreateStateConstant(0, nullptr, 2.0f, true, false, 0.5f, 2, trees, 11, 12, 13, true, allocator);
    StateMachineConstant* const machine = CreateStateMachineConstant(1, &state, 0, 0, nullptr, 2, allocator);
    return CreateControllerConstant(0, nullptr, 1, &machine, nullptr, nullptr, allocator);
}

// The stream of BuildTwoMotionSets, with the given count before the leaf infos.
std::vector<uint8_t> TwoMotionSetBytes(uint32_t leafCount)
{
    ByteWriter out;
    out.UInt(0).UInt(1).UInt(1);
    out.UInt(0);                  // transitions
    // Index 0 is the place of the tree in the state's own tree array, which holds one tree
    // although there are two sets.
    out.UInt(2).Int(0).Int(-1);   // blend-tree indices
    out.UInt(leafCount);          // leaf infos: one leaf, then none
    // One leaf info is a count of IDs, the IDs and an offset: one ID, which is 9, at offset 0.
    out.UInt(1).UInt(9).UInt(0);
    if (leafCount > 1)
        out.UInt(0).UInt(0);
    out.UInt(1);                  // one tree of one node
    out.UInt(1);
    out.UInt(0).UInt(0xFFFFFFFF).UInt(0xFFFFFFFF);
    out.UInt(0).UInt(0);          // no children, no thresholds
    for (int i = 0; i < 5; ++i)   // five empty 2D arrays
        out.UInt(0);
    out.UInt(9).Float(1.0f).Float(0.0f).Bool(true).Align();
    out.UInt(0);                  // no blend events
    out.UInt(11).UInt(12).UInt(13).Float(2.0f).Float(0.5f).Bool(true).Bool(true).Bool(false).Align();
    out.UInt(0).UInt(0).UInt(2);  // any-state transitions, default state, motion sets
    out.UInt(0);
    EmptyValueStore(out);
    return out.Bytes();
}

TEST(ControllerBlockFormat, AStateStoresItsMotionSetCountBeforeBothArraysAndAnEmptySetAsMinusOne)
{
    memory::ChainedAllocator allocator(4096);
    ControllerConstant* const controller = BuildTwoMotionSets(allocator);
    EXPECT_EQ(WriteBlock(*controller, allocator), TwoMotionSetBytes(2));
}

// Two indices but one leaf info make the transfer return false. The state still ends up with one
// count for both arrays, here 1, so a loop over it stays inside each of them, and the leaf that
// was read keeps its clip 9.
TEST(ControllerBlockFormat, AStateWhoseTwoCountsDifferIsRejectedWithArraysOfOneLength)
{
    memory::ChainedAllocator allocator(4096);
    ControllerConstant* read = nullptr;
    EXPECT_FALSE(ReadBlock(TwoMotionSetBytes(1), allocator, read));
    const StateConstant& state = *read->m_StateMachineArray[0]->m_StateConstantArray[0];
    EXPECT_EQ(state.m_BlendTreeConstantIndexCount, 1u);
    EXPECT_EQ(state.m_LeafInfoArray[0].m_IDArray[0], 9u);
}

TEST(ControllerBlockFormat, ATwoDimensionalNodeOfThreeChildrenCarriesItsArraysInFull)
{
    memory::ChainedAllocator built(4096);
    ControllerConstant* const original = BuildBlend2d(built);
    memory::ChainedAllocator loaded(4096);
    ControllerConstant* read = nullptr;
    ASSERT_TRUE(ReadBlock(WriteBlock(*original, built), loaded, read));
    const BlendTreeConstant& tree = *read->m_StateMachineArray[0]->m_StateConstantArray[0]->m_BlendTreeConstantArray[0];
    ASSERT_EQ(tree.m_NodeCount, 4u);
    const BlendTreeNodeConstant& node = *tree.m_NodeArray[0];
    const Blend2dDataConstant& data = *node.m_Blend2dData;
    EXPECT_EQ(data.m_ChildPositionCount, 3u);
    EXPECT_EQ(data.m_ChildMagnitudeCount, 3u);
    EXPECT_EQ(data.m_ChildPairVectorCount, 9u);
    EXPECT_EQ(data.m_ChildPairAvgMagInvCount, 9u);
    ASSERT_EQ(data.m_ChildNeighborListCount, 3u);
    EXPECT_EQ(data.m_ChildNeighborListArray[0].m_NeighborCount, 2u);
    EXPECT_EQ(data.m_ChildNeighborListArray[2].m_NeighborCount, 0u);
    // These values follow from the builder's formulas: position 2 is (2, -2), and pair vector 8
    // starts with 0.5 * 8 = 4.
    EXPECT_EQ(data.m_ChildPositionArray[2].y, -2.0f);
    EXPECT_EQ(data.m_ChildPairVectorArray[8].x, 4.0f);
    // A 2D node carries an empty 1D record after reading, not a null one.
    EXPECT_EQ(node.m_Blend1dData->m_ChildThresholdCount, 0u);
    EXPECT_EQ(tree.m_BlendEventArrayConstant->m_Count, 2u);
    // Node 2 is the leaf made with i = 1, the only mirrored one.
    EXPECT_TRUE(tree.m_NodeArray[2]->m_Mirror);
}

TEST(ControllerBlockFormat, WritingNullRecordsWritesThemEmptyAndLeavesThemInTheBlock)
{
    memory::ChainedAllocator allocator(4096);
    // A bare record has neither a value table nor defaults. Writing puts empty ones in place, so
    // it changes the block, and both pointers can be followed afterwards.
    ControllerConstant* const controller = memory::NewRecord<ControllerConstant>(allocator);
    ByteWriter expected;
    expected.UInt(0).UInt(0).UInt(0);
    EmptyValueStore(expected);
    EXPECT_EQ(WriteBlock(*controller, allocator), expected.Bytes());
    ASSERT_FALSE(controller->m_Values.IsNull());
    ASSERT_FALSE(controller->m_DefaultValues.IsNull());
    EXPECT_EQ(controller->m_Values->m_Count, 0u);
    EXPECT_EQ(controller->m_DefaultValues->m_BoolCount, 0u);
}

TEST(ControllerBlockFormat, RecordsMadeByTheStreamStartAtTheirDefaults)
{
    memory::ChainedAllocator allocator(4096);
    EXPECT_EQ(ConstructConditionConstant(allocator)->m_ConditionMode, ConditionMode::If);
    const StateConstant& state = *ConstructStateConstant(allocator);
    EXPECT_EQ(state.m_Speed, 1.0f);
    EXPECT_TRUE(state.m_IKOnFeet);
    EXPECT_FALSE(state.m_Loop);
    EXPECT_FALSE(state.m_Mirror);
    const LayerConstant& layer = *ConstructLayerConstant(allocator);
    EXPECT_TRUE(layer.m_IKPass);
    EXPECT_FALSE(layer.m_SyncedLayerAffectsTiming);
    // Or-ing the two words tests both at once: the result is 0 only when neither has a bit set.
    EXPECT_EQ(layer.m_BodyMask.word0 | layer.m_BodyMask.word1, 0u);
    const BlendTreeNodeConstant& node = *ConstructBlendTreeNodeConstant(allocator);
    // All ones stands for no ID, since 0 is a valid clip ID.
    EXPECT_EQ(node.m_BlendEventID, 0xFFFFFFFFu);
    EXPECT_EQ(node.m_BlendEventYID, 0xFFFFFFFFu);
    EXPECT_EQ(node.m_ClipID, 0xFFFFFFFFu);
    EXPECT_EQ(node.m_Duration, 0.0f);

    // A transition the reader makes is atomic unless the stream says otherwise.
    ByteWriter transition;
    // Counts are nested: zero layers, then one machine, whose one state begins with its one
    // transition. Each record is written out in full before the next field of its owner.
    transition.UInt(0).UInt(1).UInt(1).UInt(1);                              // one machine, state, transition
    transition.UInt(0).UInt(0).UInt(0).UInt(0).Float(0).Float(0).Bool(true).Align(); // the transition
    transition.UInt(0).UInt(0).UInt(0);                                      // no motion sets, no trees
    transition.UInt(0).UInt(0).UInt(0).Float(1).Float(0).Bool(true).Bool(false).Bool(false).Align();
    transition.UInt(0).UInt(0).UInt(0).UInt(0);                              // machine's end, no values
    EmptyValueStore(transition);
    ControllerConstant* read = nullptr;
    ASSERT_TRUE(ReadBlock(transition.Bytes(), allocator, read));
    ASSERT_EQ(WriteBlock(*read, allocator), transition.Bytes());
    EXPECT_TRUE(read->m_StateMachineArray[0]->m_StateConstantArray[0]->m_TransitionConstantArray[0]->m_Atomic);
}

// After the count only four bytes are left, far too few for 0x40000000 layers. The count has to be
// checked against them before the array is made; the result is a length of 0 and a null pointer.
TEST(ControllerBlockFormat, ACountBeyondTheBytesLeftReadsNothingMore)
{
    ByteWriter out;
    out.UInt(0x40000000).UInt(0);
    memory::ChainedAllocator allocator(64);
    ControllerConstant* read = nullptr;
    ReadBlock(out.Bytes(), allocator, read);
    EXPECT_EQ(read->m_LayerCount, 0u);
    EXPECT_TRUE(read->m_LayerArray.IsNull());
}

// Each case breaks a single index in an otherwise sound block, so a failing case names the one
// check concerned.
struct IndexFaultCase
{
    const char* name;
    std::function<void(ControllerConstant&)> damage;
};

StateMachineConstant& Machine(ControllerConstant& controller)
{
    return *controller.m_StateMachineArray[0];
}

// The block has one machine, two states and two trees per state, so machine 1, state 2 and tree 2
// are each the first number past the end. That catches a check that is off by one; destination 5
// lies further out.
const IndexFaultCase kIndexFaults[] = {
    {"LayerStateMachine", [](ControllerConstant& c) { c.m_LayerArray[0]->m_StateMachineIndex = 1; }},
    {"DefaultState", [](ControllerConstant& c) { Machine(c).m_DefaultState = 2; }},
    {"Destination", [](ControllerConstant& c) { Machine(c).m_StateConstantArray[0]->m_TransitionConstantArray[0]->m_DestinationState = 2; }},
    {"AnyStateDestination", [](ControllerConstant& c) { Machine(c).m_AnyStateTransitionConstantArray[0]->m_DestinationState = 5; }},
    {"BlendTreeIndex", [](ControllerConstant& c) { Machine(c).m_StateConstantArray[1]->m_BlendTreeConstantIndexArray[0] = 2; }},
    {"LeafOffset", [](ControllerConstant& c) { Machine(c).m_StateConstantArray[1]->m_LeafInfoArray[1].m_IndexOffset = 2; }},
};

class ControllerBlockIndexFault : public testing::TestWithParam<IndexFaultCase>
{
};

// The block is checked before the damage as well, so the later result can only come from the
// changed index.
TEST_P(ControllerBlockIndexFault, IsFoundOnceReadAndASoundBlockPasses)
{
    memory::ChainedAllocator allocator(4096);
    ControllerConstant* const controller = BuildTransitions(allocator);
    EXPECT_EQ(CheckControllerConstant(*controller), nullptr);
    GetParam().damage(*controller);
    EXPECT_NE(CheckControllerConstant(*controller), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, ControllerBlockIndexFault, testing::ValuesIn(kIndexFaults),
                         [](const testing::TestParamInfo<IndexFaultCase>& info) { return std::string(info.param.name); });

TEST(ControllerBlockIndexFault, AChildBeforeItsNodeOrOutsideTheTreeIsFound)
{
    // Child 0 is the root itself and 4 is one past the last of the four nodes. Children must have
    // larger indices than their node, which rules out cycles, so a walk down the tree ends.
    for (uint32_t child : {0u, 4u})
    {
        // A fresh block per value keeps the first damage out of the second check.
        memory::ChainedAllocator allocator(4096);
        ControllerConstant* const controller = BuildBlend2d(allocator);
        Machine(*controller).m_StateConstantArray[0]->m_BlendTreeConstantArray[0]->m_NodeArray[0]->m_ChildIndices[1] = child;
        EXPECT_NE(CheckControllerConstant(*controller), nullptr) << child;
    }
}

// The node of the path, whose type must be `type`.
void ExpectNode(const TypeTree& root, const char* path, const char* type)
{
    const TypeTree* const node = TypeTree::FindByPath(root, path);
    // A failed ASSERT leaves only this helper, so the calling test goes on to its other paths.
    ASSERT_NE(node, nullptr) << path;
    EXPECT_EQ(std::string(node->m_Type.c_str()), type) << path;
}

class ControllerTypeTree : public ControllerTest
{
};

// The tree is built from a controller that has no block: the description must come from the record
// types alone, and neither a block nor any allocator memory may appear as a side effect.
TEST_F(ControllerTypeTree, DescribesEveryRecordWithoutABlockAndMakesNone)
{
    AnimatorController& controller = NewController();
    TypeTree tree;
    BuildObjectTypeTree(controller, tree);
    EXPECT_EQ(controller.GetAsset(), nullptr);
    EXPECT_EQ(controller.GetAllocator().GetHead(), nullptr);
    EXPECT_EQ(tree.m_Version, 2);
    ExpectNode(tree, "m_ControllerSize", "unsigned int");
    ExpectNode(tree, "m_Controller", "ControllerConstant");
    ExpectNode(tree, "m_Controller.m_LayerArray.Array.data", "OffsetPtr");
    ExpectNode(tree, "m_Controller.m_LayerArray.Array.data.data", "LayerConstant");
    // The cast is part of the stored field name, so the plain name finds nothing. Changing the
    // name would change the type tree.
    ExpectNode(tree, "m_Controller.m_LayerArray.Array.data.data.(int&)m_LayerBlendingMode", "int");
    EXPECT_EQ(TypeTree::FindByPath(tree, "m_Controller.m_LayerArray.Array.data.data.m_LayerBlendingMode"), nullptr);
    ExpectNode(tree, "m_Controller.m_LayerArray.Array.data.data.m_SkeletonMask.data.m_Data.Array.data", "SkeletonMaskElement");
    // Arrays of pointers need two steps named data, the first for the pointer and the second for
    // the record; leaf infos lie in their array directly and need one.
    const char* const state = "m_Controller.m_StateMachineArray.Array.data.data.m_StateConstantArray.Array.data.data";
    ExpectNode(tree, (std::string(state) + ".m_LeafInfoArray.Array.data").c_str(), "LeafInfoConstant");
    const std::string node = std::string(state) + ".m_BlendTreeConstantArray.Array.data.data.m_NodeArray.Array.data.data";
    ExpectNode(tree, node.c_str(), "BlendTreeNodeConstant");
    // The 1D record also goes by the type name Blend2dDataConstant; its threshold array is what
    // tells it apart.
    ExpectNode(tree, (node + ".m_Blend1dData.data").c_str(), "Blend2dDataConstant");
    ExpectNode(tree, (node + ".m_Blend1dData.data.m_ChildThresholdArray").c_str(), "vector");
    ExpectNode(tree, (node + ".m_Blend2dData.data.m_ChildPositionArray.Array.data").c_str(), "Vector2f");
    ExpectNode(tree, (node + ".m_Blend2dData.data.m_ChildNeighborListArray.Array.data").c_str(), "MotionNeighborList");
    ExpectNode(tree, "m_Controller.m_DefaultValues.data.m_PositionValues.Array.data", "float4");
    // The align flag matches the padding that the stream has after the booleans.
    const TypeTree* const bools = TypeTree::FindByPath(tree, "m_Controller.m_DefaultValues.data.m_BoolValues");
    ASSERT_NE(bools, nullptr);
    EXPECT_NE(bools->m_MetaFlags & kMetaFlagAlignBytes, 0u);
    ExpectNode(tree, "m_TOS.Array.data", "pair");
    ExpectNode(tree, "m_TOS.Array.data.first", "unsigned int");
    ExpectNode(tree, "m_TOS.Array.data.second", "string");
    ExpectNode(tree, "m_AnimationClips.Array.data", "PPtr<AnimationClip>");
}
}
