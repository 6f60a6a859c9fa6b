#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/Seam.h"

// What the managed Caching calls reach. The caching manager hands its own over at start-up;
// until then, and in programs without it, the built-in access is an empty cache that keeps the
// settings it is given. Main thread.

// One folder of the cache as scripts list it.
struct CacheIndexEntry
{
    EngineString name;
    int bytesUsed = 0;  // the folder's bytes, at most 2147483647 (see IndexBytesUsed)
    int expires = 0;    // expiration time, seconds since 1970
};

// A folder's byte count as its index entry holds it: counts beyond 2147483647 saturate there,
// negative ones read 0.
int IndexBytesUsed(int64_t bytes);

class CachingAccess
{
public:
    virtual ~CachingAccess() = default;

    virtual bool CleanCache();
    virtual bool CleanNamedCache(std::string_view name);
    virtual bool IsVersionCached(std::string_view url, int version);
    virtual bool MarkAsUsed(std::string_view url, int version);
    virtual std::vector<CacheIndexEntry> GetIndex();
    virtual int64_t GetSpaceFree();
    virtual int64_t GetSpaceUsed();
    virtual int64_t GetMaximumDiskSpace();
    virtual void SetMaximumDiskSpace(int64_t bytes);
    virtual int GetExpirationDelay();
    virtual void SetExpirationDelay(int seconds);
    virtual bool GetEnabled();
    virtual void SetEnabled(bool enabled);
    virtual bool IsReady();
    // The attribute that keeps the cached files of a bundle out of device backups.
    virtual void SetNoBackupFlag(std::string_view url, int version);
    virtual void ResetNoBackupFlag(std::string_view url, int version);

private:
    int64_t m_MaximumDiskSpace = INT64_MAX;
    int m_ExpirationDelay = 12960000;
    bool m_Enabled = true;
};
// A seam that crosses no layer: the caching manager, of this library, fills it. It stays a seam
// as the place where test programs put a stand-in cache, whose index and sizes (a folder beyond
// 2147483647 bytes) no cache folder of a test can give.
template<> Seam<CachingAccess> Seams::Slot<CachingAccess>;

// The access handed over (not owned), or the built-in one.
CachingAccess& GetCachingAccess();
