/*
 * Checks how a system chooses and reports its output: drivers, speaker modes, driver data,
 * restarts and device changes. The devices come from a process-wide platform description, which
 * tests replace through PlatformScope or MixFixture before the system asks for it. Output settings
 * are made between Create and Init; once initialised, the system refuses to change them. A WAV
 * file is read back only after its system has let go of it.
 */
#include <cstdio>
#include <gtest/gtest.h>

#include "AudioKitTestSupport.h"

using namespace AudioKit;
using namespace AudioKitTest;

namespace
{
// Installs a platform description for the length of a scope. The end puts back a
// default-constructed one, not the one that was there before, so scopes do not nest. Copying is
// barred because the copy's destructor would reset the platform early.
class PlatformScope
{
public:
    explicit PlatformScope(const PlatformAudio& platform) { SetPlatformAudio(platform); }
    ~PlatformScope() { SetPlatformAudio(PlatformAudio()); }
    PlatformScope(const PlatformScope&) = delete;
    PlatformScope& operator=(const PlatformScope&) = delete;
};

// Static because the callback is a plain function; it outlives a test, so the test that uses it
// sets it to zero first.
int s_DeviceListChanges = 0;
Result CountDeviceChanges(System*, SystemCallbackType type, void*, void*)
{
    if (type == kSystemCallbackDeviceListChanged)
        ++s_DeviceListChanges;
    return kResultOK;
}
}

TEST(Outputs, TheNoSoundOutputHasOneStereoDriver)
{
    System* system = nullptr;
    ASSERT_EQ(System::Create(&system), kResultOK);
    ASSERT_EQ(system->SetOutput(kOutputNoSound), kResultOK);
    int drivers = 0;
    ASSERT_EQ(system->GetNumDrivers(&drivers), kResultOK);
    EXPECT_EQ(drivers, 1);
    uint32_t caps = 0;
    // Starts as a value other than the expected one, so that stereo can only come from the call.
    SpeakerMode mode = kSpeakerModeRaw;
    ASSERT_EQ(system->GetDriverCaps(0, &caps, nullptr, nullptr, &mode), kResultOK);
    EXPECT_EQ(mode, kSpeakerModeStereo);
    EXPECT_NE(caps & kCapsPCM16, 0U);
    EXPECT_EQ(system->Init(100, 0, nullptr), kResultOK);
    EXPECT_EQ(system->SetOutput(kOutputWavWriter), kResultInitialized);
    system->Release();
}

TEST(Outputs, WithoutADeviceTheAutomaticOutputHasNoDriver)
{
    const PlatformScope platform{PlatformAudio()};
    System* system = nullptr;
    ASSERT_EQ(System::Create(&system), kResultOK);
    // Starts at -1 so that the 0 below is known to have been written.
    int drivers = -1;
    ASSERT_EQ(system->GetNumDrivers(&drivers), kResultOK);
    EXPECT_EQ(drivers, 0);
    EXPECT_EQ(system->Init(100, 0, nullptr), kResultOutputInit);
    // A failed Init leaves the system uninitialised rather than half started, but it still has to
    // be released.
    EXPECT_EQ(system->Update(), kResultNotInitialized);
    system->Release();
}

TEST(Outputs, TheWavWriterHoldsExactlyTheBlocksMixedUpToTheClock)
{
    MixFixture mix(kOutputWavWriter, 44100, 1024);
    for (int frame = 0; frame < 120; ++frame)
        mix.Mix(1.0 / 60.0);
    const WavContents written = mix.Finish();
    EXPECT_EQ(written.channels, 2);
    EXPECT_EQ(written.rate, 44100);
    // Two seconds are 88200 frames, of which 86 blocks of 1024, or 88064 frames, are written. The
    // rest does not fill a block and is left out.
    EXPECT_NEAR(static_cast<double>(written.Frames()), 2.0 * 44100.0, 1024.0);
    EXPECT_EQ(written.Frames() % 1024, 0U);
}

