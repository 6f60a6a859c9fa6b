/*
 * Plays short generated sounds through a system whose time advances by calls to Mix, then inspects
 * the written WAV, the DSP clock or what a DSP on the master group received. Most expectations
 * rest on whole blocks: the mixer stops at the last full block before the requested time, and the
 * remainder carries over to the next call. Constant signals make levels and edges readable as
 * plain numbers, while ramps reveal which sample frame was read. In the fixture tests, Finish
 * comes after the last Mix and hands over the output to measure.
 */
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "AudioKitTestSupport.h"

using namespace AudioKit;
using namespace AudioKitTest;

namespace
{
// At 44100 Hz, Mix(0.1) asks for 4410 frames and yields 17 blocks of 256, which is 4352 frames.
// The tests below derive their boundaries from this rounding.
constexpr unsigned int kMixBlock = 256;

// The first frame whose left sample is not silent, or -1.
long FirstSound(const WavContents& mix, float threshold = 0.01F)
{
    for (size_t frame = 0; frame < mix.Frames(); ++frame)
    {
        if (std::fabs(mix.samples[frame * static_cast<size_t>(mix.channels)]) > threshold)
            return static_cast<long>(frame);
    }
    return -1;
}

long LastSound(const WavContents& mix, float threshold = 0.01F)
{
    // The decrement sits in the condition so that the unsigned index runs from the last frame down
    // to 0 without wrapping. An empty mix never enters the loop and gives -1.
    for (size_t frame = mix.Frames(); frame-- > 0;)
    {
        if (std::fabs(mix.samples[frame * static_cast<size_t>(mix.channels)]) > threshold)
            return static_cast<long>(frame);
    }
    return -1;
}

class Mixing : public testing::Test
{
protected:
    Mixing() : m_Mix(kOutputWavWriter, kRate, kMixBlock) {}
    // A constant 0.5 makes the output level equal to 0.5 times the gains applied, and sound and
    // silence meet at a sharp edge.
    Sound* Dc(int frames = kRate, Mode mode = kModeLoopOff) { return m_Mix.SampleFrom(MakeWav(Constant(0.5F, frames), 1, kRate, kSoundFormatPCM16), mode); }
    Channel Play(Sound* sound, bool paused = false)
    {
        // EXPECT rather than ASSERT, because ASSERT needs a function returning void. If the play
        // fails, the caller still receives the channel and its own checks go on.
        Channel channel;
        EXPECT_EQ(m_Mix.System().PlaySound(kChannelFree, sound, paused, &channel), kResultOK);
        return channel;
    }
    MixFixture m_Mix;
};
}

TEST_F(Mixing, AChannelStartedPausedIsSilentUntilItIsUnpaused)
{
    Channel channel = Play(Dc(), true);
    m_Mix.Mix(0.1);
    ASSERT_EQ(channel.SetPaused(false), kResultOK);
    m_Mix.Mix(0.1);
    const WavContents mix = m_Mix.Finish();
    // The unpause takes effect where the first call stopped mixing: 4410 less 58 is frame 4352,
    // not 4410.
    uint64_t expectedStart = static_cast<uint64_t>(0.1 * kRate);
    expectedStart -= expectedStart % kMixBlock;
    EXPECT_EQ(FirstSound(mix), static_cast<long>(expectedStart));
}

TEST_F(Mixing, DSPClockDelaysStartAndEndOnTheExactOutputSample)
{
    Channel channel = Play(Dc(), true);
    // Neither value is a multiple of 256: 1000 lies 232 frames into the fourth block and 3333 lies
    // 5 frames into the fourteenth. Start and end therefore have to be honoured inside a block.
    constexpr uint64_t kStart = 1000;
    constexpr uint64_t kEnd = 3333;
    // The delays are set while the channel is paused, so both are in place before any of its sound
    // is mixed.
    ASSERT_EQ(channel.SetDelay(kDelayDSPClockStart, kStart), kResultOK);
    ASSERT_EQ(channel.SetDelay(kDelayDSPClockEnd, kEnd), kResultOK);
    ASSERT_EQ(channel.SetPaused(false), kResultOK);
    m_Mix.Mix(0.2);
    const WavContents mix = m_Mix.Finish();
    EXPECT_EQ(FirstSound(mix), static_cast<long>(kStart));
    // The end is exclusive: with 3333 as the end, frame 3332 is the last one heard.
    EXPECT_EQ(LastSound(mix), static_cast<long>(kEnd - 1));
    // Starts as true to show that the call writes false even when the handle has become invalid,
    // which it does once the end is reached.
    bool playing = true;
    EXPECT_EQ(channel.IsPlaying(&playing), kResultInvalidHandle);
    EXPECT_FALSE(playing);
}

