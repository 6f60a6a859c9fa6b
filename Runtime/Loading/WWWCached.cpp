/*
 * Runs a bundle request as a small state machine that IsDownloadDone moves one step per query. The
 * request holds either a cache open or a download: an open that misses starts a download, and a
 * download that wrote to the cache is dropped for a second open. The member pointers tell the
 * phase, m_Reopening tells the first open from the second, and m_Done with m_Error records an end.
 * Blocking, cancelling and fetching the bundle build on the same steps, so they pump the preload
 * manager while an open runs.
 */
#include "Runtime/Loading/WWWCached.h"

#include "Runtime/Loading/AssetBundle.h"
#include "Runtime/Loading/AssetBundleAccess.h"
#include "Runtime/Loading/AssetBundleLoading.h"
#include "Runtime/Loading/CachedAssetBundleOpen.h"
#include "Runtime/Loading/CachingManager.h"
#include "Runtime/Loading/PreloadManager.h"
#include "Runtime/Streaming/DiskCacheWriter.h"
#include "Runtime/Streaming/WebStream.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
constexpr double kWaitSeconds = 0.05;

AssetBundle* AsAssetBundle(Object* object)
{
    return object != nullptr && object->GetClassID() == ClassID(AssetBundle) ? static_cast<AssetBundle*>(object) : nullptr;
}
}

WWWCached::WWWCached(const char* url, int version, uint32_t crc) : WWW(false, version, crc), m_URL(url != nullptr ? url : "")
{
    // Without caching the cache is never touched: the download stays in memory and the bundle is
    // later made from its web stream.
    if (GetCachingManager().GetEnabled())
        m_CacheOpen = CreateCachedAssetBundleOpen(m_URL.c_str(), version, crc);
    else
        StartDownload(false);
}

WWWCached::~WWWCached()
{
    ReleaseCacheOpen();
    if (m_Download != nullptr)
        m_Download->Release();
}

void WWWCached::ReleaseCacheOpen()
{
    if (m_CacheOpen != nullptr)
        m_CacheOpen->Release();
    m_CacheOpen = nullptr;
}

void WWWCached::StartDownload(bool cacheIt)
{
    // A retry arrives here with the failed download still held, so its reference is dropped before
    // the pointer is replaced.
    if (m_Download != nullptr)
        m_Download->Release();
    m_Download = nullptr;
    PrintConsole("starting www download: %s\n", URLWithoutCredentials(m_URL.c_str()).c_str());
    WWWRequest request;
    request.url = m_URL.c_str();
    request.cache = cacheIt;
    request.cacheVersion = GetCacheVersion();
    request.crc = GetExpectedCRC();
    m_Download = CreateWWW(request);
    if (m_Download == nullptr)
    {
        m_Error = "No download transport is installed";
        m_Done = true;
        return;
    }
    m_Download->SetThreadPriority(GetThreadPriority());
}

void WWWCached::OpenFromCache()
{
    // Marks the open as the second one. If it fails too, FinishCacheOpen downloads without
    // caching, so the request cannot circle between download and cache.
    m_Reopening = true;
    PrintConsole("loading from cache: %s\n", URLWithoutCredentials(m_URL.c_str()).c_str());
    m_CacheOpen = CreateCachedAssetBundleOpen(m_URL.c_str(), GetCacheVersion(), GetExpectedCRC());
}

bool WWWCached::IsCacheOpenDoneWithBundle() const
{
    return m_CacheOpen != nullptr && m_CacheOpen->IsDone() && m_CacheOpen->GetResult() != 0;
}

// The cache open has ended: true when the request is done with its bundle.
bool WWWCached::FinishCacheOpen()
{
    // On success the open object is kept, because GetAssetBundle resolves the bundle through it
    // again.
    if (m_CacheOpen->GetResult() != 0)
    {
        AssetBundle* const bundle = AsAssetBundle(ResolveAssetBundleReference(m_CacheOpen->GetResult()));
        if (bundle == nullptr)
        {
            // The opened bundle is gone again (unloaded meanwhile): an error, not a silent end.
            m_Error = kCannotLoadCachedBundleError;
            m_Done = true;
            return false;
        }
        if (CheckAssetBundleCompatibility(*bundle, m_URL.c_str(), m_Error))
        {
            m_Done = true;
            return true;
        }
        // An incompatible bundle would block the next version with its member names.
        UnloadAssetBundle(*bundle, true);
        m_Done = true;
        return false;
    }
    // A name clash ends the request with the open's error instead of falling back to a download.
    // The text is copied before the open is released below.
    if (m_CacheOpen->HasNameClash())
    {
        m_Error = m_CacheOpen->GetError();
        m_Done = true;
    }
    else if (m_Reopening)
        StartDownload(false);
    else
        StartDownload(GetCachingManager().IsReady());
    ReleaseCacheOpen();
    return false;
}

