/*
 * Checks that an owned block is returned to its label's allocator exactly when its last owner lets
 * go. Each test reads the label's byte count first, lets the owner go by scope or reset, and
 * expects the same count again.
 */
#include <gtest/gtest.h>

#include <utility>

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Allocator/OwnedBlock.h"

namespace
{
size_t BytesUnder(MemLabelId label)
{
    return GetMemoryManager().GetAllocator(label)->GetAllocatedMemorySize();
}

TEST(OwnedBlock, TheOwnerFreesTheBlockUnderItsLabelWhenItGoes)
{
    const size_t before = BytesUnder(kMemTexture);
    {
        const OwnedBlock<float> pixels = TAMSO_MALLOC_OWNED(float, kMemTexture, 256, 16);
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(pixels.get()) % 16, 0u);
        // A lower bound, so the allocator may count more than the 1024 bytes asked for.
        EXPECT_GE(BytesUnder(kMemTexture), before + 256 * sizeof(float));
        pixels[255] = 1.0f;
    }
    EXPECT_EQ(BytesUnder(kMemTexture), before);
}

TEST(OwnedBlock, AMovedBlockIsFreedOnceByItsLastOwner)
{
    const size_t before = BytesUnder(kMemTexture);
    OwnedBlock<uint8_t> last;
    {
        OwnedBlock<uint8_t> first = TAMSO_MALLOC_OWNED(uint8_t, kMemTexture, 1000, 16);
        // The move leaves first null, so the end of the scope frees nothing and the bytes stay
        // counted until last is reset.
        last = std::move(first);
        EXPECT_EQ(first, nullptr);
    }
    EXPECT_GE(BytesUnder(kMemTexture), before + 1000);
    last.reset();
    EXPECT_EQ(BytesUnder(kMemTexture), before);
}
}
