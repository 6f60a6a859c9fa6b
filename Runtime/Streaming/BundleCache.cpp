/*
 * Keeps a table of the bundle folders in one disk cache, ordered by last use, and evicts from its
 * front when room is needed. Initialize takes the expiration from the cache record and may start a
 * scan thread, which passes subfolders to AddFolder, writes the record and then raises m_Ready.
 * The scan takes m_Mutex for its last step, so a wait for it must not hold that mutex. Beside the
 * class stand a lazily built index of the caches below the root and a shared pointer to the
 * current cache behind a lock of its own.
 */
#include "Runtime/Streaming/BundleCache.h"

#include <algorithm>
#include <cinttypes>
#include <ctime>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Files/File.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Streaming/BundleCachePaths.h"
#include "Runtime/Streaming/BundleFolderInfo.h"
#include "Runtime/Utilities/Digest.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// Null until GetCacheIndex builds it. The vector holds bare pointers, so DestroyCacheIndex deletes
// the caches themselves.
OwnedPtr<CacheIndex, kMemFile> s_CacheIndex;
// The current cache and the lock under which it is taken and replaced.
Mutex& CurrentCacheMutex()
{
    // A function-local static is constructed on first use, so the lock also works for callers that
    // run during static initialization.
    static Mutex mutex;
    return mutex;
}
SharedBundleCache s_CurrentCache;

int32_t VersionOfFolder(std::string_view folder)
{
    const EngineString name = GetLastPathNameComponent(folder);
    // The search runs from the end, so "pack@1@7" gives 7; a name without '@' gives 0.
    const size_t at = name.rfind('@');
    return at == EngineString::npos ? 0 : StringToInt(name.c_str() + at + 1);
}

// The cache record's first line, the expiration time.
bool ReadCacheExpiration(std::string_view folder, int32_t& expiration)
{
    EngineString text;
    if (!ReadStringFromFile(&text, AppendPathName(folder, kCacheInfoName)))
        return false;
    // Without a line break, end is npos and substr takes the whole text.
    const size_t end = text.find('\n');
    const EngineString first = text.substr(0, end);
    if (first.empty())
        return false;
    expiration = StringToInt(first.c_str());
    return true;
}

int32_t ClampToInt32(int64_t value)
{
    // For example, 2140000000 + 12960000 = 2152960000 becomes 2147483647.
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}
}

BundleCache::BundleCache() = default;

BundleCache::~BundleCache()
{
    // Scan tests this flag before each entry, so raising it ends the loop early. The wait comes
    // before the lock because Scan locks m_Mutex to finish; waiting with the mutex held would
    // deadlock.
    m_Ready.store(true, std::memory_order_release);
    StopScan();
    const Mutex::AutoLock lock(m_Mutex);
    m_Folders.clear();
}

int32_t BundleCache::ExpirationFromNow() const
{
    // 64-bit arithmetic: from 2037 on now + delay no longer fits 32 bits, and a wrapped time would
    // make every cache look expired.
    return ClampToInt32(static_cast<int64_t>(std::time(nullptr)) + m_ExpirationDelay);
}

bool BundleCache::Initialize(std::string_view name, bool startScan)
{
    m_Name = name;
    // The fallback is set first; a readable record then replaces it, so restarting does not extend
    // a recorded expiration.
    m_ExpirationTime = ExpirationFromNow();
    int32_t recorded = 0;
    if (ReadCacheExpiration(GetCachePath(m_Name, false), recorded))
        m_ExpirationTime = recorded;
    if (!startScan)
    {
        m_Ready.store(true, std::memory_order_release);
        return true;
    }
    {
        const Mutex::AutoLock lock(m_Mutex);
        m_BytesUsed = 0;
        m_Folders.clear();
    }
    // A cache without a folder holds nothing to scan: it is ready at once, without a thread.
    const EngineString folder = GetCachePath(m_Name, false);
    if (folder.empty() || !DirectoryExists(folder))
    {
        m_Ready.store(true, std::memory_order_release);
        return true;
    }
    // Cleared before the thread starts: Scan reads a raised flag as a request to stop, and a later
    // store could overwrite the true it sets when done.
    m_Ready.store(false, std::memory_order_release);
    m_ScanThread.SetName("BundleCacheScan");
    m_ScanThread.Run(&BundleCache::ScanThread, this);
    return true;
}