TEST_F(Mixing, TheDSPClockCountsWholeBlocksOfOutputSamplesUpToTheClock)
{
    m_Mix.Mix(1.0);
    uint64_t clock = 0;
    ASSERT_EQ(m_Mix.System().GetDSPClock(&clock), kResultOK);
    // One second is 44100 frames, of which 172 blocks, or 44032 frames, are mixed.
    EXPECT_EQ(clock, static_cast<uint64_t>(kRate) - kRate % kMixBlock);
    m_Mix.Mix(1.0);
    ASSERT_EQ(m_Mix.System().GetDSPClock(&clock), kResultOK);
    // The 68 frames left over from the first second count towards the second: the total is 88200
    // rounded down to 88064, not twice 44032.
    EXPECT_EQ(clock, static_cast<uint64_t>(2 * kRate) - (2 * kRate) % kMixBlock);
}

TEST(MixingRates, TheDSPClockFollowsTheOutputRate)
{
    for (const int rate : {22050, 48000})
    {
        MixFixture mix(kOutputNoSound, rate, 512);
        for (int step = 0; step < 6; ++step)
            mix.Mix(0.5);
        uint64_t clock = 0;
        ASSERT_EQ(mix.System().GetDSPClock(&clock), kResultOK);
        // Six half-second steps add up to three seconds, rounded down once at the end: 66048 at
        // 22050 Hz and 143872 at 48000 Hz. Rounding at each step would give less.
        EXPECT_EQ(clock, static_cast<uint64_t>(3 * rate) - (3 * rate) % 512) << rate;
    }
}

TEST(MixingRates, AClockThatLeapsIsMixedForTwoSecondsAtMost)
{
    MixFixture mix(kOutputNoSound, kRate, 512);
    mix.Mix(30.0);
    uint64_t clock = 0;
    ASSERT_EQ(mix.System().GetDSPClock(&clock), kResultOK);
    // Of the 30 seconds, 88200 frames are due at most, which is 88064 in whole blocks of 512.
    EXPECT_EQ(clock, static_cast<uint64_t>(2 * kRate) - (2 * kRate) % 512);
    mix.Mix(0.5);
    mix.System().GetDSPClock(&clock);
    // The skipped 28 seconds are dropped rather than caught up later, so half a second more brings
    // the clock to about 110250, give or take one block.
    EXPECT_NEAR(static_cast<double>(clock), 2.5 * kRate, 512.0);
}

TEST_F(Mixing, TwoRunsOfTheSameCallsMixTheSameSamples)
{
    WavContents runs[2];
    for (WavContents& run : runs)
    {
        MixFixture mix(kOutputWavWriter, kRate, kMixBlock);
        Sound* sound = mix.SampleFrom(MakeWav(Sine(330.0F, kRate, kRate / 2), 1, kRate, kSoundFormatPCM16));
        Channel channel;
        ASSERT_EQ(mix.System().PlaySound(kChannelFree, sound, false, &channel), kResultOK);
        // A fractional playback rate and an uneven pan bring interpolation and unequal gains into
        // the comparison, where an uninitialised or leftover value would show.
        channel.SetFrequency(kRate * 1.37F);
        channel.SetPan(-0.3F);
        for (int frame = 0; frame < 30; ++frame)
            mix.Mix(1.0 / 60.0);
        run = mix.Finish();
    }
    ASSERT_GT(runs[0].samples.size(), 0U);
    // Compared exactly, with no tolerance: the same calls must give identical samples.
    EXPECT_EQ(runs[0].samples, runs[1].samples);
}

TEST_F(Mixing, VolumePanAndMuteShapeTheTwoSides)
{
    Channel channel = Play(Dc(kRate, kModeLoopNormal));
    channel.SetVolume(0.5F);
    channel.SetPan(1.0F);
    m_Mix.Mix(0.1);
    channel.SetMute(true);
    m_Mix.Mix(0.1);
    const WavContents mix = m_Mix.Finish();
    // The frame where the mute takes hold, 4352, since the second Mix goes on from the last whole
    // block.
    const size_t muted = static_cast<size_t>(0.1 * kRate) - static_cast<size_t>(0.1 * kRate) % kMixBlock;
    // Sample 0.5 times volume 0.5 gives 0.25 on the right, and full right pan leaves the left
    // silent. The first block and the one after the mute are left out, so a change of level inside
    // them does not count.
    EXPECT_NEAR(Peak(mix, 1, kMixBlock, muted), 0.25F, 0.002F);
    EXPECT_LT(Peak(mix, 0, kMixBlock, muted), 0.002F);
    EXPECT_LT(Peak(mix, 1, muted + kMixBlock), 0.002F);
}

