#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include <signal.h>
#include <sys/resource.h>
#include <sys/xattr.h>

#include "CacheFolderFixture.h"
#include "LogCapture.h"
#include "Runtime/Streaming/BundleCache.h"
#include "Runtime/Streaming/BundleFolderInfo.h"
#include "Runtime/Streaming/DiskCacheFileStreams.h"
#include "Runtime/Streaming/WebStream.h"
#include "StreamFixtures.h"

namespace
{
const char kURL[] = "http://user:secret@host.test/bundles/level.tamso3d?session=1";
const char kShownURL[] = "http://host.test/bundles/level.tamso3d?session=1";

// A Library folder with a current "Shared" cache that has finished its scan.
struct CurrentCache
{
    CurrentCache()
    {
        cache.Initialize("Shared", false);
        cache.SetIncludeURL(false);
        SetCurrentBundleCache(shared);
    }
    ~CurrentCache() { SetCurrentBundleCache(nullptr); }

    std::string FinalFolder(const char* url, int version) const
    {
        return cache.GetFolderPath(cache.GetFolderName(url, version), false).c_str();
    }

    CacheLibraryFolder library;
    SharedBundleCache shared = MakeSharedBundleCache();
    BundleCache& cache = *shared;
};

WebStreamPackDefinition Definition(std::vector<WebStreamMember> members, WebStreamPacking packing)
{
    WebStreamPackDefinition definition;
    definition.members = std::move(members);
    definition.packing = packing;
    definition.lzmaPreset = 1;
    definition.dictionarySize = 1 << 20;
    return definition;
}

// Feeds the whole stream to a caching web stream and waits for its decoder.
struct CachedDownload
{
    CachedDownload(const Bytes& bytes, const char* url, int version, size_t piece = 0)
        : stream(WebStream::Create(url, version, 0))
    {
        piece = piece == 0 ? bytes.size() : piece;
        for (size_t at = 0; at < bytes.size(); at += piece)
            stream->AppendData(bytes.data() + at, std::min(piece, bytes.size() - at), false);
        stream->AppendData(nullptr, 0, true);
        stream->WaitUntilDecoded();
    }
    ~CachedDownload()
    {
        if (stream != nullptr)
            stream->Release();
    }
    WebStream* stream;
};

void ExpectMemberFiles(const std::string& folder, const std::vector<WebStreamMember>& members)
{
    for (const WebStreamMember& member : members)
    {
        const std::string bytes = ReadTextFile(folder + "/" + member.name);
        EXPECT_EQ(bytes.size(), member.bytes.size()) << member.name;
        EXPECT_TRUE(bytes == std::string(member.bytes.begin(), member.bytes.end())) << member.name;
    }
}

bool FileSystemKeepsAttributes(const std::string& folder)
{
    const std::string probe = folder + "/attribute-probe";
    WriteTextFile(probe, "x");
    const bool kept = setxattr(probe.c_str(), "user.tamso.probe", "1", 1, 0) == 0;
    std::filesystem::remove(probe);
    return kept;
}

FileStreamEntries Entries(const std::vector<std::tuple<std::string, uint32_t, uint32_t>>& members)
{
    FileStreamEntries entries;
    for (const auto& [name, start, end] : members)
    {
        FileStreamEntry& entry = entries.emplace_back();
        entry.name = name.c_str();
        entry.start = start;
        entry.end = end;
    }
    return entries;
}
}

