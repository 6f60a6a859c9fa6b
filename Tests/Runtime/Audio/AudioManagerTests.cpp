/*
 * Drives the audio manager against the kit: stored settings, startup and its fallbacks, pausing,
 * the play schedule, sound creation, callbacks and the lists of sources and listeners. Most tests
 * start a manager through AudioManagerFixture, advance the kit's clock with Mix and read the kit's
 * state back. A small test source takes the place of a real one and counts the calls the manager
 * makes on it. The clock and the paused total build up during a test, so the order of mixes and
 * pauses decides the expected numbers.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <string>

#include "AudioTestSupport.h"
#include "LogCapture.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/SettingsTestHelpers.h"
#include "Support/SerializeRoundTrip.h"
#include "Runtime/Utilities/CommandLine.h"

using namespace AudioTest;

namespace
{
// A source as the manager sees it: one channel and the flags the schedule reads.
class TestSource final : public ListedAudioSource
{
public:
    AudioKit::Channel channel;
    // Set by a test and left alone by Pause below, so a pause of the whole player is not mistaken
    // for a source that was paused on its own.
    bool pausedFlag = false;
    bool ignoreListenerPause = false;
    int plays = 0;
    int pauses = 0;
    uint64_t shifted = 0;

    AudioKit::Channel GetMainChannel() const override { return channel; }
    bool IsPausedFlagSet() const override { return pausedFlag; }
    bool GetIgnoreListenerPause() const override { return ignoreListenerPause; }
    // Needs a successful read as well as an unpaused channel, so a source without a valid channel
    // counts as not playing.
    bool IsPlaying() override
    {
        bool paused = false;
        return channel.GetPaused(&paused) == AudioKit::kResultOK && !paused;
    }
    void Pause() override
    {
        ++pauses;
        channel.SetPaused(true);
    }
    void Stop(bool) override { channel.Stop(); }
    // Resuming also puts the source back into the list of playing sources, where false selects
    // that list. Otherwise a later pause of the player would not reach it.
    void Play(double) override
    {
        ++plays;
        channel.SetPaused(false);
        GetAudioManager().MoveSourceToList(*this, false);
    }
    void PauseOneShots() override {}
    void ApplyListenerPauseToOneShots() override {}
    void ShiftScheduledTimes(uint64_t clocks) override { shifted += clocks; }
    // Drops the channel whichever handle is passed, as this source has just the one.
    void ForgetChannel(AudioKit::Channel) override { channel = AudioKit::Channel(); }
    // A constant 1 tells a source's answer apart from the 0 the rolloff callback gives when it
    // finds no source.
    float GetRolloffAttenuation(float) const override { return 1.0F; }
    void Cleanup() override {}
    void Update() override {}
    void FixedUpdate() override {}
    void AwakeAfterLoad(AwakeFromLoadMode) override {}
};

// Makes a mono sound of constant level at 44100 frames a second, so the default lasts one second.
// The loop mode asked for does not last: CreateFMODSound turns looping off, as a test below
// checks. A test that mixes for longer must pass more frames.
AudioKit::Sound* ToneSound(AudioManager& manager, int frames = 44100)
{
    const std::vector<uint8_t> wav = Wav16(std::vector<float>(static_cast<size_t>(frames), 0.5F), 1, 44100);
    AudioKit::CreateSoundInfo info;
    // Data in memory has no file size to go by, so the kit must be told its length.
    info.length = static_cast<unsigned int>(wav.size());
    return manager.CreateFMODSound(wav.data(), info, AudioKit::kModeOpenMemory | AudioKit::kMode2D | AudioKit::kModeLoopNormal, false);
}

std::string GroupName(AudioKit::ChannelGroup* group)
{
    // Zero-filled, so the name reads as empty if the kit writes nothing.
    char name[64] = {};
    group->GetName(name, sizeof(name));
    return name;
}

// The kit's clock in output samples. It keeps running while the player is paused, unlike the
// manager's own DSP time.
uint64_t Clock(AudioManager& manager)
{
    uint64_t clock = 0;
    manager.GetFMODSystem()->GetDSPClock(&clock);
    return clock;
}
}

TEST(AudioManagerSettings, TheSevenFieldsAreSerializedInOrderAndTheVolumeIsAnEditableSetting)
{
    ManagerInSlot<AudioManager> manager(kAudioManagerSlot);
    TypeTree tree;
    BuildObjectTypeTree(*manager, tree);
    EXPECT_STREQ(tree.m_Type.c_str(), "AudioManager");
    EXPECT_EQ(ChildNames(tree), (std::vector<std::string>{"m_Volume", "Rolloff Scale", "m_SpeedOfSound", "Doppler Factor",
                                                          "Default Speaker Mode", "m_DSPBufferSize", "m_DisableAudio"}));
    // The volume carries this flag and the field after it does not, which shows that the flag is
    // set for one field and not for the whole type.
    EXPECT_EQ(std::next(tree.m_Children.begin(), 0)->m_MetaFlags & 0x800, 0x800);
    EXPECT_EQ(std::next(tree.m_Children.begin(), 1)->m_MetaFlags & 0x800, 0);

    ManagerSettings settings;
    settings.volume = 0.25F;
    settings.speedOfSound = 300.0F;
    settings.speakerMode = 5;
    settings.dspBufferSize = 512;
    settings.disableAudio = true;
    // Six fields of 4 bytes and one flag of 1 byte make 25, so the read must use up the whole
    // block.
    EXPECT_EQ(ReadObject(*manager, SettingsBytes(settings)), 25U);
    EXPECT_EQ(manager->GetSpeakerMode(), 5);
    EXPECT_EQ(manager->GetDSPBufferSize(), 512);
    EXPECT_FLOAT_EQ(manager->GetSpeedOfSound(), 300.0F);
    EXPECT_TRUE(manager->IsAudioDisabled());
    // Writing must give back the same bytes, so neither order nor padding may differ between
    // reading and writing.
    EXPECT_EQ(WriteObject(*manager), SettingsBytes(settings));
}

TEST(AudioManagerSettings, WriterTargets18And20LeaveOutTheMiddleFour)
{
    ManagerInSlot<AudioManager> manager(kAudioManagerSlot);
    for (const int target : {18, 20, 5})
    {
        const std::vector<uint8_t> bytes = WriteBytesWith([&](StreamedBinaryWrite& transfer) {
            transfer.SetTargetPlatform(target);
            manager->TransferWrite(transfer);
        });
        // Leaving out four fields of 4 bytes takes 16 from 25 and leaves 9. Target 5 stands for
        // the ordinary case and writes all seven fields.
        EXPECT_EQ(bytes.size(), target == 5 ? 25U : 9U) << target;
    }
}

TEST(AudioManagerStartup, WithoutADriverTheKitRunsOnTheNoSoundOutputWithTheFourGroups)
{
    AudioManagerFixture audio;
    AudioManager& manager = audio.Manager();
    ASSERT_NE(manager.GetFMODSystem(), nullptr);
    AudioKit::OutputType output = AudioKit::kOutputAutoDetect;
    manager.GetFMODSystem()->GetOutput(&output);
    EXPECT_EQ(output, AudioKit::kOutputNoSound);

    AudioKit::ChannelGroup* master = nullptr;
    manager.GetFMODSystem()->GetMasterChannelGroup(&master);
    struct
    {
        AudioKit::ChannelGroup* group;
        const char* name;
        // Each UseVol group hangs below the IgnoreVol group of its pair, and both IgnoreVol groups
        // hang below the master.
        AudioKit::ChannelGroup* parent;
    } const groups[] = {{manager.GetChannelGroupFXIgnoreVolume(), "FX_IgnoreVol", master},
                        {manager.GetChannelGroupFXUseVolume(), "FX_UseVol", manager.GetChannelGroupFXIgnoreVolume()},
                        {manager.GetChannelGroupNoFXIgnoreVolume(), "NoFX_IgnoreVol", master},
                        {manager.GetChannelGroupNoFXUseVolume(), "NoFX_UseVol", manager.GetChannelGroupNoFXIgnoreVolume()}};
    for (const auto& expected : groups)
    {
        // Fatal on failure, because the group is dereferenced right after.
        ASSERT_NE(expected.group, nullptr) << expected.name;
        EXPECT_EQ(GroupName(expected.group), expected.name);
        AudioKit::ChannelGroup* parent = nullptr;
        expected.group->GetParentGroup(&parent);
        EXPECT_EQ(parent, expected.parent) << expected.name;
    }
    unsigned int streamBuffer = 0;
    manager.GetFMODSystem()->GetStreamBufferSize(&streamBuffer, nullptr);
    EXPECT_EQ(streamBuffer, 64000U);
}

TEST(AudioManagerStartup, TheListenerVolumeIsSetOnTheTwoUseVolumeGroupsOnly)
{
    ManagerSettings settings;
    settings.volume = 0.5F;
    AudioManagerFixture audio(settings);
    AudioManager& manager = audio.Manager();
    float volume = 0.0F;
    // Read before any SetVolume call, so the 0.5 must have been applied from the settings at
    // startup.
    manager.GetChannelGroupFXUseVolume()->GetVolume(&volume);
    EXPECT_FLOAT_EQ(volume, 0.5F);
    manager.SetVolume(0.25F);
    manager.GetChannelGroupNoFXUseVolume()->GetVolume(&volume);
    EXPECT_FLOAT_EQ(volume, 0.25F);
    // The IgnoreVol groups are the parents of the other two and must stay at 1. A volume set on
    // them would scale the UseVol groups a second time and reach sources meant to ignore it.
    manager.GetChannelGroupFXIgnoreVolume()->GetVolume(&volume);
    EXPECT_FLOAT_EQ(volume, 1.0F);
    manager.GetChannelGroupNoFXIgnoreVolume()->GetVolume(&volume);
    EXPECT_FLOAT_EQ(volume, 1.0F);
    EXPECT_FLOAT_EQ(manager.GetVolume(), 0.25F);
}

TEST(AudioManagerStartup, DisabledAudioStartsOnTheNoSoundOutputAndEveryCallSucceedsSilently)
{
    ManagerSettings settings;
    settings.disableAudio = true;
    // Built with true, unlike the fixture in the no-driver test, so here it is the setting that
    // leads to the no-sound output.
    AudioManagerFixture audio(settings, true);
    AudioKit::OutputType output = AudioKit::kOutputAutoDetect;
    audio.Manager().GetFMODSystem()->GetOutput(&output);
    EXPECT_EQ(output, AudioKit::kOutputNoSound);
    AudioKit::Channel channel = audio.Manager().GetFreeFMODChannel(ToneSound(audio.Manager()), false);
    // Disabled audio still hands out real channels, so callers need no special case for it.
    EXPECT_FALSE(channel.IsNull());
    audio.Mix(0.1);
    EXPECT_EQ(audio.Manager().GetLastErrorCode(), 0);
}

TEST(AudioManagerStartup, CommandLineOptionsReachTheKit)
{
    // The command line keeps the arguments it is given: they outlive the test.
    static const char* argv[] = {"player", "-fmoddebuglevel", "3", "-fmodprofiler"};
    SetCommandLineArguments(4, argv);
    {
        // Lives in its own block, so the first manager is gone before the second one starts with
        // other arguments.
        AudioManagerFixture audio;
        EXPECT_EQ(AudioKit::GetDebugLevel(), 3U);
        uint32_t flags = 0;
        audio.Manager().GetFMODSystem()->GetInitFlags(&flags);
        EXPECT_EQ(flags, AudioKit::kInitEnableProfile);
    }
    static const char* plain[] = {"player"};
    SetCommandLineArguments(1, plain);
    AudioManagerFixture audio;
    // The debug level belongs to the kit as a whole and not to one system. A start without the
    // option has to set it back to 0, or the 3 from the first start would remain.
    EXPECT_EQ(AudioKit::GetDebugLevel(), 0U);
    // Starts as 1, so the 0 expected below must have been written by the kit.
    uint32_t flags = 1;
    audio.Manager().GetFMODSystem()->GetInitFlags(&flags);
    EXPECT_EQ(flags, 0U);
}

TEST(AudioManagerStartup, TheSessionCategoryComesFromThePlayerSettings)
{
    ManagerInSlot<PlayerSettings> settings(kPlayerSettingsSlot);
    const struct
    {
        bool recording;
        bool overrideMusic;
        int category;
        // Recording decides first: with both settings on, the category is 4 and not the 2 of the
        // music override alone. Mixing with others is on just in the row where both are off.
        bool mixWithOthers;
    } cases[] = {{true, true, 4, false}, {false, true, 2, false}, {false, false, 1, true}};
    for (const auto& c : cases)
    {
        settings->prepareIOSForRecording = c.recording;
        settings->overrideIPodMusic = c.overrideMusic;
        // Made after the settings are changed, because the session is configured while the manager
        // starts.
        AudioManagerFixture audio;
        AudioKit::DriverData data;
        audio.Manager().GetFMODSystem()->GetDriverData(&data);
        EXPECT_EQ(data.sessionCategory, c.category);
        EXPECT_EQ(data.mixWithOthers, c.mixWithOthers);
        EXPECT_FALSE(data.forceSpeakerOutput);
    }
    // Empties the slot, so tests that run later do not find these settings in the context.
    SetManagerPtrInContext(kPlayerSettingsSlot, nullptr);
}

TEST(AudioManagerSpeakerModes, AModeAboveTheDriversIsLoweredUnlessItIsPrologic)
{
    const struct
    {
        int requested;
        int driver;
        // A request of 5 on a driver of 2 starts as 2. A request of 7 is the exception and stays 7
        // on the same driver. A request of 3 on a driver of 6 stays 3, so a mode is lowered but
        // not raised.
        int started;
    } cases[] = {{5, 2, 2}, {7, 2, 7}, {3, 6, 3}, {6, 6, 6}};
    for (const auto& c : cases)
    {
        AudioKit::PlatformAudio platform;
        platform.driverSpeakerMode = c.driver;
        ManagerSettings settings;
        settings.speakerMode = c.requested;
        AudioManagerFixture audio(settings, true, platform);
        AudioKit::SpeakerMode mode = AudioKit::kSpeakerModeRaw;
        audio.Manager().GetFMODSystem()->GetSpeakerMode(&mode);
        EXPECT_EQ(mode, c.started) << c.requested << " on " << c.driver;
        // The manager reports the mode that was asked for, even where the kit runs in a lower one.
        EXPECT_EQ(audio.Manager().GetInitializedSpeakerMode(), c.requested);
    }
}

TEST(AudioManagerSpeakerModes, ARefusedModeFallsBackToStereoWithAWarning)
{
    AudioKit::PlatformAudio platform;
    platform.driverSpeakerMode = 6;
    // One bit for each mode, so only mode 2 is accepted. The driver reports 6, so the request is
    // not lowered beforehand and the kit gets to refuse it.
    platform.supportedSpeakerModes = 1U << 2;
    ManagerSettings settings;
    settings.speakerMode = 6;
    // Opened before the fixture, because the warning is logged during startup.
    LogCapture log;
    AudioManagerFixture audio(settings, true, platform);
    EXPECT_TRUE(log.Contains("FMOD could not set speaker mode to the one specified in the project settings. Falling back to stereo."));
    AudioKit::SpeakerMode mode = AudioKit::kSpeakerModeRaw;
    audio.Manager().GetFMODSystem()->GetSpeakerMode(&mode);
    EXPECT_EQ(mode, AudioKit::kSpeakerModeStereo);
}

TEST(AudioManagerSpeakerModes, TheInitialisedModeRestartsNothingAndAnotherRestartsTheKit)
{
    AudioManagerFixture audio;
    AudioManager& manager = audio.Manager();
    // Moves the clock off zero, so a restart can be recognised by the clock going back to 0.
    audio.Mix(0.5);
    const uint64_t before = Clock(manager);
    ASSERT_GT(before, 0U);
    AudioKit::ChannelGroup* group = manager.GetChannelGroupFXUseVolume();
    manager.SetSpeakerMode(AudioKit::kSpeakerModeStereo);
    // The same clock and the same group pointer show that the system was left running.
    EXPECT_EQ(Clock(manager), before);
    EXPECT_EQ(manager.GetChannelGroupFXUseVolume(), group);
    manager.SetSpeakerMode(AudioKit::kSpeakerModeMono);
    EXPECT_EQ(Clock(manager), 0U);
    EXPECT_EQ(manager.GetInitializedSpeakerMode(), 1);
    // Checked for existence and not for a new address, since a group made after the restart may
    // land where the old one was.
    EXPECT_NE(manager.GetChannelGroupFXUseVolume(), nullptr);
}

TEST(AudioManagerStartup, AFailedStepLogsItsPrefixWithTheKitTextAndLeavesAUsableManager)
{
    AudioKit::PlatformAudio platform;
    platform.output = AudioKit::kPlatformOutputWavFile;
    // The folder does not exist, so the output cannot open its file and the kit's initialisation
    // fails.
    std::snprintf(platform.outputPath, sizeof(platform.outputPath), "/nonexistent/folder/mix.wav");
    LogCapture log;
    AudioManagerFixture audio(ManagerSettings(), false, platform);
    EXPECT_TRUE(log.Contains(std::string("FMOD failed to initialize ... ") + AudioKit::ErrorText(AudioKit::kResultOutputInit)))
        << log.Text();
    EXPECT_EQ(audio.Manager().GetLastErrorCode(), AudioKit::kResultOutputInit);
    EXPECT_EQ(audio.Manager().GetChannelGroupFXIgnoreVolume(), nullptr);
    // After the failed start there are no groups and no channels. Asking for a channel must return
    // a null one, and the calls below must get through without a working system.
    EXPECT_TRUE(audio.Manager().GetFreeFMODChannel(ToneSound(audio.Manager()), false).IsNull());
    audio.Mix(0.1);
    audio.Manager().SetPause(true);
    EXPECT_EQ(audio.Manager().GetDSPTime(), 0.0);
}

TEST(AudioManagerPause, ASecondPauseOrResumeDoesNothingAndPausedTimeIsNotCounted)
{
    AudioManagerFixture audio;
    AudioManager& manager = audio.Manager();
    const int rate = audio.OutputRate();
    TestSource source;
    // Long enough to still play after the last mix.
    source.channel = manager.GetFreeFMODChannel(ToneSound(manager, 44100 * 4), false);
    // Pausing the player walks the list of playing sources, so the source has to be in it to
    // receive Pause.
    manager.MoveSourceToList(source, false);
    audio.Mix(1.0);
    const double playing = manager.GetDSPTime();
    manager.SetPause(true);
    manager.SetPause(true);
    // Two calls to SetPause but one pause: the second finds the player paused already and must not
    // reach the sources or restart the count of paused time.
    EXPECT_EQ(source.pauses, 1);
    audio.Mix(2.0);
    // The kit's clock moved on by two seconds, but the manager's time leaves them out and stands
    // still.
    EXPECT_DOUBLE_EQ(manager.GetDSPTime(), playing);
    manager.SetPause(false);
    manager.SetPause(false);
    EXPECT_EQ(source.plays, 1);
    const uint64_t pausedFor = manager.GetPausedClockTotal();
    // The paused time is kept in samples. The margin of 1024 leaves room for pauses and mixes that
    // do not meet at exactly the same sample.
    EXPECT_NEAR(static_cast<double>(pausedFor), 2.0 * rate, 1024.0);
    audio.Mix(0.5);
    // After 1 second of play, 2 of pause and 0.5 of play the manager's time is about 1.5 seconds,
    // while the kit's clock stands near 3.5.
    EXPECT_NEAR(manager.GetDSPTime(), playing + 0.5, 1024.0 / rate);
    bool paused = true;
    EXPECT_EQ(source.channel.GetPaused(&paused), AudioKit::kResultOK);
    EXPECT_FALSE(paused);
}

TEST(AudioManagerPause, AFreeChannelWhileThePlayerIsPausedStartsPaused)
{
    AudioManagerFixture audio;
    AudioManager& manager = audio.Manager();
    manager.SetPause(true);
    // The caller asks for an unpaused channel, but the paused player overrides this. Otherwise a
    // sound started during a pause would be heard at once.
    AudioKit::Channel channel = manager.GetFreeFMODChannel(ToneSound(manager), false);
    bool paused = false;
    ASSERT_EQ(channel.GetPaused(&paused), AudioKit::kResultOK);
    EXPECT_TRUE(paused);
    manager.SetPause(false);
    // A second channel shows that the override ends with the pause.
    channel = manager.GetFreeFMODChannel(ToneSound(manager), false);
    channel.GetPaused(&paused);
    EXPECT_FALSE(paused);
}

TEST(AudioManagerSchedule, QueuedTimesBecomeDSPClockStarts)
{
    AudioManagerFixture audio;
    AudioManager& manager = audio.Manager();
    const int rate = audio.OutputRate();
    audio.Mix(1.0);
    // One second of pause gives a paused total that is not zero. Without it the absolute start
    // below would come out the same whether or not the total was added.
    manager.SetPause(true);
    audio.Mix(1.0);
    manager.SetPause(false);
    const uint64_t pausedTotal = manager.GetPausedClockTotal();

    TestSource now;
    TestSource delayed;
    TestSource absolute;
    TestSource paused;
    paused.pausedFlag = true;
    for (TestSource* source : {&now, &delayed, &absolute, &paused})
        source->channel = manager.GetFreeFMODChannel(ToneSound(manager), true);
    // The sign of the time selects its meaning: 0 starts at once, a negative value is a delay
    // counted from now, and a positive one is an absolute time on the manager's clock.
    manager.ScheduleSource(now, 0.0);
    manager.ScheduleSource(delayed, -0.5);
    manager.ScheduleSource(absolute, 3.0);
    manager.ScheduleSource(paused, 0.0);
    // Read before the mix that works through the queue. That mix has length 0, so the clock used
    // for the delay is this one.
    const uint64_t clockAtProcessing = Clock(manager);
    audio.Mix(0.0);

    // Starts as 1, so the 0 expected for an immediate start must be read from the channel.
    uint64_t start = 1;
    now.channel.GetDelay(AudioKit::kDelayDSPClockStart, &start);
    EXPECT_EQ(start, 0U);
    EXPECT_FALSE(now.m_HasScheduledStart);
    delayed.channel.GetDelay(AudioKit::kDelayDSPClockStart, &start);
    // Half a second in samples, added to the clock at the moment the queue is processed.
    EXPECT_EQ(start, static_cast<uint64_t>(0.5 * rate) + clockAtProcessing);
    EXPECT_TRUE(delayed.m_HasScheduledStart);
    absolute.channel.GetDelay(AudioKit::kDelayDSPClockStart, &start);
    // The manager's time leaves out pauses while the kit's clock counts them, so the paused total
    // is added back. With about one second paused, a start at 3.0 falls near 4 seconds on the
    // kit's clock.
    EXPECT_EQ(start, static_cast<uint64_t>(3.0 * rate) + pausedTotal);
    bool isPaused = false;
    now.channel.GetPaused(&isPaused);
    EXPECT_FALSE(isPaused);
    paused.channel.GetPaused(&isPaused);
    // A source with its paused flag set goes through the schedule without being started.
    EXPECT_TRUE(isPaused);
    // The paused one waits in the paused list: a resume plays it.
    manager.SetPause(true);
    manager.SetPause(false);
    EXPECT_EQ(paused.plays, 1);
    // The source that started at once had moved to the playing list, so the same pause reached it.
    EXPECT_EQ(now.pauses, 1);
}

TEST(AudioManagerSchedule, ASourceLeavesTheScheduleAndBothLists)
{
    AudioManagerFixture audio;
    AudioManager& manager = audio.Manager();
    TestSource source;
    manager.ScheduleSource(source, 1.0);
    manager.MoveSourceToList(source, true);
    // The schedule and the play lists use separate nodes, so joining a list must not take the
    // source out of the schedule.
    EXPECT_TRUE(source.m_ScheduleNode.IsInList());
    // The nodes are members of the source. Both must be unlinked before it is destroyed, or the
    // manager's lists would point into freed memory.
    manager.RemoveAudioSource(source);
    EXPECT_FALSE(source.m_ScheduleNode.IsInList());
    EXPECT_FALSE(source.m_ListNode.IsInList());
}

TEST(AudioManagerSounds, APathReachesTheKitAsUTF16AndSoundsStartWithoutLooping)
{
    AudioManagerFixture audio;
    // The ö lies outside ASCII, so the file is found only if the path is converted correctly.
    const std::string path = TemporaryPath("tön.wav");
    const std::vector<uint8_t> wav = Wav16(std::vector<float>(1000, 0.25F), 1, 22050);
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(wav.data(), 1, wav.size(), file);
    std::fclose(file);
    AudioKit::Sound* sound = audio.Manager().CreateFMODSound(path.c_str(), AudioKit::CreateSoundInfo(), AudioKit::kModeLoopNormal, false);
    ASSERT_NE(sound, nullptr);
    AudioKit::Mode mode = 0;
    sound->GetMode(&mode);
    EXPECT_NE(mode & AudioKit::kModeUnicode, 0U);
    // Looping was asked for, yet the sound comes back with it off: a new sound starts without
    // looping whatever mode was passed.
    EXPECT_EQ(mode & AudioKit::kModeLoopMask, AudioKit::kModeLoopOff);
    std::remove(path.c_str());
    EXPECT_EQ(audio.Manager().CreateFMODSound("/missing.wav", AudioKit::CreateSoundInfo(), 0, false), nullptr);
    // A failure gives a null sound and leaves its code and text in the manager, where the caller
    // can look up the reason.
    EXPECT_EQ(audio.Manager().GetLastErrorCode(), AudioKit::kResultFileNotFound);
    EXPECT_EQ(audio.Manager().GetLastError(), AudioKit::ErrorText(AudioKit::kResultFileNotFound));
}

TEST(AudioManagerSounds, AnMPEGStreamAsksForThePlatformDecoderAndAFormatFailureIsTriedAgainAsMPEG)
{
    AudioManagerFixture audio;
    const std::vector<uint8_t> wav = Wav16(std::vector<float>(4000, 0.25F), 1, 22050);
    AudioKit::CreateSoundInfo info;
    info.length = static_cast<unsigned int>(wav.size());
    // The data is a wav file offered as MPEG, so the first attempt fails on the format and the
    // call succeeds only through its second attempt.
    info.suggestedSoundType = AudioKit::kSoundTypeMPEG;
    for (const bool hardware : {true, false})
    {
        AudioKit::Sound* sound =
            audio.Manager().CreateFMODSound(wav.data(), info, AudioKit::kModeOpenMemory | AudioKit::kModeCreateStream, hardware);
        ASSERT_NE(sound, nullptr);
        int policy = -1;
        sound->GetDecoderPolicy(&policy);
        // The hardware argument reaches the kit as a decoder policy: true gives 0 and false gives
        // 1.
        EXPECT_EQ(policy, hardware ? 0 : 1);
        AudioKit::SoundType type = AudioKit::kSoundTypeUnknown;
        sound->GetFormat(&type, nullptr, nullptr, nullptr);
        // The reported type follows the data that was opened and not the type suggested.
        EXPECT_EQ(type, AudioKit::kSoundTypeWAV);
    }
}

TEST(AudioManagerCallbacks, ADeviceListChangeSelectsDriverZeroAndLogsAFailure)
{
    AudioManagerFixture audio(ManagerSettings(), true);
    LogCapture log;
    const AudioKit::Result result =
        FMODSystemCallback(audio.Manager().GetFMODSystem(), AudioKit::kSystemCallbackDeviceListChanged, nullptr, nullptr);
    // This system is already running, so selecting a driver is refused. The callback logs the
    // refusal and also returns it to the kit.
    EXPECT_EQ(result, AudioKit::kResultInitialized);
    EXPECT_TRUE(log.Contains(std::string("Default audio device was changed, but the audio system failed to initialize it (") +
                             AudioKit::ErrorText(AudioKit::kResultInitialized) + "). This may be because"))
        << log.Text();
    // Clears the first message, so the last check covers just the calls below.
    log.Clear();
    AudioManagerFixture quiet;
    EXPECT_EQ(FMODSystemCallback(quiet.Manager().GetFMODSystem(), AudioKit::kSystemCallbackDeviceListChanged, nullptr, nullptr),
              AudioKit::kResultOK);
    // An event type the callback does not handle is answered with OK and logs nothing.
    EXPECT_EQ(FMODSystemCallback(quiet.Manager().GetFMODSystem(), static_cast<AudioKit::SystemCallbackType>(5), nullptr, nullptr),
              AudioKit::kResultOK);
    EXPECT_FALSE(log.Contains("Default audio device"));
}

TEST(AudioManagerCallbacks, TheRolloffOfAChannelComesFromItsSourceOrIsZero)
{
    AudioManagerFixture audio;
    AudioManager& manager = audio.Manager();
    TestSource source;
    AudioKit::Channel channel = manager.GetFreeFMODChannel(ToneSound(manager), true);
    // Without user data no source can be found, and the rolloff falls to 0 instead of failing.
    EXPECT_EQ(AudioRolloffCallback(channel, 3.0F), 0.0F);
    channel.SetUserData(ChannelUserDataForSource(&source));
    EXPECT_EQ(AudioRolloffCallback(channel, 3.0F), 1.0F);
    // A one-shot's channel refers to the one-shot, and the source is reached through it. User data
    // must be made with the matching helper, because the lookup has to tell the two kinds apart.
    OneShot oneShot;
    oneShot.source = &source;
    channel.SetUserData(ChannelUserDataForOneShot(&oneShot));
    EXPECT_EQ(GetSourceFromChannel(channel), &source);
    // A null channel is a valid question and yields no source.
    EXPECT_EQ(GetSourceFromChannel(AudioKit::Channel()), nullptr);
}

TEST(AudioManagerRegistries, TheLastListenerRegisteredIsTheListener)
{
    // Implements the interface with empty bodies, as the test looks only at the order of
    // registration.
    struct TestListener final : ListedAudioListener
    {
        const Vector3f& GetLastPosition() const override { return position; }
        void ApplyFilters() override {}
        void Cleanup() override {}
        void Update() override {}
        void FixedUpdate() override {}
        Vector3f position{0.0F, 0.0F, 0.0F};
    };
    AudioManagerFixture audio;
    TestListener first;
    TestListener second;
    EXPECT_EQ(audio.Manager().GetAudioListener(), nullptr);
    audio.Manager().AddAudioListener(first);
    audio.Manager().AddAudioListener(second);
    EXPECT_EQ(audio.Manager().GetAudioListener(), &second);
    audio.Manager().RemoveAudioListener(second);
    // Removing the current listener falls back to the one registered before it, so earlier
    // listeners must stay in the list while a later one is in use.
    EXPECT_EQ(audio.Manager().GetAudioListener(), &first);
}
