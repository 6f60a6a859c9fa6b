/*
 * Pins down how dynamic_array grows, borrows outside memory and edits its elements, then how
 * arrays and labelled strings are charged to an allocator. The accounting tests read the
 * allocator's byte count, let the containers live in an inner scope and compare again after it, so
 * a leak shows as a difference.
 */
#include <gtest/gtest.h>

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
TEST(DynamicArray, GrowsByDoublingFromOne)
{
    dynamic_array<int> array(kMemDynamicArray);
    std::vector<size_t> capacities;
    for (int i = 0; i < 10; ++i)
    {
        array.push_back_uninitialized() = i;
        capacities.push_back(array.capacity());
    }
    // The capacity changes only when an element no longer fits: the third push finds 2 full and
    // goes to 4, the fifth goes to 8 and the ninth to 16.
    EXPECT_EQ(capacities, (std::vector<size_t>{1, 2, 4, 4, 8, 8, 8, 8, 16, 16}));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(array[i], i);
}

TEST(DynamicArray, BorrowedStorageIsCopiedOutOnFirstGrowthAndNeverFreed)
{
    int outside[3] = {7, 8, 9};
    {
        dynamic_array<int> array(kMemDynamicArray);
        array.assign_external(outside, outside + 3);
        EXPECT_FALSE(array.owns_data());
        EXPECT_EQ(array.capacity(), 3u);
        array.push_back(10);
        EXPECT_TRUE(array.owns_data());
        // Growth doubles the borrowed capacity of 3, and the array owns the new storage. The
        // outside buffer is only read.
        EXPECT_EQ(array.capacity(), 6u);
        EXPECT_NE(array.data(), outside);
        EXPECT_EQ((std::vector<int>(array.begin(), array.end())), (std::vector<int>{7, 8, 9, 10}));
    }
    {
        dynamic_array<int> borrowed(kMemDynamicArray);
        borrowed.assign_external(outside, outside + 3);
    }
    // Reached after both arrays are destroyed; freeing a stack array in a destructor would have
    // failed before this.
    EXPECT_EQ(outside[0], 7);
}

TEST(DynamicArray, PushBackOfOwnElementSurvivesGrowth)
{
    dynamic_array<int> array(kMemDynamicArray);
    array.push_back(42);
    // The argument refers into the array's own storage. Pushes at sizes 1, 2 and 4 reallocate, so
    // the value must be taken before the old storage goes away.
    for (int i = 0; i < 5; ++i)
        array.push_back(array[0]);
    EXPECT_EQ(array.size(), 6u);
    for (int value : array)
        EXPECT_EQ(value, 42);
}

TEST(DynamicArray, InsertEraseAssignAndResize)
{
    dynamic_array<int> array(kMemDynamicArray);
    const int values[] = {1, 2, 4};
    array.assign(values, values + 3);
    // 1, 2, 4 becomes 1, 2, 3, 4 here, and erasing the front leaves 2, 3, 4.
    array.insert(array.begin() + 2, 3);
    array.erase(array.begin());
    EXPECT_EQ((std::vector<int>(array.begin(), array.end())), (std::vector<int>{2, 3, 4}));
    // The fill value goes only to the two new elements.
    array.resize_initialized(5, -1);
    EXPECT_EQ((std::vector<int>(array.begin(), array.end())), (std::vector<int>{2, 3, 4, -1, -1}));
    dynamic_array<int> copy(array);
    array.clear_dealloc();
    EXPECT_EQ(array.capacity(), 0u);
    EXPECT_EQ(copy.size(), 5u);
}

TEST(DynamicArray, StorageIsCountedUnderItsLabel)
{
    BaseAllocator* gfx = GetMemoryManager().GetAllocator(kMemTexture);
    const size_t before = gfx->GetAllocatedMemorySize();
    {
        dynamic_array<uint32_t> pixels(kMemTexture);
        pixels.resize_uninitialized(100);
        // A request for 100 elements is rounded up to the power of two 128, and the whole capacity
        // is charged: 512 bytes.
        EXPECT_EQ(gfx->GetAllocatedMemorySize(), before + 128 * sizeof(uint32_t));
    }
    EXPECT_EQ(gfx->GetAllocatedMemorySize(), before);
}

template<class String>
void ExpectCountedUnder(MemLabelId label)
{
    BaseAllocator* allocator = GetMemoryManager().GetAllocator(label);
    const size_t before = allocator->GetAllocatedMemorySize();
    {
        const String text(100, 's');
        // The charge is the capacity plus one for the terminator. At 100 characters the text is
        // too long for storage inside the string object, so it shows up in the count.
        EXPECT_EQ(allocator->GetAllocatedMemorySize(), before + text.capacity() + 1) << GetMemoryLabelName(label);
        const String copy = text;
        // The copy has a buffer of its own, so a second capacity and a second terminator are
        // added.
        EXPECT_EQ(allocator->GetAllocatedMemorySize(), before + text.capacity() + copy.capacity() + 2);
    }
    EXPECT_EQ(allocator->GetAllocatedMemorySize(), before) << GetMemoryLabelName(label);
}

TEST(EngineString, IsCountedUnderItsLabel)
{
    // The label is part of the string type, so a wrong one stops the build before any count is
    // taken.
    static_assert(EngineString::allocator_type::label() == kMemString);
    static_assert(StaticString::allocator_type::label() == kMemStaticString);
    static_assert(TypeTreeString::allocator_type::label() == kMemTypeTree);
    static_assert(TempString::allocator_type::label() == kMemTempAlloc);
    ExpectCountedUnder<EngineString>(kMemString);
    ExpectCountedUnder<StaticString>(kMemStaticString);
    ExpectCountedUnder<TypeTreeString>(kMemTypeTree);
    ExpectCountedUnder<TempString>(kMemTempAlloc);
    EXPECT_EQ(ConvertString<std::string>(EngineString("text")), "text");
}
}