TEST(DiskCacheStreams, TenMembersInOneBatchBecomeTheCachedFolder)
{
    for (const WebStreamPacking packing : {kWebStreamPackLzma, kWebStreamPackStored})
    {
        CurrentCache current;
        std::vector<WebStreamMember> members;
        for (int i = 0; i < 10; ++i)
            members.push_back(Member("CAB-member" + std::to_string(i), 1000 + 777 * i, 40 + i));
        // An earlier copy under the same name and version is replaced as a whole.
        const std::string folder = current.FinalFolder(kURL, 5);
        WriteTextFile(folder + "/stale-member", "old");
        LogCapture log;
        CachedDownload download(Pack(Definition(members, packing)), kURL, 5);
        ASSERT_FALSE(download.stream->HasError()) << download.stream->GetError().c_str();
        EXPECT_TRUE(download.stream->HasCacheName());
        EXPECT_EQ(download.stream->GetFileStream()->GetKind(),
                  packing == kWebStreamPackLzma ? kFileStreamCompressedDiskCache : kFileStreamUncompressedDiskCache);

        std::vector<std::string> expected = {"__info"};
        for (const WebStreamMember& member : members)
            expected.push_back(member.name);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(FolderNames(folder), expected);
        ExpectMemberFiles(folder, members);
        EXPECT_TRUE(FolderNames(current.library.Root() + "/Temp").empty());
        BundleMemberNames names;
        ASSERT_TRUE(ReadBundleFolderInfo(folder, nullptr, &names));
        ASSERT_EQ(names.size(), 10u);
        EXPECT_STREQ(names[3].c_str(), "CAB-member3");
        EXPECT_EQ(log.Count(std::string(kShownURL) + " cached to " + folder + "\n"), 1) << log.Text();
        EXPECT_FALSE(log.Contains("secret"));

        int64_t bytes = static_cast<int64_t>(ReadTextFile(folder + "/__info").size());
        for (const WebStreamMember& member : members)
            bytes += static_cast<int64_t>(member.bytes.size());
        const std::vector<BundleCacheFolder> recorded = current.cache.GetFolders();
        ASSERT_EQ(recorded.size(), 1u);
        EXPECT_EQ(recorded[0].path.c_str(), folder);
        EXPECT_EQ(recorded[0].size, bytes);
        EXPECT_EQ(recorded[0].version, 0);
        EXPECT_EQ(current.cache.GetBytesUsed(), bytes);

        if (FileSystemKeepsAttributes(current.library.Path()))
        {
            unsigned char value = 0;
            EXPECT_EQ(getxattr((folder + "/CAB-member0").c_str(), "user.com.apple.MobileBackup", &value, 1), 1);
            EXPECT_EQ(value, 1);
        }
    }
}

TEST(DiskCacheStreams, LargeBodiesAreWrittenAcrossBatchesAndPieces)
{
    CurrentCache current;
    const std::vector<WebStreamMember> members = {Member("CAB-big", 700000, 1), Member("CAB-small", 30, 2),
                                                  Member("CAB-second", 300000, 3)};
    {
        // Decoded batches of 256 KiB split the big members.
        CachedDownload download(Pack(Definition(members, kWebStreamPackLzma)), "http://host/lzma.tamso3d", 0, 50000);
        ASSERT_FALSE(download.stream->HasError()) << download.stream->GetError().c_str();
        ExpectMemberFiles(current.FinalFolder("http://host/lzma.tamso3d", 0), members);
    }
    {
        // Stored bytes above 256 KiB pass through the one staging block.
        CachedDownload download(Pack(Definition(members, kWebStreamPackStored)), "http://host/raw.tamso3d", 0);
        ASSERT_FALSE(download.stream->HasError()) << download.stream->GetError().c_str();
        const auto& files = static_cast<const UncompressedFileStreamDiskCache&>(*download.stream->GetFileStream());
        EXPECT_EQ(files.GetStagingBlockCount(), 1u);
        ExpectMemberFiles(current.FinalFolder("http://host/raw.tamso3d", 0), members);
    }
}

TEST(DiskCacheStreams, NoRoomLeavesAnInMemoryBundleAndNothingCached)
{
    for (const WebStreamPacking packing : {kWebStreamPackLzma, kWebStreamPackStored})
    {
        CurrentCache current;
        current.cache.SetMaximumBytes(1000);
        const std::vector<WebStreamMember> members = {Member("CAB-a", 5000, 1), Member("CAB-b", 6000, 2)};
        LogCapture log;
        CachedDownload download(Pack(Definition(members, packing)), kURL, 0);
        ASSERT_FALSE(download.stream->HasError()) << download.stream->GetError().c_str();
        EXPECT_FALSE(download.stream->HasCacheName());
        FileStream& files = *download.stream->GetFileStream();
        EXPECT_FALSE(IsDiskCacheKind(files.GetKind()));
        {
            const Mutex::AutoLock lock(files.GetMutex());
            ASSERT_EQ(files.GetEntries().size(), 2u);
            EXPECT_NE(files.GetEntries()[0].blocks, nullptr);
        }
        EXPECT_FALSE(std::filesystem::exists(current.FinalFolder(kURL, 0)));
        EXPECT_TRUE(FolderNames(current.library.Root() + "/Temp").empty());
        EXPECT_FALSE(log.Contains("cached to"));
    }
}

