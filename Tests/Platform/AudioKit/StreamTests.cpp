/*
 * Checks streamed sounds, both Vorbis data in memory and samples produced by a user callback, for
 * length, restart, looping and threading. Tests on MixFixture drive the mix themselves through
 * Mix, while those on DeviceMix let the system run on its own threads and only sleep. The callback
 * records what it sees in one CallbackLog, reached through a static pointer and also passed as the
 * sounds' user data, so the fixture has to set the pointer before UserStream is called.
 */
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

#include "AudioKitTestSupport.h"
#include "EncodedSounds.h"

using namespace AudioKit;
using namespace AudioKitTest;

namespace
{
// What the PCM callbacks saw: how many ran at once, whether one ran after its channel stopped,
// and the user data of their sounds.
struct CallbackLog
{
    // Callbacks may run on a stream thread and on the test's thread, so the counters are atomic.
    std::atomic<int> inside{0};
    std::atomic<int> mostAtOnce{0};
    std::atomic<int> reads{0};
    std::atomic<bool> stopped{false};
    std::atomic<bool> ranAfterStop{false};
    std::atomic<int> wrongUserData{0};
    // A plain int, because it is set before the sounds are created whose callbacks read it.
    int sleepMicroseconds = 0;
};
CallbackLog* s_CallbackLog = nullptr;

// Fills the buffer with a constant 0.25 and keeps the log. The call counts as inside from the
// increment to the decrement, with the sleep between them, so two calls that overlap are seen even
// when the filling itself is quick.
Result ReadRamp(Sound* sound, void* data, unsigned int bytes)
{
    void* userData = nullptr;
    sound->GetUserData(&userData);
    if (userData != s_CallbackLog)
        ++s_CallbackLog->wrongUserData;
    if (s_CallbackLog->stopped.load())
        s_CallbackLog->ranAfterStop = true;
    const int now = ++s_CallbackLog->inside;
    int most = s_CallbackLog->mostAtOnce.load();
    // Raises the maximum without a lock. A failed exchange reloads most, so if now is 2 and
    // another thread has just stored 3, the loop ends and the 3 stays.
    while (now > most && !s_CallbackLog->mostAtOnce.compare_exchange_weak(most, now))
    {
    }
    float* samples = static_cast<float*>(data);
    for (unsigned int i = 0; i < bytes / sizeof(float); ++i)
        samples[i] = 0.25F;
    if (s_CallbackLog->sleepMicroseconds > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(s_CallbackLog->sleepMicroseconds));
    ++s_CallbackLog->reads;
    --s_CallbackLog->inside;
    return kResultOK;
}

CreateSoundInfo UserStream(unsigned int frames)
{
    CreateSoundInfo info;
    // The length is in bytes: 4096 mono float frames give 16384.
    info.length = frames * sizeof(float);
    info.channels = 1;
    info.defaultFrequency = kRate;
    info.format = kSoundFormatFloat;
    info.decodeBufferSize = 2048;
    info.pcmReadCallback = &ReadRamp;
    info.userData = s_CallbackLog;
    return info;
}

// A system over SDL's dummy device: mixed by the device thread, streams fed by a stream thread.
class DeviceMix
{
public:
    DeviceMix()
    {
        // The driver and the platform output are chosen before the system is created, and the
        // buffer size is set before Init opens the output.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        PlatformAudio platform;
        platform.output = kPlatformOutputSDL;
        SetPlatformAudio(platform);
        EXPECT_EQ(System::Create(&m_System), kResultOK);
        EXPECT_EQ(m_System->SetDSPBufferSize(512, 4), kResultOK);
        // A failed Init is kept as a flag and not as a failure, so that tests can skip on a
        // machine without a usable device.
        m_Ready = m_System->Init(100, 0, nullptr) == kResultOK;
    }
    ~DeviceMix()
    {
        // The system is released before the platform settings go back to their defaults for later
        // tests.
        m_System->Release();
        SetPlatformAudio(PlatformAudio());
    }
    System& Get() { return *m_System; }
    bool Ready() const { return m_Ready; }

private:
    System* m_System = nullptr;
    bool m_Ready = false;
};
}

class Streams : public testing::Test
{
protected:
    void SetUp() override { s_CallbackLog = &m_Log; }
    // Runs after the test body's locals are gone, so a MixFixture or DeviceMix is torn down while
    // the callback still finds its log.
    void TearDown() override { s_CallbackLog = nullptr; }
    CallbackLog m_Log;
};

TEST_F(Streams, AVorbisStreamPlaysItsWholeLengthAndEnds)
{
    MixFixture mix(kOutputWavWriter, kRate, 512);
    const std::vector<uint8_t> ogg = EncodeVorbis(Constant(0.5F, kRate / 2), 1, kRate);
    CreateSoundInfo info;
    info.length = static_cast<unsigned int>(ogg.size());
    Sound* sound = nullptr;
    ASSERT_EQ(mix.System().CreateStream(reinterpret_cast<const char*>(ogg.data()), kModeOpenMemory, &info, &sound), kResultOK);
    Mode mode = 0;
    sound->GetMode(&mode);
    // Only kModeOpenMemory was passed; CreateStream itself has to add the stream flag.
    EXPECT_NE(mode & kModeCreateStream, 0U);
    Channel channel;
    ASSERT_EQ(mix.System().PlaySound(kChannelFree, sound, false, &channel), kResultOK);
    // Twice the length of the half-second stream, so it ends within the mix and its channel handle
    // becomes invalid.
    mix.Mix(1.0);
    bool playing = true;
    EXPECT_EQ(channel.IsPlaying(&playing), kResultInvalidHandle);
    const WavContents out = mix.Finish();
    // Vorbis is lossy, so frames are counted above 0.3 instead of being compared with 0.5. The
    // count gives the audible length, with 600 frames allowed for the edges.
    size_t loud = 0;
    for (size_t frame = 0; frame < out.Frames(); ++frame)
        loud += std::fabs(out.samples[frame * 2]) > 0.3F ? 1 : 0;
    EXPECT_NEAR(static_cast<double>(loud), kRate / 2.0, 600.0);
}

