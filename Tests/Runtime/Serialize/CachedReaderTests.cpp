/*
 * Checks how CachedReader moves through blocks, keeps to its permitted range and reports a read
 * outside it. RecordingCacher supplies bytes that count upwards and notes which blocks are locked
 * and which ranges are read directly, so the tests can verify both the values and the way they
 * were fetched. Reading starts with InitRead, and End gives the final position. After the first
 * violation the reader stays out of bounds, reads yield zeros and no second message is logged.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "LogCapture.h"
#include "RecordingCacher.h"
#include "Runtime/Serialize/Streams/CachedReader.h"
#include "Runtime/Serialize/Streams/MemoryCacheReader.h"
#include "Runtime/Serialize/Streams/StreamedBinaryRead.h"

namespace
{
// The start of the message up to the numbers; tests append the position, the limit that was broken
// and the closing bracket.
const char* const kCorrupted = "The file 'recorded' is corrupted! Remove it and launch tamso again!\n[Position out of bounds! ";
}

TEST(CachedReader, ScalarStraddlingTwoBlocksIsAssembledFromBoth)
{
    RecordingCacher cacher(CountingBytes(64), 16);
    CachedReader reader;
    // The range is 14 to 22 in blocks of 16, so the int takes bytes 14 and 15 from block 0 and 16
    // and 17 from block 1. In little-endian order that reads 0x11100f0e.
    reader.InitRead(cacher, 14, 8);
    uint32_t value = 0;
    reader.Read(value);
    EXPECT_EQ(value, 0x11100f0eu);
    EXPECT_EQ(cacher.lockedBlocks, (std::vector<size_t>{0, 1}));
    EXPECT_EQ(reader.End(), 18u);
}

TEST(CachedReader, BulkReadCopiesWholeBlocksDirectlyAndCachesOnlyTheEdges)
{
    const std::vector<uint8_t> bytes = CountingBytes(30000);
    RecordingCacher cacher(bytes, 7168);
    CachedReader reader;
    // The range 100 to 20100 covers the end of block 0, all of block 1 (7168 to 14336) and the
    // start of block 2. Only the middle one can go straight into the buffer; the other two are
    // locked and copied in part.
    reader.InitRead(cacher, 100, 20000);
    std::vector<uint8_t> buffer(20000);
    reader.Read(buffer.data(), buffer.size());

    EXPECT_EQ(cacher.directReads, (std::vector<RecordingCacher::Range>{{7168, 7168}}));
    EXPECT_EQ(cacher.lockedBlocks, (std::vector<size_t>{0, 2}));
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(), bytes.begin() + 100));
    EXPECT_EQ(reader.End(), 20100u);
}

TEST(CachedReader, ReadPastTheRangeLogsOnceYieldsZerosAndMovesOnByTheReadSizes)
{
    RecordingCacher cacher(CountingBytes(1024), 16);
    LogCapture capture;
    CachedReader reader;
    reader.InitRead(cacher, 20, 6);
    uint32_t first = 0;
    uint32_t second = 7;
    uint8_t bulk[40];
    // Filled with a value other than zero, like second above, so the zeros found later must have
    // been written by the failed reads.
    std::memset(bulk, 0xAB, sizeof(bulk));
    // Fits: 20 to 24 within a range that ends at 26. The next read would reach 28, which is the
    // violation reported.
    reader.Read(first);
    reader.Read(second);
    reader.Read(bulk, sizeof(bulk));

    EXPECT_EQ(first, 0x17161514u);
    EXPECT_EQ(second, 0u);
    EXPECT_TRUE(std::all_of(bulk, bulk + sizeof(bulk), [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(capture.Count("is corrupted!"), 1);
    EXPECT_TRUE(capture.Contains(std::string(kCorrupted) + "28 > 26]"));
    EXPECT_TRUE(reader.IsOutOfBounds());
    // The position moves on even for failed reads, here to 20 + 4 + 4 + 40 = 68.
    EXPECT_EQ(reader.End(), 20u + 4 + 4 + sizeof(bulk));
    EXPECT_EQ(capture.Count("is corrupted!"), 1);
}

TEST(CachedReader, RangeChecksReportTheViolatedLimit)
{
    struct Case
    {
        size_t start, size, seek, read;
        const char* message;
    };
    // The upper limit is the smaller of the range's end and the source's length: 0 + 200 is cut to
    // 64, while 8 + 8 = 16 stands. The last case reads nothing and is still reported, because its
    // position lies before the start.
    const Case cases[] = {
        {0, 200, 60, 8, "68 > 64]"},   // past the source
        {8, 8, 8, 12, "20 > 16]"},     // past the permitted range
        {8, 8, 4, 0, "4 < 8]"},        // before the permitted range
    };
    for (const Case& test : cases)
    {
        RecordingCacher cacher(CountingBytes(64), 16);
        LogCapture capture;
        CachedReader reader;
        reader.InitRead(cacher, test.start, test.size);
        reader.SetPosition(test.seek);
        uint8_t buffer[16];
        reader.Read(buffer, test.read);
        EXPECT_TRUE(capture.Contains(std::string(kCorrupted) + test.message)) << capture.Text();
    }
}

TEST(CachedReader, CheckBytesLeftRefusesCountsBeyondTheRange)
{
    RecordingCacher cacher(CountingBytes(64), 16);
    LogCapture capture;
    CachedReader reader;
    reader.InitRead(cacher, 0, 32);
    reader.Skip(4);
    // Exactly what remains after the skip, 32 - 4, and therefore allowed.
    EXPECT_TRUE(reader.CheckBytesLeft(28));
    EXPECT_FALSE(capture.Contains("corrupted"));
    // The product needs more than 32 bits. The check has to keep the full value, or a huge element
    // count could shrink into one that seems to fit.
    EXPECT_FALSE(reader.CheckBytesLeft(0xFFFFFFFFull * 8));
    EXPECT_TRUE(capture.Contains("corrupted"));
}

TEST(CachedReader, AlignAndSkipMoveTheAbsolutePosition)
{
    RecordingCacher cacher(CountingBytes(64), 16);
    CachedReader reader;
    reader.InitRead(cacher, 0, 64);
    uint8_t byte;
    reader.Read(byte);
    reader.Align();
    EXPECT_EQ(reader.GetPosition(), 4u);
    // Already on a multiple of 4, so aligning again must not move.
    reader.Align();
    EXPECT_EQ(reader.GetPosition(), 4u);
    reader.Skip(30);
    EXPECT_EQ(reader.GetPosition(), 34u);
    reader.Read(byte);
    EXPECT_EQ(byte, 34);
}

TEST(CachedReader, CheckBytesLeftAgreesWithTheRangeAtEveryPositionInBlocksAndSpans)
{
    struct Range
    {
        size_t start, size;
    };
    // Ending in the first block, in a later block, at the file's end and past it; and empty.
    const Range ranges[] = {{300, 100}, {0, 700}, {20, 980}, {0, 1200}, {10, 0}};
    const std::vector<uint8_t> recorded = CountingBytes(1000);
    dynamic_array<uint8_t> memory(kMemTempAlloc);
    memory.assign(recorded.data(), recorded.data() + recorded.size());
    RecordingCacher blocks(recorded, 16);
    MemoryCacheReader spans(memory);
    // The casts give both entries the same pointer type, which the braced list needs. Both cachers
    // hold identical bytes, so the expected results are shared.
    for (CacheReaderBase* cacher : {static_cast<CacheReaderBase*>(&blocks), static_cast<CacheReaderBase*>(&spans)})
    {
        for (const Range& range : ranges)
        {
            // A range reaching past the source ends with the source: 0 + 1200 gives 1000. For the
            // empty range the limit equals the start, and the loop runs once with nothing left.
            const size_t limit = std::min(range.start + range.size, recorded.size());
            for (size_t position = range.start; position <= limit; position += 37)
            {
                const size_t left = limit - position;
                // Tries both sides of the edge, exactly what is left and one byte more, as well as
                // nothing and far too much.
                for (const uint64_t size : {uint64_t(0), uint64_t(left), uint64_t(left + 1), uint64_t(left) + 4096})
                {
                    // A new capture and reader for each size, since a failed check leaves the
                    // reader out of bounds for good.
                    LogCapture capture;
                    CachedReader reader;
                    reader.InitRead(*cacher, range.start, range.size);
                    reader.SetPosition(position);
                    const bool fits = size <= left;
                    EXPECT_EQ(reader.CheckBytesLeft(size), fits) << range.start << "+" << range.size << " at " << position << " for " << size;
                    EXPECT_EQ(capture.Contains("is corrupted!"), !fits);
                    // Once out of bounds, nothing more is left, not even nothing.
                    EXPECT_EQ(reader.CheckBytesLeft(0), fits);
                    reader.End();
                }
            }
        }
    }
}

// A transfer reads through its own copy of the cursor: it starts where the reader's cursor stands,
// changes blocks and reports range errors through the reader, and hands its position back at End.
TEST(CachedReader, ATransferContinuesFromTheReadersCursorAndHandsItsPositionBack)
{
    RecordingCacher cacher(CountingBytes(64), 16);
    LogCapture capture;
    CachedReader reader;
    reader.InitRead(cacher, 2, 30);
    uint16_t direct = 0;
    reader.Read(direct);
    EXPECT_EQ(direct, 0x0302u);

    StreamedBinaryRead transfer(reader, kNoTransferOptions);
    EXPECT_EQ(transfer.GetPosition(), 4u);
    uint32_t inFirstBlock = 0;
    uint64_t acrossBlocks = 0;
    transfer.TransferBasicData(inFirstBlock);
    // Takes bytes 8 to 15, which end exactly at the edge of block 0 without needing block 1. The
    // list of locks below depends on this: moving on early would make the step back to 14 lock
    // block 0 again.
    transfer.TransferBasicData(acrossBlocks);
    EXPECT_EQ(inFirstBlock, 0x07060504u);
    EXPECT_EQ(acrossBlocks, 0x0f0e0d0c0b0a0908u);
    transfer.SetPosition(14);
    uint32_t straddling = 0;
    transfer.TransferBasicData(straddling);
    EXPECT_EQ(straddling, 0x11100f0eu);
    EXPECT_EQ(cacher.lockedBlocks, (std::vector<size_t>{0, 1}));
    // From 18 there are 14 bytes up to the end of the range at 32, so 15 ask for 33.
    EXPECT_TRUE(transfer.CheckBytesLeft(14));
    EXPECT_EQ(capture.Count("is corrupted!"), 0);

    EXPECT_FALSE(transfer.CheckBytesLeft(15));
    EXPECT_TRUE(transfer.IsOutOfBounds());
    EXPECT_TRUE(capture.Contains(std::string(kCorrupted) + "33 > 32]"));
    // The failed check reported an error but did not move the position.
    EXPECT_EQ(transfer.End(), 18u);
    EXPECT_EQ(capture.Count("is corrupted!"), 1);
}