TEST(DiskCacheStreams, AStreamStoppedBeforeItsEndCachesNothing)
{
    CurrentCache current;
    const std::vector<WebStreamMember> members = {Member("CAB-a", 400000, 1), Member("CAB-b", 400000, 2)};
    const Bytes bytes = Pack(Definition(members, kWebStreamPackStored));
    WebStream* stream = WebStream::Create(kURL, 0, 0);
    stream->AppendData(bytes.data(), bytes.size() / 2, false);
    stream->Release();
    EXPECT_FALSE(std::filesystem::exists(current.FinalFolder(kURL, 0)));
    EXPECT_TRUE(FolderNames(current.library.Root() + "/Temp").empty());
    EXPECT_TRUE(current.cache.GetFolders().empty());
}

TEST(DiskCacheWriter, MembersAreWrittenPieceByPieceAndCut)
{
    CurrentCache current;
    const Bytes body = PatternBytes(300, 9);
    // Two members split across two batches, an empty one, and a batch that runs past the end.
    const FileStreamEntries entries = Entries({{"CAB-a", 0, 120}, {"CAB-empty", 120, 120}, {"CAB-b", 120, 250}});
    DiskCacheWriter writer(kURL, 1);
    const std::string temp = writer.GetTemporaryFolder().c_str();
    ASSERT_FALSE(temp.empty());
    EXPECT_TRUE(std::filesystem::exists(temp + "/__lock"));
    EXPECT_EQ(writer.WriteMembers(entries, 0, body.data(), 100), nullptr);
    EXPECT_EQ(writer.WriteMembers(entries, 100, body.data() + 100, 200), nullptr);
    EXPECT_EQ(writer.GetWritten(), 250u);
    EXPECT_EQ(ReadTextFile(temp + "/CAB-a"), std::string(body.begin(), body.begin() + 120));
    EXPECT_EQ(ReadTextFile(temp + "/CAB-b"), std::string(body.begin() + 120, body.begin() + 250));
    EXPECT_EQ(std::filesystem::file_size(temp + "/CAB-empty"), 0u);
    EXPECT_EQ(writer.Finish(entries), nullptr);
    EXPECT_FALSE(std::filesystem::exists(temp));
    EXPECT_EQ(FolderNames(current.FinalFolder(kURL, 1)), (std::vector<std::string>{"CAB-a", "CAB-b", "CAB-empty", "__info"}));
}

TEST(DiskCacheWriter, UnsafeMemberNamesAreRefusedAndLaterMembersStillWritten)
{
    CurrentCache current;
    const Bytes body = PatternBytes(60, 3);
    const FileStreamEntries entries =
        Entries({{"", 0, 10}, {".", 10, 20}, {"..", 20, 30}, {"sub/CAB-x", 30, 40}, {"../escape", 40, 50}, {"CAB-good", 50, 60}});
    std::string temp;
    {
        DiskCacheWriter writer(kURL, 0);
        temp = writer.GetTemporaryFolder().c_str();
        EXPECT_STREQ(writer.WriteMembers(entries, 0, body.data(), body.size()), "Couldn't write to cache file!");
        EXPECT_EQ(ReadTextFile(temp + "/CAB-good"), std::string(body.begin() + 50, body.end()));
        EXPECT_EQ(FolderNames(temp), (std::vector<std::string>{"CAB-good", "__lock"}));
    }
    EXPECT_FALSE(std::filesystem::exists(temp));
    EXPECT_FALSE(std::filesystem::exists(current.library.Path() + "/TamsoCache/escape"));
    EXPECT_TRUE(FolderNames(current.library.Root() + "/Temp").empty());
}

