/*
 * Checks how a blend tree turns its input values into a list of weighted leaf clips. TreeRig owns
 * a tree with the records evaluated against it; it writes the axis values, computes the leaf list
 * and maps its entries back to child weights. Parameterised cases cover the 1D and 2D weighting
 * rules, and single tests alter a built tree to reach fallbacks, limits and damaged data. The
 * later tests cover leaf counting, the bound on active leaves and creation without enough memory.
 * The fixture expects every block back after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ControllerBuilders.h"
#include "Runtime/Animation/Eval/Controller/BlendTreeWeights.h"
#include "TestAllocators.h"

namespace
{
using namespace velmoro;
using test::ConstantBuilder;

constexpr uint32_t kX = 11, kY = 12;
constexpr float kPi = 3.14159265358979f;

// One tree with its per-animator and scratch records, in a counting allocator.
class TreeRig
{
public:
    // Takes over the tree, which the destructor destroys. The member named tree is a reference to
    // it, while inside the initialiser list the name means the pointer parameter. Members are set
    // up in the order of their declaration, with the allocator first.
    TreeRig(test::CountingAllocator& allocator, BlendTreeConstant* tree, uint32_t capacity = 8)
        : m_Allocator(allocator)
        , tree(*tree)
        , instance(*CreateBlendTreeInstance(*tree, allocator))
        , list(*CreateLeafList(capacity, allocator))
        , scratch(*CreateBlendTreeWeightScratch(*tree, allocator))
        , inputs(tree->m_BlendEventArrayConstant.IsNull() ? nullptr : CreateValueArray(*tree->m_BlendEventArrayConstant, allocator))
    {
        // With every clip one second long, the list's duration equals the sum of the listed
        // weights unless a test sets other lengths.
        for (uint32_t leaf = 0; leaf < instance.leafCount; ++leaf)
            instance.leafClipLengths[leaf] = 1.0f;
    }
    ~TreeRig()
    {
        // Everything built from the tree goes before the tree itself. The inputs are null for a
        // tree without a blend event array, and that null is passed on here.
        DestroyValueArray(inputs, m_Allocator);
        DestroyBlendTreeWeightScratch(&scratch, m_Allocator);
        DestroyLeafList(&list, m_Allocator);
        DestroyBlendTreeInstance(&instance, m_Allocator);
        DestroyBlendTreeConstant(&tree, m_Allocator);
    }

    // The weight each leaf clip gets (0 when it has no entry) for the axis values.
    std::vector<float> Weights(float x, float y = 0.0f)
    {
        Compute(x, y);
        // Leaves without an entry keep the 0 set here. The clip ID minus 100 is the index, so
        // trees given to this method must number their clips from 100 in leaf order; a lower ID
        // would wrap around and write out of range.
        std::vector<float> weights(instance.leafCount, 0.0f);
        for (uint32_t k = 0; k < list.capacity && list.entries[k].clipID != kNoClipID; ++k)
            weights[list.entries[k].clipID - 100] = list.entries[k].weight;
        return weights;
    }
    // Value 0 is x and value 1 is y. A 1D tree has a single value and drops y, and a tree without
    // inputs ignores both and passes null on.
    void Compute(float x, float y = 0.0f)
    {
        if (inputs != nullptr)
        {
            inputs->m_FloatValues[0] = x;
            if (inputs->m_FloatCount > 1)
                inputs->m_FloatValues[1] = y;
        }
        ComputeLeafList(tree, inputs, &instance, list, scratch);
    }
    // The list ends at the first entry without a clip ID or, when it is full, at its capacity.
    // Testing the capacity first keeps a full list from being read past its end.
    uint32_t EntryCount() const
    {
        uint32_t count = 0;
        while (count < list.capacity && list.entries[count].clipID != kNoClipID)
            ++count;
        return count;
    }

private:
    test::CountingAllocator& m_Allocator;

public:
    BlendTreeConstant& tree;
    BlendTreeInstance& instance;
    LeafList& list;
    BlendTreeWeightScratch& scratch;
    ValueArray* inputs;
};

class BlendTreeTest : public testing::Test
{
protected:
    // Runs after the test body, when the rigs declared there are already gone, so a block still
    // live at this point was leaked.
    void TearDown() override { EXPECT_EQ(0u, m_Allocator.LiveBlocks()); }

    static void ExpectWeights(const std::vector<float>& expected, const std::vector<float>& actual, float tolerance = 1e-5f)
    {
        // A differing size leaves this helper at once, which keeps the loop within both vectors.
        ASSERT_EQ(expected.size(), actual.size());
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(expected[i], actual[i], tolerance) << "child " << i;
    }

    test::CountingAllocator m_Allocator;
    // Has to be declared after the allocator, since members are initialised in that order and the
    // builder is given the allocator.
    ConstantBuilder m_Build{m_Allocator};
};

// Weights of 1D children over a threshold table.
struct OneDCase
{
    std::vector<float> thresholds;
    float x;
    std::vector<float> expected;
};

class OneDTest : public BlendTreeTest, public testing::WithParamInterface<OneDCase>
{
};

TEST_P(OneDTest, NeighbouringThresholdsShareTheInput)
{
    const OneDCase& c = GetParam();
    std::vector<uint32_t> clips;
    for (size_t i = 0; i < c.thresholds.size(); ++i)
        clips.push_back(100 + static_cast<uint32_t>(i));
    TreeRig rig(m_Allocator, m_Build.OneD(kX, c.thresholds, clips));
    ExpectWeights(c.expected, rig.Weights(c.x));
}

// Between thresholds a and b the upper child gets (x - a) / (b - a) and the lower child the rest:
// 0.25 between 0 and 1 gives 0.25 and 0.75. Beyond either end the outermost child takes
// everything, so 5 goes wholly to threshold 2 and -3 to threshold 0. A lone child has full weight
// for any input.
INSTANTIATE_TEST_SUITE_P(Thresholds, OneDTest,
                         testing::Values(OneDCase{{0.0f, 1.0f, 2.0f}, 1.5f, {0.0f, 0.5f, 0.5f}},
                                         OneDCase{{0.0f, 1.0f, 2.0f}, 5.0f, {0.0f, 0.0f, 1.0f}},
                                         OneDCase{{0.0f, 1.0f, 2.0f}, -3.0f, {1.0f, 0.0f, 0.0f}},
                                         OneDCase{{0.0f, 1.0f, 2.0f}, 1.0f, {0.0f, 1.0f, 0.0f}},
                                         OneDCase{{0.0f, 1.0f, 2.0f}, 0.25f, {0.75f, 0.25f, 0.0f}},
                                         OneDCase{{2.0f}, -7.0f, {1.0f}},
                                         OneDCase{{2.0f}, 9.0f, {1.0f}},
                                         // Of two equal thresholds the second carries the weight.
                                         OneDCase{{0.0f, 1.0f, 1.0f, 2.0f}, 1.0f, {0.0f, 0.0f, 1.0f, 0.0f}},
                                         OneDCase{{0.0f, 1.0f, 1.0f, 2.0f}, 1.5f, {0.0f, 0.0f, 0.5f, 0.5f}},
                                         OneDCase{{1.0f, 1.0f}, 1.0f, {0.0f, 1.0f}}));

// Weights of 2D children for an input.
struct TwoDCase
{
    const char* name;
    BlendType type;
    std::vector<Vector2f> positions;
    float x, y;
    std::vector<float> expected;
};

class TwoDTest : public BlendTreeTest, public testing::WithParamInterface<TwoDCase>
{
};

TEST_P(TwoDTest, ChildWeightsOfTheInput)
{
    const TwoDCase& c = GetParam();
    std::vector<uint32_t> clips;
    for (size_t i = 0; i < c.positions.size(); ++i)
        clips.push_back(100 + static_cast<uint32_t>(i));
    TreeRig rig(m_Allocator, m_Build.TwoD(c.type, kX, kY, c.positions, clips));
    ExpectWeights(c.expected, rig.Weights(c.x, c.y));
}

// Four unit directions and no child at the origin, so the simple type has to spread any weight
// left over among the children.
const std::vector<Vector2f> kCross = {{1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}, {0.0f, -1.0f}};
// The fifth child sits at the origin and takes what the directions leave: an input of (0.25, 0)
// gives 0.25 to the right-hand child and 0.75 to the centre.
const std::vector<Vector2f> kCrossAndCentre = {{1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}, {0.0f, -1.0f}, {0.0f, 0.0f}};
// Children at the corners of a right triangle. For an input of (0.25, 0.25) the unscaled weights
// are 0.75, 0.25 and 0.25; divided by their sum of 1.25 they become 0.6, 0.2 and 0.2.
const std::vector<Vector2f> kTriangle = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}};

INSTANTIATE_TEST_SUITE_P(
    Inputs, TwoDTest,
    testing::Values(
        TwoDCase{"SimpleBetweenTwoDirections", BlendType::SimpleDirectional2D, kCrossAndCentre, 0.5f, 0.5f, {0.5f, 0.5f, 0.0f, 0.0f, 0.0f}},
        TwoDCase{"SimpleTowardTheCentre", BlendType::SimpleDirectional2D, kCrossAndCentre, 0.25f, 0.0f, {0.25f, 0.0f, 0.0f, 0.0f, 0.75f}},
        TwoDCase{"SimpleAtTheCentre", BlendType::SimpleDirectional2D, kCrossAndCentre, 0.0f, 0.0f, {0.0f, 0.0f, 0.0f, 0.0f, 1.0f}},
        TwoDCase{"SimpleBeyondTheDirections", BlendType::SimpleDirectional2D, kCrossAndCentre, 2.0f, 2.0f, {0.5f, 0.5f, 0.0f, 0.0f, 0.0f}},
        TwoDCase{"SimpleWithoutCentreSharesTheRest", BlendType::SimpleDirectional2D, kCross, 0.2f, 0.2f, {0.35f, 0.35f, 0.15f, 0.15f}},
        TwoDCase{"SimpleOriginWithoutCentre", BlendType::SimpleDirectional2D, kCross, 0.0f, 0.0f, {0.25f, 0.25f, 0.25f, 0.25f}},
        TwoDCase{"SimpleTwoCentresGiveNothing", BlendType::SimpleDirectional2D, {{1.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}}, 0.5f, 0.0f,
                 {0.0f, 0.0f, 0.0f}},
        TwoDCase{"SimpleOneChild", BlendType::SimpleDirectional2D, {{1.0f, 0.0f}}, -3.0f, 2.0f, {1.0f}},
        // Opposite directions are parallel: no share for either, the rest for both.
        TwoDCase{"SimpleParallelDirections", BlendType::SimpleDirectional2D, {{1.0f, 0.0f}, {-1.0f, 0.0f}}, 0.5f, 0.5f, {0.5f, 0.5f}},
        TwoDCase{"CartesianOnAChild", BlendType::FreeformCartesian2D, kTriangle, 0.0f, 0.0f, {1.0f, 0.0f, 0.0f}},
        TwoDCase{"CartesianBetweenTwo", BlendType::FreeformCartesian2D, kTriangle, 0.5f, 0.0f, {0.5f, 0.5f, 0.0f}},
        TwoDCase{"CartesianInside", BlendType::FreeformCartesian2D, kTriangle, 0.25f, 0.25f, {0.6f, 0.2f, 0.2f}},
        TwoDCase{"DirectionalOnAChild", BlendType::FreeformDirectional2D, kCross, 1.0f, 0.0f, {1.0f, 0.0f, 0.0f, 0.0f}},
        TwoDCase{"DirectionalBetweenTwo", BlendType::FreeformDirectional2D, kCross, 0.70710678f, 0.70710678f, {0.5f, 0.5f, 0.0f, 0.0f}}),
    [](const testing::TestParamInfo<TwoDCase>& info) { return std::string(info.param.name); });

TEST_F(BlendTreeTest, FreeformCartesianWithoutAnyWeightSharesEqually)
{
    // Steep bands on both sides of the input leave neither child any weight.
    TreeRig rig(m_Allocator, m_Build.TwoD(BlendType::FreeformCartesian2D, kX, kY, {{0.0f, 0.0f}, {1.0f, 0.0f}}, {100, 101}));
    // In the two-by-two table of child pairs, entries 1 and 2 are the pairs of different children.
    // The input is 0.5 from each child, and 1 - 0.5 * 4 = -1 leaves nothing for either, so the
    // weight falls back to one half each.
    Blend2dDataConstant& data = *rig.tree.m_NodeArray[0]->m_Blend2dData;
    data.m_ChildPairAvgMagInvArray[1] = 4.0f;
    data.m_ChildPairAvgMagInvArray[2] = 4.0f;
    ExpectWeights({0.5f, 0.5f}, rig.Weights(0.5f, 0.0f));
}

TEST_F(BlendTreeTest, FreeformDirectionalBoundsEachChildByItsWholeAngle)
{
    // Without neighbours a child's weight is its bound 1 − |θ|/π, θ not cut to whole radians.
    TreeRig rig(m_Allocator, m_Build.TwoD(BlendType::FreeformDirectional2D, kX, kY, {{1.0f, 0.0f}, {-1.0f, 0.0f}}, {100, 101}));
    Blend2dDataConstant& data = *rig.tree.m_NodeArray[0]->m_Blend2dData;
    // A neighbour count of 0 takes away the limits set by other children, so only the bound by
    // angle is left.
    data.m_ChildNeighborListArray[0].m_NeighborCount = 0;
    data.m_ChildNeighborListArray[1].m_NeighborCount = 0;
    // The input lies 0.5 radians from the first child and π - 0.5 from the second, which gives
    // about 0.84 and 0.16. Angles cut to 0 and 2 whole radians would give 1 and 0.36 before
    // scaling, clearly different shares.
    const float first = 1.0f - 0.5f / kPi, second = 1.0f - (kPi - 0.5f) / kPi;
    ExpectWeights({first / (first + second), second / (first + second)}, rig.Weights(std::cos(0.5f), std::sin(0.5f)));
}

TEST_F(BlendTreeTest, UnknownBlendTypesAndMissingDataWeightNoChild)
{
    TreeRig unknown(m_Allocator, m_Build.OneD(kX, {0.0f, 1.0f}, {100, 101}));
    // The value 7 stands for no known blend type. The children then get no entries at all, rather
    // than entries of weight 0.
    unknown.tree.m_NodeArray[0]->m_BlendType = static_cast<BlendType>(7);
    ExpectWeights({0.0f, 0.0f}, unknown.Weights(0.5f));
    EXPECT_EQ(0u, unknown.EntryCount());

    TreeRig shortData(m_Allocator, m_Build.OneD(kX, {0.0f, 1.0f}, {100, 101}));
    // The node still has two children but now just one threshold. The result must be no weight for
    // either child, not a read past the table.
    shortData.tree.m_NodeArray[0]->m_Blend1dData->m_ChildThresholdCount = 1;
    ExpectWeights({0.0f, 0.0f}, shortData.Weights(0.5f));
}

TEST_F(BlendTreeTest, TheLeafListCarriesWeightsFlagsAndTheWeightedLength)
{
    TreeRig rig(m_Allocator, m_Build.OneD(kX, {0.0f, 1.0f, 2.0f}, {100, 101, 102}));
    // Node 0 is the root and the leaves follow it, so node 3 is the third leaf, with clip 102 and
    // leaf index 2. The negative duration is what marks it as reversed.
    BlendTreeNodeConstant& reversed = *rig.tree.m_NodeArray[3];
    reversed.m_Duration = -1.0f;
    reversed.m_Mirror = true;
    reversed.m_CycleOffset = 0.25f;
    rig.instance.leafClipLengths[1] = 2.0f;
    rig.instance.leafClipLengths[2] = 4.0f;
    rig.Compute(1.5f);
    // At 1.5 the first leaf has no weight and gets no entry, so the list starts with clip 101 and
    // has no gaps.
    ASSERT_EQ(2u, rig.EntryCount());
    EXPECT_EQ(101u, rig.list.entries[0].clipID);
    EXPECT_FALSE(rig.list.entries[0].reverse);
    EXPECT_EQ(102u, rig.list.entries[1].clipID);
    EXPECT_TRUE(rig.list.entries[1].reverse);
    EXPECT_TRUE(rig.list.entries[1].mirror);
    EXPECT_EQ(0.25f, rig.list.entries[1].cycleOffset);
    // The reversed leaf still adds its positive length.
    EXPECT_FLOAT_EQ(0.5f * 2.0f + 0.5f * 4.0f, rig.list.duration);
}

TEST_F(BlendTreeTest, WithoutAWeightedLeafTheListIsEmptyAndLastsOneSecond)
{
    TreeRig rig(m_Allocator, m_Build.OneD(kX, {0.0f, 1.0f}, {100, 101}));
    rig.tree.m_NodeArray[0]->m_BlendType = static_cast<BlendType>(9);
    rig.Compute(0.5f);
    EXPECT_EQ(0u, rig.EntryCount());
    // The length falls back to one second instead of staying at 0.
    EXPECT_EQ(1.0f, rig.list.duration);

    // A tree without nodes has no blend event array either, so this also covers a computation with
    // null inputs.
    BlendTreeConstant* const empty = CreateBlendTreeConstant(nullptr, 0, nullptr, m_Allocator);
    TreeRig none(m_Allocator, empty);
    none.Compute(0.0f);
    EXPECT_EQ(0u, none.EntryCount());
    EXPECT_EQ(1.0f, none.list.duration);
}

TEST_F(BlendTreeTest, TheListTakesNoMoreEntriesThanItsCapacity)
{
    // The last argument gives the list room for one entry, although all four children have weight
    // for this input.
    TreeRig rig(m_Allocator, m_Build.TwoD(BlendType::SimpleDirectional2D, kX, kY, kCross, {100, 101, 102, 103}), 1);
    rig.Compute(0.2f, 0.2f);
    EXPECT_EQ(1u, rig.EntryCount());
    EXPECT_EQ(100u, rig.list.entries[0].clipID);
    // Leaves that find no room add nothing to the length, and the stored weight is not scaled up:
    // 0.35 times one second.
    EXPECT_FLOAT_EQ(0.35f, rig.list.duration);
}

TEST_F(BlendTreeTest, ChildIndicesOutsideTheTreeAreSkipped)
{
    TreeRig rig(m_Allocator, m_Build.OneD(kX, {0.0f, 1.0f}, {100, 101}));
    // The tree has three nodes, so index 1000 points outside it. An input of 1 gives this child
    // the full weight, and skipping it therefore leaves the list empty.
    rig.tree.m_NodeArray[0]->m_ChildIndices[1] = 1000;
    rig.Compute(1.0f);
    EXPECT_EQ(0u, rig.EntryCount());
    EXPECT_EQ(1.0f, rig.list.duration);
}

TEST_F(BlendTreeTest, TheSingleClipTreeIsOneLeafOfFullWeight)
{
    TreeRig rig(m_Allocator, CreateSingleClipBlendTree(100, m_Allocator));
    ASSERT_EQ(1u, rig.tree.m_NodeCount);
    const BlendTreeNodeConstant& leaf = *rig.tree.m_NodeArray[0];
    EXPECT_EQ(100u, leaf.m_ClipID);
    EXPECT_EQ(1.0f, leaf.m_Duration);
    EXPECT_EQ(0.0f, leaf.m_CycleOffset);
    EXPECT_FALSE(leaf.m_Mirror);
    EXPECT_EQ(0u, leaf.m_ChildCount);
    EXPECT_TRUE(rig.tree.m_BlendEventArrayConstant.IsNull());
    // One leaf of weight 1 makes the duration equal to the clip's own length.
    rig.instance.leafClipLengths[0] = 3.0f;
    rig.Compute(0.0f);
    ASSERT_EQ(1u, rig.EntryCount());
    EXPECT_EQ(1.0f, rig.list.entries[0].weight);
    EXPECT_EQ(3.0f, rig.list.duration);
}

TEST_F(BlendTreeTest, LeavesAreCountedAndListedInNodeOrder)
{
    // The IDs are deliberately out of numerical order, so a sorted list would fail. No rig takes
    // this tree, so the test destroys it itself.
    BlendTreeConstant* const tree = m_Build.OneD(kX, {0.0f, 1.0f, 2.0f}, {105, 103, 104});
    EXPECT_EQ(3u, CountLeaves(*tree));
    // The array must have room for as many IDs as CountLeaves reports, since no size is passed
    // along with it.
    uint32_t ids[3] = {};
    CollectLeafClipIDs(*tree, ids);
    EXPECT_EQ(105u, ids[0]);
    EXPECT_EQ(103u, ids[1]);
    EXPECT_EQ(104u, ids[2]);
    DestroyBlendTreeConstant(tree, m_Allocator);
}

// A root 1D node over a leaf, a 2D node of `inner` leaves and another leaf.
BlendTreeConstant* NestedTree(memory::Allocator& allocator, uint32_t inner, bool rootClip)
{
    std::vector<BlendTreeNodeConstant*> nodes;
    BlendTreeNodeConstant* const root = CreateBlendTreeNodeConstant(3, allocator);
    root->m_ChildIndices[0] = 1;
    root->m_ChildIndices[1] = 2;
    // Indices refer to the order in which the nodes are appended: root 0, first leaf 1, the 2D
    // node 2, its leaves from 3, then the last leaf. With three inner leaves the last one is node
    // 6 of seven.
    root->m_ChildIndices[2] = 3 + inner;
    if (rootClip)
        root->m_ClipID = 99;
    nodes.push_back(root);
    nodes.push_back(CreateBlendTreeNodeConstant(0, allocator));
    nodes.back()->m_ClipID = 100;
    BlendTreeNodeConstant* const middle = CreateBlendTreeNodeConstant(inner, allocator);
    middle->m_BlendType = BlendType::FreeformCartesian2D;
    nodes.push_back(middle);
    for (uint32_t i = 0; i < inner; ++i)
    {
        middle->m_ChildIndices[i] = 3 + i;
        nodes.push_back(CreateBlendTreeNodeConstant(0, allocator));
        nodes.back()->m_ClipID = 101 + i;
    }
    nodes.push_back(CreateBlendTreeNodeConstant(0, allocator));
    nodes.back()->m_ClipID = 200;
    // The vector ends with this function, but the nodes live on in the tree. The caller destroys
    // the tree with the same allocator.
    return CreateBlendTreeConstant(nodes.data(), static_cast<uint32_t>(nodes.size()), nullptr, allocator);
}

TEST_F(BlendTreeTest, AOneDNodeKeepsItsBestNeighbouringPairActive)
{
    struct Case
    {
        uint32_t inner;
        bool rootClip;
        uint32_t expected;
    };
    // The best pair of neighbours counts: the single leaf and the 2D node give 1 + 3 = 4, or 1 + 1
    // = 2 with one inner leaf. Without inner leaves the 2D node adds 0, which leaves 1. A clip on
    // the 1D root does not raise the count, as the third case shows.
    for (const Case c : {Case{3, false, 4}, Case{0, false, 1}, Case{0, true, 1}, Case{1, false, 2}})
    {
        BlendTreeConstant* const tree = NestedTree(m_Allocator, c.inner, c.rootClip);
        EXPECT_EQ(c.expected, MaxActiveLeaves(*tree)) << c.inner << " inner leaves";
        DestroyBlendTreeConstant(tree, m_Allocator);
    }
    // Any other node counts all of its children and itself when it has a clip.
    BlendTreeConstant* const twoD = m_Build.TwoD(BlendType::SimpleDirectional2D, kX, kY, kCross, {100, 101, 102, 103});
    EXPECT_EQ(4u, MaxActiveLeaves(*twoD));
    twoD->m_NodeArray[0]->m_ClipID = 7;
    EXPECT_EQ(5u, MaxActiveLeaves(*twoD));
    DestroyBlendTreeConstant(twoD, m_Allocator);
    BlendTreeConstant* const leaf = CreateSingleClipBlendTree(1, m_Allocator);
    EXPECT_EQ(1u, MaxActiveLeaves(*leaf));
    DestroyBlendTreeConstant(leaf, m_Allocator);
}

TEST_F(BlendTreeTest, CreationThatRunsOutOfMemoryGivesBackWhatItTook)
{
    // Each round allows one more allocation than the last, so creation breaks off at successive
    // steps. Both objects draw on the same budget, so the first may succeed while the second
    // fails.
    for (int budget = 0; budget < 12; ++budget)
    {
        m_Allocator.FailAfter(budget);
        const uint32_t neighbours[] = {1, 1};
        Blend2dDataConstant* const data = CreateBlend2dDataConstant(2, neighbours, m_Allocator);
        BlendTreeConstant* const tree = CreateSingleClipBlendTree(5, m_Allocator);
        // The limit is lifted before anything is destroyed. Either pointer may be null at this
        // point, so both destroy functions have to accept null.
        m_Allocator.FailAfter(-1);
        DestroyBlend2dDataConstant(data, m_Allocator);
        DestroyBlendTreeConstant(tree, m_Allocator);
        EXPECT_EQ(0u, m_Allocator.LiveBlocks()) << budget;
    }
}
}