// A failure sets m_Done but still returns false here; the following query returns true. Callers
// therefore need GetError to tell a failed end from a good one.
bool WWWCached::IsDownloadDone()
{
    if (m_Done)
        return true;
    if (m_Download == nullptr)
    {
        if (m_CacheOpen != nullptr && m_CacheOpen->IsDone())
            return FinishCacheOpen();
        return false;
    }
    if (!m_Download->IsDone())
        return false;
    const bool writingToCache = m_Download->IsWritingToCache();
    const bool failed = m_Download->GetError() != nullptr;
    // The copy is in the cache now, so the download is let go and the result comes from the second
    // open.
    if (writingToCache && !failed)
    {
        m_Download->Release();
        m_Download = nullptr;
        OpenFromCache();
        return false;
    }
    // Reached only with a failed download. A write error of the web stream is worth another try in
    // memory; any other error ends the request below.
    if (writingToCache)
    {
        WebStream* const stream = m_Download->GetWebStream();
        if (stream != nullptr && stream->HasError())
        {
            // The copy could not be written to the cache: downloaded again, kept in memory.
            StartDownload(false);
            return false;
        }
    }
    else if (!failed)
        return true;
    // The text is copied first, since releasing the download may free it.
    m_Error = m_Download->GetError();
    m_Done = true;
    m_Download->Release();
    m_Download = nullptr;
    return false;
}

AssetBundle* WWWCached::GetAssetBundle()
{
    BlockUntilDone();
    // A download kept in memory has no cache open behind it, so its bundle is built from the
    // stream.
    if (m_Download != nullptr && !m_Download->IsWritingToCache())
        return GetDownloadAssetBundle(*m_Download);
    if (m_CacheOpen != nullptr)
    {
        // From here on the bundle belongs to the script, and Cancel no longer unloads it.
        m_HandedOut = true;
        return AsAssetBundle(ResolveAssetBundleReference(m_CacheOpen->GetResult()));
    }
    return nullptr;
}

const uint8_t* WWWCached::GetData()
{
    ErrorString(kCachedDataRefusal);
    return nullptr;
}

const uint8_t* WWWCached::GetPartialData()
{
    ErrorString(kCachedDataRefusal);
    return nullptr;
}

int WWWCached::GetSize()
{
    ErrorString(kCachedDataRefusal);
    return 0;
}

int WWWCached::GetPartialSize()
{
    ErrorString(kCachedDataRefusal);
    return 0;
}

double WWWCached::GetETA()
{
    // During the second open the download is already gone, so the values are fixed at finished
    // instead of falling back to zero.
    if (m_Reopening || IsCacheOpenDoneWithBundle())
        return 0.0;
    return m_Download != nullptr ? m_Download->GetETA() : 0.0;
}

float WWWCached::GetProgress()
{
    if (m_Reopening || IsCacheOpenDoneWithBundle())
        return 1.0F;
    return m_Download != nullptr ? m_Download->GetProgress() : 0.0F;
}

void WWWCached::Cancel()
{
    if (m_Download != nullptr)
        m_Download->Cancel();
    if (m_CacheOpen != nullptr && !m_HandedOut)
    {
        // Only a finished open tells whether there is a bundle to unload. The loop pumps the
        // preload manager itself, as it holds up the main thread.
        while (!m_CacheOpen->IsDone())
        {
            GetPreloadManager().UpdatePreloading();
            Thread::Sleep(kWaitSeconds);
        }
        if (m_CacheOpen->GetResult() != 0)
        {
            if (AssetBundle* const bundle = GetAssetBundle())
                UnloadAssetBundle(*bundle, true);
        }
    }
    m_Done = true;
}

const char* WWWCached::GetError()
{
    // The request's own error comes first because it outlives the released download.
    if (!m_Error.empty())
        return m_Error.c_str();
    return m_Download != nullptr ? m_Download->GetError() : nullptr;
}

bool WWWCached::IsDataComplete()
{
    if (const char* error = GetError())
    {
        ErrorString(FormatString("You are trying to load data from a www stream which had the following error when downloading.\n%s", error).c_str());
        return false;
    }
    return m_Download != nullptr ? m_Download->IsDataComplete() : true;
}

void WWWCached::BlockUntilDone()
{
    // IsDone can swap the download for a cache open or the reverse, so both pointers are looked at
    // anew on each round. The sleep is skipped once the request is done.
    while (!IsDone())
    {
        if (m_Download != nullptr)
            m_Download->BlockUntilDone();
        if (m_CacheOpen != nullptr)
            GetPreloadManager().UpdatePreloading();
        if (!IsDone())
            Thread::Sleep(kWaitSeconds);
    }
}

void WWWCached::SetThreadPriority(int priority)
{
    // The base call comes first and applies even without a download: StartDownload reads the
    // priority back for one started later.
    WWW::SetThreadPriority(priority);
    if (m_Download != nullptr)
        m_Download->SetThreadPriority(priority);
}

AssetBundle* GetDownloadAssetBundle(WWW& download)
{
    if (!download.IsDataComplete())
        return nullptr;
    // A cached request still opening its copy has no download and passes the check above, so the
    // wait is needed.
    download.BlockUntilDone();
    // Type 2 is what WWWCached::GetType returns, which makes the cast valid.
    if (download.GetType() == 2)
        return static_cast<WWWCached&>(download).GetAssetBundle();
    return CreateAssetBundleFromWebStream(download.GetWebStream(), download.GetUrl(), true);
}