void* BundleCache::ScanThread(void* self)
{
    static_cast<BundleCache*>(self)->Scan();
    return nullptr;
}

void BundleCache::Scan()
{
    FolderContents contents;
    GetFolderContents(GetCachePath(m_Name, false), contents);
    for (const EngineString& entry : contents)
    {
        if (m_Ready.load(std::memory_order_acquire) || m_ScanThread.IsQuitSignaled())
            break;
        // Plain files directly in the cache folder, such as its record, are passed over and do not
        // count as used bytes. The size is measured before AddFolder locks, so other threads are
        // not held up by the disk walk.
        if (DirectoryExists(entry))
            AddFolder(entry, GetFolderSizeRecursive(entry));
    }
    const Mutex::AutoLock lock(m_Mutex);
    // Keeps the expiration Initialize chose, so a cache that had no record now gets that time on
    // disk. The flag is raised last, when table and record are complete.
    WriteInfoLocked(false);
    m_Ready.store(true, std::memory_order_release);
}

void BundleCache::StopScan()
{
    m_ScanThread.WaitForExit(true);
}

void BundleCache::AddFolder(std::string_view folder, int64_t size)
{
    int32_t time = 0;
    // The result is not needed: time stays 0 if the record gives none, and a record with a time
    // but no count line still fills it.
    ReadBundleFolderInfo(folder, &time, nullptr);
    const int64_t oldest = static_cast<int64_t>(std::time(nullptr)) - m_ExpirationDelay;
    // With a delay of 12960000 at time 1700000000 the limit is 1687040000: a folder last used one
    // second earlier is deleted, one used exactly then is kept. Time 0 means unknown and does not
    // expire here.
    if (time > 0 && time < oldest)
    {
        DeleteFileOrDirectory(folder);
        return;
    }
    const Mutex::AutoLock lock(m_Mutex);
    m_BytesUsed += size;
    // The table is not searched for the path; RecordFolderSize is the call for a folder that may
    // already be recorded.
    m_Folders.insert(BundleCacheFolder{EngineString(folder), size, VersionOfFolder(folder), time});
}

// Changes the table only, not the record in the folder, and ignores a path that is not recorded.
void BundleCache::MarkFolderUsed(std::string_view folder, int32_t time)
{
    const Mutex::AutoLock lock(m_Mutex);
    for (auto it = m_Folders.begin(); it != m_Folders.end(); ++it)
    {
        if (it->path != folder)
            continue;
        // Set elements are const and time is the sort key, so the entry is copied, erased and
        // inserted again at its new place. The iterator is dead after the erase, hence the return.
        BundleCacheFolder moved = *it;
        m_Folders.erase(it);
        moved.time = time;
        m_Folders.insert(std::move(moved));
        return;
    }
}

void BundleCache::RecordFolderSize(std::string_view folder, int64_t size)
{
    const Mutex::AutoLock lock(m_Mutex);
    for (auto it = m_Folders.begin(); it != m_Folders.end(); ++it)
    {
        if (it->path != folder)
            continue;
        // Only the difference is added: a folder growing from 100 to 160 bytes adds 60, a
        // shrinking one subtracts.
        m_BytesUsed += size - it->size;
        // Extracting the node allows the size to be changed without copying the entry; its time,
        // and so its rank, stays the same.
        auto record = m_Folders.extract(it);
        record.value().size = size;
        m_Folders.insert(std::move(record));
        return;
    }
    BundleCacheFolder record;
    record.path = EngineString(folder);
    record.size = size;
    record.version = VersionOfFolder(folder);
    record.time = ClampToInt32(static_cast<int64_t>(std::time(nullptr)));
    m_BytesUsed += size;
    m_Folders.insert(std::move(record));
}

