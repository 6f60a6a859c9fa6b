/*
 * Decodes streamed sounds into their rings, which the system lock guards, on the caller's thread
 * through FillNow or on a stream thread that runs Run. Both paths go through Decode, whose own
 * decode lock lets one thread at a time use the decoders and m_Bytes. Run gives up the system lock
 * while it decodes, so Restart raises the ring's epoch to mark a result that is already under way
 * as stale. StopThread has to be called without the system lock, because the thread needs that
 * lock to leave its loop.
 */
#include "Platform/AudioKit/StreamFeeder.h"

#include <algorithm>
#include <cstring>
#include <unistd.h>

#include "Platform/AudioKit/Decoder.h"
#include "Platform/AudioKit/SampleConversion.h"
#include "Platform/AudioKit/Sound.h"
#include "Platform/AudioKit/System.h"

namespace AudioKit
{
namespace
{
constexpr useconds_t kStarvedWaitMicroseconds = 10000;
}

StreamFeeder::~StreamFeeder()
{
    StopThread();
}

// Half the ring: with a capacity of 8192 frames the thread waits until 4096 are free, so it
// decodes in large pieces and not after each mixed block.
unsigned int StreamFeeder::ChunkFrames(const Sound& sound)
{
    return sound.m_Ring.capacity / 2;
}

// Nothing is decoded here. The seek is only noted, and the next Decode carries it out.
void StreamFeeder::Restart(Sound& sound, uint64_t frame)
{
    Sound::StreamRing& ring = sound.m_Ring;
    ring.readFrame = frame;
    ring.writeFrame = frame;
    ring.endOfData = false;
    ring.seekPending = true;
    ring.seekFrame = frame;
    ++ring.epoch;
}

// Returns how many frames reached staging, which can be fewer than asked. The system lock may be
// held or not, and busy means that nothing was touched.
unsigned int StreamFeeder::Decode(Sound& sound, bool seek, uint64_t seekFrame, bool loop, float* staging, unsigned int frames,
                                  bool& ended, bool& busy)
{
    Decoder& decoder = *sound.m_Decoder;
    // Under the system lock the decode lock is only tried: a thread that decodes may be inside a
    // read callback that waits for the system lock.
    std::unique_lock<std::mutex> decodeGuard(m_System.m_DecodeLock, std::defer_lock);
    if (m_System.m_Lock.HeldByCurrentThread())
    {
        if (!decodeGuard.try_lock())
        {
            busy = true;
            return 0;
        }
    }
    else
        decodeGuard.lock();
    busy = false;
    if (seek)
    {
        // A start past the end wraps: frame 2500 of a 1000 frame sound becomes 500. A length of 0
        // is not used as a divisor.
        const uint64_t length = sound.m_LengthFrames;
        decoder.Seek(length != 0 ? seekFrame % length : seekFrame);
    }
    const size_t frameBytes = static_cast<size_t>(decoder.FrameBytes());
    const size_t channels = static_cast<size_t>(decoder.GetFormat().channels);
    unsigned int done = 0;
    bool restarted = false;
    ended = false;
    while (done < frames)
    {
        // Only the rest is asked for. A looping sound of 1000 frames can fill 2400 as 1000, 1000
        // and 400.
        const unsigned int wanted = frames - done;
        if (m_Bytes.size() < wanted * frameBytes)
            m_Bytes.resize(wanted * frameBytes);
        unsigned int got = 0;
        const Result result = decoder.Read(m_Bytes.data(), wanted, &got);
        SamplesToFloats(m_Bytes.data(), decoder.GetFormat().format, got * channels, staging + done * channels);
        // Frames that come along with an end or an error are counted before the result is looked
        // at.
        done += got;
        if (got > 0)
            restarted = false;
        if (result == kResultNotReady)
            break;
        if (result != kResultOK || got == 0)
        {
            // At the end a looping stream starts over; one that gives nothing even then has ended.
            if (loop && !restarted && decoder.Seek(0) == kResultOK)
            {
                restarted = true;
                continue;
            }
            ended = true;
            break;
        }
    }
    return done;
}

// Uses m_Staging, which is touched only under the system lock. Run has its own buffer because it
// decodes without that lock.
void StreamFeeder::FillNow(Sound& sound, unsigned int frames)
{
    Sound::StreamRing& ring = sound.m_Ring;
    if (ring.decoding)
        return;
    const size_t channels = static_cast<size_t>(sound.m_Channels);
    while (!ring.endOfData && ring.Available() < frames && ring.Free() > 0)
    {
        const unsigned int room = ring.Free();
        if (m_Staging.size() < room * channels)
            m_Staging.resize(room * channels);
        bool ended = false;
        bool busy = false;
        const unsigned int got = Decode(sound, ring.seekPending, ring.seekFrame, ring.loop, m_Staging.data(), room, ended, busy);
        // The pending seek stays set, so a later fill still starts at the right frame.
        if (busy)
            break;
        ring.seekPending = false;
        for (unsigned int i = 0; i < got; ++i)
        {
            // writeFrame keeps counting and only the slot wraps: with capacity 8 and writeFrame 6,
            // four frames land in slots 6, 7, 0 and 1.
            const size_t slot = static_cast<size_t>((ring.writeFrame + i) % ring.capacity);
            std::memcpy(&ring.frames[slot * channels], &m_Staging[i * channels], channels * sizeof(float));
        }
        ring.writeFrame += got;
        ring.endOfData = ended;
        // Without this a source that is not ready would keep the loop spinning under the system
        // lock.
        if (got == 0)
            break;
    }
}

void StreamFeeder::StartThread()
{
    if (m_Running)
        return;
    m_Quit = false;
    // m_Running is set only if the thread exists, so StopThread joins no thread that failed to
    // start.
    m_Running = pthread_create(&m_Thread, nullptr, &ThreadMain, this) == 0;
}

void StreamFeeder::StopThread()
{
    if (!m_Running)
        return;
    {
        const KitLockGuard guard(m_System.m_Lock);
        m_Quit = true;
        m_System.m_Lock.NotifyChanged();
    }
    // Joined after the guard's scope ends, since Run must take the lock again to see m_Quit.
    pthread_join(m_Thread, nullptr);
    m_Running = false;
}

void* StreamFeeder::ThreadMain(void* self)
{
    static_cast<StreamFeeder*>(self)->Run();
    return nullptr;
}

Sound* StreamFeeder::FindWork() const
{
    for (const KitPtr<Sound>& sound : m_System.m_Sounds)
    {
        const Sound::StreamRing& ring = sound->m_Ring;
        if (sound->IsStream() && sound->m_StreamVoice >= 0 && !ring.decoding && !ring.endOfData &&
            ring.Free() >= ChunkFrames(*sound))
            return sound.get();
    }
    return nullptr;
}

void StreamFeeder::Run()
{
    KitVector<float> staging;
    m_System.m_Lock.lock();
    for (;;)
    {
        Sound* sound = nullptr;
        // FindWork is asked anew at each wake, under the lock. When m_Quit is set sound may be
        // null, so the quit test comes before its first use.
        m_System.m_Lock.WaitUntil([this, &sound] { return m_Quit || (sound = FindWork()) != nullptr; });
        if (m_Quit)
            break;
        Sound::StreamRing& ring = sound->m_Ring;
        const unsigned int frames = ring.Free();
        // Copied with the seek and loop state, because Restart may change the ring while the lock
        // is free.
        const uint32_t epoch = ring.epoch;
        const bool seek = ring.seekPending;
        const uint64_t seekFrame = ring.seekFrame;
        const bool loop = ring.loop;
        const size_t channels = static_cast<size_t>(sound->m_Channels);
        ring.seekPending = false;
        ring.decoding = true;
        ring.decodingThread = pthread_self();
        staging.resize(static_cast<size_t>(frames) * channels);

        m_System.m_Lock.unlock();
        bool ended = false;
        bool busy = false;
        const unsigned int got = Decode(*sound, seek, seekFrame, loop, staging.data(), frames, ended, busy);
        // Data that is not there yet (a download) is asked for again a little later.
        if (got == 0 && !ended)
            usleep(kStarvedWaitMicroseconds);
        m_System.m_Lock.lock();

        ring.decoding = false;
        // The call frees the sound and its ring with it, so neither may be touched afterwards.
        if (ring.releasePending)
            m_System.FreeReleasedWhileDecoding(sound);
        else if (ring.epoch == epoch)
        {
            for (unsigned int i = 0; i < got; ++i)
            {
                const size_t slot = static_cast<size_t>((ring.writeFrame + i) % ring.capacity);
                std::memcpy(&ring.frames[slot * channels], &staging[i * channels], channels * sizeof(float));
            }
            ring.writeFrame += got;
            ring.endOfData = ended;
        }
        // Wakes threads in EndVoice or ReleaseSound that wait for decoding to become false.
        m_System.m_Lock.NotifyChanged();
    }
    m_System.m_Lock.unlock();
}
}
