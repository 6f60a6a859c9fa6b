/*
 * Checks that a root-motion bone is corrected so that the motion transform times the new chain
 * gives the chain as it was before. A test builds a RootChainFixture, notes ChainFromRoot or the
 * values themselves, runs the correction and then looks at the value array, where the result is
 * written. The local and global poses are passed in as work space for the chain. The expected
 * chain has to be taken before the call, because the call overwrites the bone's values.
 */
#include <gtest/gtest.h>

#include "EvalTestMath.h"
#include "Runtime/Animation/Eval/Motion/RootBoneCorrection.h"
#include "TestAllocators.h"

namespace
{
using namespace velmoro;
using math::float4;
using math::xform;

// A generic character of four nodes whose root-motion bone is avatar node 3, reached through
// node 1: the chain is avatar nodes 0, 1 and 3. Node 1's position is animated, its rotation
// and scale are not; the bone's position, rotation and scale are.
class RootChainFixture
{
public:
    // Meant for 3, the whole chain, or 1, a chain of the root alone. Other counts wouldn't match
    // the index array and the bone index set below.
    explicit RootChainFixture(uint32_t chainCount = 3)
    {
        // The avatar nodes keep their default parent of -1; parent links are set in the chain
        // skeleton alone.
        avatarSkeleton = CreateSkeleton(4, 0, allocator);
        reference = CreateSkeletonPose(*avatarSkeleton, allocator);
        // Node 1's rotation and scale aren't animated, so these reference values take part in the
        // chain. Node 3 is given a reference that differs from its animated values, so using it by
        // mistake would show.
        reference->m_X[1] = test::Transform(float4(0, 1, 0, 0), test::AxisAngle(1, 0, 0, 0.3f), float4(1, 1, 1, 1));
        reference->m_X[3] = test::Transform(float4(0, 0.5f, 0, 0), test::AxisAngle(0, 0, 1, 0.2f), float4(1, 1, 1, 1));
        chain = CreateSkeleton(chainCount, 0, allocator);
        // Starts at 1 because node 0 is the root and keeps the parent -1.
        for (uint32_t node = 1; node < chainCount; ++node)
            chain->m_Node[node].m_ParentId = int32_t(node) - 1;
        local = CreateSkeletonPose(*chain, allocator);
        global = CreateSkeletonPose(*chain, allocator);
        avatar.m_AvatarSkeleton.Set(avatarSkeleton);
        avatar.m_AvatarSkeletonPose.Set(reference);
        avatar.m_RootMotionSkeleton.Set(chain);
        // This is an index into the avatar's nodes: the bone is avatar node 3 although it is node
        // 2 of the chain.
        avatar.m_RootMotionBoneIndex = chainCount > 1 ? 3 : 0;
        avatar.m_RootMotionSkeletonIndexCount = chainCount;
        avatar.m_RootMotionSkeletonIndexArray.Set(chainCount > 1 ? kIndexArray : kRootOnly);
        // Bindings are looked up by avatar node, and each index counts within the values of its
        // own type. Node 1 has position 0; node 3 has position 1, quaternion 0 and scale 0.
        bindings[1].m_PositionIndex = 0;
        bindings[3] = {1, 0, 0};
        const ValueType types[] = {ValueType::Position, ValueType::Position, ValueType::Quaternion, ValueType::Scale};
        constant = CreateValueArrayConstant(types, 4, allocator);
        values = CreateValueArray(*constant, allocator);
        values->m_PositionValues[0] = float4(0.1f, 0.9f, -0.2f, 0);
        values->m_PositionValues[1] = float4(0.3f, 0.4f, 0.5f, 0);
        values->m_QuaternionValues[0] = test::AxisAngle(0.6f, 0.8f, 0, 0.7f);
        values->m_ScaleValues[0] = float4(1.5f, 1.5f, 1.5f, 1);
    }
    ~RootChainFixture()
    {
        DestroyValueArray(values, allocator);
        DestroyValueArrayConstant(constant, allocator);
        DestroySkeletonPose(global, allocator);
        DestroySkeletonPose(local, allocator);
        DestroySkeleton(chain, allocator);
        DestroySkeletonPose(reference, allocator);
        DestroySkeleton(avatarSkeleton, allocator);
    }

    // L1 · L2 from the current values and the reference pose.
    xform ChainFromRoot() const
    {
        // The root is left out of the product because its reference transform is the identity and
        // nothing animates it.
        const xform l1 = test::Transform(values->m_PositionValues[0], reference->m_X[1].q, reference->m_X[1].s);
        const xform l2 = test::Transform(values->m_PositionValues[1], values->m_QuaternionValues[0], values->m_ScaleValues[0]);
        return math::xformMul(l1, l2);
    }

