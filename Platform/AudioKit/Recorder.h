#pragma once

#include <cstdint>

#include "Platform/AudioKit/AudioKitTypes.h"
#include "Platform/AudioKit/KitLock.h"
#include "Platform/AudioKit/KitMemory.h"

namespace AudioKit
{
// The record drivers of the platform: files that play in a loop as microphones (headless and in
// tests) or the SDL2 capture devices. A recording writes into a sample sound at the sound's own
// rate and format, wrapping at its end when it loops.
class Recorder
{
public:
    explicit Recorder(KitLock& lock);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    int GetDriverCount() const;
    Result GetDriverName(int driver, char* name, int length) const;
    Result GetDriverCaps(int driver, uint32_t* caps, int* minFrequency, int* maxFrequency) const;

    Result Start(int driver, Sound* sound, bool loop);
    Result Stop(int driver);
    Result IsRecording(int driver, bool* recording) const;
    Result GetPosition(int driver, unsigned int* position) const;
    // Ends every recording into the sound.
    void ForgetSound(const Sound* sound);

    // The file drivers follow the output: called with the system lock for every block mixed.
    void Advance(unsigned int outputFrames, int outputRate);

private:
    struct Driver;
    static void WriteFrames(Driver& driver, const float* samples, unsigned int count, int sourceRate);
    static void CaptureCallback(void* driver, uint8_t* stream, int length);
    bool LoadFile(Driver& driver) const;

    KitLock& m_Lock;
    KitVector<KitPtr<Driver>> m_Drivers;
    bool m_SDLReady = false;
};
}
