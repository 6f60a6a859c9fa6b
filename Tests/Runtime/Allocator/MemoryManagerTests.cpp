/*
 * Tests the labelled allocation interface from end to end: how a label selects an allocator, how a
 * block finds its way back to its owner, and what is reported when memory runs out or a pointer is
 * foreign. It assumes a manager that has already been started, with a temp stack on the thread
 * running the tests. That manager is shared with the rest of the process, so the byte and block
 * counts are compared with a baseline read at the start of a test. The later tests cover the
 * global new and delete operators and the separate register of outside allocations, which only
 * keeps a running total.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "LogCapture.h"
#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"

namespace
{
MemoryManager& Manager()
{
    return GetMemoryManager();
}

const char* AllocatorName(MemLabelId label)
{
    return Manager().GetAllocator(label)->GetName();
}

TEST(MemoryManager, RoutesEveryLabelToItsAllocator)
{
    // Several labels share one allocator, so the table fixes the routing and not a one-to-one
    // mapping.
    const struct
    {
        MemLabelId label;
        const char* allocator;
    } cases[] = {
        {kMemDefault, "ALLOC_DEFAULT"},          {kMemNewDelete, "IOS new_delete"},     {kMemManager, "ALLOC_DEFAULT"},
        {kMemDynamicGeometry, "ALLOC_GFX"},      {kMemVertexData, "ALLOC_GFX"},        {kMemImmediateGeometry, "ALLOC_GFX"},
        {kMemGeometry, "ALLOC_GFX"},             {kMemBatchedGeometry, "ALLOC_GFX"},   {kMemParticles, "ALLOC_DEFAULT"},
        {kMemTexture, "ALLOC_GFX"},              {kMemBaseObject, "ALLOC_GAMEOBJECT"}, {kMemTempOverflow, "ALLOC_DEFAULT"},
        {kMemProfiler, "ALLOC_PROFILER"},        {kMemMemoryProfiler, "ALLOC_PROFILER"},
        {kMemMemoryProfilerString, "ALLOC_PROFILER"}, {kMemString, "ALLOC_DEFAULT"}, {kMemStaticString, "ALLOC_FALLBACK"},
        {kMemTempAlloc, "ALLOC_TEMP_THREAD"},    {kMemWinRTTLS, "ALLOC_DEFAULT"},
    };
    for (const auto& c : cases)
    {
        EXPECT_STREQ(AllocatorName(c.label), c.allocator) << GetMemoryLabelName(c.label);
        // The name alone would not prove where memory comes from, so a real block is requested and
        // its owner asked.
        void* block = MallocWithLabel(24, 16, c.label, kAllocateOptionNone, __FILE__, __LINE__);
        EXPECT_TRUE(Manager().GetAllocator(c.label)->Contains(block)) << GetMemoryLabelName(c.label);
        FreeWithLabel(block, c.label);
    }
    // kMemLabelCount is one past the last valid label and -1 lies below the first. Both give null
    // here, while the name lookup answers the former with a placeholder text.
    EXPECT_EQ(Manager().GetAllocator(kMemLabelCount), nullptr);
    EXPECT_EQ(Manager().GetAllocator(-1), nullptr);
    EXPECT_STREQ(GetMemoryLabelName(kMemTempAlloc), "TempAlloc");
    EXPECT_STREQ(GetMemoryLabelName(kMemStaticString), "StaticString");
    EXPECT_STREQ(GetMemoryLabelName(kMemLabelCount), "Custom");
}

TEST(MemoryManager, AlignmentIsRoundedUpToAMultipleOf16)
{
    const struct
    {
        size_t requested;
        // At least 16, and otherwise the next multiple of 16: a request for 17 gives 32.
        size_t guaranteed;
    } cases[] = {{1, 16}, {4, 16}, {8, 16}, {16, 16}, {17, 32}, {32, 32}, {64, 64}, {4096, 4096}};
    for (MemLabelId label : {kMemDefault, kMemNewDelete, kMemStaticString, kMemTempAlloc, kMemTexture})
    {
        for (const auto& c : cases)
        {
            std::vector<void*> blocks;
            // Sizes 1 and 13 end off a 16-byte boundary, so a block placed directly behind one
            // would be misaligned unless the allocator rounds.
            for (size_t size : {1u, 13u, 100u})
            {
                void* block = MallocWithLabel(size, c.requested, label, kAllocateOptionNone, __FILE__, __LINE__);
                EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % c.guaranteed, 0u) << GetMemoryLabelName(label) << " " << c.requested;
                blocks.push_back(block);
            }
            // Newest first, which lets the temp stack pop each block at once instead of only
            // marking it.
            for (auto it = blocks.rbegin(); it != blocks.rend(); ++it)
                FreeWithLabel(*it, label);
        }
    }
}

TEST(MemoryManager, AllocationsAreCountedUnderTheirAllocator)
{
    BaseAllocator* gfx = Manager().GetAllocator(kMemTexture);
    const size_t before = gfx->GetAllocatedMemorySize();
    const size_t totalBefore = Manager().GetTotalAllocatedMemory();
    void* block = TAMSO_MALLOC(kMemTexture, 1000);
    // Only the requested 1000 bytes are counted; the allocator's own overhead per block does not
    // appear in this figure.
    EXPECT_EQ(gfx->GetAllocatedMemorySize(), before + 1000);
    EXPECT_EQ(Manager().GetTotalAllocatedMemory(), totalBefore + 1000);
    EXPECT_EQ(Manager().GetTotalUnusedReservedMemory(), Manager().GetTotalReservedMemory() - Manager().GetTotalAllocatedMemory());
    TAMSO_FREE(kMemTexture, block);
    EXPECT_EQ(gfx->GetAllocatedMemorySize(), before);
}

TEST(MemoryManager, ABlockFreedWithAnotherLabelReturnsToItsOwner)
{
    BaseAllocator* gfx = Manager().GetAllocator(kMemTexture);
    const size_t before = gfx->GetNumberOfAllocations();
    void* texture = MallocWithLabel(64, 16, kMemTexture, kAllocateOptionNone, __FILE__, __LINE__);
    void* temp = MallocWithLabel(64, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__);
    EXPECT_EQ(gfx->GetNumberOfAllocations(), before + 1);
    // The label passed to a free need not match. The count of the texture allocator drops, so the
    // block went back to where it came from and not to the default allocator.
    FreeWithLabel(texture, kMemDefault);
    EXPECT_EQ(gfx->GetNumberOfAllocations(), before);
    FreeWithLabel(temp, kMemString);
    // The temp block is likewise taken off the stack although it is freed as a string. The pointer
    // is used only as an address to look up.
    EXPECT_FALSE(Manager().GetAllocator(kMemTempAlloc)->Contains(temp));
}

TEST(MemoryManager, TempBlocksKeepTheStackAccountingInAnyFreeOrder)
{
    BaseAllocator* temp = Manager().GetAllocator(kMemTempAlloc);
    // The tests share this thread's stack, so blocks that are already on it are part of the
    // baseline.
    const size_t bytes = temp->GetAllocatedMemorySize();
    // In the stack, in it again with a larger alignment, and one too large for it (overflow).
    void* first = MallocWithLabel(40, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__);
    void* aligned = MallocWithLabel(24, 64, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__);
    void* large = MallocWithLabel(1 << 20, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__);
    void* last = MallocWithLabel(8, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 64, 0u);
    for (void* block : {first, aligned, large, last})
        EXPECT_TRUE(temp->Contains(block));
    // The overflow block is counted with the others although it lies outside the stack, so the sum
    // grows by 40 + 24 + 1048576 + 8 = 1048648 bytes.
    EXPECT_EQ(temp->GetAllocatedMemorySize(), bytes + 40 + 24 + (1 << 20) + 8);

    FreeWithLabel(aligned, kMemTempAlloc); // out of order: only marked
    // The 24 bytes leave the count immediately, even though newer blocks still sit above the
    // marked one.
    EXPECT_EQ(temp->GetAllocatedMemorySize(), bytes + 40 + (1 << 20) + 8);
    FreeWithLabel(last, kMemTempAlloc); // the newest: pops it
    FreeWithLabel(large, kMemTempAlloc); // the newest, an overflow block: pops it and the marked one
    EXPECT_FALSE(temp->Contains(large));
    // From oldest to newest the order was first, aligned, large, last. With last and large popped,
    // the marked block is on top and goes too, which leaves only the 40 bytes of first.
    EXPECT_EQ(temp->GetAllocatedMemorySize(), bytes + 40);
    FreeWithLabel(first, kMemTempAlloc);
    EXPECT_EQ(temp->GetAllocatedMemorySize(), bytes);
    EXPECT_FALSE(temp->Contains(first));
}

TEST(MemoryManager, TempAllocationsWithoutAThreadStackComeFromTheDefaultAllocator)
{
    bool fromDefault = false;
    // A bare std::thread, which has no temp stack of its own, so the temp label has to fall back
    // to another allocator.
    std::thread plain([&] {
        void* block = MallocWithLabel(100, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__);
        // The result is carried out in a flag and checked after join, which guarantees that the
        // write is visible to the test thread.
        fromDefault = Manager().GetAllocator(kMemDefault)->Contains(block);
        // Freed with the temp label on the same thread, although the default allocator owns the
        // block.
        FreeWithLabel(block, kMemTempAlloc);
    });
    plain.join();
    EXPECT_TRUE(fromDefault);
}

TEST(MemoryManager, ReallocatingATempBlockWithTheDefaultLabelMovesIt)
{
    char* block = static_cast<char*>(MallocWithLabel(64, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__));
    for (int i = 0; i < 64; ++i)
        block[i] = static_cast<char>('A' + i % 26);
    // Copied before the move, because the old block is gone afterwards. The new size of 48 limits
    // what can survive.
    const std::string expected(block, 48);
    // The new label decides where the result lives: the contents are copied to the default
    // allocator and the temp block is released.
    char* moved = static_cast<char*>(ReallocWithLabel(block, 48, 16, kMemDefault, kAllocateOptionNone, __FILE__, __LINE__));
    EXPECT_TRUE(Manager().GetAllocator(kMemDefault)->Contains(moved));
    EXPECT_FALSE(Manager().GetAllocator(kMemTempAlloc)->Contains(block));
    EXPECT_EQ(std::string(moved, 48), expected);
    char* grown = static_cast<char*>(ReallocWithLabel(moved, 5000, 16, kMemDefault, kAllocateOptionNone, __FILE__, __LINE__));
    EXPECT_EQ(std::string(grown, 48), expected);
    // A temp request for a block the stack does not hold goes on as label 0.
    char* kept = static_cast<char*>(ReallocWithLabel(grown, 100, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__));
    EXPECT_TRUE(Manager().GetAllocator(kMemDefault)->Contains(kept));
    // Shrinking from 5000 to 100 bytes still leaves room for the 48 that are compared.
    EXPECT_EQ(std::string(kept, 48), expected);
    FreeWithLabel(kept, kMemTempAlloc);
}

TEST(MemoryManager, OutOfMemoryIsReportedOnceOrSilently)
{
    // 2 to the power of 62, which is 4611686018427387904, the number expected in the reports. It
    // fits in size_t but lies beyond what a 64-bit system can map.
    const size_t huge = size_t(1) << 62;
    LogCapture capture;
    EXPECT_EQ(MallocWithLabel(huge, 16, kMemDefault, kAllocateOptionReturnNullIfOutOfMemory, "quiet.cpp", 3), nullptr);
    // With the option to return null, nothing is written at all, so callers can probe for memory
    // and handle the failure themselves.
    EXPECT_EQ(capture.Text(), "");

    // Asks for an alignment of 8, yet the report names 16, because the value is rounded up before
    // the allocation is tried.
    EXPECT_EQ(MallocWithLabel(huge, 8, kMemTexture, kAllocateOptionNone, "loud.cpp", 42), nullptr);
    // Compared character for character, spelling and line breaks included, so a change to the
    // message has to be made here as well.
    const std::string report = "Could not allocate memory: System out of memory!\n"
                               "Trying to allocate: 4611686018427387904B with 16 alignment. MemoryLabel: Texture\n"
                               "Allocation happend at: Line:42 in loud.cpp\n"
                               "Memory overview\n\n";
    EXPECT_EQ(capture.Count(report), 2); // printed, then logged
    EXPECT_EQ(capture.Count("\n[ ALLOC_GFX ] used: "), 2);
    // Only one of the two copies ends with this trailer, which tells the logged text from the
    // printed one.
    EXPECT_EQ(capture.Count(" \n(Filename:  Line: 0)\n\n"), 1);

    capture.Clear();
    void* block = TAMSO_MALLOC(kMemDefault, 16);
    // A failed reallocation returns null and leaves the old block valid, so the test still has to
    // free it.
    EXPECT_EQ(ReallocWithLabel(block, huge, 16, kMemDefault, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__), nullptr);
    EXPECT_EQ(capture.Text(), "");
    TAMSO_FREE(kMemDefault, block);
}

TEST(MemoryManager, OverviewListsTheFiveAllocatorsInOrder)
{
    // The overview is built in a temp string and then copied to a std::string, on which the
    // searches below work.
    TempString overview;
    Manager().AppendMemoryOverview(overview);
    const std::string text(overview.c_str());
    // rfind with position 0 can match only at the very start, so this is a prefix test.
    ASSERT_EQ(text.rfind("Memory overview\n\n", 0), 0u);
    std::vector<std::string> names;
    // Each section begins with a line break, a bracket and a space, three characters to skip. For
    // a section at 0 named ALLOC_GFX the closing mark is found at 12, and 12 - 0 - 3 gives the 9
    // characters of the name.
    for (size_t at = text.find("\n[ "); at != std::string::npos; at = text.find("\n[ ", at + 1))
        names.push_back(text.substr(at + 3, text.find(" ]", at) - at - 3));
    // The order is part of the check. The fallback heap and the temp allocator are in use but have
    // no section of their own.
    EXPECT_EQ(names, (std::vector<std::string>{"ALLOC_DEFAULT", "IOS new_delete", "ALLOC_GAMEOBJECT", "ALLOC_GFX", "ALLOC_PROFILER"}));
    EXPECT_NE(text.find(" | peak: "), std::string::npos);
    EXPECT_NE(text.find("B | reserved: "), std::string::npos);
}

TEST(MemoryManager, AForeignBlockIsLoggedAndLeftAlone)
{
    // Static storage with a valid alignment, so the block can be turned down only because no
    // allocator claims it.
    alignas(16) static char foreign[64];
    LogCapture capture;
    FreeWithLabel(foreign, kMemDefault);
    EXPECT_TRUE(capture.Contains("The memory manager did not allocate "));
    capture.Clear();
    // Reallocation refuses it as well: it returns null, so the caller gets no new block, and logs
    // the same message.
    EXPECT_EQ(ReallocWithLabel(foreign, 10, 16, kMemDefault, kAllocateOptionNone, __FILE__, __LINE__), nullptr);
    EXPECT_TRUE(capture.Contains("The memory manager did not allocate "));
}

TEST(GlobalNewDelete, EveryFormGoesThroughTheNewDeleteLabel)
{
    BaseAllocator* newDelete = Manager().GetAllocator(kMemNewDelete);
    // The alignment of 128 exceeds what plain operator new promises, so the language makes new
    // Wide call the form that takes an alignment.
    struct alignas(128) Wide
    {
        char bytes[128];
    };
    // Each entry pairs a block with the alignment it must have. Forms without an explicit
    // alignment still owe 16.
    std::vector<std::pair<void*, size_t>> blocks = {
        {::operator new(8), 16},
        {::operator new[](8), 16},
        {::operator new(8, std::nothrow), 16},
        {::operator new[](8, std::nothrow), 16},
        {::operator new(8, std::align_val_t(64)), 64},
        {::operator new[](8, std::align_val_t(256)), 256},
        {::operator new(8, std::align_val_t(32), std::nothrow), 32},
        {::operator new[](8, std::align_val_t(512), std::nothrow), 512},
        {new Wide, 128},
        {new int[3], 16},
    };
    for (const auto& [block, alignment] : blocks)
    {
        EXPECT_TRUE(newDelete->Contains(block));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignment, 0u) << alignment;
    }
    ::operator delete(blocks[0].first);
    ::operator delete[](blocks[1].first, 8);
    ::operator delete(blocks[2].first, std::nothrow);
    ::operator delete[](blocks[3].first, std::nothrow);
    ::operator delete(blocks[4].first, 8, std::align_val_t(64));
    ::operator delete[](blocks[5].first, std::align_val_t(256));
    ::operator delete(blocks[6].first, std::align_val_t(32), std::nothrow);
    ::operator delete[](blocks[7].first, std::align_val_t(512), std::nothrow);
    // The cast back to the real type matters: from Wide the compiler derives the aligned form of
    // delete, to match the aligned new. The calls before this one name their form directly and mix
    // sized, aligned and nothrow variants.
    delete static_cast<Wide*>(blocks[8].first);
    delete[] static_cast<int*>(blocks[9].first);
    for (const auto& entry : blocks)
        EXPECT_FALSE(newDelete->Contains(entry.first));
}

TEST(GlobalNewDelete, SizeZeroGivesDistinctBlocks)
{
    // The standard requires a distinct pointer for each live block even at size zero, so both are
    // held at once for the comparison.
    void* a = ::operator new(0);
    void* b = ::operator new(0);
    EXPECT_NE(a, b);
    // A request for zero bytes is raised to a small real size, at least 4.
    EXPECT_GE(Manager().GetAllocator(kMemNewDelete)->GetPtrSize(a), 4u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 16, 0u);
    ::operator delete(a);
    ::operator delete(b);
}

TEST(GlobalNewDelete, FailureThrowsOrReturnsNull)
{
    LogCapture capture;
    // The cast to void discards the result on purpose, as only the exception is of interest.
    EXPECT_THROW(static_cast<void>(::operator new(size_t(1) << 62)), std::bad_alloc);
    EXPECT_EQ(::operator new(size_t(1) << 62, std::nothrow), nullptr);
    EXPECT_TRUE(capture.Contains("Trying to allocate: 4611686018427387904B with 16 alignment. MemoryLabel: NewDelete\n"
                                 "Allocation happend at: Line:0 in Overloaded New\n"));
}

TEST(AllocationTracking, KeepsTheFirstRegistrationAndARunningTotal)
{
    // The two variables are never allocated from the manager; their addresses only serve as
    // distinct keys in the register.
    int gpuA = 0;
    int gpuB = 0;
    const size_t before = GetRegisteredAllocationSize();
    LogCapture capture;
    RegisterAllocation(&gpuA, 100, nullptr, "a.cpp", 1);
    RegisterAllocation(&gpuB, 50, &gpuA, "b.cpp", 2);
    EXPECT_EQ(capture.Text(), "");
    // The second registration of a key is reported and the first record with its 100 bytes is
    // kept, but the 30 bytes still enter the total: 100 + 50 + 30 = 180.
    RegisterAllocation(&gpuA, 30, nullptr, "c.cpp", 3);
    EXPECT_TRUE(capture.Contains("already registered @ a.cpp:l1 size 100; now calling from c.cpp:l3 size 30?"));
    EXPECT_EQ(GetRegisteredAllocationSize(), before + 180);
    UnregisterAllocation(&gpuA);
    // Unregistering takes off the recorded 100, not the 30 of the later call, which leaves 80.
    EXPECT_EQ(GetRegisteredAllocationSize(), before + 80);
    // The key has no record any more, so this call changes nothing, and neither does the one with
    // null.
    UnregisterAllocation(&gpuA);
    UnregisterAllocation(nullptr);
    UnregisterAllocation(&gpuB);
    // After the 50 bytes of gpuB are gone, the 30 from the repeated call remain in the total. They
    // stay for the rest of the process, so other checks of this total need a baseline of their
    // own.
    EXPECT_EQ(GetRegisteredAllocationSize(), before + 30);
}
}
