/*
 * Records from WAV files that stand in for microphones and checks driver listing, recording
 * position, looping and stopping. The fixture writes a one-second ramp, names it as both record
 * drivers and only then builds the system, whose Mix calls also move the recording forward.
 * Recordings go into an empty user sound, so the samples in it can be compared with the ramp.
 */
#include <cstdio>
#include <memory>
#include <gtest/gtest.h>

#include "AudioKitTestSupport.h"

using namespace AudioKit;
using namespace AudioKitTest;

namespace
{
constexpr int kRecordRate = 22050;

// A system whose record drivers are two WAV files that play as microphones.
class Recording : public testing::Test
{
protected:
    void SetUp() override
    {
        m_File = TemporaryPath("microphone.wav");
        std::vector<float> ramp(kRecordRate);
        // Rises from 0 to 0.495 and starts again every 100 samples, so a sample's value tells its
        // place in the file: sample 150 holds 50 / 200 = 0.25.
        for (size_t i = 0; i < ramp.size(); ++i)
            ramp[i] = static_cast<float>(i % 100) / 200.0F;
        const std::vector<uint8_t> wav = MakeWav(ramp, 1, kRecordRate, kSoundFormatPCM16);
        FILE* file = std::fopen(m_File.c_str(), "wb");
        // A failure leaves SetUp before the system is built; TearDown still runs, and resetting an
        // empty pointer does nothing.
        ASSERT_NE(file, nullptr);
        std::fwrite(wav.data(), 1, wav.size(), file);
        std::fclose(file);

        PlatformAudio platform;
        platform.record = kPlatformRecordFiles;
        platform.recordFileCount = 2;
        for (int i = 0; i < 2; ++i)
        {
            std::snprintf(platform.recordFiles[i], sizeof(platform.recordFiles[i]), "%s", m_File.c_str());
            std::snprintf(platform.recordNames[i], sizeof(platform.recordNames[i]), "Mic");
        }
        m_Mix = std::make_unique<MixFixture>(kOutputNoSound, 44100, 256, platform);
    }
    void TearDown() override
    {
        // The system goes before the file that its record drivers were given.
        m_Mix.reset();
        std::remove(m_File.c_str());
    }

    Sound* RecordingSound(int seconds)
    {
        CreateSoundInfo info;
        // The length is in bytes: two for each mono 16-bit sample, so one second takes 44100.
        info.length = static_cast<unsigned int>(seconds * kRecordRate * 2);
        info.channels = 1;
        info.defaultFrequency = kRecordRate;
        info.format = kSoundFormatPCM16;
        Sound* sound = nullptr;
        // There is no source to open: the null name goes with the user mode, and the record alone
        // gives size and layout. On failure the returned pointer stays null.
        EXPECT_EQ(m_Mix->System().CreateSound(nullptr, kModeOpenUser | kModeSoftware | kMode2D, &info, &sound), kResultOK);
        return sound;
    }

    std::string m_File;
    std::unique_ptr<MixFixture> m_Mix;
};
}

TEST_F(Recording, FileDriversAreListedWithTheirNamesAndFormat)
{
    int drivers = 0;
    ASSERT_EQ(m_Mix->System().GetRecordNumDrivers(&drivers), kResultOK);
    ASSERT_EQ(drivers, 2);
    char name[256] = {};
    // Index 1 is the last driver; further down, index 2 is just past the end and must be refused.
    ASSERT_EQ(m_Mix->System().GetRecordDriverInfo(1, name, sizeof(name)), kResultOK);
    EXPECT_STREQ(name, "Mic");
    uint32_t caps = 0;
    int minimum = 0;
    int maximum = 0;
    ASSERT_EQ(m_Mix->System().GetRecordDriverCaps(0, &caps, &minimum, &maximum), kResultOK);
    EXPECT_EQ(caps, kCapsPCM16);
    EXPECT_LT(minimum, maximum);
    EXPECT_EQ(m_Mix->System().GetRecordDriverCaps(2, &caps, &minimum, &maximum), kResultInvalidParam);
}

TEST_F(Recording, ARecordingFollowsTheMixAndStopsAtTheEndUnlessItLoops)
{
    Sound* sound = RecordingSound(1);
    ASSERT_EQ(m_Mix->System().RecordStart(0, sound, false), kResultOK);
    bool recording = false;
    m_Mix->System().IsRecording(0, &recording);
    EXPECT_TRUE(recording);
    m_Mix->Mix(0.5);
    unsigned int position = 0;
    ASSERT_EQ(m_Mix->System().GetRecordPosition(0, &position), kResultOK);
    // Half a second is 11025 frames at the recording rate. Mixing moves in blocks of 256 output
    // frames, or 128 recorded ones, so the position may lag a little, which the 300 allows for.
    EXPECT_NEAR(static_cast<double>(position), 0.5 * kRecordRate, 300.0);
    void* first = nullptr;
    void* second = nullptr;
    unsigned int firstLength = 0;
    unsigned int secondLength = 0;
    // 400 bytes are 200 samples, two turns of the ramp. Both samples checked below should be 0.25,
    // which also shows that the recording began at the start of the file.
    ASSERT_EQ(sound->Lock(0, 400, &first, &second, &firstLength, &secondLength), kResultOK);
    const int16_t* samples = static_cast<const int16_t*>(first);
    EXPECT_NEAR(samples[50] / 32768.0, 50.0 / 200.0, 0.001);
    EXPECT_NEAR(samples[150] / 32768.0, 50.0 / 200.0, 0.001);
    sound->Unlock(first, second, firstLength, secondLength);
    // This brings the total to 1.5 seconds for a one-second sound: without looping, the recording
    // stops by itself and its position stays at the end, 22050.
    m_Mix->Mix(1.0);
    m_Mix->System().IsRecording(0, &recording);
    EXPECT_FALSE(recording);
    m_Mix->System().GetRecordPosition(0, &position);
    EXPECT_EQ(position, static_cast<unsigned int>(kRecordRate));

    // The same sound can be recorded into again by another driver. With looping, 1.5 seconds wrap
    // once, so the recording goes on and the position is back below 22050.
    ASSERT_EQ(m_Mix->System().RecordStart(1, sound, true), kResultOK);
    m_Mix->Mix(1.5);
    m_Mix->System().IsRecording(1, &recording);
    EXPECT_TRUE(recording);
    m_Mix->System().GetRecordPosition(1, &position);
    EXPECT_LT(position, static_cast<unsigned int>(kRecordRate));
    ASSERT_EQ(m_Mix->System().RecordStop(1), kResultOK);
    m_Mix->System().IsRecording(1, &recording);
    EXPECT_FALSE(recording);
}

TEST_F(Recording, ReleasingTheSoundEndsItsRecording)
{
    Sound* sound = RecordingSound(1);
    // Looping, so the recording would not end by itself; only the release of its sound can end it.
    ASSERT_EQ(m_Mix->System().RecordStart(0, sound, true), kResultOK);
    sound->Release();
    bool recording = true;
    m_Mix->System().IsRecording(0, &recording);
    EXPECT_FALSE(recording);
    // Mixes on after the release, when a recording still attached to the sound would write into
    // memory that is gone.
    m_Mix->Mix(0.2);
}