TEST(Outputs, SpeakerModesTheDeviceRefusesAreRefused)
{
    PlatformAudio setup;
    setup.output = kPlatformOutputWavFile;
    const std::string path = TemporaryPath("surround.wav");
    std::snprintf(setup.outputPath, sizeof(setup.outputPath), "%s", path.c_str());
    // One bit for each speaker mode, at the position of its enum value: here stereo and 5.1 only.
    setup.supportedSpeakerModes = (1U << kSpeakerModeStereo) | (1U << kSpeakerMode5Point1);
    setup.driverSpeakerMode = kSpeakerMode5Point1;
    const PlatformScope platform(setup);
    System* system = nullptr;
    ASSERT_EQ(System::Create(&system), kResultOK);
    SpeakerMode driverMode = kSpeakerModeRaw;
    system->GetDriverCaps(0, nullptr, nullptr, nullptr, &driverMode);
    EXPECT_EQ(driverMode, kSpeakerMode5Point1);
    // A known mode missing from the mask is an invalid speaker, while the forced value 9 is an
    // invalid parameter, so callers can tell the two refusals apart.
    EXPECT_EQ(system->SetSpeakerMode(kSpeakerMode7Point1), kResultInvalidSpeaker);
    EXPECT_EQ(system->SetSpeakerMode(static_cast<SpeakerMode>(9)), kResultInvalidParam);
    ASSERT_EQ(system->SetSpeakerMode(kSpeakerMode5Point1), kResultOK);
    ASSERT_EQ(system->Init(100, kInitEnableProfile, nullptr), kResultOK);
    int channels = 0;
    system->GetSoftwareFormat(nullptr, nullptr, &channels, nullptr);
    EXPECT_EQ(channels, 6);
    uint32_t flags = 0;
    system->GetInitFlags(&flags);
    EXPECT_EQ(flags, kInitEnableProfile);
    EXPECT_EQ(system->SetDriver(0), kResultInitialized);
    // Releasing the system finishes the file, so it has to come before the file is read back.
    system->Release();
    WavContents written;
    ASSERT_TRUE(ReadWrittenWav(path, written));
    EXPECT_EQ(written.channels, 6);
    std::remove(path.c_str());
}

TEST(Outputs, DriverDataIsKeptAsGiven)
{
    MixFixture mix(kOutputNoSound);
    // The fixture has already initialised its system, so it is closed first to let Init run again
    // with a driver record.
    mix.System().Close();
    DriverData data;
    data.sessionCategory = 4;
    data.mixWithOthers = false;
    ASSERT_EQ(mix.System().Init(100, 0, &data), kResultOK);
    DriverData back;
    mix.System().GetDriverData(&back);
    EXPECT_EQ(back.sessionCategory, 4);
    EXPECT_FALSE(back.mixWithOthers);
    // Not set above, so it must come back with its default value.
    EXPECT_FALSE(back.forceSpeakerOutput);
}

TEST(Outputs, AClosedSystemStartsAgainWithItsClockAtZero)
{
    MixFixture mix(kOutputNoSound);
    mix.Mix(0.5);
    ASSERT_EQ(mix.System().Close(), kResultOK);
    uint64_t clock = 0;
    ASSERT_EQ(mix.System().Init(100, 0, nullptr), kResultOK);
    // Read before any mixing, so the half second from before the close would show here if the
    // clock had been kept.
    mix.System().GetDSPClock(&clock);
    EXPECT_EQ(clock, 0U);
    mix.Mix(0.5);
    mix.System().GetDSPClock(&clock);
    EXPECT_GT(clock, 0U);
}

TEST(Outputs, AChangedDeviceListReachesTheSystemCallbackInUpdate)
{
    MixFixture mix(kOutputWavWriter);
    s_DeviceListChanges = 0;
    mix.System().SetCallback(&CountDeviceChanges);
    mix.Mix(0.1);
    EXPECT_EQ(s_DeviceListChanges, 0);
    // Starts from the current description and changes one field, so the system sees a different
    // record. The callback is then expected exactly once.
    PlatformAudio changed = GetPlatformAudio();
    changed.outputPath[0] = '\0';
    SetPlatformAudio(changed);
    mix.Mix(0.1);
    EXPECT_EQ(s_DeviceListChanges, 1);
}
