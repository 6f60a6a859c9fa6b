/*
 * Exercises the small block heap mostly through an allocator that puts it in front of the
 * low-level one, so that small and large blocks share one set of statistics. The tests keep their
 * own tally of sizes and compare it with the allocator's current, peak and count values, on one
 * thread, on threads taking turns and on threads running together. Others check which pointers the
 * heap claims as its own, what happens when a block changes size, and how labels find their
 * allocator. Helper threads are joined before totals are read, since the exact figures are
 * expected once their caches are handed back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Allocator/IphoneNewLabelAllocator.h"
#include "Runtime/Allocator/LowLevelAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Allocator/SmallBlockHeap.h"
#include "Runtime/Allocator/TamsoDefaultAllocator.h"

namespace
{
typedef TamsoDefaultAllocator<LowLevelAllocator> Allocator;

// The engine's heaps leave small blocks to the system under AddressSanitizer; these heaps use
// theirs in every build.
SmallBlockHeap::Settings Enabled()
{
    SmallBlockHeap::Settings settings;
    settings.enabled = true;
    // 16 << 20 is 16777216 bytes, or 16 MiB, for each heap made by a test.
    settings.rangeBytes = size_t(16) << 20;
    return settings;
}

// Runs the body on a thread of its own and waits for it, so that its cache is handed back.
template<class Body>
void OnThread(Body body)
{
    // Joining before returning also lets the body capture the caller's locals by reference.
    std::thread thread(body);
    thread.join();
}

TEST(SmallBlockHeap, CountsEveryBlockAndThePeakExactly)
{
    Allocator allocator("TEST_SMALL", Enabled());
    ASSERT_NE(allocator.GetSmallBlockHeap(), nullptr);
    // A fixed seed repeats the same sequence of sizes and frees on each run.
    std::mt19937 random(11);
    std::vector<std::pair<void*, size_t>> live;
    size_t bytes = 0;
    size_t peak = 0;
    // Small, boundary and large sizes, freed in random order between bursts of allocation.
    for (int round = 0; round < 40; ++round)
    {
        for (int i = 0; i < 50; ++i)
        {
            // The values sit on both sides of 16 and 256, where the handling of a size may change;
            // the last entry draws from 16 to 256.
            const size_t sizes[] = {1, 15, 16, 17, 255, 256, 257, 1000, 16 + random() % 241};
            const size_t size = sizes[random() % 9];
            void* block = allocator.Allocate(size, 16);
            ASSERT_NE(block, nullptr);
            // Writing the whole block would damage a neighbour or its bookkeeping if blocks
            // overlapped, and the size checks below could then fail.
            std::memset(block, 0x5a, size);
            live.emplace_back(block, size);
            bytes += size;
            peak = std::max(peak, bytes);
        }
        std::shuffle(live.begin(), live.end(), random);
        // Keeps a half, a third or a quarter in turn. Round 0 keeps 25 of 50 blocks, round 1 keeps
        // 25 of 75, and round 2 keeps 18 of 75, so the heap repeatedly fills and drains.
        const size_t keep = live.size() / (2 + round % 3);
        for (size_t i = keep; i < live.size(); ++i)
        {
            // The size reported is the one requested, not one rounded up to a size class.
            EXPECT_EQ(allocator.GetPtrSize(live[i].first), live[i].second);
            allocator.Deallocate(live[i].first);
            bytes -= live[i].second;
        }
        live.resize(keep);
        ASSERT_EQ(allocator.GetAllocatedMemorySize(), bytes);
        ASSERT_EQ(allocator.GetNumberOfAllocations(), live.size());
        ASSERT_EQ(allocator.GetPeakAllocatedMemorySize(), peak);
        // The reserved size exceeds the requested bytes by the same 19 for each live block, small
        // or large: 25 live blocks add 475.
        ASSERT_EQ(allocator.GetReservedSizeTotal(), bytes + live.size() * 19);
    }
    for (const auto& [block, size] : live)
        allocator.Deallocate(block);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0u);
    EXPECT_EQ(allocator.GetOverheadSize(), 0u);
    // Freeing everything does not lower the peak.
    EXPECT_EQ(allocator.GetPeakAllocatedMemorySize(), peak);
}

TEST(SmallBlockHeap, ThreadsTakingTurnsKeepThePeakExact)
{
    Allocator allocator("TEST_SMALL", Enabled());
    std::vector<void*> first;
    std::vector<void*> second;
    // Each thread in turn: A takes 100 blocks of 64 bytes, B 50, A frees half, B 60 more.
    const auto take = [&allocator](std::vector<void*>& blocks, int count) {
        // Each call runs on a new thread that ends before the next step, so the blocks change
        // hands between caches while the order of events stays fixed.
        OnThread([&] {
            for (int i = 0; i < count; ++i)
                blocks.push_back(allocator.Allocate(64, 16));
        });
    };
    take(first, 100);
    take(second, 50);
    // Both threads' blocks count towards one peak: 100 + 50 = 150 blocks, or 9600 bytes.
    EXPECT_EQ(allocator.GetPeakAllocatedMemorySize(), 150u * 64);
    OnThread([&] {
        for (int i = 0; i < 50; ++i)
            allocator.Deallocate(first[i]);
    });
    take(second, 60);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 160u * 64);
    // 150 - 50 + 60 = 160 blocks are live at the highest point. Adding up what each group ever
    // took would give 210, so the frees in between have to be taken into account.
    EXPECT_EQ(allocator.GetPeakAllocatedMemorySize(), 160u * 64);
    for (size_t i = 50; i < first.size(); ++i)
        allocator.Deallocate(first[i]);
    for (void* block : second)
        allocator.Deallocate(block);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(allocator.GetPeakAllocatedMemorySize(), 160u * 64);
}

TEST(SmallBlockHeap, ConcurrentThreadsAndForeignFreesBalanceToZero)
{
    Allocator allocator("TEST_SMALL", Enabled());
    constexpr int kThreads = 4;
    constexpr int kBlocks = 3000;
    // Sized before the threads start and not resized afterwards. Each thread appends to its own
    // inner vector, so no lock is needed.
    std::vector<std::vector<void*>> made(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([&allocator, &made, t] {
            std::mt19937 random(t);
            for (int i = 0; i < kBlocks; ++i)
            {
                // Sizes from 1 to 300 mix blocks for the small heap with ones above 256 that go
                // past it.
                const size_t size = 1 + random() % 300;
                char* block = static_cast<char*>(allocator.Allocate(size, 16));
                block[0] = static_cast<char>(t);
                block[size - 1] = static_cast<char>(t);
                made[t].push_back(block);
                // Frees the block just made whenever i is a multiple of 3: 1000 of 3000, leaving
                // 2000 per thread and 8000 in all.
                if (i % 3 == 0)
                {
                    allocator.Deallocate(made[t].back());
                    made[t].pop_back();
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    size_t count = 0;
    for (const auto& blocks : made)
        count += blocks.size();
    EXPECT_EQ(allocator.GetNumberOfAllocations(), count);
    // Every thread frees the blocks another one made.
    threads.clear();
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([&allocator, &made, t] {
            // Thread t takes the vector of thread t + 1, and the last wraps round to 0, so each
            // vector has exactly one reader and no block is freed twice.
            for (void* block : made[(t + 1) % kThreads])
            {
                // The first byte still holds its maker's number, which shows that no other thread
                // was given the same memory meanwhile.
                EXPECT_EQ(static_cast<char*>(block)[0], static_cast<char>((t + 1) % kThreads));
                EXPECT_TRUE(allocator.TryDeallocate(block));
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0u);
}

TEST(SmallBlockHeap, OwnsOnlyItsLiveBlocks)
{
    Allocator allocator("TEST_SMALL", Enabled());
    Allocator other("TEST_OTHER", Enabled());
    char* block = static_cast<char*>(allocator.Allocate(100, 16));
    char* neighbour = static_cast<char*>(allocator.Allocate(100, 16));
    void* foreign = other.Allocate(100, 16);
    // Aligned to 16 like a real block, so alignment alone cannot rule it out.
    alignas(16) static char outside[64];
    EXPECT_TRUE(allocator.Contains(block));
    // Two addresses inside the live block, one before it, a live block of another heap, and memory
    // from no heap. Each must be refused without changing the count.
    void* const strangers[] = {block + 16, block + 8, block - 16, foreign, outside};
    for (void* stranger : strangers)
    {
        EXPECT_FALSE(allocator.Contains(stranger));
        EXPECT_FALSE(allocator.TryDeallocate(stranger));
    }
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 2u);
    EXPECT_TRUE(allocator.TryDeallocate(block));
    EXPECT_FALSE(allocator.Contains(block));
    EXPECT_FALSE(allocator.TryDeallocate(block)); // a second free is refused
    // The neighbour is still live, so a refused second free must not have released it or lowered
    // the count below 1.
    EXPECT_TRUE(allocator.Contains(neighbour));
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 1u);
    allocator.Deallocate(neighbour);
    other.Deallocate(foreign);
}

TEST(SmallBlockHeap, ReallocateCrossesSizeClassesAndKeepsTheBytes)
{
    Allocator allocator("TEST_SMALL", Enabled());
    char* block = static_cast<char*>(allocator.Allocate(20, 16));
    std::memcpy(block, "abcdefghijklmnopqrst", 20);
    enum class Place
    {
        Same,
        Moved,
        Either // a large block shrinks where the system heap leaves it
    };
    const struct
    {
        size_t size;
        // 20, 30 and 17 bytes share a size class, so the block stays put. 100 and 256 need larger
        // classes, and 1000 leaves the small heap altogether.
        Place place;
    } steps[] = {{30, Place::Same}, {17, Place::Same}, {100, Place::Moved}, {256, Place::Moved},
                 {1000, Place::Moved}, {40, Place::Either}, {8, Place::Either}};
    size_t peak = 20;
    for (const auto& step : steps)
    {
        char* resized = static_cast<char*>(allocator.Reallocate(block, step.size, 16));
        // Goes 20, 30, 30, 100, 256, 1000 and then stays there. Counting old and new block
        // together during a move would give 130 at the third step.
        peak = std::max(peak, step.size);
        ASSERT_NE(resized, nullptr);
        if (step.place != Place::Either)
        {
            EXPECT_EQ(resized == block, step.place == Place::Same) << step.size;
        }
        // The smallest step is 8 bytes, so the first 8 must survive the whole chain.
        EXPECT_EQ(std::string(resized, 8), "abcdefgh") << step.size;
        EXPECT_EQ(allocator.GetPtrSize(resized), step.size);
        EXPECT_EQ(allocator.GetAllocatedMemorySize(), step.size);
        EXPECT_EQ(allocator.GetNumberOfAllocations(), 1u);
        EXPECT_EQ(allocator.GetPeakAllocatedMemorySize(), peak) << step.size; // a move never counts both blocks
        EXPECT_TRUE(allocator.Contains(resized));
        block = resized;
    }
    allocator.Deallocate(block);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
}

TEST(SmallBlockHeap, AlignmentsAboveSixteenAndLargeBlocksGoAroundIt)
{
    Allocator allocator("TEST_SMALL", Enabled());
    // The heap is asked directly here, because the allocator's own Contains also covers the blocks
    // that go around it.
    SmallBlockHeap& heap = *allocator.GetSmallBlockHeap();
    void* small = allocator.Allocate(64, 16);
    void* aligned = allocator.Allocate(64, 64);
    void* large = allocator.Allocate(300, 16);
    EXPECT_TRUE(heap.Contains(small));
    EXPECT_FALSE(heap.Contains(aligned));
    EXPECT_FALSE(heap.Contains(large));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 64, 0u);
    // The allocator has to work out for each pointer whether the heap or the allocator beneath it
    // owns the block.
    for (void* block : {small, aligned, large})
        EXPECT_TRUE(allocator.TryDeallocate(block));
}

TEST(SmallBlockHeap, HeapsMadeAndDestroyedInTurnReuseTheirCacheSlots)
{
    // More heaps than a thread cache has slots, each used and destroyed by this thread.
    for (int i = 0; i < 40; ++i)
    {
        // Destroyed at the end of each pass, so its slot in this thread's cache must become free
        // again for the 40 passes to succeed.
        Allocator allocator("TEST_SMALL", Enabled());
        void* block = allocator.Allocate(48, 16);
        ASSERT_TRUE(allocator.GetSmallBlockHeap()->Contains(block));
        allocator.Deallocate(block);
        EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    }
}

TEST(SmallBlockHeap, NewDeleteBlocksKeepTheirSizeAndNoStatistics)
{
    IphoneNewLabelAllocator allocator(Enabled());
    char* block = static_cast<char*>(allocator.Allocate(40, 16));
    ASSERT_TRUE(allocator.GetSmallBlockHeap()->Contains(block));
    EXPECT_EQ(allocator.GetPtrSize(block), 40u);
    std::memset(block, 'y', 40);
    // 400 bytes is too large for the small heap, so the block moves out and its 40 bytes are
    // copied.
    block = static_cast<char*>(allocator.Reallocate(block, 400, 16));
    EXPECT_EQ(std::string(block, 40), std::string(40, 'y'));
    EXPECT_FALSE(allocator.GetSmallBlockHeap()->Contains(block));
    // A block of 400 bytes is live at this point, yet this allocator reports no bytes.
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    allocator.Deallocate(block);
}

TEST(SmallBlockHeap, LabelledBlocksAreCountedUnderTheLabelsAllocator)
{
    BaseAllocator* gameObjects = GetMemoryManager().GetAllocator(kMemBaseObject);
    const size_t before = gameObjects->GetAllocatedMemorySize();
    const size_t blocksBefore = gameObjects->GetNumberOfAllocations();
    std::vector<void*> blocks;
    size_t bytes = 0;
    // Gives 43 sizes, 1, 8, 15 up to 295, adding up to 6364 bytes and crossing the limit of the
    // small heap at 256.
    for (size_t size = 1; size <= 300; size += 7)
    {
        blocks.push_back(TAMSO_MALLOC(kMemBaseObject, size));
        bytes += size;
    }
    EXPECT_EQ(gameObjects->GetAllocatedMemorySize(), before + bytes);
    EXPECT_EQ(gameObjects->GetNumberOfAllocations(), blocksBefore + blocks.size());
    // Freed on another thread, half with the label and half without.
    OnThread([&blocks] {
        // Blocks with odd indices are freed under a different label, but must still be subtracted
        // from the allocator that made them.
        for (size_t i = 0; i < blocks.size(); ++i)
            FreeWithLabel(blocks[i], i % 2 == 0 ? kMemBaseObject : kMemDefault);
    });
    EXPECT_EQ(gameObjects->GetAllocatedMemorySize(), before);
    EXPECT_EQ(gameObjects->GetNumberOfAllocations(), blocksBefore);
}
}

#if defined(TAMSO_SMALL_BLOCKS_ASAN)
namespace
{
TEST(SmallBlockHeapDeathTest, AddressSanitizerSeesFreedBlocksAndOverruns)
{
    // This style runs the test program afresh for the death check instead of only forking, which
    // matters when other threads may exist.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    Allocator allocator("TEST_SMALL", Enabled());
    char* freed = static_cast<char*>(allocator.Allocate(40, 16));
    allocator.Deallocate(freed);
    // The volatile read keeps the compiler from dropping an access whose value is unused.
    EXPECT_DEATH(static_cast<void>(*static_cast<volatile char*>(freed + 20)), "use-after-poison");
    char* live = static_cast<char*>(allocator.Allocate(40, 16));
    live[39] = 1;
    // Byte 39 is the last one requested, so reading byte 40 must be reported even if the heap's
    // block is larger than the request.
    EXPECT_DEATH(static_cast<void>(*static_cast<volatile char*>(live + 40)), "use-after-poison");
    allocator.Deallocate(live);
}
}
#endif