TEST(DiskCacheWriter, OverlappingMembersEndTheBatchWithAnError)
{
    CurrentCache current;
    const Bytes body = PatternBytes(100, 4);
    const FileStreamEntries entries = Entries({{"CAB-outer", 0, 200}, {"CAB-inner", 10, 20}});
    DiskCacheWriter writer(kURL, 0);
    EXPECT_STREQ(writer.WriteMembers(entries, 0, body.data(), body.size()), "Couldn't write to cache file!");
}

TEST(DiskCacheWriter, AShortWriteIsAnErrorAndNothingIsCached)
{
    CurrentCache current;
    const Bytes body = PatternBytes(200000, 5);
    const FileStreamEntries entries = Entries({{"CAB-a", 0, 200000}});
    DiskCacheWriter writer(kURL, 0);
    // A file size limit stands in for a full disk; writes past it fail with EFBIG.
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous = {};
    sigaction(SIGXFSZ, &ignore, &previous);
    rlimit saved = {};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limited = saved;
    limited.rlim_cur = 65536;
    setrlimit(RLIMIT_FSIZE, &limited);
    const char* error = writer.WriteMembers(entries, 0, body.data(), body.size());
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &previous, nullptr);
    EXPECT_STREQ(error, "Couldn't write to cache file!");
}

TEST(DiskCacheWriter, ACacheWithoutRoomRefusesTheWrite)
{
    CurrentCache current;
    current.cache.SetMaximumBytes(1000);
    DiskCacheWriter writer(kURL, 0);
    EXPECT_EQ(writer.CheckRoom(1000), nullptr);
    EXPECT_STREQ(writer.CheckRoom(1001), "Not enough space in cache to write file.");
}

TEST(DiskCacheWriter, AWriterOutlivesTheCacheItWasGivenWhenAnotherOneIsPutInUse)
{
    CacheLibraryFolder library;
    const Bytes body = PatternBytes(5000, 7);
    const FileStreamEntries entries = Entries({{"CAB-a", 0, 3000}, {"CAB-b", 3000, 5000}});
    SharedBundleCache first = MakeSharedBundleCache();
    first->Initialize("Shared", false);
    first->SetIncludeURL(false);
    const EngineString folder = first->GetFolderPath(first->GetFolderName(kURL, 0), false);
    SetCurrentBundleCache(first);
    const std::weak_ptr<BundleCache> watch = first;
    first.reset();
    {
        DiskCacheWriter writer(kURL, 0);
        EXPECT_EQ(writer.WriteMembers(entries, 0, body.data(), 3000), nullptr);
        // Put another cache in use halfway through the write, from another thread as the
        // caching manager would: the only reference to the first cache left is the writer's.
        std::thread swap([] {
            SharedBundleCache second = MakeSharedBundleCache();
            second->Initialize("Other", false);
            SetCurrentBundleCache(second);
        });
        swap.join();
        EXPECT_FALSE(watch.expired());
        EXPECT_EQ(writer.WriteMembers(entries, 3000, body.data() + 3000, 2000), nullptr);
        EXPECT_EQ(writer.Finish(entries), nullptr);
        const SharedBundleCache held = watch.lock();
        ASSERT_NE(held, nullptr);
        ASSERT_EQ(held->GetFolders().size(), 1u);
        EXPECT_EQ(held->GetFolders()[0].path, folder);
        EXPECT_EQ(held->GetBytesUsed(), static_cast<int64_t>(writer.GetWritten()));
    }
    EXPECT_TRUE(watch.expired()) << "the writer's reference was the last";
    EXPECT_TRUE(std::filesystem::exists(std::string(folder.c_str()) + "/CAB-b"));
    SetCurrentBundleCache(nullptr);
}

TEST(DiskCacheWriter, CredentialsAreLeftOutOfShownURLs)
{
    struct Case
    {
        const char* url;
        const char* shown;
    };
    const Case cases[] = {
        {"http://user:pw@host/a/b.tamso3d", "http://host/a/b.tamso3d"},
        {"https://user@host:8080/a?x=@y", "https://host:8080/a?x=@y"},
        {"http://host/a/b@2.tamso3d", "http://host/a/b@2.tamso3d"},
        {"file.tamso3d", "file.tamso3d"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(URLWithoutCredentials(c.url).c_str(), c.shown) << c.url;
}
