#pragma once

#include <cstdint>
#include <pthread.h>

#include "Platform/AudioKit/AudioKitTypes.h"
#include "Platform/AudioKit/KitMemory.h"

namespace AudioKit
{
class Decoder;

// A piece of audio made by System::CreateSound: a sample held whole in memory, or a stream
// decoded ahead of a single channel while it plays. Released by its creator.
class Sound
{
public:
    // Stops the channels that play it first.
    Result Release();

    // Gives up to two regions of a sample's bytes, starting at offset (in bytes) and length bytes
    // long; a range that runs past the end continues from the start in the second region. The
    // bytes are those of the sample's format; Unlock ends the access.
    Result Lock(unsigned int offset, unsigned int length, void** region1, void** region2, unsigned int* length1,
                unsigned int* length2);
    Result Unlock(void* region1, void* region2, unsigned int length1, unsigned int length2);

    Result GetDefaults(float* frequency, int* priority) const;
    Result SetDefaults(float frequency, int priority);
    Result GetLength(unsigned int* length, TimeUnit unit) const;
    Result GetFormat(SoundType* type, SoundFormat* format, int* channels, int* bits) const;
    // Only the loop bits change the mode of a sound that exists.
    Result SetMode(Mode mode);
    Result GetMode(Mode* mode) const;
    Result SetUserData(void* userData);
    Result GetUserData(void** userData) const;
    // Bytes the sound holds, by the memory bits asked for (kMemoryAll for everything).
    Result GetMemoryUsed(uint32_t memoryBits, unsigned int* bytes) const;
    Result GetSystemObject(System** system) const;
    Result GetDecoderPolicy(int* policy) const;

private:
    template<class T, class... Args>
    friend T* KitNew(Args&&... args);
    friend struct KitDeleter;
    friend class System;
    friend class Mixer;
    friend class StreamFeeder;
    friend class Recorder;
    friend class Channel;

    // The decoded frames a stream keeps ahead of its channel: a ring of floats.
    struct StreamRing
    {
        KitVector<float> frames;
        uint32_t capacity = 0;       // frames
        uint64_t readFrame = 0;      // absolute frame counts since the channel started
        uint64_t writeFrame = 0;
        bool endOfData = false;
        bool loop = false;
        // The decoder moves to seekFrame before its next decode.
        bool seekPending = false;
        uint64_t seekFrame = 0;
        // Counts restarts: a decode begun before one is dropped.
        uint32_t epoch = 0;
        // Set while a thread decodes for the ring without the system lock.
        bool decoding = false;
        pthread_t decodingThread = pthread_t();
        // The sound was released while another thread decoded it: that thread frees it.
        bool releasePending = false;
        uint32_t Available() const { return static_cast<uint32_t>(writeFrame - readFrame); }
        uint32_t Free() const { return capacity - Available(); }
    };

    explicit Sound(System* system);
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    bool IsStream() const { return m_Decoder != nullptr; }
    size_t FrameBytes() const { return static_cast<size_t>(m_Channels) * static_cast<size_t>(BytesPerSample(m_Format)); }

    System* m_System;
    Mode m_Mode = kModeDefault;
    SoundType m_Type = kSoundTypeUnknown;
    SoundFormat m_Format = kSoundFormatNone;
    int m_Channels = 0;
    float m_Frequency = 0.0F;
    int m_Priority = 128;
    uint64_t m_LengthFrames = 0;
    void* m_UserData = nullptr;
    int m_DecoderPolicy = 0;
    size_t m_SourceBytes = 0;

    // Samples: the frames in the sample's format.
    KitVector<uint8_t> m_Data;
    bool m_Locked = false;

    // Streams: the decoder, the ring and the channel slot that plays it (-1: none).
    KitPtr<Decoder> m_Decoder;
    StreamRing m_Ring;
    int m_StreamVoice = -1;
};
}