TEST_F(Streams, PlayingAStreamAgainRestartsItAndTheOldHandleGoesStale)
{
    MixFixture mix(kOutputNoSound);
    CreateSoundInfo info = UserStream(kRate);
    Sound* sound = nullptr;
    ASSERT_EQ(mix.System().CreateSound(nullptr, kModeOpenUser | kModeCreateStream, &info, &sound), kResultOK);
    Channel first;
    Channel second;
    ASSERT_EQ(mix.System().PlaySound(kChannelFree, sound, false, &first), kResultOK);
    mix.Mix(0.1);
    ASSERT_EQ(mix.System().PlaySound(kChannelFree, sound, false, &second), kResultOK);
    bool playing = true;
    EXPECT_EQ(first.IsPlaying(&playing), kResultInvalidHandle);
    // Starts at 99 so that the 0 must come from GetPosition. Nothing is mixed after the second
    // PlaySound, so a restarted stream is still at its first frame.
    unsigned int position = 99;
    ASSERT_EQ(second.GetPosition(&position, kTimeUnitPCM), kResultOK);
    EXPECT_EQ(position, 0U);
    EXPECT_EQ(m_Log.wrongUserData.load(), 0);
}

TEST_F(Streams, ALoopingUserStreamGoesOnPastItsLength)
{
    MixFixture mix(kOutputNoSound);
    CreateSoundInfo info = UserStream(4096);
    Sound* sound = nullptr;
    ASSERT_EQ(mix.System().CreateSound(nullptr, kModeOpenUser | kModeCreateStream | kModeLoopNormal, &info, &sound), kResultOK);
    Channel channel;
    ASSERT_EQ(mix.System().PlaySound(kChannelFree, sound, false, &channel), kResultOK);
    mix.Mix(0.5);
    bool playing = false;
    EXPECT_EQ(channel.IsPlaying(&playing), kResultOK);
    EXPECT_TRUE(playing);
    unsigned int position = 0;
    channel.GetPosition(&position, kTimeUnitPCM);
    // The position wraps with the loop: it stays below the 4096-frame length although more frames
    // than that have been played.
    EXPECT_LT(position, 4096U);
}

TEST_F(Streams, ReadCallbacksNeverOverlapAndNoneRunsAfterItsStopReturns)
{
    DeviceMix device;
    if (!device.Ready())
        GTEST_SKIP() << "no SDL audio device";
    // Holding each callback for 300 microseconds makes an overlap between the streams, or with the
    // samples made below, likely to show.
    m_Log.sleepMicroseconds = 300;
    Sound* streams[3] = {};
    Channel channels[3];
    for (int i = 0; i < 3; ++i)
    {
        CreateSoundInfo info = UserStream(kRate * 10);
        ASSERT_EQ(device.Get().CreateSound(nullptr, kModeOpenUser | kModeCreateStream, &info, &streams[i]), kResultOK);
        ASSERT_EQ(device.Get().PlaySound(kChannelFree, streams[i], false, &channels[i]), kResultOK);
    }
    // Samples made by user callbacks on this thread meanwhile.
    for (int i = 0; i < 5; ++i)
    {
        CreateSoundInfo info = UserStream(8192);
        Sound* sample = nullptr;
        ASSERT_EQ(device.Get().CreateSound(nullptr, kModeOpenUser, &info, &sample), kResultOK);
        sample->Release();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    for (Channel& channel : channels)
        ASSERT_EQ(channel.Stop(), kResultOK);
    // Set only after every Stop has returned, so a callback that starts from here on is a late
    // one. The wait that follows gives such a callback time to appear.
    m_Log.stopped = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(m_Log.mostAtOnce.load(), 1);
    // The two checks below would also hold if no callback had ever run; this one rules that out.
    EXPECT_GT(m_Log.reads.load(), 5);
    EXPECT_FALSE(m_Log.ranAfterStop.load());
    EXPECT_EQ(m_Log.wrongUserData.load(), 0);
}

TEST_F(Streams, ADeviceDrivenSystemMixesOnItsOwnThread)
{
    DeviceMix device;
    if (!device.Ready())
        GTEST_SKIP() << "no SDL audio device";
    CreateSoundInfo info = UserStream(kRate * 10);
    Sound* sound = nullptr;
    ASSERT_EQ(device.Get().CreateSound(nullptr, kModeOpenUser | kModeCreateStream, &info, &sound), kResultOK);
    Channel channel;
    ASSERT_EQ(device.Get().PlaySound(kChannelFree, sound, false, &channel), kResultOK);
    // No Mix is called: the clock and the channel's position can advance only through the system's
    // own threads. Passing 2048 takes more than four blocks of 512 frames.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    uint64_t clock = 0;
    device.Get().GetDSPClock(&clock);
    EXPECT_GT(clock, 2048U);
    unsigned int position = 0;
    ASSERT_EQ(channel.GetPosition(&position, kTimeUnitPCM), kResultOK);
    EXPECT_GT(position, 2048U);
}
