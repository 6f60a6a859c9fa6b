/*
 * Checks that records joined by references stored as offsets stay readable wherever they lie: more
 * than 4 GiB apart, and after the block that holds them is copied to another address. Build makes
 * one constant from a given allocator, so the allocator a test picks decides the memory layout,
 * and ExpectReadable then follows the references from the human and the value array. Two further
 * tests fix the bytes of a null reference and the allocation count of empty arrays.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "Runtime/Animation/Eval/Human/Human.h"
#include "Runtime/Animation/Eval/Memory/ChainedAllocator.h"
#include "Runtime/Animation/Eval/Values/ValueArray.h"
#include "TestAllocators.h"

namespace
{
using namespace velmoro;
using math::float4;

int64_t Distance(const void* a, const void* b)
{
    // Goes through integers because subtracting pointers into separate allocations is undefined in
    // C++. The result is positive when b lies above a.
    return reinterpret_cast<intptr_t>(b) - reinterpret_cast<intptr_t>(a);
}

// A small humanoid constant: skeleton with frames and IDs, its pose, a human with handles,
// colliders and a hand, and a value array, every field set to something recognisable.
struct Constant
{
    // These four are plain addresses held outside the allocated memory. Copying the block doesn't
    // move them, so the copy test rebases each one.
    Skeleton* skeleton = nullptr;
    SkeletonPose* pose = nullptr;
    Human* human = nullptr;
    ValueArrayConstant* values = nullptr;
};

Constant Build(memory::Allocator& allocator)
{
    Constant c;
    c.skeleton = CreateSkeleton(3, 2, allocator);
    for (uint32_t i = 0; i < 3; ++i)
    {
        // The parents become -1, 0 and 1: a single chain with each parent before its child.
        c.skeleton->m_Node[i].m_ParentId = int32_t(i) - 1;
        c.skeleton->m_ID[i] = 1000 + i;
    }
    // The marker values mostly go into later elements, so reading them back needs both the right
    // array start and the right element size.
    c.skeleton->m_AxesArray[1].m_Length = 0.25f;
    c.pose = CreateSkeletonPose(*c.skeleton, allocator);
    c.pose->m_X[2].t = float4(1, 2, 3, 0);
    Hand* const hand = CreateHand(allocator);
    hand->m_HandBoneIndex[14] = 2;
    c.human = CreateHuman(c.skeleton, c.pose, 2, 1, allocator);
    c.human->m_Handles[1].m_ID = 77;
    c.human->m_ColliderArray[0].m_MaxLimitY = 45.0f;
    // The right hand stays unset, so that ExpectReadable also covers a null reference.
    c.human->m_LeftHand.Set(hand);
    const ValueType types[] = {ValueType::Float, ValueType::Position, ValueType::Float};
    c.values = CreateValueArrayConstant(types, 3, allocator);
    c.values->m_ValueArray[2].m_ID = 55;
    return c;
}

void ExpectReadable(const Constant& c)
{
    const Skeleton& skeleton = *c.human->m_Skeleton;
    // A failed ASSERT_EQ leaves this function alone; the calling test carries on after it.
    ASSERT_EQ(3u, skeleton.m_Count);
    EXPECT_EQ(1, skeleton.m_Node[2].m_ParentId);
    EXPECT_EQ(1002u, skeleton.m_ID[2]);
    EXPECT_EQ(0.25f, skeleton.m_AxesArray[1].m_Length);
    EXPECT_EQ(float4(1, 2, 3, 0), c.human->m_SkeletonPose->m_X[2].t);
    EXPECT_EQ(77u, c.human->m_Handles[1].m_ID);
    EXPECT_EQ(45.0f, c.human->m_ColliderArray[0].m_MaxLimitY);
    EXPECT_EQ(2, c.human->m_LeftHand->m_HandBoneIndex[14]);
    EXPECT_TRUE(c.human->m_RightHand.IsNull());
    EXPECT_EQ(2, FindValueIndex(c.values, 55));
    // m_Index counts within one type: entry 2 is the second Float, after entry 0, so its index is
    // 1.
    EXPECT_EQ(1u, c.values->m_ValueArray[2].m_Index);
}

TEST(OffsetRecords, ANullReferenceIsAZeroOffset)
{
    const Human human;
    const uint8_t zero[sizeof(OffsetPtr<Hand>)] = {};
    // Looks at the stored bytes rather than at Get, because the zero offset itself is the rule
    // being fixed.
    EXPECT_EQ(0, std::memcmp(&human.m_LeftHand, zero, sizeof zero));
    EXPECT_EQ(nullptr, human.m_LeftHand.Get());

    Human other;
    Hand hand;
    other.m_LeftHand.Set(&hand);
    // Clearing has to store 0 again, not the distance from the field to address 0, which would be
    // a non-zero offset.
    other.m_LeftHand.Set(nullptr);
    EXPECT_EQ(0, std::memcmp(&other.m_LeftHand, zero, sizeof zero));
}

TEST(OffsetRecords, AnEmptyArrayHasANullReferenceAndCostsNoAllocation)
{
    test::CountingAllocator allocator;
    ValueArrayConstant* const constant = CreateValueArrayConstant(ValueType::Float, 0, allocator);
    EXPECT_EQ(0u, constant->m_Count);
    EXPECT_TRUE(constant->m_ValueArray.IsNull());
    ValueArray* const values = CreateValueArray(*constant, allocator);
    EXPECT_TRUE(values->m_FloatValues.IsNull());
    EXPECT_TRUE(values->m_QuaternionValues.IsNull());
    // The two allocations are the two records themselves; no array adds one.
    EXPECT_EQ(2, allocator.Allocations());
    DestroyValueArray(values, allocator);
    DestroyValueArrayConstant(constant, allocator);
    EXPECT_EQ(0u, allocator.LiveBlocks());
    // Destroying a record with null arrays has to skip them rather than hand a null pointer to the
    // allocator.
    EXPECT_EQ(0, allocator.NullDeallocations());
}

TEST(OffsetRecords, RecordsFarApartInMemoryResolveEveryReference)
{
    test::FarApartAllocator allocator;
    if (!allocator.IsReady())
        GTEST_SKIP() << "the address space for two far regions could not be reserved";
    const Constant c = Build(allocator);
    // Consecutive requests land in different regions: the skeleton's arrays lie more than 4 GiB
    // above it, the human more than 4 GiB above its skeleton, handles and hand.
    const int64_t far = int64_t(4) << 30;
    // far is 2^32 bytes, cast before the shift because 4 << 30 doesn't fit a 32-bit int. A 32-bit
    // byte offset can't span that distance, so these checks show that the references need wider
    // ones, upwards and downwards.
    EXPECT_GT(Distance(c.skeleton, c.skeleton->m_Node.Get()), far);
    EXPECT_GT(Distance(c.skeleton, c.skeleton->m_AxesArray.Get()), far);
    EXPECT_LT(Distance(c.human, c.human->m_Skeleton.Get()), -far);
    EXPECT_LT(Distance(c.human, c.human->m_Handles.Get()), -far);
    EXPECT_LT(Distance(c.human, c.human->m_LeftHand.Get()), -far);
    ExpectReadable(c);
}

TEST(OffsetRecords, AConstantInOneBlockReadsAfterTheBlockIsCopied)
{
    memory::ChainedAllocator allocator(4096);
    const Constant original = Build(allocator);
    // The copy below takes the bytes of a single block. A record in a second block would be left
    // out, so the test stops here in that case.
    ASSERT_EQ(nullptr, allocator.GetHead()->next) << "the constant should fit one block";
    const uint8_t* const start = allocator.GetHead()->dataStart;
    const size_t used = static_cast<size_t>(allocator.GetCursor() - start);

    // The same size as the allocator's block, so the used bytes fit. The 16-byte alignment keeps
    // float4 data aligned at its new address.
    uint8_t* const copy = static_cast<uint8_t*>(std::aligned_alloc(16, 4096));
    std::memcpy(copy, start, used);
    // Keeps a record's distance from the start of the block: one at start + 64 is looked up at
    // copy + 64.
    const auto moved = [&](auto* record) { return reinterpret_cast<decltype(record)>(copy + (reinterpret_cast<const uint8_t*>(record) - start)); };
    Constant relocated;
    relocated.skeleton = moved(original.skeleton);
    relocated.pose = moved(original.pose);
    relocated.human = moved(original.human);
    relocated.values = moved(original.values);
    // The original is wiped: the copy reads only itself.
    allocator.Reset();
    ExpectReadable(relocated);
    // Compares addresses as well, since equal contents alone wouldn't show that the reference
    // leads into the copy.
    EXPECT_EQ(relocated.skeleton, relocated.human->m_Skeleton.Get());
    std::free(copy);
}
}
