#pragma once

#include <pthread.h>

#include "Platform/AudioKit/KitMemory.h"

namespace AudioKit
{
class Sound;
class System;

// Decodes streams ahead of their channels. Outputs mixed inside System::Update fill each stream
// on the calling thread before a block needs it; device-driven outputs get a stream thread that
// fills every stream whose ring has room for another chunk.
class StreamFeeder
{
public:
    explicit StreamFeeder(System& system) : m_System(system) {}
    ~StreamFeeder();
    StreamFeeder(const StreamFeeder&) = delete;
    StreamFeeder& operator=(const StreamFeeder&) = delete;

    // Frames a stream decodes at once.
    static unsigned int ChunkFrames(const Sound& sound);

    // Restarts the stream's ring at a frame of the sound. With the system lock.
    static void Restart(Sound& sound, uint64_t frame);
    // Fills the ring now, on this thread, until it holds at least frames frames or the data runs
    // out. With the system lock held once or more; a stream that another thread decodes is left.
    void FillNow(Sound& sound, unsigned int frames);

    void StartThread();
    // With the system lock not held.
    void StopThread();
    bool HasThread() const { return m_Running; }

private:
    static void* ThreadMain(void* self);
    void Run();
    Sound* FindWork() const;
    // Decodes into the staging buffer: the frames that came; busy when another thread decodes.
    unsigned int Decode(Sound& sound, bool seek, uint64_t seekFrame, bool loop, float* staging, unsigned int frames, bool& ended,
                        bool& busy);

    System& m_System;
    pthread_t m_Thread = pthread_t();
    bool m_Running = false;
    bool m_Quit = false;
    KitVector<float> m_Staging;
    KitVector<uint8_t> m_Bytes;
};
}