TEST_F(Mixing, ALoopingSampleKeepsPlayingAndAOneShotEnds)
{
    // The 4352 mixed frames are more than four passes over 1000 frames, so the loop has to wrap
    // several times while the one-shot ends within its fourth block.
    Channel looping = Play(Dc(1000, kModeLoopNormal));
    Channel once = Play(Dc(1000));
    m_Mix.Mix(0.1);
    bool playing = false;
    EXPECT_EQ(looping.IsPlaying(&playing), kResultOK);
    EXPECT_TRUE(playing);
    // A channel that has played out gives up its handle, so the answer is an invalid handle rather
    // than a plain false.
    EXPECT_EQ(once.IsPlaying(&playing), kResultInvalidHandle);
    unsigned int position = 0;
    ASSERT_EQ(looping.GetPosition(&position, kTimeUnitPCM), kResultOK);
    EXPECT_LT(position, 1000U);
}

TEST_F(Mixing, AHundredChannelsPlayAndTheLeastImportantIsTakenForMore)
{
    Sound* sound = Dc(kRate, kModeLoopNormal);
    Channel first = Play(sound);
    // A larger number means less important. With the others at 0, this channel is the one to be
    // taken when the channels run out.
    first.SetPriority(200);
    for (int i = 1; i < kMaxChannels; ++i)
        Play(sound).SetPriority(0);
    int playing = 0;
    ASSERT_EQ(m_Mix.System().GetChannelsPlaying(&playing), kResultOK);
    EXPECT_EQ(playing, kMaxChannels);
    Channel more = Play(sound);
    EXPECT_FALSE(more.IsNull());
    bool stillPlaying = true;
    EXPECT_EQ(first.IsPlaying(&stillPlaying), kResultInvalidHandle);
    // Now every channel is at 0, so there is none less important to take and the next play must
    // fail, leaving its handle null.
    more.SetPriority(0);
    Channel none;
    EXPECT_EQ(m_Mix.System().PlaySound(kChannelFree, sound, false, &none), kResultChannelAlloc);
    EXPECT_TRUE(none.IsNull());
}

TEST_F(Mixing, GroupsScaleWhatTheyHoldAndTheirChildren)
{
    ChannelGroup* parent = nullptr;
    ChannelGroup* child = nullptr;
    ASSERT_EQ(m_Mix.System().CreateChannelGroup("parent", &parent), kResultOK);
    ASSERT_EQ(m_Mix.System().CreateChannelGroup("child", &child), kResultOK);
    ASSERT_EQ(parent->AddGroup(child), kResultOK);
    // The parent already holds the child, so adding it the other way round would close a loop and
    // is refused.
    EXPECT_EQ(child->AddGroup(parent), kResultInvalidParam);
    ChannelGroup* found = nullptr;
    ASSERT_EQ(child->GetParentGroup(&found), kResultOK);
    EXPECT_EQ(found, parent);
    parent->SetVolume(0.5F);
    child->SetVolume(0.5F);
    Channel channel = Play(Dc(kRate, kModeLoopNormal));
    ASSERT_EQ(channel.SetChannelGroup(child), kResultOK);
    m_Mix.Mix(0.1);
    DSP* head = nullptr;
    ASSERT_EQ(child->GetDSPHead(&head), kResultOK);
    // Cuts the child's head off from what it feeds. The channel is not stopped, yet nothing of it
    // may reach the output from here on.
    head->DisconnectAll(false, true);
    m_Mix.Mix(0.1);
    const WavContents mix = m_Mix.Finish();
    const size_t cut = static_cast<size_t>(0.1 * kRate) - static_cast<size_t>(0.1 * kRate) % kMixBlock;
    // The gains multiply down the chain: 0.5 for the sample, 0.5 for the child and 0.5 for the
    // parent make 0.125.
    EXPECT_NEAR(Peak(mix, 0, kMixBlock, cut), 0.125F, 0.002F);
    EXPECT_LT(Peak(mix, 0, cut), 0.002F);
}

