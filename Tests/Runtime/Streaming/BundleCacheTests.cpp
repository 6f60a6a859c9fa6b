/*
 * Checks the on-disk bundle cache against real folders: path and folder names, the __info records,
 * the scan, eviction, cleaning, the index of caches and the removal of stale temporary folders.
 * Most tests first create a CacheLibraryFolder and then write bundle folders by hand, with record
 * times set relative to now to make them old or recent. A cache scans its folder only when
 * Initialize is given true, and a test has to wait for IsReady before it reads what the scan
 * found. Files locked through FileLock play the part of bundles or downloads in use.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "CacheFolderFixture.h"
#include "LogCapture.h"
#include "Runtime/Files/FileLock.h"
#include "Runtime/Streaming/BundleCache.h"
#include "Runtime/Streaming/BundleCachePaths.h"
#include "Runtime/Streaming/BundleFolderInfo.h"
#include "Runtime/Utilities/Digest.h"

namespace
{
constexpr int64_t kMegabyte = 1000000;

// Builds a record line by line: -1, the time, the number of names, then one name to a line.
std::string BundleRecord(int32_t time, const std::vector<std::string>& names)
{
    std::string text = "-1\n" + std::to_string(time) + "\n" + std::to_string(names.size()) + "\n";
    for (const std::string& name : names)
        text += name + "\n";
    return text;
}

// A bundle folder with its record (time 0 writes none) inside the cache.
std::string MakeBundleFolder(const CacheLibraryFolder& library, const std::string& cache, const std::string& name, int32_t time)
{
    // The member file is written in either case, so a folder without a record still has bytes to
    // count and a file to lock.
    const std::string folder = library.Root() + "/" + cache + "/" + name;
    WriteTextFile(folder + "/CAB-member", "bytes");
    if (time != 0)
        WriteTextFile(folder + "/__info", BundleRecord(time, {"CAB-member"}));
    return folder;
}

// Initialize can return while the scan is still going on, so this polls until the scan has
// finished.
void WaitUntilReady(const BundleCache& cache)
{
    while (!cache.IsReady())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Adds up the regular files at every depth, the __info record included; directories count as 0.
int64_t FolderBytes(const std::string& folder)
{
    int64_t bytes = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        bytes += entry.is_regular_file() ? static_cast<int64_t>(entry.file_size()) : 0;
    return bytes;
}

// Record times are 32-bit seconds, hence the narrowing.
int32_t Now()
{
    return static_cast<int32_t>(std::time(nullptr));
}
}

TEST(BundleCachePaths, RootTempFoldersAndUUIDText)
{
    // With no library folder set, each path function answers with an empty string.
    ResetSystemFolders();
    SetLibraryFolder("");
    EXPECT_STREQ(GetCacheRootPath().c_str(), "");
    EXPECT_STREQ(GetCachePath("Shared", true).c_str(), "");
    EXPECT_STREQ(GetTempCacheFolder().c_str(), "");

    CacheLibraryFolder library;
    EXPECT_EQ(GetCacheRootPath().c_str(), library.Root());
    EXPECT_EQ(GetCachePath("", false).c_str(), library.Root());
    // True asks for the folder to be created, which the next check confirms.
    EXPECT_EQ(GetCachePath("Shared", true).c_str(), library.Root() + "/Shared");
    EXPECT_TRUE(std::filesystem::is_directory(library.Root() + "/Shared"));

    // The first four bytes, 01 02 03 04, form the word 0x04030201, so the text begins with
    // 04030201.
    const uint8_t bytes[16] = {0x01, 0x02, 0x03, 0x04, 0xaa, 0xbb, 0xcc, 0xdd, 0x10, 0x32, 0x54, 0x76, 0xff, 0x00, 0xff, 0x00};
    // Each 32-bit word as it lies in memory (little-endian here), most significant digit first.
    EXPECT_STREQ(UUIDToString(bytes).c_str(), "04030201ddccbbaa7654321000ff00ff");

    const std::string first = GetTempCacheFolder().c_str();
    const std::string second = GetTempCacheFolder().c_str();
    // The name is 16 bytes written as 32 hex digits.
    ASSERT_EQ(first.size(), (library.Root() + "/Temp/").size() + 32);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(first.rfind(library.Root() + "/Temp/", 0), 0u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef", first.size() - 32), std::string::npos);
    // Each call makes a folder with a new name, so two downloads don't share one.
    EXPECT_NE(first, second);
    EXPECT_TRUE(std::filesystem::is_directory(first));
}

TEST(BundleCache, FolderNamesHashTheFileNameAndVersion)
{
    BundleCache cache;
    const auto sha1 = [](const std::string& text) { return std::string(ComputeSHA1Hex(text.data(), text.size()).c_str()); };
    struct Case
    {
        const char* url;
        int version;
        std::string expected;
    };
    // Only the file name counts: the host, the path and the query after the question mark are
    // dropped, so two hosts serving the same file name share a folder. Version 0 adds nothing,
    // while any other version, even a negative one, is appended after an @ before hashing.
    const Case cases[] = {
        {"http://host/path/level.tamso3d", 0, sha1("level.tamso3d")},
        {"level.tamso3d", 0, sha1("level.tamso3d")},
        {"http://host/path/level.tamso3d", 1, sha1("level.tamso3d@1")},
        {"http://host/path/level.tamso3d", 2, sha1("level.tamso3d@2")},
        {"http://host/path/level.tamso3d?session=42&x=1", 2, sha1("level.tamso3d@2")},
        {"http://other/elsewhere/level.tamso3d", 2, sha1("level.tamso3d@2")},
        {"http://host/path/level.tamso3d", -7, sha1("level.tamso3d@-7")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cache.GetFolderName(c.url, c.version).c_str(), c.expected) << c.url << " " << c.version;
    EXPECT_NE(cache.GetFolderName("a/level.tamso3d", 1), cache.GetFolderName("a/level.tamso3d", 2));
    // A SHA-1 digest is 20 bytes, which makes 40 hex digits.
    EXPECT_EQ(cache.GetFolderName("a/b", 0).size(), 40u);
}

TEST(BundleFolderInfo, RecordsAreReadAsTheyAreChecked)
{
    CacheLibraryFolder library;
    const std::string folder = library.Path() + "/bundle";
    struct Case
    {
        const char* text;
        // Without a name list to fill, the count line has to be there but the names behind it
        // aren't checked, so a count of 3 with two names still passes.
        bool acceptedWithoutNames;
        bool acceptedWithNames;
        // The value left in the caller's variable, which may be set even when the record is
        // refused: 1234 where only the count is missing, 0 where the first line already fails.
        int32_t time;
        std::vector<std::string> names;
    };
    // The first line has to be negative, blank lines are skipped and lines after the last counted
    // name are ignored. When names are wanted, something must follow the count line, so a count of
    // 0 passes only with a further line, and a negative count or one larger than the names present
    // is refused.
    const Case cases[] = {
        {"-1\n1234\n2\nCAB-a\nCAB-b\n", true, true, 1234, {"CAB-a", "CAB-b"}},
        {"-5\n\n77\n\n1\nCAB-a\nextra\nlines\n", true, true, 77, {"CAB-a"}},
        {"1\n1234\n1\nCAB-a\n", false, false, 0, {}},
        {"0\n1234\n1\nCAB-a\n", false, false, 0, {}},
        {"-1\n1234\n0\n", true, false, 1234, {}},
        {"-1\n1234\n0\nanything\n", true, true, 1234, {}},
        {"-1\n1234\n-1\nCAB-a\n", true, false, 1234, {}},
        {"-1\n1234\n3\nCAB-a\nCAB-b\n", true, false, 1234, {}},
        {"-1\n1234\n2000000000\nCAB-a\n", true, false, 1234, {}},
        {"-1\n1234\n", false, false, 1234, {}},
        {"", false, false, 0, {}},
    };
    for (const Case& c : cases)
    {
        WriteTextFile(folder + "/__info", c.text);
        // Starts at 0 so that a record refused before its time is read shows as 0.
        int32_t time = 0;
        EXPECT_EQ(ReadBundleFolderInfo(folder, &time, nullptr), c.acceptedWithoutNames) << c.text;
        EXPECT_EQ(time, c.time) << c.text;
        BundleMemberNames names;
        EXPECT_EQ(ReadBundleFolderInfo(folder, nullptr, &names), c.acceptedWithNames) << c.text;
        if (c.acceptedWithNames)
        {
            ASSERT_EQ(names.size(), c.names.size()) << c.text;
            for (size_t i = 0; i < names.size(); ++i)
                EXPECT_EQ(names[i].c_str(), c.names[i]);
        }
    }
    // Both outputs may be null, and a missing folder is a plain refusal.
    EXPECT_FALSE(ReadBundleFolderInfo(library.Path() + "/missing", nullptr, nullptr));

    const BundleMemberNames written = {"CAB-first", "CAB-second"};
    const std::string expected = "-1\n99\n2\nCAB-first\nCAB-second\n";
    // The result is the number of bytes written, so 0 means failure.
    EXPECT_EQ(WriteBundleFolderInfo(folder, written, 99), expected.size());
    EXPECT_EQ(ReadTextFile(folder + "/__info"), expected);
    // The folder isn't created for the record.
    EXPECT_EQ(WriteBundleFolderInfo(library.Path() + "/missing/folder", written, 99), 0u);
}

TEST(BundleCache, TheCacheRecordWidensTheExpirationWithItsSign)
{
    CacheLibraryFolder library;
    const int32_t now = Now();
    MakeBundleFolder(library, "Shared", "recent", now - 100);
    MakeBundleFolder(library, "Shared", "older", now - 500);
    // This is the cache's own record, one level above the bundles' records, and its first line is
    // the expiration time.
    WriteTextFile(library.Root() + "/Shared/__info", "-5\n1\n0\n");
    BundleCache cache;
    cache.Initialize("Shared", true);
    WaitUntilReady(cache);
    EXPECT_EQ(cache.GetExpirationTime(), -5);
    // -5 is widened to 64 bits with its sign and printed as unsigned: 18446744073709551616 - 5 =
    // 18446744073709551611. The last line is the time of the oldest bundle, here now - 500.
    EXPECT_EQ(ReadTextFile(library.Root() + "/Shared/__info"), "18446744073709551611\n1\n" + std::to_string(now - 500) + "\n");

    BundleCache empty;
    WriteTextFile(library.Root() + "/Other/__info", "");
    // Taken before Initialize, so a clock tick in between can only raise the expiration above this
    // bound.
    const int32_t before = Now() + BundleCache::kMaximumExpirationDelay;
    empty.Initialize("Other", false);
    // An empty record gives no expiration, so the cache gets a new one at the maximum delay from
    // now.
    EXPECT_GE(empty.GetExpirationTime(), before);
    empty.WriteInfo(false);
    // With no bundles known, the oldest time is written as 0.
    EXPECT_EQ(ReadTextFile(library.Root() + "/Other/__info"), std::to_string(empty.GetExpirationTime()) + "\n1\n0\n");
}

TEST(BundleCache, ExpirationDelayIsCappedAt150Days)
{
    CacheLibraryFolder library;
    BundleCache cache;
    cache.Initialize("Shared", false);
    struct Case
    {
        int32_t delay;
        int32_t stored;
        bool logged;
    };
    // 150 days of 86400 seconds are 12960000. One second more is cut back and logged, the limit
    // itself passes silently, and a negative delay is stored as it is.
    const Case cases[] = {{12960001, 12960000, true}, {12960000, 12960000, false}, {INT32_MAX, 12960000, true}, {60, 60, false}, {-3, -3, false}};
    for (const Case& c : cases)
    {
        // A new capture for each case keeps an earlier case's message from counting.
        LogCapture log;
        cache.SetExpirationDelay(c.delay);
        EXPECT_EQ(cache.GetExpirationDelay(), c.stored) << c.delay;
        EXPECT_EQ(log.Contains("Cache expiration may not be higher then 12960000"), c.logged) << c.delay;
    }
}

TEST(BundleCache, RenewedExpirationStaysBelowTheLargestInt32)
{
    // Past 2037 now + delay leaves 32 bits; the expiration is computed in 64 bits and capped, so
    // a cache is never taken as expired because of the wrap.
    CacheLibraryFolder library;
    BundleCache cache;
    cache.Initialize("Shared", false);
    EXPECT_GT(cache.GetExpirationTime(), Now());
    EXPECT_LE(static_cast<int64_t>(cache.GetExpirationTime()), static_cast<int64_t>(INT32_MAX));
}

TEST(BundleCache, TheScanRecordsFoldersAndDeletesExpiredOnes)
{
    CacheLibraryFolder library;
    // 1000 seconds old against the delay of 500 set below, so the scan should delete it; the one
    // aged 10 seconds stays.
    const std::string expired = MakeBundleFolder(library, "Shared", "expired", Now() - 1000);
    const std::string fresh = MakeBundleFolder(library, "Shared", "fresh@3", Now() - 10);
    // Without a record its time is 0, which means unknown and not expired.
    const std::string timeless = MakeBundleFolder(library, "Shared", "timeless", 0);
    WriteTextFile(library.Root() + "/Shared/loose-file", "not a folder");
    BundleCache cache;
    // The first call selects the cache without scanning, so that the 500-second delay is in place
    // when the second call's scan judges the folders.
    cache.Initialize("Shared", false);
    cache.SetExpirationDelay(500);
    cache.Initialize("Shared", true);
    WaitUntilReady(cache);
    EXPECT_FALSE(std::filesystem::exists(expired));
    EXPECT_TRUE(std::filesystem::exists(fresh));
    EXPECT_TRUE(std::filesystem::exists(timeless));
    const std::vector<BundleCacheFolder> folders = cache.GetFolders();
    ASSERT_EQ(folders.size(), 2u);
    // Folders are sorted by ascending time, so the one with time 0 comes first.
    EXPECT_EQ(folders[0].path.c_str(), timeless);
    EXPECT_EQ(folders[0].time, 0);
    EXPECT_EQ(folders[1].path.c_str(), fresh);
    // The version is read from the digits after the @ in the folder name.
    EXPECT_EQ(folders[1].version, 3);
    // The records count towards the size, but the deleted folder and the loose file don't.
    EXPECT_EQ(cache.GetBytesUsed(), FolderBytes(timeless) + FolderBytes(fresh));
}

TEST(BundleCache, ACacheWithoutAFolderIsReadyAtOnceAndEmpty)
{
    CacheLibraryFolder library;
    BundleCache cache;
    cache.Initialize("Missing", true);
    // No wait is needed even though a scan was asked for, and the missing folder isn't created.
    EXPECT_TRUE(cache.IsReady());
    EXPECT_EQ(cache.GetBytesUsed(), 0);
    EXPECT_TRUE(cache.GetFolders().empty());
    EXPECT_FALSE(std::filesystem::exists(library.Root() + "/Missing"));
}

TEST(BundleCache, FreeSpaceEvictsLeastRecentFoldersNotInUse)
{
    CacheLibraryFolder library;
    BundleCache cache;
    cache.Initialize("Shared", false);
    cache.SetMaximumBytes(10 * kMegabyte);
    const std::string oldest = MakeBundleFolder(library, "Shared", "oldest", 0);
    const std::string older = MakeBundleFolder(library, "Shared", "older", Now() - 30);
    const std::string newest = MakeBundleFolder(library, "Shared", "newest", Now() - 20);
    // The sizes are simply stated to the cache, not measured, so a few bytes on disk can stand for
    // 3 MB. The folders are added out of time order to show that eviction goes by time.
    cache.AddFolder(newest, 3 * kMegabyte);
    cache.AddFolder(oldest, 3 * kMegabyte);
    cache.AddFolder(older, 3 * kMegabyte);
    // 9 MB used plus 1 MB wanted just fits the limit of 10, so nothing is evicted.
    EXPECT_TRUE(cache.FreeSpace(kMegabyte));
    EXPECT_EQ(cache.GetBytesUsed(), 9 * kMegabyte);

    // The oldest (no time) is in use: it stays; the next one goes and the room then suffices.
    FileLock lock;
    // A shared lock on a single member file is enough to mark the folder as in use.
    ASSERT_TRUE(lock.Acquire(oldest + "/CAB-member", kFileLockShared));
    // 9 + 3 exceeds 10, so one folder has to go; with older gone, 6 + 3 fits and newest is spared.
    EXPECT_TRUE(cache.FreeSpace(3 * kMegabyte));
    EXPECT_TRUE(std::filesystem::exists(oldest));
    EXPECT_FALSE(std::filesystem::exists(older));
    EXPECT_TRUE(std::filesystem::exists(newest));
    EXPECT_EQ(cache.GetBytesUsed(), 6 * kMegabyte);

    // Nothing can make 9 MB of room while the oldest is in use.
    EXPECT_FALSE(cache.FreeSpace(9 * kMegabyte));
    // A failing call still evicts what it can: newest is gone, yet 3 + 9 is over the limit.
    EXPECT_FALSE(std::filesystem::exists(newest));
    EXPECT_EQ(cache.GetBytesUsed(), 3 * kMegabyte);
    lock.Release();
    // With the lock released the last folder can go too, and 0 + 9 fits.
    EXPECT_TRUE(cache.FreeSpace(9 * kMegabyte));
    EXPECT_FALSE(std::filesystem::exists(oldest));
    EXPECT_EQ(cache.GetBytesUsed(), 0);
}

TEST(BundleCache, MarkFolderUsedMovesTheFolderToTheEnd)
{
    CacheLibraryFolder library;
    BundleCache cache;
    cache.Initialize("Shared", false);
    const std::string a = MakeBundleFolder(library, "Shared", "a", Now() - 30);
    const std::string b = MakeBundleFolder(library, "Shared", "b", Now() - 20);
    cache.AddFolder(a, 1);
    cache.AddFolder(b, 1);
    // The new time puts a behind b, which was the more recent of the two.
    cache.MarkFolderUsed(a, Now());
    // A path the cache doesn't know is ignored, not added.
    cache.MarkFolderUsed(library.Root() + "/Shared/unknown", 1);
    const std::vector<BundleCacheFolder> folders = cache.GetFolders();
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(folders[0].path.c_str(), b);
    EXPECT_EQ(folders[1].path.c_str(), a);
    // Two bytes are used and one is allowed, so even a request for 0 bytes has to evict one
    // folder, the first in the list.
    cache.SetMaximumBytes(1);
    EXPECT_TRUE(cache.FreeSpace(0));
    EXPECT_FALSE(std::filesystem::exists(b));
    EXPECT_TRUE(std::filesystem::exists(a));
}

TEST(BundleCache, CleanStopsTheScanAndEmptiesTheCache)
{
    CacheLibraryFolder library;
    // So many folders make it likely that the scan is still running when Clean is called; the
    // checks hold either way.
    for (int i = 0; i < 200; ++i)
        MakeBundleFolder(library, "Shared", "bundle" + std::to_string(i), Now());
    BundleCache cache;
    cache.Initialize("Shared", true);
    EXPECT_TRUE(cache.Clean());
    // A stopped scan also leaves the cache ready, so a waiting caller isn't left hanging.
    EXPECT_TRUE(cache.IsReady());
    EXPECT_EQ(cache.GetBytesUsed(), 0);
    EXPECT_TRUE(cache.GetFolders().empty());
    EXPECT_FALSE(std::filesystem::exists(library.Root() + "/Shared"));

    // A cache with a file in use is left alone.
    const std::string held = MakeBundleFolder(library, "Shared", "held", Now());
    BundleCache second;
    second.Initialize("Shared", true);
    // The scan has to finish first, since the last check needs the held folder's bytes to be
    // counted.
    WaitUntilReady(second);
    FileLock lock;
    ASSERT_TRUE(lock.Acquire(held + "/CAB-member", kFileLockShared));
    // Clean refuses as a whole: the folder stays on disk and its bytes stay counted.
    EXPECT_FALSE(second.Clean());
    EXPECT_TRUE(std::filesystem::exists(held));
    EXPECT_NE(second.GetBytesUsed(), 0);
}

TEST(BundleCache, TheIndexListsCachesAndDeletesExpiredOnes)
{
    CacheLibraryFolder library;
    const int32_t now = Now();
    MakeBundleFolder(library, "Shared", "a", now);
    MakeBundleFolder(library, "Expired", "b", now);
    MakeBundleFolder(library, "Temp", "c", 0);
    // The cache's own expiration decides: it passed 10 seconds ago, so the cache goes although its
    // bundle is recent.
    WriteTextFile(library.Root() + "/Expired/__info", std::to_string(now - 10) + "\n1\n0\n");
    WriteTextFile(library.Root() + "/Shared/__info", std::to_string(now + 1000) + "\n1\n0\n");
    // The first call builds the index from the folders on disk, so these have to be in place
    // before it.
    const CacheIndex& index = GetCacheIndex();
    ASSERT_EQ(index.size(), 1u);
    EXPECT_STREQ(index[0]->GetName().c_str(), "Shared");
    EXPECT_EQ(index[0]->GetExpirationTime(), now + 1000);
    EXPECT_FALSE(std::filesystem::exists(library.Root() + "/Expired"));
    // The folder for temporary downloads is neither listed as a cache nor deleted.
    EXPECT_TRUE(std::filesystem::exists(library.Root() + "/Temp"));
    // Later calls return the same index without building it again.
    EXPECT_EQ(&GetCacheIndex(), &index);
    EXPECT_TRUE(DeleteCacheFolder("Shared"));
    EXPECT_FALSE(std::filesystem::exists(library.Root() + "/Shared"));
    // The index lives beyond this test, so without this a later call would still get the caches of
    // this library folder.
    DestroyCacheIndex();
}

TEST(BundleCachePaths, StaleTemporaryFoldersGoUnlessADownloadHoldsTheirLock)
{
    CacheLibraryFolder library;
    const std::string temp = library.Root() + "/Temp/";
    WriteTextFile(temp + "00000000000000000000000000000001/CAB-a", "partial");
    // A lock file that nobody holds doesn't protect its folder; it is the lock that counts, not
    // the file.
    WriteTextFile(temp + "00000000000000000000000000000002/__lock", "");
    WriteTextFile(temp + "00000000000000000000000000000003/CAB-a", "partial");
    WriteTextFile(temp + "stray-file", "x");
    FileLock running;
    // Plays a download that is still running, so its folder has to survive.
    ASSERT_TRUE(running.Acquire(temp + "00000000000000000000000000000003/__lock", kFileLockExclusive));
    DeleteStaleTempCaches();
    // The stray file is removed along with the two unlocked folders.
    EXPECT_EQ(FolderNames(library.Root() + "/Temp"), std::vector<std::string>{"00000000000000000000000000000003"});
}
