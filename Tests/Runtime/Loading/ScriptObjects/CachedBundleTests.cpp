/*
 * Tests the on-disk bundle cache and the downloads that fill it. The fixture gives each test its
 * own Library folder, a caching manager that has finished scanning it and a scripted transport in
 * place of the network. Tests either lay out a cached copy by hand and open it, or let a WWWCached
 * request look in the cache, download on a miss and reopen the result. Loading advances when a
 * helper completes the operations or runs frames, and members are registered by name with the
 * persistent manager, so bundles are collected and unloaded in TearDown.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <memory>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "BundleMembers.h"
#include "LogCapture.h"
#include "ObjectTestFixture.h"
#include "Runtime/Files/File.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/SystemFolders.h"
#include "Runtime/Loading/AssetBundle.h"
#include "Runtime/Loading/CachedAssetBundleOpen.h"
#include "Runtime/Loading/CachingManager.h"
#include "Runtime/Loading/PreloadManager.h"
#include "Runtime/Loading/WWWCached.h"
#include "Runtime/Loading/WWWCoroutineWait.h"
#include "Runtime/Scene/TextAsset.h"
#include "Runtime/Serialize/Files/PathNamePersistentManager.h"
#include "Runtime/Serialize/Files/PersistentManager.h"
#include "Runtime/Streaming/BundleCachePaths.h"
#include "Runtime/Streaming/BundleFolderInfo.h"
#include "Runtime/Streaming/WebStream.h"
#include "Runtime/Threads/TimeSinceStartup.h"
#include "Runtime/Utilities/CRC32.h"
#include "Support/CacheLibraryFolder.h"
#include "Support/ScriptedDownloads.h"
#include "Tools/DataBuilder/WebStreamPacker.h"

namespace
{
const char kURL[] = "http://host.test/bundles/cached.tamso3d";
const char kMember[] = "CAB-cached";

// Reads in binary mode, so the length of the result is the size of the file; a file that cannot be
// opened gives an empty string.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The tests apply this to the unpacked member, not to the packed stream, so one value fits a
// cached file and a download in whatever packing.
uint32_t CRCOf(const std::vector<uint8_t>& bytes)
{
    return CRC32End(CRC32Update(CRC32Begin(), bytes.data(), bytes.size()));
}

// A fresh Library folder and caching manager (its scan done), the persistent manager, and the
// scripted transport; every bundle and the manager go at the end.
class CachedBundleTest : public ObjectTestFixture
{
protected:
    void SetUp() override
    {
        ObjectTestFixture::SetUp();
        if (GetPersistentManager() == nullptr)
        {
            CreatePathNamePersistentManager();
            m_OwnsPersistentManager = true;
        }
        // The folder has to exist before the manager starts, because the manager scans it at once.
        m_Library = std::make_unique<CacheLibraryFolder>();
        StartManager();
    }

    // Takes things down in the reverse order of their use: operations, bundles, manager, folder.
    // Bundles hold their cached files in use, so they go before the cache and its folder.
    void TearDown() override
    {
        GetPreloadManager().CompleteAllOperations();
        for (int id : m_Bundles)
        {
            // Looked up by ID because a test may have unloaded the bundle itself; the ID then
            // finds nothing and is skipped.
            if (Object* object = Object::IDToPointer(id))
                UnloadAssetBundle(*static_cast<AssetBundle*>(object), true);
        }
        DestroyCachingManager();
        m_Library.reset();
        if (m_OwnsPersistentManager)
            CleanupPersistentManager();
        ObjectTestFixture::TearDown();
    }

    // Replaces a running manager with a new one that scans the folder as it is now. Tests that
    // place files behind the manager's back call it again. The wait has no limit, so it must not
    // be used while something blocks the scan.
    void StartManager()
    {
        DestroyCachingManager();
        CachingManager& manager = GetCachingManager();
        while (!manager.IsReady())
            Thread::Sleep(0.001);
    }

    std::string Folder(const char* url, int version) { return GetCachingManager().GetBundleFolder(url, version).c_str(); }

    // A cached copy laid out as a finished download leaves it: member files and the record.
    std::string LayOutCachedCopy(const char* url, int version, const std::vector<uint8_t>& member, const char* name = kMember,
                                 int32_t age = 100)
    {
        // The folder comes from the manager, so the copy lies where a lookup of the same URL and
        // version will search. The record's time is the current time minus age in seconds: a
        // larger age means a copy that was used longer ago.
        const std::string folder = Folder(url, version);
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(WriteBytesToFile(member.data(), member.size(), folder + "/" + name));
        BundleMemberNames names = {name};
        // The record names the member files and is written after them; a return value of 0 means
        // that it could not be written.
        EXPECT_NE(WriteBundleFolderInfo(folder, names, CacheTimeNow() - age), 0u);
        return folder;
    }

    // Packs the member under the name the cached copies use by default, so a download and a cached
    // copy of it count as the same files. The low preset and the dictionary of 1 << 20 = 1048576
    // bytes keep compression cheap.
    static std::vector<uint8_t> Packed(const std::vector<uint8_t>& member, WebStreamPacking packing = kWebStreamPackLzma)
    {
        WebStreamPackDefinition definition;
        definition.packing = packing;
        definition.lzmaPreset = 1;
        definition.dictionarySize = 1 << 20;
        definition.members.push_back(WebStreamMember{kMember, member});
        std::vector<uint8_t> stream;
        std::string error;
        EXPECT_TRUE(PackWebStream(definition, stream, error)) << error;
        return stream;
    }

    // Runs the opening to its end and returns it for inspection. The result is the bundle's
    // instance ID, or 0 on failure. A successful bundle is noted for TearDown; the open itself has
    // to be released by the caller.
    CachedAssetBundleOpen* Open(const char* url, int version, uint32_t crc)
    {
        CachedAssetBundleOpen* open = CreateCachedAssetBundleOpen(url, version, crc);
        GetPreloadManager().CompleteAllOperations();
        EXPECT_TRUE(open->IsDone());
        if (open->GetResult() != 0)
            m_Bundles.push_back(open->GetResult());
        return open;
    }

    // Runs frames (web streams, background loading) until the request is done.
    void RunUntilDone(WWW& download)
    {
        // At most 2000 frames with a pause of 2 ms each, so a request that never finishes fails
        // after some 4 seconds instead of hanging the run.
        for (int frame = 0; frame < 2000 && !download.IsDone(); ++frame)
        {
            UpdateWebStreams();
            GetPreloadManager().UpdatePreloading();
            Thread::Sleep(0.002);
        }
        // A failed ASSERT leaves just this helper; the calling test carries on with the unfinished
        // request.
        ASSERT_TRUE(download.IsDone());
    }

    // Passes the bundle through after noting it for TearDown. Null is allowed, so a lookup that is
    // expected to fail can be wrapped as well.
    AssetBundle* Keep(AssetBundle* bundle)
    {
        if (bundle != nullptr)
            m_Bundles.push_back(bundle->GetInstanceID());
        return bundle;
    }

    std::unique_ptr<CacheLibraryFolder> m_Library;
    // Instance IDs rather than pointers, since bundles may be gone before TearDown reads the list.
    std::vector<int> m_Bundles;
    bool m_OwnsPersistentManager = false;
    TestSupport::ScriptedTransport m_Transport;
};
}

// The shared cache is prepared with an empty record and a leftover temp folder before the manager
// starts, to show that a start renews the one and clears out the other.
TEST_F(CachedBundleTest, TheManagerStartsWithTheSharedCacheAndRenewsItsRecord)
{
    DestroyCachingManager();
    const std::string root = m_Library->Root();
    std::filesystem::create_directories(root + "/Shared");
    WriteBytesToFile("", 0, root + "/Shared/__info");
    std::filesystem::create_directories(root + "/Temp/0123456789abcdef0123456789abcdef");
    const long before = static_cast<long>(std::time(nullptr));
    StartManager();
    CachingManager& manager = GetCachingManager();
    EXPECT_TRUE(manager.GetEnabled());
    EXPECT_EQ(manager.GetCurrentCache().GetName(), "Shared");
    EXPECT_EQ(manager.GetMaximumDiskSpace(), INT64_MAX);
    EXPECT_FALSE(manager.GetCurrentCache().GetIncludeURL());
    EXPECT_TRUE(std::filesystem::is_empty(root + "/Temp"));
    // The record begins with the expiration time; stol reads that leading number and ignores what
    // follows.
    const long expiration = std::stol(ReadText(root + "/Shared/__info"));
    // The expiration lies 12960000 seconds, which is 150 days, after the start. The time is taken
    // before and after, so the check holds however long the start takes.
    EXPECT_GE(expiration, before + 12960000);
    EXPECT_LE(expiration, static_cast<long>(std::time(nullptr)) + 12960000);
    EXPECT_EQ(GetCurrentBundleCache().get(), &manager.GetCurrentCache());
}

// A cache name is a single folder name below the root. An empty name, dots or a slash could lead
// to the root itself, above it or into another cache, so they are refused before anything is
// deleted.
TEST_F(CachedBundleTest, NamedCachesAreCleanedOnlyForPlainNames)
{
    const std::string root = m_Library->Root();
    std::filesystem::create_directories(root + "/Other/bundle");
    CachingManager& manager = GetCachingManager();
    for (const char* name : {"", ".", "..", "Other/bundle", "../TamsoCache", "/"})
        EXPECT_FALSE(manager.CleanNamedCache(name)) << name;
    EXPECT_TRUE(std::filesystem::exists(root + "/Other/bundle"));
    EXPECT_TRUE(std::filesystem::exists(root));
    EXPECT_TRUE(manager.CleanNamedCache("Other"));
    EXPECT_FALSE(std::filesystem::exists(root + "/Other"));
}

// Asking whether a version is cached looks at the record, while opening needs the member files
// too. The test deletes the member and keeps the record to separate the two.
TEST_F(CachedBundleTest, AnIntactRecordCountsAsCachedButOpeningNeedsTheFiles)
{
    const std::string folder = LayOutCachedCopy(kURL, 3, BundleMemberBytes());
    std::filesystem::remove(folder + "/" + kMember);
    CachingManager& manager = GetCachingManager();
    EXPECT_TRUE(manager.IsVersionCached(kURL, 3));
    EXPECT_FALSE(manager.IsVersionCached(kURL, 4));
    CachedAssetBundleOpen* open = Open(kURL, 3, 0);
    EXPECT_EQ(open->GetResult(), 0);
    EXPECT_EQ(open->GetError(), "Cannot load cached AssetBundle.");
    // The missing file must not be mistaken for a member that is already loaded; callers can tell
    // the two failures apart by this flag.
    EXPECT_FALSE(open->HasNameClash());
    open->Release();
    EXPECT_FALSE(GetPersistentManager()->IsStreamLoaded(kMember));
}

// The folders are listed with the least recently used first. The copies start at 300 and 200
// seconds of age, so "first" leads the list until it is marked as used, and then it must come
// last.
TEST_F(CachedBundleTest, MarkAsUsedRenewsTheRecordAndTheOrder)
{
    const std::string first = LayOutCachedCopy("http://h/first.tamso3d", 0, BundleMemberBytes(), "CAB-first", 300);
    const std::string second = LayOutCachedCopy("http://h/second.tamso3d", 0, BundleMemberBytes(), "CAB-second", 200);
    // The copies were written straight to disk, so the manager has to scan again to know them.
    StartManager();
    CachingManager& manager = GetCachingManager();
    EXPECT_TRUE(manager.MarkAsUsed("http://h/first.tamso3d", 0));
    EXPECT_FALSE(manager.MarkAsUsed("http://h/none.tamso3d", 0));
    const std::vector<BundleCacheFolder> folders = manager.GetCurrentCache().GetFolders();
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(folders[0].path.c_str(), second);
    EXPECT_EQ(folders[1].path.c_str(), first);
    int32_t time = 0;
    ASSERT_TRUE(ReadBundleFolderInfo(first, &time, nullptr));
    // The old record was 300 seconds back; a margin of 5 seconds allows for a slow run and still
    // fails if the record was not rewritten.
    EXPECT_GE(time, static_cast<int32_t>(std::time(nullptr)) - 5);
}

// Opens a copy for each layout of the member: bundle object first, bundle object behind preload
// data, and no bundle object at all. The passes share one URL and member name, so each must unload
// completely before the next can open.
TEST_F(CachedBundleTest, ACachedBundleOpensWithItsObjectAndHoldsItsFiles)
{
    struct Case
    {
        bool withBundle;
        bool preloadDataFirst;
    };
    for (const Case c : {Case{true, false}, Case{true, true}, Case{false, false}})
    {
        SCOPED_TRACE(testing::Message() << "bundle " << c.withBundle << " preload data " << c.preloadDataFirst);
        const std::vector<uint8_t> member = BundleMemberBytes(c.withBundle, 1, c.preloadDataFirst);
        const std::string folder = LayOutCachedCopy(kURL, 3, member);
        // The CRC passed is the right one, so the check takes part in a successful opening.
        CachedAssetBundleOpen* open = Open(kURL, 3, CRCOf(member));
        ASSERT_NE(open->GetResult(), 0) << open->GetError();
        AssetBundle* bundle = static_cast<AssetBundle*>(Object::IDToPointer(open->GetResult()));
        ASSERT_NE(bundle, nullptr);
        EXPECT_EQ(bundle->m_RuntimeCompatibility, 1u);
        // Without a stored bundle object a bundle is still handed out, but its container is empty.
        EXPECT_EQ(bundle->m_Container.size(), c.withBundle ? 2u : 0u);
        ASSERT_NE(bundle->GetCachedFiles(), nullptr);
        EXPECT_EQ(bundle->GetCachedFiles()->version, 3);
        EXPECT_TRUE(GetPersistentManager()->IsStreamLoaded(kMember));
        // Registered members are in use: the cache leaves them alone.
        EXPECT_TRUE(IsFileOrDirectoryInUse(folder));
        // Cleaning reports false because a folder in use had to stay.
        EXPECT_FALSE(GetCachingManager().CleanCache());
        // The bundle stays loaded after the open is released; its lifetime ends with the unload
        // below.
        open->Release();
        UnloadAssetBundle(*bundle, true);
        EXPECT_FALSE(IsFileOrDirectoryInUse(folder));
        EXPECT_FALSE(GetPersistentManager()->IsStreamLoaded(kMember));
    }
}

TEST_F(CachedBundleTest, ACRCMismatchDeletesTheCopy)
{
    const std::vector<uint8_t> member = BundleMemberBytes();
    const std::string folder = LayOutCachedCopy(kURL, 1, member);
    // Exclusive or with a value other than zero always changes the number, so this can never be
    // the right CRC.
    const uint32_t wrong = CRCOf(member) ^ 0x5a5a5a5au;
    CachedAssetBundleOpen* open = Open(kURL, 1, wrong);
    EXPECT_EQ(open->GetResult(), 0);
    char expected[160];
    std::snprintf(expected, sizeof(expected), "CRC Mismatch. Expected %lx, got %lx. Will not load cached AssetBundle",
                  static_cast<unsigned long>(wrong), static_cast<unsigned long>(CRCOf(member)));
    EXPECT_EQ(open->GetError(), expected);
    EXPECT_FALSE(std::filesystem::exists(folder));
    open->Release();
    // The mismatch removed the folder together with its record, so the second attempt already
    // fails at reading the record and never computes a CRC.
    CachedAssetBundleOpen* again = Open(kURL, 1, wrong);
    EXPECT_EQ(again->GetError(), "Could not read __info file.");
    again->Release();
}

// Two versions of one URL lie in separate folders but contain a member of the same name. The first
// one keeps the name registered, so the second cannot open, and the clash flag sets this apart
// from a damaged copy.
TEST_F(CachedBundleTest, AMemberNameAlreadyLoadedIsAClash)
{
    const std::vector<uint8_t> member = BundleMemberBytes();
    LayOutCachedCopy(kURL, 1, member);
    LayOutCachedCopy(kURL, 2, member);
    CachedAssetBundleOpen* first = Open(kURL, 1, 0);
    ASSERT_NE(first->GetResult(), 0);
    CachedAssetBundleOpen* second = Open(kURL, 2, 0);
    EXPECT_EQ(second->GetResult(), 0);
    EXPECT_TRUE(second->HasNameClash());
    EXPECT_EQ(second->GetError(), "Cannot load cached AssetBundle. A file of the same name is already loaded from another AssetBundle.");
    first->Release();
    second->Release();
}

// A download decides from its first bytes whether it is a web stream. Bytes that are not remain
// readable as plain data, and a stream gives a bundle.
TEST_F(CachedBundleTest, DownloadsJudgeTheirFirstBytes)
{
    struct Case
    {
        std::vector<uint8_t> bytes;
        bool webStream;
    };
    const std::vector<uint8_t> packed = Packed(BundleMemberBytes());
    const Case cases[] = {
        {{'h', 'e', 'l', 'l', 'o'}, false},
        {{'T', 'a', 'm', 's', 'o', 'W', 'e'}, false},  // too short to decide when it ends
        {packed, true},
    };
    for (const Case& c : cases)
    {
        WWWRequest request;
        request.url = "http://h/plain.tamso3d";
        TestSupport::ScriptedDownload* download = new TestSupport::ScriptedDownload(request);
        download->Deliver(c.bytes.data(), c.bytes.size());
        // Checked before the end as well: the packed bytes are recognised as soon as they arrive,
        // while the seven bytes that merely begin like a signature have no stream yet.
        EXPECT_EQ(download->GetWebStream() != nullptr, c.webStream);
        download->End();
        download->BlockUntilDone();
        EXPECT_TRUE(download->IsHeaderExamined());
        EXPECT_EQ(download->GetWebStream() != nullptr, c.webStream);
        AssetBundle* bundle = Keep(GetDownloadAssetBundle(*download));
        EXPECT_EQ(bundle != nullptr, c.webStream);
        if (c.webStream)
        {
            EXPECT_EQ(download->GetStreamTotalSize(), static_cast<int>(packed.size()));
            // Asking again gives the same bundle and does not build a second one.
            EXPECT_EQ(GetDownloadAssetBundle(*download), bundle);
        }
        else
        {
            EXPECT_EQ(download->GetSize(), static_cast<int>(c.bytes.size()));
            EXPECT_EQ(std::memcmp(download->GetData(), c.bytes.data(), c.bytes.size()), 0);
        }
        download->Release();
    }
}

// The estimate is the time spent so far multiplied by the remaining share. With 100 of 300 done
// there are twice as many to come, so 100 seconds spent give about 200.
TEST_F(CachedBundleTest, TheETACountsAtLeastATenthOfASecond)
{
    const double now = GetTimeSinceStartup();
    // A start in the future would give a negative time spent. It counts as 0.1 seconds, and 0.1 *
    // 200 / 100 = 0.2.
    EXPECT_NEAR(CalculateETA(100, 300, now + 10.0), 0.2, 1e-6);
    // More done than expected leaves nothing to wait for, not a negative time.
    EXPECT_NEAR(CalculateETA(500, 300, now), 0.0, 1e-9);
    // The clock moves on between the two readings, hence a range of one second to either side.
    EXPECT_LT(CalculateETA(100, 300, now - 100.0), 201.0);
    EXPECT_GT(CalculateETA(100, 300, now - 100.0), 199.0);
}

// Dropping a reference on another thread puts it in a queue that the main thread empties. The
// count goes from 2 to 1 at the first emptying and stays there at the second.
TEST_F(CachedBundleTest, AReferenceDroppedOffTheMainThreadIsReleasedByTheMainThread)
{
    WWWRequest request;
    request.url = "http://host/held";
    TestSupport::ScriptedDownload* const download = new TestSupport::ScriptedDownload(request);
    download->Retain();
    std::thread([download] { ReleaseWWWOnMainThread(download); }).join();
    EXPECT_EQ(download->GetRefCount(), 2) << "the other thread only hands the reference over";
    ReleasePendingWWWs();
    EXPECT_EQ(download->GetRefCount(), 1);
    ReleasePendingWWWs();
    EXPECT_EQ(download->GetRefCount(), 1) << "each reference goes once";
    download->Release();
}

// Follows the scheduled resume for a finished and for a still running download, counting resumes
// and cleanups. The schedule holds its own reference to the download until the coroutine has been
// resumed.
TEST_F(CachedBundleTest, ACoroutineYieldingADownloadResumesAfterItIsDone)
{
    Tamso::GameObject& holder = MakeGameObject();
    static int s_Resumed = 0;
    static int s_Cleaned = 0;
    // The counters are static so that lambdas without captures can reach them. Static values
    // survive a repeated run of the test, so they are set back here.
    s_Resumed = 0;
    s_Cleaned = 0;
    const auto resume = [](Object*, void*) { ++s_Resumed; };
    const auto cleanup = [](void*) { ++s_Cleaned; };
    WWWRequest request;
    request.url = "http://h/data";
    TestSupport::ScriptedDownload* finished = new TestSupport::ScriptedDownload(request);
    finished->End();
    TestSupport::ScriptedDownload* running = new TestSupport::ScriptedDownload(request);
    ScheduleDownloadCoroutineResume(*finished, resume, &holder, nullptr, cleanup);
    EXPECT_EQ(finished->GetRefCount(), 2);
    // Not in the frame of the yield: from the next one on.
    m_Manager->Update(kDelayedCallAfterUpdate);
    EXPECT_EQ(s_Resumed, 0);
    RunDelayedCalls();
    EXPECT_EQ(s_Resumed, 1);
    EXPECT_EQ(s_Cleaned, 1);
    EXPECT_EQ(finished->GetRefCount(), 1);

    ScheduleDownloadCoroutineResume(*running, resume, &holder, nullptr, cleanup);
    RunDelayedCalls();
    // Two rounds, to show that an unfinished download is polled again rather than dropped or
    // resumed early.
    RunDelayedCalls();
    EXPECT_EQ(s_Resumed, 1);
    running->End();
    RunDelayedCalls();
    EXPECT_EQ(s_Resumed, 2);
    EXPECT_EQ(s_Cleaned, 2);
    finished->Release();
    running->Release();
}

// With an intact copy and the right CRC the request is served from disk. The transport must see no
// request at all, and the log no download.
TEST_F(CachedBundleTest, ACachedBundleOpensWithoutARequest)
{
    const std::vector<uint8_t> member = BundleMemberBytes();
    LayOutCachedCopy(kURL, 3, member);
    LogCapture log;
    WWWCached* request = new WWWCached(kURL, 3, CRCOf(member));
    EXPECT_EQ(request->GetProgress(), 0.0F);
    RunUntilDone(*request);
    EXPECT_EQ(request->GetProgress(), 1.0F);
    EXPECT_EQ(request->GetError(), nullptr);
    AssetBundle* bundle = Keep(GetDownloadAssetBundle(*request));
    ASSERT_NE(bundle, nullptr);
    EXPECT_NE(bundle->GetCachedFiles(), nullptr);
    EXPECT_EQ(m_Transport.Requests(), 0);
    EXPECT_FALSE(log.Contains("starting www download"));
    request->Release();
}

// The copy is damaged but its record is intact, so the cache reports a hit and the CRC check
// fails. The request then downloads the bundle, stores it and opens the stored copy.
TEST_F(CachedBundleTest, ACopyFailingItsCRCIsDownloadedCachedAndReopened)
{
    const std::vector<uint8_t> member = BundleMemberBytes();
    const std::string folder = LayOutCachedCopy(kURL, 3, member);
    WriteBytesToFile("damaged", 7, folder + "/" + kMember);
    m_Transport.Serve(kURL, Packed(member), 1000);
    LogCapture log;
    WWWCached* request = new WWWCached(kURL, 3, CRCOf(member));
    RunUntilDone(*request);
    // The streamed text is evaluated when the check fails, and then the pointer is not null.
    EXPECT_EQ(request->GetError(), nullptr) << request->GetError();
    AssetBundle* bundle = Keep(GetDownloadAssetBundle(*request));
    ASSERT_NE(bundle, nullptr);
    EXPECT_NE(bundle->GetCachedFiles(), nullptr);
    EXPECT_EQ(m_Transport.Requests(), 1);
    EXPECT_EQ(m_Transport.RequestsCaching(), 1);
    const size_t started = log.Text().find(std::string("starting www download: ") + kURL + "\n");
    const size_t reopened = log.Text().find(std::string("loading from cache: ") + kURL + "\n");
    ASSERT_NE(started, std::string::npos) << log.Text();
    ASSERT_NE(reopened, std::string::npos) << log.Text();
    // The order in the log shows that the bundle came from the cache after the download, not from
    // the damaged copy.
    EXPECT_LT(started, reopened);
    EXPECT_EQ(ReadText(folder + "/" + kMember).size(), member.size());
    request->Release();
}

// A limit of 10 bytes leaves no room for the member. The download still gives a bundle, backed by
// its stream in memory instead of cached files, and no folder is left behind.
TEST_F(CachedBundleTest, WithoutRoomTheDownloadIsKeptInMemory)
{
    GetCachingManager().SetMaximumDiskSpace(10);
    const std::vector<uint8_t> member = BundleMemberBytes();
    m_Transport.Serve(kURL, Packed(member, kWebStreamPackStored));
    WWWCached* request = new WWWCached(kURL, 1, 0);
    RunUntilDone(*request);
    AssetBundle* bundle = Keep(GetDownloadAssetBundle(*request));
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->GetCachedFiles(), nullptr);
    EXPECT_NE(bundle->GetSourceStream(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(Folder(kURL, 1)));
    EXPECT_EQ(m_Transport.Requests(), 1);
    request->Release();
}

TEST_F(CachedBundleTest, WhileTheScanRunsAMissDownloadsWithoutCaching)
{
    // A named pipe in a bundle folder holds the scan in its size measurement until the test opens
    // the pipe for writing.
    const std::string busy = m_Library->Root() + "/Shared/busy";
    std::filesystem::create_directories(busy);
    ASSERT_EQ(mkfifo((busy + "/pipe").c_str(), 0600), 0);
    // Restarts the manager without StartManager, whose wait for the scan would never end while the
    // pipe blocks it.
    DestroyCachingManager();
    EXPECT_FALSE(GetCachingManager().IsReady());
    m_Transport.Serve(kURL, Packed(BundleMemberBytes()));
    WWWCached* request = new WWWCached(kURL, 1, 0);
    RunUntilDone(*request);
    EXPECT_EQ(m_Transport.Requests(), 1);
    // The request went out once but did not ask for caching, because the cache is not usable until
    // its scan is done.
    EXPECT_EQ(m_Transport.RequestsCaching(), 0);
    AssetBundle* bundle = Keep(GetDownloadAssetBundle(*request));
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->GetCachedFiles(), nullptr);
    request->Release();
    // Opening the pipe for writing pairs with the reader and closing it at once gives that reader
    // the end of the file, so the scan can go on.
    close(open((busy + "/pipe").c_str(), O_WRONLY));
    while (!GetCachingManager().IsReady())
        Thread::Sleep(0.001);
    std::filesystem::remove(busy + "/pipe");
    EXPECT_FALSE(std::filesystem::exists(Folder(kURL, 1)));
}

TEST_F(CachedBundleTest, TheDataCallsAndAFailedRequestAreRefused)
{
    m_Transport.Refuse(kURL, "500 Internal Server Error");
    // With caching off there is no cache lookup to wait for, so the request reaches the transport
    // before any frame has run.
    GetCachingManager().SetEnabled(false);
    WWWCached* request = new WWWCached(kURL, 1, 0);
    request->SetThreadPriority(0);
    EXPECT_EQ(request->GetThreadPriority(), 0);
    EXPECT_EQ(m_Transport.Requests(), 1);
    RunUntilDone(*request);
    LogCapture log;
    EXPECT_EQ(request->GetData(), nullptr);
    EXPECT_EQ(request->GetSize(), 0);
    // One message from each of the two calls above.
    EXPECT_EQ(log.Count("WWWCached data can only be accessed using the assetBundle property!"), 2);
    EXPECT_STREQ(request->GetError(), "500 Internal Server Error");
    EXPECT_FALSE(request->IsDataComplete());
    EXPECT_TRUE(log.Contains("You are trying to load data from a www stream which had the following error when downloading.\n500 Internal Server Error"));
    EXPECT_EQ(GetDownloadAssetBundle(*request), nullptr);
    request->Release();

    // A priority set before the download starts is the download's.
    GetCachingManager().SetEnabled(true);
    m_Transport.Serve(kURL, Packed(BundleMemberBytes()));
    WWWCached* later = new WWWCached(kURL, 1, 0);
    // With caching on, the cache is searched first and the download begins in a later frame. The
    // priority is stored until then and passed on with the request.
    later->SetThreadPriority(1);
    RunUntilDone(*later);
    EXPECT_EQ(later->GetThreadPriority(), 1);
    EXPECT_EQ(m_Transport.LastThreadPriority(), 1);
    Keep(GetDownloadAssetBundle(*later));
    later->Release();
}

// The request is cancelled without its bundle ever being fetched. Nobody else could unload that
// bundle, so cancelling has to leave the member unregistered.
TEST_F(CachedBundleTest, CancellingUnloadsABundleNeverHandedOut)
{
    const std::vector<uint8_t> member = BundleMemberBytes();
    LayOutCachedCopy(kURL, 3, member);
    WWWCached* request = new WWWCached(kURL, 3, 0);
    request->Cancel();
    EXPECT_TRUE(request->IsDone());
    EXPECT_FALSE(GetPersistentManager()->IsStreamLoaded(kMember));
    request->Release();
}

namespace
{
// The cache index keeps sizes as int, while folders are measured in 64 bits. Values above
// 2147483647 are held at that number: 4294967296 + 5 cut down to 32 bits would read as 5 and make
// a huge folder look tiny. A negative size counts as 0.
TEST(CacheIndexEntries, AFoldersBytesSaturateAtTheLargestInt)
{
    struct BytesCase
    {
        int64_t bytes;
        int entry;
    };
    for (const BytesCase& test : {BytesCase{0, 0}, BytesCase{4096, 4096}, BytesCase{2147483647, 2147483647},
                                  BytesCase{2147483648LL, 2147483647}, BytesCase{4294967296LL + 5, 2147483647},
                                  BytesCase{-1, 0}})
        EXPECT_EQ(IndexBytesUsed(test.bytes), test.entry) << test.bytes;
}
}
