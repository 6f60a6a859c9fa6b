/*
 * Checks three helpers: a radix sorter that yields an order instead of moving keys, a list that
 * stores its values in chunks, and a buffer that reports failed allocations. The sorter carries
 * state from one Sort to the next, so most tests use a new one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Geometry/ChunkedUIntList.h"
#include "Runtime/Geometry/NewDeleteBuffer.h"
#include "Runtime/Geometry/RadixSorter.h"
#include "Tests/LogCapture.h"

namespace
{
std::vector<uint32_t> SortedOrder(RadixSorter& sorter, const std::vector<int32_t>& keys, bool isSigned = true)
{
    EXPECT_TRUE(sorter.Sort(reinterpret_cast<const uint32_t*>(keys.data()), uint32_t(keys.size()), isSigned));
    // Entry k is the index of the key in place k, so -1, 5, -7, 0 gives 2, 0, 3, 1. The ranks are
    // copied because a later Sort changes them.
    return std::vector<uint32_t>(sorter.GetRanks(), sorter.GetRanks() + keys.size());
}
}

TEST(RadixSorter, SignedKeysSortNegativesFirst)
{
    RadixSorter sorter;
    EXPECT_EQ((std::vector<uint32_t>{2, 0, 3, 1}), SortedOrder(sorter, {-1, 5, -7, 0}));

    RadixSorter wide;
    EXPECT_EQ((std::vector<uint32_t>{3, 1, 4, 0, 2}), SortedOrder(wide, {70000, -300, 0x7FFFFFFF, INT32_MIN, 256}));
}

TEST(RadixSorter, UnsignedKeysTreatTheTopBitAsLarge)
{
    RadixSorter sorter;
    // As an unsigned key, -1 is 0xFFFFFFFF and comes last.
    EXPECT_EQ((std::vector<uint32_t>{2, 0, 3, 1}), SortedOrder(sorter, {1, -1, 0, 2}, false));
}

TEST(RadixSorter, KeysAlreadyInOrderKeepTheIdentity)
{
    RadixSorter sorter;
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 3, 4}), SortedOrder(sorter, {-3, -3, 0, 9, 1000}));
}

TEST(RadixSorter, EqualKeysKeepTheirOrder)
{
    RadixSorter sorter;
    EXPECT_EQ((std::vector<uint32_t>{1, 3, 0, 2, 4}), SortedOrder(sorter, {7, 2, 7, 2, 7}));
}

TEST(RadixSorter, SuccessiveSortsOfOneCountActAsOneSortOnSeveralKeys)
{
    // Sorted by the last key first, then by the one before.
    const std::vector<int32_t> minor = {3, 1, 2, 1, 3, 2};
    const std::vector<int32_t> major = {1, 1, 0, 0, 1, 0};
    RadixSorter sorter;
    SortedOrder(sorter, minor);
    // The first sort leaves 1, 3, 2, 5, 0, 4. The second starts from that order and keeps it among
    // equal keys: 3, 2, 5 for key 0, then 1, 0, 4.
    EXPECT_EQ((std::vector<uint32_t>{3, 2, 5, 1, 0, 4}), SortedOrder(sorter, major));

    // Another count starts again from the identity.
    EXPECT_EQ((std::vector<uint32_t>{1, 0}), SortedOrder(sorter, {5, 4}));
}

TEST(ChunkedUIntList, CollapsesValuesAcrossChunksInOrder)
{
    ChunkedUIntList list;
    ASSERT_TRUE(list.Init(16));
    EXPECT_EQ(nullptr, list.Collapse(nullptr));
    for (uint32_t i = 0; i < 1000; ++i)
        ASSERT_TRUE(list.Append(i * 3));
    EXPECT_EQ(1000u, list.GetCount());

    const uint32_t* values = list.Collapse(nullptr);
    ASSERT_NE(nullptr, values);
    for (uint32_t i = 0; i < 1000; ++i)
        ASSERT_EQ(i * 3, values[i]);

    std::vector<uint32_t> copy(1000);
    // A second collapse, into the caller's storage, still finds all values.
    EXPECT_EQ(copy.data(), list.Collapse(copy.data()));
    EXPECT_EQ(999u * 3, copy.back());

    ASSERT_TRUE(list.Init(4096));
    EXPECT_EQ(0u, list.GetCount());
    EXPECT_EQ(nullptr, list.Collapse(nullptr));
}

TEST(NewDeleteBuffer, ImpossibleSizeIsReportedAndLeavesItEmpty)
{
    NewDeleteBuffer<uint32_t> buffer;
    ASSERT_TRUE(buffer.Allocate(4));
    LogCapture capture;
    // With a 64-bit size_t, 2^62 elements of 4 bytes make 2^64, which wraps to 0 if simply
    // multiplied.
    EXPECT_FALSE(buffer.Allocate(size_t(1) << 62));
    EXPECT_TRUE(capture.Contains("Could not allocate memory"));
    EXPECT_EQ(nullptr, buffer.data());
    EXPECT_EQ(0u, buffer.size());
}
