#pragma once

#include <cstdint>
#include <string_view>

#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Loading/CachingAccess.h"
#include "Runtime/Streaming/BundleCache.h"
#include "Runtime/Utilities/EngineString.h"

// The process-wide owner of the asset-bundle disk cache: the cache in use ("Shared", as large as
// it likes, folder names without the page address), the enabled flag, and the answers of the
// managed Caching calls. Created on first use, which also deletes the temporary folders earlier
// runs left. Main thread.
class CachingManager : public CachingAccess
{
public:
    CachingManager();
    ~CachingManager() override;

    BundleCache& GetCurrentCache();
    // The cache in use, for a worker that must keep it alive while it works.
    SharedBundleCache ShareCurrentCache();
    // Replaces the cache in use (stopping the old one's scan); an existing folder's record gets
    // a renewed expiration before the new cache reads it.
    void SetCurrentCache(std::string_view name, int64_t maximumBytes, bool includeURL);
    // The bundle folder of a URL and version in the cache in use; empty without a cache root.
    EngineString GetBundleFolder(std::string_view url, int version);

    bool CleanCache() override;
    // Refuses (false, nothing deleted) a name that is empty, "." or "..", or holds a '/'.
    bool CleanNamedCache(std::string_view name) override;
    bool IsVersionCached(std::string_view url, int version) override;
    bool MarkAsUsed(std::string_view url, int version) override;
    std::vector<CacheIndexEntry> GetIndex() override;
    int64_t GetSpaceFree() override;
    int64_t GetSpaceUsed() override;
    int64_t GetMaximumDiskSpace() override;
    void SetMaximumDiskSpace(int64_t bytes) override;
    int GetExpirationDelay() override;
    void SetExpirationDelay(int seconds) override;
    bool GetEnabled() override { return m_Enabled; }
    void SetEnabled(bool enabled) override { m_Enabled = enabled; }
    bool IsReady() override;
    void SetNoBackupFlag(std::string_view url, int version) override;
    void ResetNoBackupFlag(std::string_view url, int version) override;

private:
    // The first use discards the cache index, takes up "Shared" and deletes stale temporary
    // folders; until then the manager touches no file and runs no thread.
    void EnsureStarted();
    void SetNoBackup(std::string_view url, int version, bool set);

    SharedBundleCache m_CurrentCache;
    bool m_Enabled = true;
    bool m_Started = false;
};

// The manager, created on the first call.
CachingManager& GetCachingManager();
// Ends the manager (its cache stops scanning); the next GetCachingManager makes a new one.
void DestroyCachingManager();
// Hands the manager to the managed Caching calls (the engine's start-up).
void InstallCachingManager();
// Takes up the manager's cache now, so that the generated-texture cache has a current cache from
// the first level on (the player's start-up; the engine's clean-up ends it).
void StartCachingManager();
