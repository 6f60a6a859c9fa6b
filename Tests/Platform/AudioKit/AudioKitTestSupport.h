#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/AudioKit/AudioKit.h"
#include "Platform/AudioKit/SampleConversion.h"

// Sound data made in memory, and a system that mixes on a clock the test moves.
namespace AudioKitTest
{
// The rate the tests mix at, frames a second.
constexpr int kRate = 44100;

// A RIFF WAVE file of the samples (interleaved, -1 .. 1) in one of the kit's formats.
std::vector<uint8_t> MakeWav(const std::vector<float>& samples, int channels, int rate, AudioKit::SoundFormat format);
// A sine of the frequency, amplitude 0.5.
std::vector<float> Sine(float frequency, int rate, int frames, int channels = 1);
// Frames of one constant value.
std::vector<float> Constant(float value, int frames, int channels = 1);

// The 16-bit samples of a WAV file the kit wrote, as floats, with its channel count and rate.
struct WavContents
{
    int channels = 0;
    int rate = 0;
    std::vector<float> samples;
    size_t Frames() const { return channels != 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
};
bool ReadWrittenWav(const std::string& path, WavContents& contents);
// The largest magnitude of one channel's samples in the frames [from, to).
float Peak(const WavContents& mix, int channel, size_t from = 0, size_t to = SIZE_MAX);

// The platform clock the kit mixes to in these tests.
double ManualClock(void* seconds);

// A system over the WAV writer (or no sound), mixed up to a clock the test advances.
class MixFixture
{
public:
    // The platform's other settings (record drivers, speaker modes) come from base.
    explicit MixFixture(AudioKit::OutputType output = AudioKit::kOutputWavWriter, int rate = 44100, unsigned int block = 256,
                        const AudioKit::PlatformAudio& base = AudioKit::PlatformAudio());
    ~MixFixture();
    MixFixture(const MixFixture&) = delete;
    MixFixture& operator=(const MixFixture&) = delete;

    AudioKit::System& System() { return *m_System; }
    // Advances the clock and lets the kit mix up to it.
    void Mix(double seconds);
    // Closes the system and reads what it wrote.
    WavContents Finish();
    AudioKit::Sound* SampleFrom(const std::vector<uint8_t>& wav, AudioKit::Mode mode = AudioKit::kModeLoopOff);
    // A unit of the read callback at the end of the master group's chain; null when refused.
    AudioKit::DSP* AddToMaster(AudioKit::DSPReadCallback read, void* userData);
    const std::string& OutputPath() const { return m_Path; }

private:
    AudioKit::System* m_System = nullptr;
    double m_Seconds = 0.0;
    std::string m_Path;
};

// A file in the test's temporary folder.
std::string TemporaryPath(const char* name);
}
