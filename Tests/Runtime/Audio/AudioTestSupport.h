#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/AudioKit/AudioKit.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"

// An audio manager in its manager-context slot over a kit that mixes on a clock the test moves.
namespace AudioTest
{
// The clock the scene's delayed calls read, which the tests move on, and a frame count that
// stays at 0.
inline double s_Now = 0.0;
inline double Now()
{
    return s_Now;
}
inline int NoFrame()
{
    return 0;
}

struct ManagerSettings
{
    float volume = 1.0F;
    float rolloffScale = 1.0F;
    float speedOfSound = 347.0F;
    float dopplerFactor = 1.0F;
    int speakerMode = 2;
    int dspBufferSize = 0;
    bool disableAudio = false;
};

// The seven serialized fields in their order.
std::vector<uint8_t> SettingsBytes(const ManagerSettings& settings);

// A RIFF WAVE file of 16-bit samples.
std::vector<uint8_t> Wav16(const std::vector<float>& samples, int channels, int rate);
// Loads WAV file bytes into the clip from memory, expecting it to load.
void LoadWav(AudioClip& clip, const std::vector<uint8_t>& wav, bool threeD = false, int loadKind = AudioClip::kDecompressOnLoad);

class AudioManagerFixture
{
public:
    // The platform's output: none (the manager falls back to no sound) or a WAV file.
    explicit AudioManagerFixture(const ManagerSettings& settings = ManagerSettings(), bool wavOutput = false,
                                 const AudioKit::PlatformAudio& base = AudioKit::PlatformAudio());
    ~AudioManagerFixture();
    AudioManagerFixture(const AudioManagerFixture&) = delete;
    AudioManagerFixture& operator=(const AudioManagerFixture&) = delete;

    AudioManager& Manager() { return *m_Manager; }
    // Moves the clock and runs the manager's update, which mixes up to it.
    void Mix(double seconds);
    int OutputRate() const;
    const std::string& OutputPath() const { return m_Path; }

private:
    AudioManager* m_Manager = nullptr;
    double m_Seconds = 0.0;
    std::string m_Path;
};

std::string TemporaryPath(const char* name);
}
