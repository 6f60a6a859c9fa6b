/*
 * Builds an audio manager over a kit whose clock the fixture holds, and makes the bytes that feed
 * it: serialized settings and 16-bit WAV files. The constructor installs the platform first, then
 * produces the manager, puts it in its context slot, reads the settings into it and wakes it. The
 * destructor takes the slot, the manager and the platform down before the clock they refer to goes
 * away. Mixing is driven by Mix, which moves the clock and then runs the manager's update.
 */
#include "AudioTestSupport.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Support/SerializeRoundTrip.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace AudioTest
{
namespace
{
double Clock(void* seconds)
{
    // The context is the address of the fixture's m_Seconds, so a read sees the time Mix has
    // reached.
    return *static_cast<double*>(seconds);
}

template<class T>
void Put(std::vector<uint8_t>& bytes, T value)
{
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(&value);
    // Bytes go out in the machine's own order, which matches RIFF's little-endian fields on a
    // little-endian host.
    bytes.insert(bytes.end(), raw, raw + sizeof(T));
}
}

std::vector<uint8_t> SettingsBytes(const ManagerSettings& settings)
{
    std::vector<uint8_t> bytes;
    Put(bytes, settings.volume);
    Put(bytes, settings.rolloffScale);
    Put(bytes, settings.speedOfSound);
    Put(bytes, settings.dopplerFactor);
    Put(bytes, static_cast<int32_t>(settings.speakerMode));
    Put(bytes, static_cast<int32_t>(settings.dspBufferSize));
    Put(bytes, static_cast<uint8_t>(settings.disableAudio ? 1 : 0));
    return bytes;
}

std::vector<uint8_t> Wav16(const std::vector<float>& samples, int channels, int rate)
{
    std::vector<uint8_t> bytes;
    auto text = [&bytes](const char* word) { bytes.insert(bytes.end(), word, word + 4); };
    text("RIFF");
    // The RIFF size leaves out its own tag and size field: 44 header bytes less 8 is 36, so 4410
    // samples give 36 + 8820 = 8856.
    Put(bytes, static_cast<uint32_t>(36 + samples.size() * 2));
    text("WAVE");
    text("fmt ");
    Put(bytes, static_cast<uint32_t>(16));
    Put(bytes, static_cast<uint16_t>(1));
    Put(bytes, static_cast<uint16_t>(channels));
    Put(bytes, static_cast<uint32_t>(rate));
    Put(bytes, static_cast<uint32_t>(rate * channels * 2));
    Put(bytes, static_cast<uint16_t>(channels * 2));
    Put(bytes, static_cast<uint16_t>(16));
    text("data");
    Put(bytes, static_cast<uint32_t>(samples.size() * 2));
    // The clamp keeps the product inside int16_t. A level of 0.25 gives 8191.75, rounded to 8192,
    // which is exactly a quarter of 32768.
    for (const float sample : samples)
        Put(bytes, static_cast<int16_t>(std::lround(std::fmax(-1.0F, std::fmin(sample, 0.99997F)) * 32767.0F)));
    return bytes;
}

void LoadWav(AudioClip& clip, const std::vector<uint8_t>& wav, bool threeD, int loadKind)
{
    EXPECT_TRUE(clip.InitFromMemory({.bytes = wav.data(),
                                     .size = static_cast<unsigned int>(wav.size()),
                                     .threeD = threeD,
                                     .loadKind = static_cast<AudioClip::LoadKind>(loadKind),
                                     .type = AudioClip::kTypeWAV}));
}

std::string TemporaryPath(const char* name)
{
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    // The process id and the test's name keep runs in parallel from sharing a file. A test must be
    // running, as gtest has no current test info outside one.
    return std::string(::testing::TempDir()) + "audio-" + std::to_string(getpid()) + "-" + test->name() + "-" + name;
}

AudioManagerFixture::AudioManagerFixture(const ManagerSettings& settings, bool wavOutput, const AudioKit::PlatformAudio& base)
    : m_Path(TemporaryPath("mix.wav"))
{
    AudioKit::PlatformAudio platform = base;
    if (wavOutput)
    {
        platform.output = AudioKit::kPlatformOutputWavFile;
        std::snprintf(platform.outputPath, sizeof(platform.outputPath), "%s", m_Path.c_str());
    }
    platform.clock = &Clock;
    platform.clockContext = &m_Seconds;
    AudioKit::SetPlatformAudio(platform);
    m_Manager = static_cast<AudioManager*>(Object::Produce(ClassID(AudioManager), 0, kMemBaseObject, kCreateObjectDefault));
    SetManagerPtrInContext(kAudioManagerSlot, m_Manager);
    ReadObject(*m_Manager, SettingsBytes(settings));
    m_Manager->AwakeAfterLoad(kDidLoadFromDisk);
}

AudioManagerFixture::~AudioManagerFixture()
{
    // The slot is emptied before the manager is deleted, so that no lookup finds a dead pointer.
    SetManagerPtrInContext(kAudioManagerSlot, nullptr);
    DeleteObject(m_Manager);
    // The installed platform points at m_Seconds, so a default one replaces it before that member
    // is gone.
    AudioKit::SetPlatformAudio(AudioKit::PlatformAudio());
    std::remove(m_Path.c_str());
}

void AudioManagerFixture::Mix(double seconds)
{
    // The clock moves first, so the update sees the new time. Mix(0.0) runs an update with no time
    // passing.
    m_Seconds += seconds;
    m_Manager->Update();
}

int AudioManagerFixture::OutputRate() const
{
    // Without a system the rate stays 0.
    int rate = 0;
    if (m_Manager->GetFMODSystem() != nullptr)
        m_Manager->GetFMODSystem()->GetSoftwareFormat(&rate, nullptr, nullptr, nullptr);
    return rate;
}
}
