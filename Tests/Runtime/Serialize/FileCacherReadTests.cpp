/*
 * Checks a block cache over a file against 30000 known bytes, so that data can be compared by its
 * offset. Every test builds its own cacher with 7168-byte blocks and a maximum of two cached
 * blocks. The data file then spans blocks 0 to 4, the last holding only 1328 bytes. Blocks are
 * either locked and unlocked directly or reached through a CachedReader or DirectRead.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "RecordingCacher.h"
#include "Runtime/Files/File.h"
#include "Runtime/Files/TemporaryFolder.h"
#include "Runtime/Serialize/Streams/CachedReader.h"
#include "Runtime/Serialize/Streams/FileCacherRead.h"

namespace
{
class FileCacherReadTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Path = m_Folder / "data";
        m_Bytes = CountingBytes(30000);
        // A fatal failure here makes gtest skip the test body, so no test runs against a file that
        // was not written.
        ASSERT_TRUE(WriteBytesToFile(m_Bytes.data(), m_Bytes.size(), m_Path));
    }

    TemporaryFolder m_Folder;
    std::string m_Path;
    std::vector<uint8_t> m_Bytes;
};
}

TEST_F(FileCacherReadTest, BulkReadCachesOnlyTheBlocksItReadsThrough)
{
    FileCacherRead cacher(m_Path.c_str(), 7168, 2);
    EXPECT_EQ(cacher.GetFileLength(), 30000u);
    EXPECT_STREQ(cacher.GetPathName(), m_Path.c_str());
    CachedReader reader;
    // Bytes 100 to 20099 touch blocks 0, 1 and 2. Block 1 (7168 to 14335) lies wholly inside the
    // range and goes straight to the buffer, while block 2 is needed only in part and is cached.
    reader.InitRead(cacher, 100, 20000);
    std::vector<uint8_t> buffer(20000);
    reader.Read(buffer.data(), buffer.size());
    EXPECT_EQ(reader.End(), 20100u);
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(), m_Bytes.begin() + 100));
    EXPECT_FALSE(cacher.IsBlockCached(1));
    EXPECT_TRUE(cacher.IsBlockCached(2));
}

TEST_F(FileCacherReadTest, LockingAThirdBlockFreesTheOlderUnlockedOne)
{
    FileCacherRead cacher(m_Path.c_str(), 7168, 2);
    const uint8_t* start;
    const uint8_t* end;
    cacher.LockCacheBlock(0, &start, &end);
    cacher.LockCacheBlock(1, &start, &end);
    cacher.UnlockCacheBlock(1);
    cacher.UnlockCacheBlock(0);
    cacher.LockCacheBlock(0, &start, &end); // block 0 is now the newer one
    cacher.UnlockCacheBlock(0);
    cacher.LockCacheBlock(4, &start, &end);
    EXPECT_EQ(end - start, 30000 - 4 * 7168);
    EXPECT_EQ(start[0], m_Bytes[4 * 7168]);
    EXPECT_TRUE(cacher.IsBlockCached(0));
    EXPECT_FALSE(cacher.IsBlockCached(1));
    EXPECT_EQ(cacher.GetCachedBlockCount(), 2u);
}

TEST_F(FileCacherReadTest, LockedBlocksMayExceedTheMaximumUntilUnlocked)
{
    FileCacherRead cacher(m_Path.c_str(), 7168, 2);
    const uint8_t* start;
    const uint8_t* end;
    for (size_t block = 0; block < 3; ++block)
        cacher.LockCacheBlock(block, &start, &end);
    EXPECT_EQ(cacher.GetCachedBlockCount(), 3u);
    // All three blocks were locked, so none could be dropped. The first unlock brings the count
    // back to two at once, without waiting for another lock.
    cacher.UnlockCacheBlock(1);
    EXPECT_EQ(cacher.GetCachedBlockCount(), 2u);
    EXPECT_FALSE(cacher.IsBlockCached(1));
}

TEST_F(FileCacherReadTest, MissingFileLogsAndReadsAsOutOfBounds)
{
    LogCapture capture;
    const std::string missing = m_Folder / "missing";
    FileCacherRead cacher(missing.c_str(), 7168, 2);
    EXPECT_TRUE(capture.Contains("Could not open file " + missing + " for read"));
    EXPECT_FALSE(capture.Contains("Failed to open file"));
    EXPECT_EQ(cacher.GetFileLength(), 0u);

    CachedReader reader;
    reader.InitRead(cacher, 0, 8);
    int32_t value = 5;
    reader.Read(value);
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(capture.Contains("is corrupted!"));
}

TEST_F(FileCacherReadTest, DirectReadBeyondTheEndReportsAndZeroFills)
{
    LogCapture capture;
    FileCacherRead cacher(m_Path.c_str(), 7168, 2);
    uint8_t buffer[8];
    // Only 4 of the 8 bytes exist (29996 to 29999). They are still delivered, and the rest of the
    // buffer is zeroed.
    cacher.DirectRead(buffer, 29996, sizeof(buffer));
    EXPECT_TRUE(capture.Contains("m_FileSize - position < size"));
    EXPECT_EQ(buffer[0], m_Bytes[29996]);
    EXPECT_EQ(buffer[7], 0);
}
