/*
 * Checks that an owning pointer runs the destructor once and returns the block to its label, also
 * through a base class pointer and when the constructor throws. Destructor runs are counted in an
 * int held by the test, which outlives the object, and memory is judged by the label's byte count
 * before and after.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Allocator/OwnedPtr.h"

namespace
{
size_t TextureBytes()
{
    return GetMemoryManager().GetAllocator(kMemTexture)->GetAllocatedMemorySize();
}

struct Counted
{
    explicit Counted(int& destroyed) : destroyed(destroyed) {}
    ~Counted() { ++destroyed; }
    int& destroyed;
    char payload[200] = {};
};

TEST(OwnedPtr, TheOwnerDestroysTheObjectAndFreesItsBlockUnderItsLabel)
{
    const size_t before = TextureBytes();
    int destroyed = 0;
    {
        // The macro takes the type and label; the constructor arguments follow in a second pair of
        // parentheses.
        const OwnedPtr<Counted, kMemTexture> owned = TAMSO_NEW_OWNED(Counted, kMemTexture)(destroyed);
        EXPECT_GE(TextureBytes(), before + sizeof(Counted));
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(TextureBytes(), before);
}

// A base that does not start the object: freeing its address would free the wrong block.
struct Header
{
    virtual ~Header() = default;
    double stamp = 0.0;
};
struct Part
{
    virtual ~Part() = default;
    int value = 0;
};
// Header comes first and has data, so the Part inside a Whole lies at a higher address than the
// block's start.
struct Whole : Header, Part
{
    explicit Whole(int& destroyed) : destroyed(destroyed) {}
    ~Whole() override { ++destroyed; }
    int& destroyed;
    char payload[300] = {};
};

TEST(OwnedPtr, AnOwnerOfALaterBaseFreesTheWholeObject)
{
    const size_t before = TextureBytes();
    int destroyed = 0;
    OwnedPtr<Part, kMemTexture> part = TAMSO_NEW_OWNED(Whole, kMemTexture)(destroyed);
    // Makes sure the case is real: dynamic_cast to void* gives the start of the complete object,
    // which must differ from the Part address for the reset below to prove anything.
    ASSERT_NE(static_cast<void*>(part.get()), dynamic_cast<void*>(part.get()));
    part.reset();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(TextureBytes(), before);
}

struct Refusing
{
    Refusing() { throw std::runtime_error("refused"); }
    char payload[100] = {};
};

TEST(OwnedPtr, AConstructorThatThrowsLeavesNoBlockBehind)
{
    const size_t before = TextureBytes();
    // No owner exists yet when the constructor throws, so the allocation expression itself has to
    // give the block back.
    EXPECT_THROW(TAMSO_NEW_OWNED(Refusing, kMemTexture)(), std::runtime_error);
    EXPECT_EQ(TextureBytes(), before);
}
}