// Leaves the disk alone and does nothing for an unrecorded path, so a second call cannot subtract
// the bytes twice.
void BundleCache::ForgetFolder(std::string_view folder)
{
    const Mutex::AutoLock lock(m_Mutex);
    for (auto it = m_Folders.begin(); it != m_Folders.end(); ++it)
    {
        if (it->path != folder)
            continue;
        m_BytesUsed -= it->size;
        m_Folders.erase(it);
        return;
    }
}

bool BundleCache::FreeSpace(int64_t needed)
{
    const Mutex::AutoLock lock(m_Mutex);
    // Evaluated anew at each test, since evictions lower m_BytesUsed; negative when the cache is
    // over its maximum.
    const auto room = [this] { return GetMaximumBytes() - m_BytesUsed; };
    if (room() >= needed)
        return true;
    // With a maximum of 100, 90 used and 30 needed, the room is 10; evicting folders of 15 and 10
    // bytes raises it to 25 and then 35, where the loop stops.
    for (auto it = m_Folders.begin(); it != m_Folders.end() && room() < needed;)
    {
        // A folder that has already vanished from disk counts as evicted, so its bytes are
        // released too. One in use, or whose deletion fails, stays recorded and the next oldest is
        // tried.
        const bool gone = !DirectoryExists(it->path) || (!IsFileOrDirectoryInUse(it->path) && DeleteFileOrDirectory(it->path));
        if (!gone)
        {
            ++it;
            continue;
        }
        m_BytesUsed -= it->size;
        it = m_Folders.erase(it);
    }
    return room() >= needed;
}

void BundleCache::WriteInfo(bool renew)
{
    const Mutex::AutoLock lock(m_Mutex);
    WriteInfoLocked(renew);
}

// The caller holds m_Mutex, as the table's front is read here. A cache without a folder returns
// before the renewal, so its expiration in memory stays unchanged too.
void BundleCache::WriteInfoLocked(bool renew)
{
    const EngineString folder = GetCachePath(m_Name, false);
    if (folder.empty() || !DirectoryExists(folder))
        return;
    if (renew)
        m_ExpirationTime = ExpirationFromNow();
    // The table is sorted by time, so its first entry is the least recently used.
    const uint64_t leastRecent = m_Folders.empty() ? 0 : static_cast<uint64_t>(static_cast<int64_t>(m_Folders.begin()->time));
    const EngineString text = FormatString("%llu\n%d\n%llu\n", static_cast<unsigned long long>(static_cast<int64_t>(m_ExpirationTime)),
                                           kRecordVersion, static_cast<unsigned long long>(leastRecent));
    File file;
    if (file.Open(AppendPathName(folder, kCacheInfoName), kWritePermission, kRetryOnOpenFail | kSilentReturnOnOpenFail))
    {
        file.Write(text.data(), text.size());
        file.Close();
    }
}

void BundleCache::SetExpirationDelay(int32_t seconds)
{
    // The limit must be applied before WriteInfo, which computes the new expiration from
    // m_ExpirationDelay.
    m_ExpirationDelay = seconds;
    if (seconds > kMaximumExpirationDelay)
    {
        ErrorString(FormatString("Cache expiration may not be higher then %d", kMaximumExpirationDelay).c_str());
        m_ExpirationDelay = kMaximumExpirationDelay;
    }
    WriteInfo(true);
}

bool BundleCache::Clean()
{
    // Done before locking, for the same reason as in the destructor.
    if (!IsReady())
        StopScan();
    const Mutex::AutoLock lock(m_Mutex);
    const bool deleted = DeleteCacheFolder(m_Name);
    // If the deletion is refused or fails, the table and byte count keep their values.
    if (deleted)
    {
        m_BytesUsed = 0;
        m_Folders.clear();
    }
    return deleted;
}

