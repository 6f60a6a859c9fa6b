#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/EngineString.h"

// One cache folder of the asset-bundle disk cache: the bundle folders it holds in least recently
// used order, the bytes they use against the room it may take, its expiration, and the record
// "__info" of the folder ("%llu\n%d\n%llu\n": the expiration time, the record version 1, the
// last-used time of the least recently used bundle or 0). A thread of its own measures the folder
// after Initialize; until it is done IsReady is false and the bytes used still grow.
//
//     BundleCache cache;
//     cache.Initialize("Shared", true);
//     ... cache.FreeSpace(needed), cache.AddFolder(folder, size) ...
//
// The mutex guards the bytes used, the table and the writing of the record; any thread.

// A recorded bundle folder.
struct BundleCacheFolder
{
    EngineString path;
    int64_t size = 0;
    int32_t version = 0;  // the number after the last '@' of its name, else 0
    int32_t time = 0;     // last used, seconds since 1970; 0 when unknown (the oldest)
};

struct BundleCacheFolderOrder
{
    bool operator()(const BundleCacheFolder& a, const BundleCacheFolder& b) const { return a.time < b.time; }
};

class BundleCache
{
public:
    static constexpr int32_t kMaximumExpirationDelay = 12960000;  // 150 days
    static constexpr int32_t kRecordVersion = 1;

    BundleCache();
    ~BundleCache();
    BundleCache(const BundleCache&) = delete;
    BundleCache& operator=(const BundleCache&) = delete;

    // Takes the name (relative to the cache root) and the expiration of the folder's record (now
    // plus the delay without one); with startScan measures the folder on the scan thread.
    bool Initialize(std::string_view name, bool startScan);

    // Records a bundle folder unless its record says it expired (then it is deleted).
    void AddFolder(std::string_view folder, int64_t size);
    // Moves the folder's record to the given time (the end of the order for now).
    void MarkFolderUsed(std::string_view folder, int32_t time);
    // Evicts least recently used folders not in use until the room reaches needed; whether it has.
    bool FreeSpace(int64_t needed);
    // Writes the record when the folder exists; with renew the expiration becomes now + delay.
    void WriteInfo(bool renew);
    // Above kMaximumExpirationDelay logs "Cache expiration may not be higher then 12960000" and
    // takes the maximum; then writes the record with a renewed expiration.
    void SetExpirationDelay(int32_t seconds);
    // Stops the scan, then deletes the whole folder; on success nothing is recorded any more.
    bool Clean();
    // Asks the scan to stop and waits for it (a cache taken out of use while someone still holds it).
    void StopScan();
    // Sets the size of a recorded folder (bytes used follow), or records it used now when it is not
    // in the table; files added to a folder after it was recorded count this way.
    void RecordFolderSize(std::string_view folder, int64_t size);
    // Drops the folder's record and its bytes (a folder its owner deleted).
    void ForgetFolder(std::string_view folder);

    // The folder name of a bundle: the SHA-1 (40 hex digits) of the URL's last path component cut
    // before '?', with "@<version>" appended for a version other than 0.
    EngineString GetFolderName(std::string_view url, int version) const;
    // The cache path of a folder inside this cache (the cache folder itself for an empty name).
    EngineString GetFolderPath(std::string_view folderName, bool create) const;

    const EngineString& GetName() const { return m_Name; }
    bool IsReady() const { return m_Ready.load(std::memory_order_acquire); }
    int64_t GetBytesUsed() const;
    int64_t GetMaximumBytes() const { return m_MaximumBytes.load(std::memory_order_relaxed); }
    void SetMaximumBytes(int64_t bytes) { m_MaximumBytes.store(bytes, std::memory_order_relaxed); }
    int32_t GetExpirationDelay() const { return m_ExpirationDelay; }
    int32_t GetExpirationTime() const { return m_ExpirationTime; }
    bool GetIncludeURL() const { return m_IncludeURL; }
    void SetIncludeURL(bool include) { m_IncludeURL = include; }
    // A copy of the table, least recently used first.
    std::vector<BundleCacheFolder> GetFolders() const;

private:
    static void* ScanThread(void* self);
    void Scan();
    void WriteInfoLocked(bool renew);
    int32_t ExpirationFromNow() const;

    typedef std::multiset<BundleCacheFolder, BundleCacheFolderOrder, stl_allocator<BundleCacheFolder, kMemFile>> FolderTable;

    bool m_IncludeURL = true;
    EngineString m_Name;
    int32_t m_ExpirationTime = INT32_MAX;
    int64_t m_BytesUsed = 0;
    std::atomic<int64_t> m_MaximumBytes{INT64_MAX};
    int32_t m_ExpirationDelay = kMaximumExpirationDelay;
    Thread m_ScanThread;
    mutable Mutex m_Mutex;
    std::atomic<bool> m_Ready{false};
    FolderTable m_Folders;
};

// The caches below the root, one per folder except "Temp", built on first use: a cache whose
// expiration passed is deleted instead of listed. Main thread.
typedef std::vector<BundleCache*> CacheIndex;
const CacheIndex& GetCacheIndex();
void DestroyCacheIndex();
// Deletes the named cache folder unless something in it is in use; discards the index first.
bool DeleteCacheFolder(std::string_view name);

// The cache in use is shared: a disk-cache writer or a texture-generation thread that took it
// keeps it alive after its owner (the caching manager) has put another one in its place.
typedef std::shared_ptr<BundleCache> SharedBundleCache;
// A new cache, allocated with the file memory label.
SharedBundleCache MakeSharedBundleCache();
// The cache the disk-cache streams and the generated-texture cache write into; null while there
// is none. Any thread.
SharedBundleCache GetCurrentBundleCache();
void SetCurrentBundleCache(SharedBundleCache cache);
