#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/Seam.h"

class AudioClip;
class WebStream;

// One download with its data, progress, error and headers. The platform's transport derives from
// it and calls FeedWebStream as bytes arrive and once more at the end; the cached download derives
// from it in the player. The base judges the first bytes: a packed web stream gets a WebStream that
// unpacks the bundle while the rest arrives (into the disk cache when the download caches); any
// other download stays plain data. Counted: the managed object, a waiting coroutine and a cached
// download may each hold one. Main thread, except the partial data, which other threads (the audio
// kit's stream threads) read under Lock/UnlockPartialData.
class WWW
{
public:
    WWW(const WWW&) = delete;
    WWW& operator=(const WWW&) = delete;

    // The transport's part.
    virtual const uint8_t* GetData() = 0;
    virtual const uint8_t* GetPartialData() = 0;
    virtual int GetSize() = 0;
    virtual int GetPartialSize() = 0;
    virtual double GetETA() = 0;
    virtual void LockPartialData() = 0;
    virtual void UnlockPartialData() = 0;
    virtual void Cancel() = 0;
    // 0 .. 1; exactly 1 once the download is complete.
    virtual float GetProgress() = 0;
    virtual float GetUploadProgress() = 0;
    // Null while there is no error.
    virtual const char* GetError() = 0;
    virtual const char* GetUrl() = 0;
    virtual EngineString GetResponseHeaders() { return m_ResponseHeaders; }
    virtual bool IsDataComplete() = 0;
    virtual void BlockUntilDone() = 0;
    virtual bool IsCrossDomainAllowed() { return true; }
    // 1 for the platform download, 2 for the cached download.
    virtual int GetType() = 0;
    virtual WebStream* GetWebStream() { return m_WebStream; }
    // With a web stream: whether it writes to the disk cache; without: whether it is to.
    virtual bool IsWritingToCache();
    // Also sets the web stream's decoder thread, when there is one.
    virtual void SetThreadPriority(int priority);
    virtual bool IsDownloadDone() = 0;

    void Retain() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    // At 0 the download deletes itself.
    void Release()
    {
        if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }
    int GetRefCount() const { return m_RefCount.load(std::memory_order_relaxed); }

    // With a web stream its state, else the transport's.
    bool IsDone();
    // Hands the bytes received since the last call to the web stream, creating it from the first
    // bytes that hold a whole packed header. A download whose bytes are no packed stream, or that
    // ends before its header could be judged, stays plain data.
    void FeedWebStream(bool dataComplete);
    // The packed header's complete file size once it is parsed, else 0.
    int GetStreamTotalSize();
    int GetThreadPriority() const { return m_ThreadPriority; }
    bool IsHeaderExamined() const { return m_HeaderExamined; }
    int GetCacheVersion() const { return m_CacheVersion; }
    uint32_t GetExpectedCRC() const { return m_CRC; }

    // The clip that streams from the download; the clip clears it when it goes.
    AudioClip* GetAudioClip() const { return m_AudioClip; }
    void SetAudioClip(AudioClip* clip) { m_AudioClip = clip; }

protected:
    WWW() = default;
    WWW(bool cache, int cacheVersion, uint32_t crc) : m_Cache(cache), m_CacheVersion(cacheVersion), m_CRC(crc) {}
    virtual ~WWW();

    EngineString m_ResponseHeaders;

private:
    WebStream* m_WebStream = nullptr;
    bool m_HeaderExamined = false;
    uint32_t m_BytesFed = 0;
    bool m_Cache = false;
    int m_CacheVersion = 0;
    uint32_t m_CRC = 0;
    int m_ThreadPriority = kNormalPriority;
    std::atomic<int32_t> m_RefCount{1};
    AudioClip* m_AudioClip = nullptr;
};

// Holds a download's partial-data lock for a scope.
class WWWPartialDataLock
{
public:
    explicit WWWPartialDataLock(WWW& download) : m_Download(download) { download.LockPartialData(); }
    ~WWWPartialDataLock() { m_Download.UnlockPartialData(); }
    WWWPartialDataLock(const WWWPartialDataLock&) = delete;
    WWWPartialDataLock& operator=(const WWWPartialDataLock&) = delete;

private:
    WWW& m_Download;
};

// A reference dropped where the download must not go (a finalizer's thread): it is released on
// the main thread, by the next ReleasePendingWWWs. Any thread.
void ReleaseWWWOnMainThread(WWW* download);
// Releases the references handed over so far. Main thread: once a frame, by the player loop.
void ReleasePendingWWWs();

// Seconds left at the rate so far: the elapsed time counts at least 0.1 s, the bytes left at
// least 0.
double CalculateETA(int downloaded, int total, double startTime);

// What a new download needs from its transport.
struct WWWRequest
{
    const char* url = nullptr;
    const uint8_t* postData = nullptr;  // null: a GET
    size_t postLength = 0;
    const char* headers = nullptr;      // "Name: value" lines, or null
    bool cache = false;
    int cacheVersion = 0;
    uint32_t crc = 0;
};

// Builds the platform downloads; the application layer hands its transport over at start-up.
class WWWTransport
{
public:
    virtual ~WWWTransport() = default;
    // A started download with reference count 1.
    virtual WWW* Create(const WWWRequest& request) = 0;
};
template<> Seam<WWWTransport> Seams::Slot<WWWTransport>;

// A new platform download, or null (with the error logged) while no transport was handed over.
WWW* CreateWWW(const WWWRequest& request);
