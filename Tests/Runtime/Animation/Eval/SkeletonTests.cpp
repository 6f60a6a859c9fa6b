/*
 * Checks the creation of skeletons and poses, the conversion between local and global poses for
 * whole skeletons and for chains, and the copies and index maps that link different skeletons.
 * Tests build skeletons from parent lists through the fixture, which records them and their poses
 * so that TearDown can destroy them and then check the allocator's balance. Results are compared
 * bit for bit where data is copied or the same arithmetic is repeated, and within a tolerance
 * where a conversion is undone or composed by another route.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "EvalTestMath.h"
#include "Runtime/Animation/Eval/Human/Skeleton.h"
#include "TestAllocators.h"

namespace
{
using namespace velmoro;
using math::float4;
using math::xform;
using test::AxisAngle;
using test::CountingAllocator;
using test::Near;
using test::Transform;

// Compares bytes, so unlike == it tells 0.0 from -0.0 and accepts equal NaN patterns.
bool BitEqual(const xform& a, const xform& b)
{
    return std::memcmp(&a, &b, sizeof(xform)) == 0;
}

// A skeleton built from a parent list, each node's ID given, with a pose of matching count.
class SkeletonFixture : public testing::Test
{
protected:
    // ids needs at least as many entries as parents. The lists used in these tests put each parent
    // before its children.
    Skeleton* MakeSkeleton(const std::vector<int32_t>& parents, const std::vector<uint32_t>& ids)
    {
        Skeleton* const skeleton = CreateSkeleton(static_cast<uint32_t>(parents.size()), 0, m_Allocator);
        for (size_t i = 0; i < parents.size(); ++i)
        {
            skeleton->m_Node[i].m_ParentId = parents[i];
            skeleton->m_ID[i] = ids[i];
        }
        // TearDown destroys what is listed here. A skeleton made without MakeSkeleton has to be
        // added by hand, or it counts as a leak.
        m_Skeletons.push_back(skeleton);
        return skeleton;
    }
    SkeletonPose* MakePose(const Skeleton& skeleton)
    {
        SkeletonPose* const pose = CreateSkeletonPose(skeleton, m_Allocator);
        m_Poses.push_back(pose);
        return pose;
    }
    // Five nodes, 0 the root: 1 and 4 under it, 2 and 3 under 1; non-uniform scales everywhere.
    Skeleton* MakeTree()
    {
        Skeleton* const skeleton = MakeSkeleton({-1, 0, 1, 1, 0}, {10, 11, 12, 13, 14});
        // Besides returning the skeleton this sets m_Local, which is null until then, so a test
        // calls MakeTree before it reads m_Local.
        m_Local = MakePose(*skeleton);
        const xform locals[] = {
            Transform(float4(0.5f, 1, -2, 0), AxisAngle(0, 1, 0, 0.3f), float4(1, 2, 0.5f, 1)),
            Transform(float4(0, 1.5f, 0, 0), AxisAngle(0.6f, 0, 0.8f, -0.9f), float4(3, 1, 1.5f, 1)),
            Transform(float4(0.2f, 0.7f, 0.1f, 0), AxisAngle(1, 0, 0, 1.4f), float4(0.5f, 0.5f, 2, 1)),
            Transform(float4(-0.4f, 0.3f, 0.9f, 0), AxisAngle(0, 0, 1, 2.2f), float4(1, 1, 1, 1)),
            Transform(float4(1, 0, 0, 0), AxisAngle(0, 1, 0, -2.5f), float4(2, 2, 2, 1)),
        };
        for (uint32_t i = 0; i < 5; ++i)
            m_Local->m_X[i] = locals[i];
        return skeleton;
    }
    void TearDown() override
    {
        for (SkeletonPose* pose : m_Poses)
            DestroySkeletonPose(pose, m_Allocator);
        for (Skeleton* skeleton : m_Skeletons)
            DestroySkeleton(skeleton, m_Allocator);
        // With the recorded objects gone, a block still alive is a leak, and a null deallocation
        // means that an empty array was handed to the allocator. Both are checked after each test
        // that uses the fixture.
        EXPECT_EQ(0u, m_Allocator.LiveBlocks());
        EXPECT_EQ(0, m_Allocator.NullDeallocations());
    }

    CountingAllocator m_Allocator;
    std::vector<Skeleton*> m_Skeletons;
    std::vector<SkeletonPose*> m_Poses;
    SkeletonPose* m_Local = nullptr;
};

TEST_F(SkeletonFixture, NewSkeletonsAndPosesHoldDefaults)
{
    // Made directly because MakeSkeleton asks for no frames and this test needs two.
    Skeleton* const skeleton = CreateSkeleton(3, 2, m_Allocator);
    m_Skeletons.push_back(skeleton);
    ASSERT_NE(nullptr, skeleton);
    EXPECT_EQ(3u, skeleton->m_Count);
    EXPECT_EQ(2u, skeleton->m_AxesCount);
    for (uint32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(-1, skeleton->m_Node[i].m_ParentId);
        EXPECT_EQ(-1, skeleton->m_Node[i].m_AxesId);
    }
    const Axes& axes = skeleton->m_AxesArray[1];
    EXPECT_EQ(float4(0, 0, 0, 1), axes.m_PreQ);
    EXPECT_EQ(float4(0, 0, 0, 1), axes.m_PostQ);
    EXPECT_EQ(float4(1, 1, 1, 1), axes.m_Sgn);
    // The default limits are reversed, with the minimum at 1 and the maximum at -1. These are the
    // signs for which the muscle tests expect a limit not to be applied.
    EXPECT_EQ(float4(1, 1, 1, 1), axes.m_Limit.m_Min);
    EXPECT_EQ(float4(-1, -1, -1, -1), axes.m_Limit.m_Max);
    EXPECT_EQ(1.0f, axes.m_Length);
    EXPECT_EQ(3u, axes.m_Type);

    const SkeletonPose* const pose = MakePose(*skeleton);
    ASSERT_EQ(3u, pose->m_Count);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_TRUE(BitEqual(xform(), pose->m_X[i]));
    // The array, not just the record that refers to it, has to start on a 16-byte boundary for its
    // float4 data.
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(pose->m_X.Get()) % 16);
}

TEST_F(SkeletonFixture, AnEmptySkeletonAllocatesNoArrays)
{
    Skeleton* const skeleton = CreateSkeleton(0, 0, m_Allocator);
    m_Skeletons.push_back(skeleton);
    // The one allocation is the skeleton record itself; the three arrays with a count of zero stay
    // null.
    EXPECT_EQ(1, m_Allocator.Allocations());
    EXPECT_TRUE(skeleton->m_Node.IsNull());
    EXPECT_TRUE(skeleton->m_ID.IsNull());
    EXPECT_TRUE(skeleton->m_AxesArray.IsNull());
    EXPECT_TRUE(MakePose(*skeleton)->m_X.IsNull());
}

TEST_F(SkeletonFixture, CreationThatRunsOutOfMemoryGivesBackWhatItTook)
{
    // A skeleton with nodes and frames takes four blocks: the record and its node, ID and axes
    // arrays. Granting 0 to 3 of them makes each one fail in turn, and the blocks taken before the
    // failure have to be given back.
    for (int granted = 0; granted < 4; ++granted)
    {
        m_Allocator.FailAfter(granted);
        EXPECT_EQ(nullptr, CreateSkeleton(4, 2, m_Allocator)) << granted;
        EXPECT_EQ(0u, m_Allocator.LiveBlocks()) << granted;
    }
    m_Allocator.FailAfter(-1);
}

TEST_F(SkeletonFixture, LocalToGlobalAndBackReproducesThePose)
{
    const Skeleton* const skeleton = MakeTree();
    SkeletonPose* const global = MakePose(*skeleton);
    SkeletonPose* const local = MakePose(*skeleton);
    SkeletonPoseComputeGlobal(*skeleton, *m_Local, *global);
    // The root has no parent to multiply by, so its transform is copied unchanged.
    EXPECT_TRUE(BitEqual(m_Local->m_X[0], global->m_X[0]));
    // Node 2 hangs under node 1, which hangs under the root, so its global transform is the
    // product in that order, parents on the left.
    const xform node2 = math::xformMul(math::xformMul(m_Local->m_X[0], m_Local->m_X[1]), m_Local->m_X[2]);
    EXPECT_TRUE(Near(node2, global->m_X[2], 1e-5f));

    SkeletonPoseComputeLocal(*skeleton, *global, *local);
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_TRUE(Near(m_Local->m_X[i], local->m_X[i], 1e-5f)) << "node " << i;

    // In place, in both directions.
    SkeletonPose* const inPlace = MakePose(*skeleton);
    // The conversion overwrites its input when both poses are the same, so it works on a copy and
    // m_Local stays intact.
    SkeletonPoseCopy(*m_Local, *inPlace);
    // A child is multiplied by its parent's global transform, so in place the parent has to be
    // converted first. A wrong order would use the parent's local transform for nodes 2 and 3.
    SkeletonPoseComputeGlobal(*skeleton, *inPlace, *inPlace);
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_TRUE(BitEqual(global->m_X[i], inPlace->m_X[i])) << "node " << i;
    // The way back needs the opposite order: a child divides out its parent's global transform,
    // which is lost once the parent has become local.
    SkeletonPoseComputeLocal(*skeleton, *inPlace, *inPlace);
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_TRUE(BitEqual(local->m_X[i], inPlace->m_X[i])) << "node " << i;
}

TEST_F(SkeletonFixture, AOneNodeSkeletonIsItsOwnGlobalPose)
{
    const Skeleton* const skeleton = MakeSkeleton({-1}, {1});
    SkeletonPose* const local = MakePose(*skeleton);
    SkeletonPose* const global = MakePose(*skeleton);
    SkeletonPose* const back = MakePose(*skeleton);
    local->m_X[0] = Transform(float4(1, 2, 3, 0), AxisAngle(0, 1, 0, 0.5f), float4(2, 3, 4, 1));
    SkeletonPoseComputeGlobal(*skeleton, *local, *global);
    SkeletonPoseComputeLocal(*skeleton, *global, *back);
    // A single root passes through both conversions as a plain copy, so even its uneven scale
    // returns bit for bit.
    EXPECT_TRUE(BitEqual(local->m_X[0], global->m_X[0]));
    EXPECT_TRUE(BitEqual(local->m_X[0], back->m_X[0]));
}

TEST_F(SkeletonFixture, AChainConversionTouchesOnlyTheChain)
{
    const Skeleton* const skeleton = MakeTree();
    SkeletonPose* const global = MakePose(*skeleton);
    SkeletonPoseComputeGlobal(*skeleton, *m_Local, *global);

    // Node 0 is global already (the root's local is its global); make 1 and 2 global in place.
    SkeletonPose* const pose = MakePose(*skeleton);
    SkeletonPoseCopy(*m_Local, *pose);
    // The chain runs from node 2 up to node 1, both included. Nodes 3 and 4 lie off it and must
    // stay local, although node 3 shares node 1 as its parent.
    SkeletonPoseComputeGlobalChain(*skeleton, *pose, *pose, 2, 1);
    EXPECT_TRUE(BitEqual(global->m_X[1], pose->m_X[1]));
    EXPECT_TRUE(BitEqual(global->m_X[2], pose->m_X[2]));
    for (uint32_t i : {0u, 3u, 4u})
        EXPECT_TRUE(BitEqual(m_Local->m_X[i], pose->m_X[i])) << "node " << i;

    // Node 0 is still global in this pose, so node 1 can be made local against it. It isn't part
    // of the chain and must keep its bits.
    SkeletonPoseComputeLocalChain(*skeleton, *pose, *pose, 2, 1);
    for (uint32_t i : {1u, 2u})
        EXPECT_TRUE(Near(m_Local->m_X[i], pose->m_X[i], 1e-5f)) << "node " << i;
    for (uint32_t i : {0u, 3u, 4u})
        EXPECT_TRUE(BitEqual(m_Local->m_X[i], pose->m_X[i])) << "node " << i;

    // A chain that reaches the root converts the root too.
    SkeletonPoseComputeGlobalChain(*skeleton, *m_Local, *pose, 3, 0);
    // Node 3's result needs nodes 0 and 1 made global in the same call, because the input is the
    // untouched local pose.
    EXPECT_TRUE(BitEqual(global->m_X[3], pose->m_X[3]));
}

TEST_F(SkeletonFixture, FindNodeReturnsTheFirstOfEqualIDs)
{
    const Skeleton* const skeleton = MakeSkeleton({-1, 0, 0, 1, 2}, {7, 9, 5, 9, 0});
    // ID 9 belongs to nodes 1 and 3, and the lower index is returned. 0 is an ordinary ID, found
    // at node 4, and an ID that no node has gives -1.
    const struct
    {
        uint32_t id;
        int32_t node;
    } cases[] = {{7, 0}, {9, 1}, {5, 2}, {0, 4}, {8, -1}, {UINT32_MAX, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(c.node, SkeletonFindNode(*skeleton, c.id)) << c.id;
}

TEST_F(SkeletonFixture, PoseCopiesTakeTheSmallerCount)
{
    // The nodes are unconnected roots with equal IDs, since the copy depends on the node counts
    // alone.
    const Skeleton* const ten = MakeSkeleton(std::vector<int32_t>(10, -1), std::vector<uint32_t>(10, 0));
    const Skeleton* const six = MakeSkeleton(std::vector<int32_t>(6, -1), std::vector<uint32_t>(6, 0));
    SkeletonPose* const big = MakePose(*ten);
    SkeletonPose* const small = MakePose(*six);
    for (uint32_t i = 0; i < 10; ++i)
        big->m_X[i].t = float4(float(i + 1), 0, 0, 0);
    // Six of the ten transforms are copied; a seventh would be written past the end of small's
    // array.
    SkeletonPoseCopy(*big, *small);
    for (uint32_t i = 0; i < 6; ++i)
        EXPECT_EQ(float(i + 1), small->m_X[i].t.x);

    for (uint32_t i = 0; i < 6; ++i)
        small->m_X[i].t = float4(-1, 0, 0, 0);
    SkeletonPoseCopy(*small, *big);
    // Nodes 0 to 5 take the -1 from small. Nodes 6 to 9 have no source and keep their old values,
    // 7 to 10.
    for (uint32_t i = 0; i < 10; ++i)
        EXPECT_EQ(i < 6 ? -1.0f : float(i + 1), big->m_X[i].t.x) << i;
}

TEST_F(SkeletonFixture, CopyByIndexSkipsUnmappedAndOutOfRangeEntries)
{
    const Skeleton* const source = MakeSkeleton(std::vector<int32_t>(5, -1), std::vector<uint32_t>(5, 0));
    const Skeleton* const target = MakeSkeleton(std::vector<int32_t>(3, -1), std::vector<uint32_t>(3, 0));
    SkeletonPose* const from = MakePose(*source);
    SkeletonPose* const to = MakePose(*target);
    for (uint32_t i = 0; i < 5; ++i)
        from->m_X[i].t = float4(float(i + 1), 0, 0, 0);
    // Target node 0 takes source node 2, value 3, and target node 2 takes source node 0, value 1.
    // The -1 leaves target node 1 at its default. The entry 3 is past the target's three nodes and
    // 1000 is past both poses, so neither may be followed.
    const int32_t index[] = {2, -1, 0, 3, 1000};
    SkeletonPoseCopyByIndex(*from, *to, 5, index);
    EXPECT_EQ(3.0f, to->m_X[0].t.x);
    EXPECT_TRUE(BitEqual(xform(), to->m_X[1]));
    EXPECT_EQ(1.0f, to->m_X[2].t.x);
}

TEST_F(SkeletonFixture, IndexArraysMapNodesByID)
{
    const Skeleton* const human = MakeSkeleton({-1, 0, 1, 1}, {100, 21, 22, 99});
    const Skeleton* const avatar = MakeSkeleton({-1, 0, 1, 2, 1, 4}, {0, 20, 21, 22, 23, 21});
    int32_t index[4];
    SkeletonBuildIndexArray(index, *human, *avatar);
    // One entry for each human node. IDs 100 and 99 don't occur in the avatar and give -1. ID 21
    // occurs at avatar nodes 2 and 5, and the first is taken.
    EXPECT_EQ((std::vector<int32_t>{-1, 2, 3, -1}), std::vector<int32_t>(index, index + 4));

    int32_t reverse[6];
    SkeletonBuildReverseIndexArray(reverse, index, *human, *avatar);
    // One entry for each avatar node, made by turning index round: index[1] = 2 becomes reverse[2]
    // = 1. Avatar node 5 also has ID 21 but stays at -1, because index doesn't point to it.
    EXPECT_EQ((std::vector<int32_t>{-1, -1, 1, 2, -1, -1}), std::vector<int32_t>(reverse, reverse + 6));

    // Two sources on one destination node: the later one wins.
    const int32_t shared[] = {0, 4, 4, -1};
    SkeletonBuildReverseIndexArray(reverse, shared, *human, *avatar);
    // Entry 4 is written for source 1 and then for source 2, which remains. Entries 2 and 3 still
    // held 1 and 2 from the call before, so the array has to be reset to -1 first.
    EXPECT_EQ((std::vector<int32_t>{0, -1, -1, -1, 2, -1}), std::vector<int32_t>(reverse, reverse + 6));
}

TEST_F(SkeletonFixture, CopyByIDGivesEachSourceNodeToTheFirstMatch)
{
    const Skeleton* const source = MakeSkeleton({-1, 0, 0}, {5, 6, 7});
    const Skeleton* const target = MakeSkeleton({-1, 0, 0, 0}, {6, 9, 6, 5});
    SkeletonPose* const from = MakePose(*source);
    SkeletonPose* const to = MakePose(*target);
    for (uint32_t i = 0; i < 3; ++i)
        from->m_X[i].t = float4(float(i + 1), 0, 0, 0);
    // Source ID 6 goes to target node 0, and target node 2 with the same ID keeps its default.
    // Target ID 9 has no source, source ID 7 has no target, and ID 5 brings the value 1 to target
    // node 3.
    SkeletonPoseCopyByID(*source, *from, *target, *to);
    EXPECT_EQ(2.0f, to->m_X[0].t.x);
    EXPECT_TRUE(BitEqual(xform(), to->m_X[1]));
    EXPECT_TRUE(BitEqual(xform(), to->m_X[2]));
    EXPECT_EQ(1.0f, to->m_X[3].t.x);
}
}
