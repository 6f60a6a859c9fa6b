#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/WWW.h"
#include "Runtime/Utilities/EngineString.h"

class AssetBundle;
class CachedAssetBundleOpen;

// The cached download behind the managed (URL, version, CRC) constructor: with caching enabled
// it first opens the cached copy; a miss downloads (into the cache once the cache's scan is done)
// and then opens the new copy from the cache; a copy that cannot be written or opened is
// downloaded again without caching. Its result is only ever an asset bundle. Every IsDone query
// advances the request. Main thread.
class WWWCached : public WWW
{
public:
    WWWCached(const char* url, int version, uint32_t crc);

    // The data calls log "WWWCached data can only be accessed using the assetBundle property!".
    const uint8_t* GetData() override;
    const uint8_t* GetPartialData() override;
    int GetSize() override;
    int GetPartialSize() override;
    double GetETA() override;
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    // Cancels the download; a cached bundle that was opened but never handed out is unloaded with
    // its objects.
    void Cancel() override;
    float GetProgress() override;
    float GetUploadProgress() override { return 0.0F; }
    const char* GetError() override;
    const char* GetUrl() override { return m_URL.c_str(); }
    bool IsDataComplete() override;
    void BlockUntilDone() override;
    int GetType() override { return 2; }
    void SetThreadPriority(int priority) override;
    bool IsDownloadDone() override;

    AssetBundle* GetAssetBundle();
    // The running download, null while there is none.
    WWW* GetDownload() const { return m_Download; }

protected:
    ~WWWCached() override;

private:
    void StartDownload(bool cacheIt);
    void OpenFromCache();
    bool IsCacheOpenDoneWithBundle() const;
    bool FinishCacheOpen();
    void ReleaseCacheOpen();

    EngineString m_URL;
    bool m_Reopening = false;
    bool m_Done = false;
    WWW* m_Download = nullptr;
    EngineString m_Error;
    CachedAssetBundleOpen* m_CacheOpen = nullptr;
    bool m_HandedOut = false;
};

// The bundle of a finished download: a cached download's own, else one made of the download's
// web stream (the same one when asked again); null while the data is incomplete or for a
// download that is no bundle.
AssetBundle* GetDownloadAssetBundle(WWW& download);

inline constexpr char kCachedDataRefusal[] = "WWWCached data can only be accessed using the assetBundle property!";
