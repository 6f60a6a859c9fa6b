/*
 * Checks the TLSF heap through its C functions: pool limits, rounding of requests, choice of free
 * block, merging, resizing and the built-in consistency check. Each test builds a heap inside
 * memory it owns, and most look at the result by walking the blocks or by expecting tlsf_check to
 * return 0. Freed pools are expected to end as a single free block, which shows that nothing
 * leaked and that neighbours were merged. The figures rest on two costs: 3196 bytes for the heap
 * itself and 4 bytes for each further block.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "Runtime/Allocator/tlsf.h"

namespace
{
struct Block
{
    void* ptr;
    size_t size;
    bool used;
};

std::vector<Block> Walk(tlsf_t tlsf)
{
    std::vector<Block> blocks;
    // The callback is a plain function pointer, so the lambda captures nothing and receives the
    // vector through the user argument.
    tlsf_walk_heap(tlsf, [](void* ptr, size_t size, int used, void* user) {
        static_cast<std::vector<Block>*>(user)->push_back(Block{ptr, size, used != 0});
    }, &blocks);
    return blocks;
}

// A pool over its own memory.
class TLSFPool
{
public:
    // The memory must be declared before the handle, since members are initialised in that order.
    // Its size is rounded up to whole 64-bit words: 3207 bytes give 401 words, or 3208 bytes, but
    // tlsf_create is still told 3207.
    explicit TLSFPool(size_t bytes) : m_Memory(bytes / sizeof(uint64_t) + 1), m_Tlsf(tlsf_create(m_Memory.data(), bytes)) {}
    tlsf_t get() const { return m_Tlsf; }

private:
    std::vector<uint64_t> m_Memory;
    tlsf_t m_Tlsf;
};

TEST(TLSF, PoolSizeBounds)
{
    testing::internal::CaptureStdout();
    TLSFPool tooSmall(3207);
    EXPECT_EQ(tooSmall.get(), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "tlsf_create: Pool size must be between 3208 and 1073745020 bytes.\n");

    TLSFPool smallest(3208);
    ASSERT_NE(smallest.get(), nullptr);
    const std::vector<Block> blocks = Walk(smallest.get());
    ASSERT_EQ(blocks.size(), 1u);
    // 3208 - 3196 leaves 12 bytes, the smallest block there is.
    EXPECT_EQ(blocks[0].size, 12u);
    EXPECT_FALSE(blocks[0].used);
    EXPECT_EQ(tlsf_check(smallest.get()), 0);
}

TEST(TLSF, LargestPoolHoldsOneBlockOfTwoToTheThirty)
{
    // Left uninitialized: only the pages the heap touches are ever mapped.
    const std::unique_ptr<uint32_t[]> memory(new uint32_t[1073745024 / 4]);
    testing::internal::CaptureStdout();
    // One byte over the limit. The buffer is large enough for it, so the refusal comes from the
    // bound check alone.
    EXPECT_EQ(tlsf_create(memory.get(), 1073745021), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStdout(), "");

    tlsf_t tlsf = tlsf_create(memory.get(), 1073745020);
    ASSERT_NE(tlsf, nullptr);
    // 1073745020 - 3196 is exactly 2 to the power of 30.
    EXPECT_EQ(Walk(tlsf)[0].size, size_t(1) << 30);
    EXPECT_EQ(tlsf_check(tlsf), 0);
    void* half = tlsf_malloc(tlsf, size_t(1) << 29);
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(tlsf_check(tlsf), 0);
    tlsf_free(tlsf, half);
    EXPECT_EQ(Walk(tlsf).size(), 1u);
    EXPECT_EQ(tlsf_check(tlsf), 0);
}

TEST(TLSF, RequestsAreAdjustedToBlockSizes)
{
    const struct
    {
        size_t request;
        size_t blockSize;
    } cases[] = {{1, 12}, {12, 12}, {13, 16}, {200, 200}, {201, 204}, {4097, 4100}};
    TLSFPool pool(64 * 1024);
    for (const auto& c : cases)
    {
        void* ptr = tlsf_malloc(pool.get(), c.request);
        ASSERT_NE(ptr, nullptr);
        EXPECT_EQ(tlsf_block_size(ptr), c.blockSize) << c.request;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(ptr) % 4, 0u);
    }
    EXPECT_EQ(tlsf_malloc(pool.get(), 0), nullptr);
    EXPECT_EQ(tlsf_malloc(pool.get(), size_t(1) << 30), nullptr);
    // Below the limit for one block but more than is left: 65536 - 3196 - 4544 for the blocks
    // above - 24 for their headers = 57772 bytes, against 61440 requested.
    EXPECT_EQ(tlsf_malloc(pool.get(), 60 * 1024), nullptr);
    EXPECT_EQ(tlsf_check(pool.get()), 0);
}

// Leaves free blocks of the given sizes, kept apart by used blocks, and nothing else free.
std::vector<void*> MakeFreeBlocks(tlsf_t tlsf, const std::vector<size_t>& sizes)
{
    std::vector<void*> freed;
    std::vector<void*> separators;
    for (size_t size : sizes)
    {
        freed.push_back(tlsf_malloc(tlsf, size));
        // A used block after each one keeps it from merging with the next when it is freed.
        separators.push_back(tlsf_malloc(tlsf, 12));
    }
    // Uses up the remaining space in the smallest blocks. This must happen before the frees below,
    // or the loop would take those blocks too.
    while (tlsf_malloc(tlsf, 12) != nullptr)
    {
    }
    for (void* ptr : freed)
        tlsf_free(tlsf, ptr);
    return freed;
}

TEST(TLSF, SearchTakesTheFirstListWhoseBlocksAllFit)
{
    const struct
    {
        size_t request;
        int expectedBlock; // index into the free blocks {204, 1000}
    } cases[] = {{201, 0}, {204, 0}, {205, 1}, {300, 1}};
    // 201 is rounded to 204 and fits the first block exactly; 205 becomes 208 and needs the
    // second.
    for (const auto& c : cases)
    {
        // A new pool for each case, because an allocation uses up or splits the free block it
        // takes.
        TLSFPool pool(3208 + 2000);
        const std::vector<void*> freeBlocks = MakeFreeBlocks(pool.get(), {204, 1000});
        EXPECT_EQ(tlsf_malloc(pool.get(), c.request), freeBlocks[c.expectedBlock]) << c.request;
        EXPECT_EQ(tlsf_check(pool.get()), 0);
    }
}

TEST(TLSF, FreeingCoalescesWithBothNeighbours)
{
    TLSFPool pool(16 * 1024);
    void* a = tlsf_malloc(pool.get(), 100);
    void* b = tlsf_malloc(pool.get(), 200);
    void* c = tlsf_malloc(pool.get(), 300);
    // Stays in use so that c cannot merge with the free tail, which would change the size checked
    // below.
    void* rest = tlsf_malloc(pool.get(), 16);
    tlsf_free(pool.get(), b);
    // a joins b, which follows it, and then c joins the free block in front of it, so both
    // directions are covered.
    tlsf_free(pool.get(), a);
    tlsf_free(pool.get(), c);
    const std::vector<Block> blocks = Walk(pool.get());
    ASSERT_EQ(blocks.size(), 3u); // the merged block, the used one, the free tail
    EXPECT_EQ(blocks[0].ptr, a);
    // Merging also gains the 4-byte size words of the two absorbed blocks: 600 + 8 = 608.
    EXPECT_EQ(blocks[0].size, 100u + 200u + 300u + 2 * 4u);
    EXPECT_FALSE(blocks[0].used);
    EXPECT_EQ(blocks[1].ptr, rest);
    EXPECT_EQ(tlsf_check(pool.get()), 0);
}

TEST(TLSF, ReallocGrowsInPlaceIntoFreeSpaceAndMovesOtherwise)
{
    TLSFPool pool(16 * 1024);
    char* a = static_cast<char*>(tlsf_malloc(pool.get(), 64));
    std::memset(a, 'a', 64);
    EXPECT_EQ(tlsf_realloc(pool.get(), a, 512), a); // the tail behind it is free
    EXPECT_EQ(tlsf_realloc(pool.get(), a, 32), a);
    // Takes space behind the shortened a, so that a can no longer grow where it is.
    char* b = static_cast<char*>(tlsf_malloc(pool.get(), 64));
    char* moved = static_cast<char*>(tlsf_realloc(pool.get(), a, 1024));
    ASSERT_NE(moved, nullptr);
    EXPECT_NE(moved, a);
    // a was last 32 bytes long, so that is all the move has to preserve.
    EXPECT_EQ(std::string(moved, 32), std::string(32, 'a'));
    // Resizing to 0 frees the block and returns null.
    EXPECT_EQ(tlsf_realloc(pool.get(), moved, 0), nullptr);
    // A failed resize also returns null but leaves b valid, which is why b is still freed below.
    EXPECT_EQ(tlsf_realloc(pool.get(), b, size_t(1) << 30), nullptr);
    EXPECT_EQ(tlsf_check(pool.get()), 0);
    tlsf_free(pool.get(), b);
    // A single block shows that the old a, the moved block and b were all released.
    EXPECT_EQ(Walk(pool.get()).size(), 1u);
}

TEST(TLSF, CheckStaysZeroThroughARandomizedRun)
{
    TLSFPool pool(256 * 1024);
    std::mt19937 random(12345);
    struct Live
    {
        unsigned char* ptr;
        size_t size;
        unsigned char fill;
    };
    std::vector<Live> live;
    for (int step = 0; step < 4000; ++step)
    {
        const unsigned action = random() % 3;
        if (action == 0 || live.empty())
        {
            // About one request in eight may reach 8000 bytes and the rest stay within 300, so the
            // pool is broken up and sometimes runs full.
            const size_t size = 1 + random() % (random() % 8 == 0 ? 8000 : 300);
            auto* ptr = static_cast<unsigned char*>(tlsf_malloc(pool.get(), size));
            if (ptr != nullptr)
            {
                // The low 8 bits of the step number, so step 300 fills with 44 and blocks of
                // nearby steps differ.
                const unsigned char fill = static_cast<unsigned char>(step);
                std::memset(ptr, fill, size);
                live.push_back(Live{ptr, size, fill});
            }
        }
        else
        {
            const size_t index = random() % live.size();
            Live& entry = live[index];
            // Checked before the block is freed or resized, so damage by any earlier step shows up
            // here.
            for (size_t i = 0; i < entry.size; ++i)
                ASSERT_EQ(entry.ptr[i], entry.fill);
            if (action == 1)
            {
                tlsf_free(pool.get(), entry.ptr);
                live.erase(live.begin() + static_cast<long>(index));
            }
            else
            {
                const size_t size = 1 + random() % 2000;
                auto* ptr = static_cast<unsigned char*>(tlsf_realloc(pool.get(), entry.ptr, size));
                // On failure the old block is still valid, and the entry keeps its pointer and
                // size.
                if (ptr != nullptr)
                {
                    std::memset(ptr, entry.fill, size);
                    entry.ptr = ptr;
                    entry.size = size;
                }
            }
        }
        ASSERT_EQ(tlsf_check(pool.get()), 0) << "step " << step;
    }
    for (const Live& entry : live)
        tlsf_free(pool.get(), entry.ptr);
    EXPECT_EQ(Walk(pool.get()).size(), 1u);
}

TEST(TLSF, CheckCountsBrokenInvariants)
{
    TLSFPool pool(16 * 1024);
    void* a = tlsf_malloc(pool.get(), 100);
    // Lies between a and the free tail, so a stays a separate free block when freed.
    tlsf_malloc(pool.get(), 100);
    tlsf_free(pool.get(), a);
    // The size word sits in the 4 bytes before the user pointer, and its lowest bit marks the
    // block as free.
    uint32_t* sizeWord = reinterpret_cast<uint32_t*>(static_cast<char*>(a) - 4);
    *sizeWord &= ~1u; // the listed free block now claims to be used
    EXPECT_LT(tlsf_check(pool.get()), 0);
    *sizeWord |= 1u;
    // With the bit restored the count returns to zero, so the failure came from that bit alone.
    EXPECT_EQ(tlsf_check(pool.get()), 0);
}

TEST(TLSF, WalkWithoutVisitorPrintsEveryBlock)
{
    TLSFPool pool(3208 + 100);
    void* a = tlsf_malloc(pool.get(), 16);
    testing::internal::CaptureStdout();
    tlsf_walk_heap(pool.get(), nullptr, nullptr);
    const std::string text = testing::internal::GetCapturedStdout();
    // The size is printed in hexadecimal: 16 bytes appear as 10.
    EXPECT_NE(text.find(" used size: 10 ("), std::string::npos) << text;
    EXPECT_NE(text.find(" free size: "), std::string::npos) << text;
    EXPECT_EQ(text[0], '\t');
    (void)a;
}
}