    // Maps a chain node to its avatar node, parents first: chain node 2 is avatar node 3.
    static constexpr int32_t kIndexArray[3] = {0, 1, 3};
    static constexpr int32_t kRootOnly[1] = {0};
    test::CountingAllocator allocator;
    Skeleton* avatarSkeleton;
    SkeletonPose* reference;
    Skeleton* chain;
    // Both poses have the chain's node count, not the avatar's, so they are indexed by chain node.
    SkeletonPose* local;
    SkeletonPose* global;
    AvatarConstant avatar;
    TransformValueBinding bindings[4];
    ValueArrayConstant* constant;
    ValueArray* values;
};

TEST(RootBoneCorrection, TheMotionTransformTimesTheCorrectedChainIsTheChainBefore)
{
    const struct
    {
        const char* what;
        xform motion;
    } cases[] = {
        {"identity", xform()},
        {"a move", test::Transform(float4(1, 0, 2, 0), math::quatIdentity(), float4(1, 1, 1, 1))},
        {"a move and a turn", test::Transform(float4(-0.5f, 0, 3, 0), test::AxisAngle(0, 1, 0, 1.1f), float4(1, 1, 1, 1))},
    };
    for (const auto& c : cases)
    {
        // A new fixture for each case, since the correction changes the values it reads.
        RootChainFixture fixture;
        const xform before = fixture.ChainFromRoot();
        const float4 parentPosition = fixture.values->m_PositionValues[0];
        CorrectRootBone(fixture.avatar, fixture.bindings, c.motion, *fixture.values, *fixture.local, *fixture.global);
        // motion · L1 · L2' = L1 · L2, so the new bone is L2' = inverse(motion · L1) · L1 · L2.
        // For the plain move by (1, 0, 2) the bone ends up at its old position minus (1, 0, 2),
        // seen from the root.
        EXPECT_TRUE(test::Near(before, math::xformMul(c.motion, fixture.ChainFromRoot()), 1e-5f)) << c.what;
        // The whole correction goes into the bone: its animated parent must keep its position to
        // the bit.
        EXPECT_EQ(fixture.values->m_PositionValues[0], parentPosition) << c.what;
        // The chain's root stays the exact identity in the local pose even when the motion isn't;
        // the motion must not leak into it.
        EXPECT_EQ(fixture.local->m_X[0].t, xform().t) << c.what;
        EXPECT_EQ(fixture.local->m_X[0].q, xform().q) << c.what;
        EXPECT_EQ(fixture.local->m_X[0].s, xform().s) << c.what;
    }
}

TEST(RootBoneCorrection, TheIdentityLeavesTheValues)
{
    RootChainFixture fixture;
    const float4 position = fixture.values->m_PositionValues[1];
    const float4 rotation = fixture.values->m_QuaternionValues[0];
    const float4 scale = fixture.values->m_ScaleValues[0];
    CorrectRootBone(fixture.avatar, fixture.bindings, xform(), *fixture.values, *fixture.local, *fixture.global);
    // Near rather than equal, which leaves room for the rounding of composing the chain and
    // undoing it again.
    EXPECT_TRUE(test::Near(position, fixture.values->m_PositionValues[1], 1e-5f));
    EXPECT_TRUE(test::Near(rotation, fixture.values->m_QuaternionValues[0], 1e-5f));
    EXPECT_TRUE(test::Near(scale, fixture.values->m_ScaleValues[0], 1e-5f));
}

TEST(RootBoneCorrection, ABoneAtTheAvatarRootChangesNothing)
{
    // A chain of one node, with the bone at avatar node 0. The motion below is far from the
    // identity, so a correction made here would be visible.
    RootChainFixture fixture(1);
    const float4 position = fixture.values->m_PositionValues[1];
    const float4 rotation = fixture.values->m_QuaternionValues[0];
    const xform motion = test::Transform(float4(1, 0, 2, 0), test::AxisAngle(0, 1, 0, 1.1f), float4(1, 1, 1, 1));
    CorrectRootBone(fixture.avatar, fixture.bindings, motion, *fixture.values, *fixture.local, *fixture.global);
    // Exact equality: with no parent chain the values must not be rewritten at all, not even with
    // rounded copies of themselves.
    EXPECT_EQ(fixture.values->m_PositionValues[1], position);
    EXPECT_EQ(fixture.values->m_QuaternionValues[0], rotation);
}

TEST(RootBoneCorrection, StartStopAndCurrentValuesTakeTheirOwnMotionTransform)
{
    // The three fixtures start with the same numbers, so one chain taken from current is the
    // expected result for all three value arrays.
    RootChainFixture current, start, stop;
    MotionRecord motion;
    // The three transforms differ, so pairing a value array with the wrong one fails.
    motion.m_MotionStartX = test::Transform(float4(1, 0, 0, 0), math::quatIdentity(), float4(1, 1, 1, 1));
    motion.m_MotionStopX = test::Transform(float4(0, 0, 4, 0), test::AxisAngle(0, 1, 0, 0.5f), float4(1, 1, 1, 1));
    motion.m_MotionX = test::Transform(float4(0, 0, 2, 0), test::AxisAngle(0, 1, 0, 0.25f), float4(1, 1, 1, 1));
    const xform before = current.ChainFromRoot();
    // One avatar, one set of bindings and one pair of work poses serve the three corrections, so
    // nothing left in the poses by one may affect the next.
    CorrectRootBoneValues(current.avatar, current.bindings, motion, *current.values, *start.values, *stop.values,
                          *current.local, *current.global);
    EXPECT_TRUE(test::Near(before, math::xformMul(motion.m_MotionX, current.ChainFromRoot()), 1e-5f));
    EXPECT_TRUE(test::Near(before, math::xformMul(motion.m_MotionStartX, start.ChainFromRoot()), 1e-5f));
    EXPECT_TRUE(test::Near(before, math::xformMul(motion.m_MotionStopX, stop.ChainFromRoot()), 1e-5f));
}
}
