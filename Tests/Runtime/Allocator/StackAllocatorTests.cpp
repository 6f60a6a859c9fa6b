/*
 * Checks the stack allocator for temporary memory: how it reclaims space, aligns blocks, resizes
 * them and spills to the heap when its buffer is full, and then the wrapper that gives threads
 * their own stack. Blocks may be freed in any order, but space is taken back from the newest end.
 * Requests that do not fit are served under the overflow label, whose allocation count is global,
 * so tests compare it with an earlier reading.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>

#include "LogCapture.h"
#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Allocator/StackAllocator.h"
#include "Runtime/Allocator/TLSAllocator.h"

namespace
{
constexpr size_t kBlockSize = 1024;
constexpr size_t kHeaderSpace = 32; // the three header words rounded up to 16

// Each test gets a new, empty stack of 1024 bytes.
class Stack : public testing::Test
{
protected:
    size_t OverflowCount() const { return GetMemoryManager().GetAllocator(kMemTempOverflow)->GetNumberOfAllocations(); }

    StackAllocator stack{kBlockSize, "TEST_STACK"};
};

TEST_F(Stack, FreesInAnyOrderCollapseOnceTheNewestIsFreed)
{
    void* a = stack.Allocate(10, 16);
    void* b = stack.Allocate(20, 16);
    void* c = stack.Allocate(30, 16);
    EXPECT_EQ(stack.GetAllocatedMemorySize(), 60u);
    // The bytes used include one header per block, while the allocated size above is just 10 + 20
    // + 30.
    EXPECT_EQ(stack.GetAllocatorSizeTotalUsed(), 60u + 3 * sizeof(StackAllocator::Header));
    EXPECT_EQ(stack.GetReservedSizeTotal(), kBlockSize);
    stack.Deallocate(a);
    stack.Deallocate(b);
    EXPECT_FALSE(stack.IsEmpty());
    // The freed bytes leave the statistics at once, although a and b still take up space below c.
    EXPECT_EQ(stack.GetAllocatedMemorySize(), 30u);
    stack.Deallocate(c);
    EXPECT_TRUE(stack.IsEmpty());
    EXPECT_EQ(stack.Allocate(10, 16), a); // the space is handed out again from the start
}

TEST_F(Stack, AlignsUserPointers)
{
    for (size_t alignment : {16u, 32u, 64u, 256u})
    {
        // The blocks stay live, so each 3-byte block leaves the top of the stack at an odd place
        // for the next, stricter alignment.
        void* ptr = stack.Allocate(3, alignment);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(ptr) % alignment, 0u) << alignment;
        EXPECT_EQ(stack.GetPtrSize(ptr), 3u);
    }
}

TEST_F(Stack, SmallAlignmentsKeepTheHeadersAligned)
{
    // Byte-aligned requests of odd sizes, as string copies make them: each block's header (and so
    // the block) still lies on a pointer boundary, and the blocks pop in order.
    char* first = static_cast<char*>(stack.Allocate(3, 1));
    char* second = static_cast<char*>(stack.Allocate(5, 1));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(first) % alignof(StackAllocator::Header), 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(second) % alignof(StackAllocator::Header), 0u);
    EXPECT_EQ(stack.GetPtrSize(first), 3u);
    EXPECT_EQ(stack.GetPtrSize(second), 5u);
    // The newest block is resized with byte alignment too, and must keep its header on a pointer
    // boundary.
    second = static_cast<char*>(stack.Reallocate(second, 7, 1));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(second) % alignof(StackAllocator::Header), 0u);
    stack.Deallocate(second);
    stack.Deallocate(first);
    EXPECT_TRUE(stack.IsEmpty());
}

TEST_F(Stack, AnExactFitOverflowsToTheHeapAndLaterRequestsFollow)
{
    const size_t before = OverflowCount();
    // 1024 - 32 - 16 = 976 bytes stay in the buffer. The 992 bytes asked for below would fill it
    // to the last byte, and that already counts as too large.
    void* fits = stack.Allocate(kBlockSize - kHeaderSpace - 16, 16);
    EXPECT_EQ(OverflowCount(), before);
    stack.Deallocate(fits);

    void* exact = stack.Allocate(kBlockSize - kHeaderSpace, 16);
    ASSERT_NE(exact, nullptr);
    EXPECT_EQ(OverflowCount(), before + 1);
    EXPECT_TRUE(stack.Contains(exact));
    // 8 bytes would fit in the unused buffer, but once the newest block is on the heap, later ones
    // go there as well.
    void* small = stack.Allocate(8, 16);
    EXPECT_EQ(OverflowCount(), before + 2);
    EXPECT_TRUE(stack.ContainsSlow(exact));
    stack.Deallocate(small);
    stack.Deallocate(exact);
    EXPECT_EQ(OverflowCount(), before);
    EXPECT_TRUE(stack.IsEmpty());
}

TEST_F(Stack, ReallocateResizesInPlaceWhenItCan)
{
    char* a = static_cast<char*>(stack.Allocate(16, 16));
    std::memset(a, 'a', 16);
    char* b = static_cast<char*>(stack.Allocate(64, 16));
    EXPECT_EQ(stack.Reallocate(b, 500, 16), b);      // the newest may grow
    EXPECT_EQ(stack.Reallocate(a, 8, 16), a);        // an older block may shrink
    // b lies directly above a, so growing would overwrite it; the contents move to a new block on
    // top.
    char* movedA = static_cast<char*>(stack.Reallocate(a, 100, 16)); // but not grow
    EXPECT_NE(movedA, a);
    EXPECT_EQ(std::string(movedA, 8), std::string(8, 'a'));
    // b's 500 plus the moved block's 100; the 8 bytes of the old a are no longer counted.
    EXPECT_EQ(stack.GetAllocatedMemorySize(), 600u);
    stack.Deallocate(movedA);
    stack.Deallocate(b);
    // The old place of a was released by the move, so freeing b empties the stack.
    EXPECT_TRUE(stack.IsEmpty());
}

TEST_F(Stack, ReallocatingAnOlderOverflowBlockRelinksTheNewerOne)
{
    const size_t before = OverflowCount();
    // As large as the whole buffer, so with its header it must overflow, and the next block
    // follows it to the heap.
    char* older = static_cast<char*>(stack.Allocate(kBlockSize, 16));
    char* newer = static_cast<char*>(stack.Allocate(100, 16));
    ASSERT_EQ(OverflowCount(), before + 2);
    std::memset(older, 'o', 64);
    // Growing to 1 MiB can change the address of the older block. The newer one refers to it, so
    // that link has to be updated.
    char* moved = static_cast<char*>(stack.Reallocate(older, 1 << 20, 16));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(std::string(moved, 64), std::string(64, 'o'));
    EXPECT_EQ(stack.GetPtrSize(moved), size_t(1) << 20);
    EXPECT_TRUE(stack.ContainsSlow(moved));
    // Popping the newer block follows its link back to the older one; a stale link would lead to
    // released memory.
    stack.Deallocate(newer);
    EXPECT_FALSE(stack.IsEmpty());
    stack.Deallocate(moved);
    EXPECT_TRUE(stack.IsEmpty());
    EXPECT_EQ(OverflowCount(), before);
}

TEST_F(Stack, DestructionReturnsOverflowBlocks)
{
    const size_t before = OverflowCount();
    {
        StackAllocator local(64, "LOCAL");
        // Neither block fits in 64 bytes and neither is freed here, so the destructor has to
        // return both.
        local.Allocate(100, 16);
        local.Allocate(100, 16);
        EXPECT_EQ(OverflowCount(), before + 2);
    }
    EXPECT_EQ(OverflowCount(), before);
}

TEST(TLSAllocator, ASecondInstanceIsRefused)
{
    LogCapture capture;
    {
        // The scope ends before the log is counted, so the message must appear once over
        // construction and destruction together.
        TLSAllocator<StackAllocator> second("SECOND");
    }
    EXPECT_EQ(capture.Count("Only one instance of the TLS allocator is allowed because of TLS implementation"), 1);
}

TEST(TLSAllocator, ServesOnlyThreadsThatHaveAStack)
{
    BaseAllocator* temp = GetMemoryManager().GetAllocator(kMemTempAlloc);
    EXPECT_TRUE(temp->IsAssigned()); // the main thread has its stack
    void* mine = temp->Allocate(32, 16);
    ASSERT_NE(mine, nullptr);
    // These start with the opposite of the expected results, so the checks fail if the thread does
    // not set them.
    bool otherAssigned = true;
    bool otherContains = true;
    void* otherAllocation = &otherAssigned;
    std::thread other([&] {
        otherAssigned = temp->IsAssigned();
        // A thread without a stack does not recognise a block from the main thread's stack.
        otherContains = temp->Contains(mine);
        otherAllocation = temp->Allocate(32, 16);
    });
    other.join();
    EXPECT_FALSE(otherAssigned);
    EXPECT_FALSE(otherContains);
    EXPECT_EQ(otherAllocation, nullptr);
    temp->Deallocate(mine);
}
}