TEST_F(Mixing, ReleasingAGroupHandsItsChannelsToTheMaster)
{
    ChannelGroup* group = nullptr;
    ASSERT_EQ(m_Mix.System().CreateChannelGroup("group", &group), kResultOK);
    // Silent on purpose: if the released group's volume still applied, the peak at the end would
    // be 0 rather than 0.5.
    group->SetVolume(0.0F);
    Channel channel = Play(Dc(kRate, kModeLoopNormal));
    channel.SetChannelGroup(group);
    group->Release();
    ChannelGroup* master = nullptr;
    ChannelGroup* now = nullptr;
    m_Mix.System().GetMasterChannelGroup(&master);
    channel.GetChannelGroup(&now);
    EXPECT_EQ(now, master);
    m_Mix.Mix(0.05);
    EXPECT_NEAR(Peak(m_Mix.Finish(), 0), 0.5F, 0.002F);
}

TEST_F(Mixing, WaveDataAndTheSpectrumShowWhatPlayed)
{
    Sound* sound = m_Mix.SampleFrom(MakeWav(Sine(1000.0F, kRate, kRate), 1, kRate, kSoundFormatFloat), kModeLoopNormal);
    Channel channel = Play(sound);
    float wave[1024];
    // Asking before anything has been mixed must succeed as well.
    ASSERT_EQ(channel.GetWaveData(wave, 1024, 0), kResultOK);
    m_Mix.Mix(0.5);
    ASSERT_EQ(channel.GetWaveData(wave, 1024, 0), kResultOK);
    float peak = 0.0F;
    for (const float value : wave)
        peak = std::fmax(peak, std::fabs(value));
    EXPECT_NEAR(peak, 0.5F, 0.01F);
    std::vector<float> spectrum(1024);
    ASSERT_EQ(channel.GetSpectrum(spectrum.data(), 1024, 0, kWindowHanning), kResultOK);
    const size_t strongest = static_cast<size_t>(std::max_element(spectrum.begin(), spectrum.end()) - spectrum.begin());
    // 1024 bands up to 22050 Hz: 1000 Hz is band 46.
    EXPECT_NEAR(static_cast<double>(strongest), 1000.0 / (kRate / 2.0) * 1024.0, 1.0);
    ChannelGroup* master = nullptr;
    m_Mix.System().GetMasterChannelGroup(&master);
    // A length of 100, which is not a power of two, is refused.
    EXPECT_EQ(master->GetSpectrum(spectrum.data(), 100, 0, kWindowRect), kResultInvalidParam);
}

TEST_F(Mixing, AStaleHandleAnswersInvalidHandleEverywhere)
{
    Channel channel = Play(Dc(100));
    // Stopping ends the life of the handle, so later calls through it, a second Stop included,
    // report an invalid handle. A channel that was never played answers in the same way.
    ASSERT_EQ(channel.Stop(), kResultOK);
    float volume = 0.0F;
    EXPECT_EQ(channel.SetVolume(0.5F), kResultInvalidHandle);
    EXPECT_EQ(channel.GetVolume(&volume), kResultInvalidHandle);
    EXPECT_EQ(channel.Stop(), kResultInvalidHandle);
    Channel null;
    EXPECT_EQ(null.SetPaused(true), kResultInvalidHandle);
}

TEST_F(Mixing, ChannelsKeepTheirUserData)
{
    int owner = 0;
    Channel channel = Play(Dc());
    ASSERT_EQ(channel.SetUserData(&owner), kResultOK);
    void* back = nullptr;
    ASSERT_EQ(channel.GetUserData(&back), kResultOK);
    EXPECT_EQ(back, &owner);
}

namespace
{
// What reaches the master group, as the mixer made it.
Result KeepMix(DSPState* state, float* input, float* output, unsigned int length, int inChannels, int)
{
    void* userData = nullptr;
    state->instance->GetUserData(&userData);
    std::vector<float>& kept = *static_cast<std::vector<float>*>(userData);
    const size_t count = static_cast<size_t>(length) * static_cast<size_t>(inChannels);
    kept.insert(kept.end(), input, input + count);
    std::copy(input, input + count, output);
    return kResultOK;
}

struct PitchCase
{
    const char* name;
    SoundFormat format;
    int channels;
    float pitch;
};

// Gives the test its parameter; each case builds its own system, since no fixture state is needed.
class PitchedMixing : public testing::TestWithParam<PitchCase>
{
};
}

