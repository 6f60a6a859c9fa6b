#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "Runtime/Files/File.h"
#include "Runtime/Files/FileLock.h"
#include "Runtime/Streaming/FileStream.h"
#include "Runtime/Utilities/EngineString.h"

class BundleCache;

// What the two disk-cache file streams share: a fresh temporary folder of the current bundle
// cache holding "__lock" under an exclusive lock for the writer's lifetime, one member file open
// at a time, and at the end the record, the move into the bundle's final folder and its
// accounting. Decoder thread. Methods that can fail return an error text, null on success.
class DiskCacheWriter
{
public:
    DiskCacheWriter(const char* cacheName, int cacheVersion);
    // Deletes the temporary folder when it was not moved into place.
    ~DiskCacheWriter();
    DiskCacheWriter(const DiskCacheWriter&) = delete;
    DiskCacheWriter& operator=(const DiskCacheWriter&) = delete;

    // Makes room for the declared unpacked size in the current cache.
    const char* CheckRoom(uint32_t declaredSize);
    // Writes the batch of unpacked bytes [position, position + count) into the members it
    // touches. A member that cannot be opened is skipped (later ones are still written); a short
    // write fails the batch.
    const char* WriteMembers(const FileStreamEntries& entries, uint32_t position, const uint8_t* bytes, size_t count);
    // Writes the record, replaces an earlier copy, moves the folder into place, marks the members
    // and records the folder in the cache; prints "<name> cached to <folder>".
    const char* Finish(const FileStreamEntries& entries);

    uint64_t GetWritten() const { return m_Written; }
    const EngineString& GetTemporaryFolder() const { return m_TemporaryFolder; }

private:
    enum class MemberResult
    {
        kWritten,
        kHeldBack,
        kOpenFailed,
        kWriteFailed
    };
    MemberResult WriteMember(const FileStreamEntry& entry, uint32_t position, const uint8_t* bytes, size_t count);
    static bool TouchesBatch(const FileStreamEntry& entry, uint32_t position, size_t count);
    void Abandon();

    // Held for the writer's lifetime: the caching manager may put another cache in use meanwhile.
    std::shared_ptr<BundleCache> m_Cache;
    File m_DataFile;
    FileLock m_LockFile;
    EngineString m_CurrentMember;
    EngineString m_TemporaryFolder;
    EngineString m_CacheName;
    int m_CacheVersion;
    uint64_t m_Written = 0;
};

inline constexpr char kNotEnoughCacheSpaceError[] = "Not enough space in cache to write file.";
inline constexpr char kCantWriteCacheFileError[] = "Couldn't write to cache file!";
inline constexpr char kCantWriteCacheHeaderError[] = "Couldn't write cache header file.";
inline constexpr char kCantRemoveCachedFileError[] = "Couldn't remove existing cached file.";
inline constexpr char kCantMoveCacheDataError[] = "Couldn't move cache data into place.";

// The URL without a user name and password, as the console shows it.
EngineString URLWithoutCredentials(const char* url);
