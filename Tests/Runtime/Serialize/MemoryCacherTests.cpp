/*
 * Checks the memory-backed cachers by writing through a CachedWriter and reading back through a
 * CachedReader. Writers store either into one contiguous array or into separate blocks, and the
 * same byte pattern must survive both. Blocks are 256 bytes, so the sizes used fall on, just past
 * or between block boundaries. A writer's final length holds only after CompleteWriting, since the
 * array grows by whole blocks until then.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "Runtime/Serialize/Streams/BlockMemoryCacheWriter.h"
#include "Runtime/Serialize/Streams/CachedReader.h"
#include "Runtime/Serialize/Streams/CachedWriter.h"
#include "Runtime/Serialize/Streams/MemoryCacheReader.h"
#include "Runtime/Serialize/Streams/MemoryCacheWriter.h"
#include "Runtime/Serialize/Streams/MemoryCacherReadBlocks.h"

namespace
{
// Writes count bytes 0, 1, 2, ... through a cursor, first a scalar at a time, then in bulk.
void WritePattern(CachedWriter& writer, size_t count)
{
    // The bulk half is rounded down: a count of 7 gives 4 scalar writes and 3 bulk bytes starting
    // at value 4. Values wrap at 256 through the cast.
    std::vector<uint8_t> bulk(count / 2);
    for (size_t i = 0; i < count - bulk.size(); ++i)
        writer.Write(static_cast<uint8_t>(i));
    for (size_t i = 0; i < bulk.size(); ++i)
        bulk[i] = static_cast<uint8_t>(count - bulk.size() + i);
    writer.Write(bulk.data(), bulk.size());
}
}

TEST(MemoryCacheWriter, WritingUpToABlockEndLocksTheNextBlockUntilCompleted)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    MemoryCacheWriter cacher(bytes);
    CachedWriter writer;
    writer.InitWrite(cacher);
    std::vector<uint8_t> block(256, 7);
    // Filling block 0 exactly moves the cursor on to block 1, which grows the array to 512 bytes
    // before anything is written there. CompleteWriting then trims it to the 257 bytes really
    // used.
    writer.Write(block.data(), block.size());
    EXPECT_EQ(bytes.size(), 512u);
    writer.Write(uint8_t(9));
    ASSERT_TRUE(writer.CompleteWriting());
    EXPECT_EQ(bytes.size(), 257u);
    EXPECT_EQ(bytes.capacity(), 257u);
    EXPECT_EQ(bytes[255], 7);
    EXPECT_EQ(bytes[256], 9);
}

TEST(MemoryCacheWriter, AlignPadsWithZeros)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    MemoryCacheWriter cacher(bytes);
    CachedWriter writer;
    writer.InitWrite(cacher);
    writer.Write(uint8_t(0xFF));
    writer.Align();
    // Position 4 is already aligned, so the second call adds nothing.
    writer.Align();
    ASSERT_TRUE(writer.CompleteWriting());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), (std::vector<uint8_t>{0xFF, 0, 0, 0}));
}

TEST(MemoryCacheReader, BlockBeyondTheArrayHasNoStart)
{
    dynamic_array<uint8_t> bytes(300, uint8_t(1), kMemTempAlloc);
    MemoryCacheReader cacher(bytes);
    const uint8_t* start;
    const uint8_t* end;
    // Block 1 starts at byte 256 of 300 and so has 44 bytes. Block 2 would start at 512, past the
    // end, and is reported by a null start instead of an empty range.
    cacher.LockCacheBlock(1, &start, &end);
    EXPECT_EQ(end - start, 44);
    cacher.LockCacheBlock(2, &start, &end);
    EXPECT_EQ(start, nullptr);
    EXPECT_EQ(cacher.GetAddressOfMemory(), bytes.data());
}

TEST(MemoryCachers, WrittenBytesReadBackAcrossBlocks)
{
    const size_t count = 1000;
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    MemoryCacheWriter arrayCacher(bytes);
    BlockMemoryCacheWriter blockCacher(kMemTempAlloc);
    // The casts give both list elements one type, which the braced list needs in order to be
    // deduced.
    for (CacheWriterBase* cacher : {static_cast<CacheWriterBase*>(&arrayCacher), static_cast<CacheWriterBase*>(&blockCacher)})
    {
        CachedWriter writer;
        writer.InitWrite(*cacher);
        WritePattern(writer, count);
        EXPECT_EQ(writer.GetPosition(), count);
        ASSERT_TRUE(writer.CompleteWriting());
        EXPECT_EQ(cacher->GetFileLength(), count);
    }
    // 1000 bytes fill three blocks and 232 bytes of a fourth: 1000 / 256 + 1 = 4.
    EXPECT_EQ(blockCacher.GetBlockCount(), count / 256 + 1);

    MemoryCacheReader arrayReader(bytes);
    // The length is passed separately because four blocks have room for 1024 bytes, of which 1000
    // were written.
    MemoryCacherReadBlocks blockReader(blockCacher.GetBlocks(), count, kMemoryCacheBlockSize);
    for (CacheReaderBase* cacher : {static_cast<CacheReaderBase*>(&arrayReader), static_cast<CacheReaderBase*>(&blockReader)})
    {
        CachedReader reader;
        reader.InitRead(*cacher, 0, count);
        uint8_t first;
        // Reading one scalar first leaves the bulk read starting at offset 1, so it crosses block
        // boundaries from an unaligned position.
        reader.Read(first);
        std::vector<uint8_t> rest(count - 1);
        reader.Read(rest.data(), rest.size());
        EXPECT_EQ(reader.End(), count);
        EXPECT_EQ(first, 0);
        for (size_t i = 0; i < rest.size(); ++i)
            ASSERT_EQ(rest[i], static_cast<uint8_t>(i + 1)) << i;
    }
}

TEST(CacheWriterBase, HasNoContiguousMemory)
{
    LogCapture capture;
    BlockMemoryCacheWriter cacher(kMemTempAlloc);
    EXPECT_EQ(cacher.GetAddressOfMemory(), nullptr);
    EXPECT_TRUE(capture.Contains("GetAddressOfMemory called on CacheWriterBase which does not support it"));
    EXPECT_STREQ(cacher.GetPathName(), "MemoryStream");
}