// The voice's frames by linear interpolation at its pitch, on the left a rising ramp and on the
// right (for a stereo sample) a falling one: each output frame against the two sample frames
// around its position, so that a frame taken from the wrong place or side shows.
TEST_P(PitchedMixing, AVoiceReadsItsSampleByLinearInterpolationAtItsPitch)
{
    const PitchCase& pitched = GetParam();
    constexpr int kFrames = 20000;
    std::vector<float> ramp(static_cast<size_t>(kFrames) * static_cast<size_t>(pitched.channels));
    for (int i = 0; i < kFrames; ++i)
    {
        // Climbs from -0.9 to just under 0.9, while the right side falls from 0.84 to about -0.24.
        // The slopes differ, so swapped sides cannot match.
        const float rising = -0.9F + 1.8F * static_cast<float>(i) / kFrames;
        ramp[static_cast<size_t>(i * pitched.channels)] = rising;
        if (pitched.channels == 2)
            ramp[static_cast<size_t>(i * 2 + 1)] = 0.3F - 0.6F * rising;
    }
    MixFixture mix(kOutputNoSound, kRate, kMixBlock);
    std::vector<float> kept;
    ASSERT_NE(mix.AddToMaster(&KeepMix, &kept), nullptr);
    Sound* sound = mix.SampleFrom(MakeWav(ramp, pitched.channels, kRate, pitched.format));
    Channel channel;
    // Started paused so that the pitch applies from the first frame; otherwise positions counted
    // from 0 would not fit the output.
    ASSERT_EQ(mix.System().PlaySound(kChannelFree, sound, true, &channel), kResultOK);
    channel.SetFrequency(kRate * pitched.pitch);
    channel.SetPaused(false);
    mix.Mix(0.1);
    // The sample as the mixer reads it back (to within its storage's step), then the positions
    // it steps through.
    const float unit = pitched.format == kSoundFormatPCM16 ? 1.0F / 32768.0F : 0.0F;
    // One 8-bit step is 1/128, about 0.008, so PCM8 gets a wide margin and is compared with the
    // unrounded ramp. A 16-bit step is about 0.00003, and PCM16 is rounded by the function below
    // first.
    const float tolerance = pitched.format == kSoundFormatPCM8 ? 0.02F : 2e-4F;
    const auto stored = [&](int frame, int side) {
        const float value = ramp[static_cast<size_t>(frame * pitched.channels + side)];
        return unit > 0.0F ? std::round(std::clamp(value, -1.0F, 1.0F) * 32767.0F) * unit : value;
    };
    // Converted to float before the division, as in the SetFrequency call, so the step carries the
    // same rounding and the positions do not drift apart over thousands of frames.
    const double step = static_cast<double>(kRate * pitched.pitch) / kRate;
    // Stops early enough that the frame after the current position still exists in the ramp,
    // because interpolation reads both. At pitch 1.9 the limit is 10525 frames, more than the 4352
    // that were mixed.
    const size_t frames = std::min(kept.size() / 2, static_cast<size_t>((kFrames - 2) / step));
    ASSERT_GT(frames, 2000U);
    double position = 0.0;
    for (size_t frame = 0; frame < frames; ++frame, position += step)
    {
        const int first = static_cast<int>(position);
        const float fraction = static_cast<float>(position - first);
        for (int side = 0; side < 2; ++side)
        {
            // A mono sample is expected at full level on both sides, so both are compared with its
            // single channel.
            const int read = pitched.channels == 2 ? side : 0;
            const float expected = stored(first, read) + (stored(first + 1, read) - stored(first, read)) * fraction;
            ASSERT_NEAR(kept[frame * 2 + static_cast<size_t>(side)], expected, tolerance) << "frame " << frame << " side " << side;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, PitchedMixing,
                         testing::Values(PitchCase{"MonoPCM16Raised", kSoundFormatPCM16, 1, 1.37F},
                                         PitchCase{"StereoPCM16Lowered", kSoundFormatPCM16, 2, 0.73F},
                                         PitchCase{"MonoFloatLowered", kSoundFormatFloat, 1, 0.61F},
                                         PitchCase{"StereoFloatRaised", kSoundFormatFloat, 2, 1.9F},
                                         PitchCase{"StereoPCM8Raised", kSoundFormatPCM8, 2, 1.25F}),
                         [](const testing::TestParamInfo<PitchCase>& info) { return std::string(info.param.name); });