EngineString BundleCache::GetFolderName(std::string_view url, int version) const
{
    const size_t slash = url.rfind('/');
    std::string_view text = slash == std::string_view::npos ? url : url.substr(slash + 1);
    // For "files/pack?x=1" and version 3 the hashed text is "pack@3"; for version 0 it is "pack".
    // Without '?' the whole component remains.
    text = text.substr(0, text.find('?'));
    // The page address the include-URL flag would add is always empty in this player.
    EngineString name(text);
    if (version != 0)
        name += FormatString("@%d", version);
    return ComputeSHA1Hex(name.data(), name.size());
}

EngineString BundleCache::GetFolderPath(std::string_view folderName, bool create) const
{
    return GetCachePath(folderName.empty() ? EngineString(m_Name) : AppendPathName(m_Name, folderName), create);
}

int64_t BundleCache::GetBytesUsed() const
{
    const Mutex::AutoLock lock(m_Mutex);
    return m_BytesUsed;
}

std::vector<BundleCacheFolder> BundleCache::GetFolders() const
{
    const Mutex::AutoLock lock(m_Mutex);
    return std::vector<BundleCacheFolder>(m_Folders.begin(), m_Folders.end());
}

// The index

const CacheIndex& GetCacheIndex()
{
    if (s_CacheIndex != nullptr)
        return *s_CacheIndex;
    s_CacheIndex = TAMSO_NEW_OWNED(CacheIndex, kMemFile)();
    const EngineString root = GetCacheRootPath();
    FolderContents contents;
    if (!root.empty())
        GetFolderContents(root, contents);
    const int64_t now = std::time(nullptr);
    for (const EngineString& entry : contents)
    {
        const EngineString name = GetLastPathNameComponent(entry);
        if (!DirectoryExists(entry) || name == kTempCacheName)
            continue;
        BundleCache* const cache = TAMSO_NEW(BundleCache, kMemFile)();
        // The expiration is read before Initialize returns, so the test below need not wait for
        // the scan.
        cache->Initialize(name, true);
        if (cache->GetExpirationTime() < now)
        {
            // The cache goes first: its destructor waits for the scan thread, which could
            // otherwise still be reading the folder or writing its record during the deletion.
            TAMSO_DELETE(cache, kMemFile);
            DeleteFileOrDirectory(entry);
            continue;
        }
        s_CacheIndex->push_back(cache);
    }
    return *s_CacheIndex;
}

void DestroyCacheIndex()
{
    if (s_CacheIndex == nullptr)
        return;
    for (BundleCache* cache : *s_CacheIndex)
        TAMSO_DELETE(cache, kMemFile);
    DestroyOwned(s_CacheIndex);
}

// A refusal leaves the index intact. Past that check the index is discarded even if the deletion
// then fails; its scan threads have ended before the folder goes.
bool DeleteCacheFolder(std::string_view name)
{
    const EngineString path = GetCachePath(name, false);
    if (path.empty() || IsFileOrDirectoryInUse(path))
        return false;
    DestroyCacheIndex();
    return DeleteFileOrDirectory(path);
}

SharedBundleCache MakeSharedBundleCache()
{
    return std::allocate_shared<BundleCache>(stl_allocator<BundleCache, kMemFile>());
}

SharedBundleCache GetCurrentBundleCache()
{
    // The copy is made under the lock, so the caller's reference is counted before another thread
    // can replace the pointer.
    const Mutex::AutoLock lock(CurrentCacheMutex());
    return s_CurrentCache;
}

void SetCurrentBundleCache(SharedBundleCache cache)
{
    SharedBundleCache previous;
    {
        const Mutex::AutoLock lock(CurrentCacheMutex());
        previous = std::move(s_CurrentCache);
        s_CurrentCache = std::move(cache);
    }
    // The last reference to the old cache may end its scan thread: not under the lock.
    previous.reset();
}
