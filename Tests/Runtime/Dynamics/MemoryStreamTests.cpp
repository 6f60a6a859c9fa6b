/*
 * Pins down how a MemoryStream grows, how reads end, and how it treats memory it does not own.
 * Streams built on a null buffer of length zero allocate for themselves as bytes are stored;
 * streams built on a caller's array can only be read. In both, a read that cannot be met in full
 * leaves the read position where it was.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Runtime/Dynamics/MemoryStream.h"

TEST(MemoryStreamGrowth, OneLargeStoreGrowsAnEmptyStreamOnceByTwiceItsLength)
{
    MemoryStream stream(nullptr, 0);
    const std::vector<uint8_t> bytes(5000, 7);
    stream.StoreBuffer(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_EQ(stream.GetCapacity(), 10000u);
    EXPECT_EQ(stream.GetSize(), 5000u);
}

TEST(MemoryStreamGrowth, SmallStoresGrowInPagesAndKeepTheStoredBytes)
{
    MemoryStream stream(nullptr, 0);
    std::vector<uint32_t> capacities;
    for (uint32_t i = 0; i < 1000; ++i)
    {
        uint8_t chunk[10];
        for (uint8_t& b : chunk)
            b = static_cast<uint8_t>(i);
        stream.StoreBuffer(chunk, sizeof(chunk));
        if (capacities.empty() || capacities.back() != stream.GetCapacity())
            capacities.push_back(stream.GetCapacity());
    }
    // 1000 stores of 10 bytes make 10000 bytes, which passes 4096 and 8192 but fits in 12288, so
    // just three capacities are seen.
    EXPECT_EQ(capacities, (std::vector<uint32_t>{4096, 8192, 12288}));
    for (uint32_t i = 0; i < 1000; ++i)
        ASSERT_EQ(stream.GetData()[i * 10 + 9], static_cast<uint8_t>(i)) << i;
}

TEST(MemoryStreamReading, ValuesComeBackInTheOrderStored)
{
    MemoryStream stream(nullptr, 0);
    stream.StoreByte(0xAB).StoreWord(0x1234).StoreDword(0xDEADBEEF).StoreFloat(1.5f).StoreDouble(-2.25);
    EXPECT_EQ(stream.ReadByte(), 0xAB);
    EXPECT_EQ(stream.ReadWord(), 0x1234);
    EXPECT_EQ(stream.ReadDword(), 0xDEADBEEFu);
    EXPECT_EQ(stream.ReadFloat(), 1.5f);
    EXPECT_EQ(stream.ReadDouble(), -2.25);
    EXPECT_EQ(stream.GetReadPosition(), stream.GetSize());
}

TEST(MemoryStreamReading, ReadsStopAtTheStoredBytesNotTheCapacity)
{
    MemoryStream stream(nullptr, 0);
    stream.StoreWord(0x0102);
    // Four bytes are asked for and two are stored: the read yields 0 and consumes nothing, so the
    // ReadWord below still finds its value.
    EXPECT_EQ(stream.ReadDword(), 0u);
    EXPECT_EQ(stream.GetReadPosition(), 0u);
    EXPECT_EQ(stream.ReadWord(), 0x0102);
    EXPECT_EQ(stream.ReadByte(), 0u);
    EXPECT_EQ(stream.GetReadPosition(), 2u);
}

TEST(MemoryStreamReading, ACallersBufferIsReadToItsLengthAndNeverWritten)
{
    const uint8_t bytes[6] = {1, 2, 3, 4, 5, 6};
    MemoryStream stream(bytes, sizeof(bytes));
    EXPECT_FALSE(stream.OwnsData());
    stream.StoreDword(0xFFFFFFFF);
    EXPECT_EQ(stream.GetSize(), 0u);
    EXPECT_EQ(bytes[0], 1);

    uint8_t out[4] = {};
    ASSERT_TRUE(stream.ReadBuffer(out, 4));
    EXPECT_EQ(out[3], 4);
    EXPECT_FALSE(stream.ReadBuffer(out, 3));
    EXPECT_EQ(stream.GetReadPosition(), 4u);
}

TEST(MemoryStreamReading, ALengthThatWouldWrapThePositionIsRefused)
{
    const uint8_t bytes[8] = {};
    MemoryStream stream(bytes, sizeof(bytes));
    ASSERT_EQ(stream.ReadDword(), 0u);
    uint8_t out[1];
    // Position 4 plus 4294967293 wraps to 1 in 32 bits, which a plain comparison of the sum with
    // the length 8 would accept.
    EXPECT_FALSE(stream.ReadBuffer(out, UINT32_MAX - 2));
    EXPECT_EQ(stream.GetReadPosition(), 4u);
}
