#pragma once

#include <atomic>
#include <cstdint>

class AudioClip;

// A download, as the subsystems that read one see it: its URL, the bytes received so far under
// the download's lock, the complete data once done, its progress, and a counted reference. The
// platform's transport derives from it. The bytes may be read from other threads (the audio
// kit's stream threads) while they arrive, under Lock/UnlockPartialData.
class WWW
{
public:
    WWW(const WWW&) = delete;
    WWW& operator=(const WWW&) = delete;

    virtual const uint8_t* GetData() = 0;
    virtual const uint8_t* GetPartialData() = 0;
    virtual int GetSize() = 0;
    virtual int GetPartialSize() = 0;
    virtual void LockPartialData() = 0;
    virtual void UnlockPartialData() = 0;
    // 0 .. 1; exactly 1 once the download is complete.
    virtual float GetProgress() = 0;
    virtual const char* GetUrl() = 0;

    void Retain() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    // At 0 the download deletes itself.
    void Release()
    {
        if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }
    int GetRefCount() const { return m_RefCount.load(std::memory_order_relaxed); }

    // The clip that streams from the download; the clip clears it when it goes.
    AudioClip* GetAudioClip() const { return m_AudioClip; }
    void SetAudioClip(AudioClip* clip) { m_AudioClip = clip; }

protected:
    WWW() = default;
    virtual ~WWW() = default;

private:
    std::atomic<int32_t> m_RefCount{1};
    AudioClip* m_AudioClip = nullptr;
};
