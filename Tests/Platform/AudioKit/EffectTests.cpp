/*
 * Plays known signals through the audio kit's effect units and measures the mixed output.
 * PlayThrough is the common path: it makes a sound from a signal, puts one unit on a channel
 * group, routes the channel there, mixes for a given time and returns the written samples. Rms
 * then reduces a stretch of them to one level, which is compared with a level worked out by hand
 * or with an unprocessed run. Other tests cover parameter ranges, user callbacks with bypass, and
 * which chain or channel a unit belongs to.
 */
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "AudioKitTestSupport.h"

using namespace AudioKit;
using namespace AudioKitTest;

namespace
{
constexpr unsigned int kEffectBlock = 512;

struct ParameterCase
{
    DSPType type;
    int index;
    const char* name;
    float minimum;
    float maximum;
    float defaultValue;
};

class EffectParameters : public testing::TestWithParam<ParameterCase>
{
};

// Root mean square of the left channel over the frames [from, to), cut at the end of the mix; 0
// when no frame is in range. The index frame * 2 relies on the mix being stereo.
float Rms(const WavContents& mix, size_t from, size_t to)
{
    double sum = 0.0;
    size_t count = 0;
    for (size_t frame = from; frame < to && frame < mix.Frames(); ++frame, ++count)
        sum += static_cast<double>(mix.samples[frame * 2]) * mix.samples[frame * 2];
    return count != 0 ? static_cast<float>(std::sqrt(sum / static_cast<double>(count))) : 0.0F;
}

// The effect sits on its own group and not on the master. The mix is as long as seconds, whatever
// the length of the signal, so the signal should cover the frames a test looks at.
WavContents PlayThrough(DSPType type, const std::vector<std::pair<int, float>>& parameters, const std::vector<float>& signal, double seconds)
{
    MixFixture mix(kOutputWavWriter, kRate, kEffectBlock);
    Sound* sound = mix.SampleFrom(MakeWav(signal, 1, kRate, kSoundFormatFloat));
    ChannelGroup* group = nullptr;
    mix.System().CreateChannelGroup("effect", &group);
    // The unknown type stands for no effect at all and gives the clean level to compare with.
    if (type != kDSPTypeUnknown)
    {
        DSP* dsp = nullptr;
        EXPECT_EQ(mix.System().CreateDSPByType(type, &dsp), kResultOK);
        for (const auto& [index, value] : parameters)
            EXPECT_EQ(dsp->SetParameter(index, value), kResultOK);
        group->AddDSP(dsp);
    }
    Channel channel;
    mix.System().PlaySound(kChannelFree, sound, false, &channel);
    // The channel already plays, but the clock stands still until Mix, so the whole sound goes
    // through the group.
    channel.SetChannelGroup(group);
    mix.Mix(seconds);
    return mix.Finish();
}
}

TEST_P(EffectParameters, BuiltInUnitsHaveTheirParametersAtTheirIndices)
{
    MixFixture mix(kOutputNoSound);
    DSP* dsp = nullptr;
    ASSERT_EQ(mix.System().CreateDSPByType(GetParam().type, &dsp), kResultOK);
    // Room for the longest names in the table: \"Wet mix tap 3\" takes 14 bytes with its
    // terminator.
    char name[16] = {};
    float minimum = 0.0F;
    float maximum = 0.0F;
    ASSERT_EQ(dsp->GetParameterInfo(GetParam().index, name, &minimum, &maximum), kResultOK);
    EXPECT_STREQ(name, GetParam().name);
    EXPECT_EQ(minimum, GetParam().minimum);
    EXPECT_EQ(maximum, GetParam().maximum);
    float value = 0.0F;
    ASSERT_EQ(dsp->GetParameter(GetParam().index, &value, nullptr, 0), kResultOK);
    EXPECT_FLOAT_EQ(value, GetParam().defaultValue);
    // Values out of range are clamped, not dropped: a low-pass cutoff set to 23000 reads back as
    // 22000, and one set to -990 as 10.
    dsp->SetParameter(GetParam().index, GetParam().maximum + 1000.0F);
    dsp->GetParameter(GetParam().index, &value, nullptr, 0);
    EXPECT_EQ(value, GetParam().maximum);
    dsp->SetParameter(GetParam().index, GetParam().minimum - 1000.0F);
    dsp->GetParameter(GetParam().index, &value, nullptr, 0);
    EXPECT_EQ(value, GetParam().minimum);
    DSPType type = kDSPTypeUnknown;
    dsp->GetType(&type);
    EXPECT_EQ(type, GetParam().type);
}

INSTANTIATE_TEST_SUITE_P(
    AudioKit, EffectParameters,
    testing::Values(ParameterCase{kDSPTypeLowPass, 0, "Cutoff freq", 10.0F, 22000.0F, 5000.0F},
                    ParameterCase{kDSPTypeLowPass, 1, "Resonance", 1.0F, 10.0F, 1.0F},
                    ParameterCase{kDSPTypeHighPass, 0, "Cutoff freq", 10.0F, 22000.0F, 5000.0F},
                    ParameterCase{kDSPTypeHighPass, 1, "Resonance", 1.0F, 10.0F, 1.0F},
                    ParameterCase{kDSPTypeEcho, 0, "Delay", 10.0F, 5000.0F, 500.0F},
                    ParameterCase{kDSPTypeEcho, 1, "Decay", 0.0F, 1.0F, 0.5F},
                    ParameterCase{kDSPTypeEcho, 2, "Max channels", 0.0F, 16.0F, 0.0F},
                    ParameterCase{kDSPTypeEcho, 3, "Drymix", 0.0F, 1.0F, 1.0F},
                    ParameterCase{kDSPTypeEcho, 4, "Wetmix", 0.0F, 1.0F, 1.0F},
                    ParameterCase{kDSPTypeDistortion, 0, "Level", 0.0F, 1.0F, 0.5F},
                    ParameterCase{kDSPTypeChorus, 0, "Dry mix", 0.0F, 1.0F, 0.5F},
                    ParameterCase{kDSPTypeChorus, 3, "Wet mix tap 3", 0.0F, 1.0F, 0.5F},
                    ParameterCase{kDSPTypeChorus, 4, "Delay", 0.1F, 100.0F, 40.0F},
                    ParameterCase{kDSPTypeChorus, 5, "Rate", 0.0F, 20.0F, 0.8F},
                    ParameterCase{kDSPTypeChorus, 6, "Depth", 0.0F, 1.0F, 0.03F},
                    ParameterCase{kDSPTypeChorus, 7, "Feedback", 0.0F, 1.0F, 0.0F},
                    ParameterCase{kDSPTypeSFXReverb, 0, "Dry Level", -10000.0F, 0.0F, 0.0F},
                    ParameterCase{kDSPTypeSFXReverb, 1, "Room", -10000.0F, 0.0F, -10000.0F},
                    ParameterCase{kDSPTypeSFXReverb, 3, "Decay Time", 0.1F, 20.0F, 1.0F},
                    ParameterCase{kDSPTypeSFXReverb, 6, "Reflect Delay", 0.0F, 0.3F, 0.02F},
                    ParameterCase{kDSPTypeSFXReverb, 8, "Reverb Delay", 0.0F, 0.1F, 0.04F},
                    ParameterCase{kDSPTypeSFXReverb, 11, "HF Reference", 20.0F, 20000.0F, 5000.0F},
                    ParameterCase{kDSPTypeSFXReverb, 13, "LF Reference", 20.0F, 1000.0F, 250.0F}));

TEST(Effects, AnUnknownTypeOrIndexIsRefused)
{
    MixFixture mix(kOutputNoSound);
    DSP* dsp = nullptr;
    EXPECT_EQ(mix.System().CreateDSPByType(static_cast<DSPType>(99), &dsp), kResultUnsupported);
    ASSERT_EQ(mix.System().CreateDSPByType(kDSPTypeDistortion, &dsp), kResultOK);
    // Distortion has one parameter, at index 0, so 1 is the first index past the end.
    EXPECT_EQ(dsp->SetParameter(1, 0.5F), kResultInvalidParam);
    int count = 0;
    dsp->GetNumParameters(&count);
    EXPECT_EQ(count, 1);
}

TEST(Effects, TheLowPassKeepsLowTonesAndCutsHighOnes)
{
    // Index 0 is the cutoff of both the low-pass and the high-pass unit, so the same list serves
    // both.
    const std::vector<std::pair<int, float>> cutoff = {{0, 500.0F}};
    // Half a second is 22050 frames. The window from 4000 to 20000 leaves out the start, where the
    // filter is still settling, and stays clear of the end.
    const float low = Rms(PlayThrough(kDSPTypeLowPass, cutoff, Sine(100.0F, kRate, kRate), 0.5), 4000, 20000);
    const float high = Rms(PlayThrough(kDSPTypeLowPass, cutoff, Sine(8000.0F, kRate, kRate), 0.5), 4000, 20000);
    // A sine of amplitude 0.5 has an RMS of 0.5 / sqrt(2), about 0.354, so a tone that passes must
    // keep nearly its full level.
    EXPECT_NEAR(low, 0.5F / std::sqrt(2.0F), 0.03F);
    EXPECT_LT(high, 0.01F);
    const float passed = Rms(PlayThrough(kDSPTypeHighPass, cutoff, Sine(8000.0F, kRate, kRate), 0.5), 4000, 20000);
    EXPECT_NEAR(passed, 0.5F / std::sqrt(2.0F), 0.03F);
}

// Each repeat is the one before it times the decay, the first one included.
TEST(Effects, TheEchoRepeatsTheInputAfterItsDelay)
{
    std::vector<float> click(kRate, 0.0F);
    for (int i = 0; i < 100; ++i)
        click[static_cast<size_t>(i)] = 0.8F;
    // Index 0 is a delay of 100 ms, 1 a decay of 0.5, and 3 turns the dry signal off so that only
    // the repeats are heard.
    const WavContents out = PlayThrough(kDSPTypeEcho, {{0, 100.0F}, {1, 0.5F}, {3, 0.0F}}, click, 0.5);
    // 100 ms is 4410 frames. Sampling 50 frames in hits the middle of the 100-frame click: frame
    // 50 is silent, 4460 holds 0.8 * 0.5 = 0.4 and 8870 holds 0.2.
    const size_t echo = static_cast<size_t>(0.1 * kRate);
    EXPECT_LT(std::fabs(out.samples[50 * 2]), 0.01F);
    EXPECT_NEAR(out.samples[(echo + 50) * 2], 0.4F, 0.01F);
    EXPECT_NEAR(out.samples[(2 * echo + 50) * 2], 0.2F, 0.01F);
}

TEST(Effects, DistortionChorusAndReverbChangeTheSignal)
{
    const std::vector<float> tone = Sine(440.0F, kRate, kRate);
    const float clean = Rms(PlayThrough(kDSPTypeUnknown, {}, tone, 0.5), 4000, 20000);
    // Only a rise in level is asked for, at least a fifth above clean; the exact shape of the
    // distorted wave is left open.
    EXPECT_GT(Rms(PlayThrough(kDSPTypeDistortion, {{0, 0.9F}}, tone, 0.5), 4000, 20000), clean * 1.2F);
    EXPECT_NE(Rms(PlayThrough(kDSPTypeChorus, {}, tone, 0.5), 4000, 20000), clean);
    std::vector<float> burst(kRate, 0.0F);
    for (int i = 0; i < 2000; ++i)
        burst[static_cast<size_t>(i)] = tone[static_cast<size_t>(i)];
    // Room is raised from its default of -10000, the bottom of its range, to 0, the top, so that
    // the reverb can be heard.
    const WavContents reverb = PlayThrough(kDSPTypeSFXReverb, {{1, 0.0F}, {7, 0.0F}}, burst, 1.0);
    // The burst ends at frame 2000 and the window opens at 6000, so any level found there is
    // reverb tail and not the input.
    EXPECT_GT(Rms(reverb, 6000, 20000), 0.001F);
}

namespace
{
// What the callback saw in its latest block, and how many blocks it was given.
struct FilterLog
{
    int calls = 0;
    int channels = 0;
    unsigned int length = 0;
    void* userData = nullptr;
};

// The callback has no user data argument, so it asks its unit for it. Length counts frames, so
// length * inChannels samples must be written: 512 frames of stereo are 1024.
Result HalveBlock(DSPState* state, float* input, float* output, unsigned int length, int inChannels, int)
{
    void* userData = nullptr;
    state->instance->GetUserData(&userData);
    FilterLog& log = *static_cast<FilterLog*>(userData);
    log.userData = userData;
    ++log.calls;
    log.channels = inChannels;
    log.length = length;
    for (unsigned int i = 0; i < length * static_cast<unsigned int>(inChannels); ++i)
        output[i] = input[i] * 0.5F;
    return kResultOK;
}
}

TEST(Effects, ReadCallbackUnitsGetTheirUserDataAndBypassPassesThrough)
{
    MixFixture mix(kOutputWavWriter, kRate, kEffectBlock);
    FilterLog log;
    DSP* const dsp = mix.AddToMaster(&HalveBlock, &log);
    ASSERT_NE(dsp, nullptr);
    // Looped, so the constant signal cannot run out during the two mixes.
    Sound* sound = mix.SampleFrom(MakeWav(Constant(0.5F, kRate), 1, kRate, kSoundFormatPCM16), kModeLoopNormal);
    Channel channel;
    mix.System().PlaySound(kChannelFree, sound, false, &channel);
    mix.Mix(0.1);
    dsp->SetBypass(true);
    // Read after bypass is set but before the next mix; nothing is mixed in between, so an equal
    // count at the end proves the callback was skipped.
    const int callsBeforeBypass = log.calls;
    mix.Mix(0.1);
    const WavContents out = mix.Finish();
    EXPECT_EQ(log.userData, &log);
    EXPECT_EQ(log.channels, 2);
    EXPECT_EQ(log.length, kEffectBlock);
    EXPECT_EQ(log.calls, callsBeforeBypass);
    // Frame 1000 lies in the first 0.1 s, about 4410 frames, and is halved from 0.5 to 0.25. The
    // last frames were mixed under bypass and keep 0.5.
    EXPECT_NEAR(out.samples[1000 * 2], 0.25F, 0.002F);
    EXPECT_NEAR(out.samples[(out.Frames() - 10) * 2], 0.5F, 0.002F);
}

TEST(Effects, AUnitIsInOneChainAtATimeAndCanPlayAsASource)
{
    MixFixture mix(kOutputNoSound);
    ChannelGroup* first = nullptr;
    ChannelGroup* second = nullptr;
    mix.System().CreateChannelGroup("first", &first);
    mix.System().CreateChannelGroup("second", &second);
    DSP* dsp = nullptr;
    mix.System().CreateDSPByType(kDSPTypeLowPass, &dsp);
    first->AddDSP(dsp);
    // The unit is still in the first chain here; adding it to the second needs no Remove before
    // it.
    second->AddDSP(dsp);
    EXPECT_EQ(dsp->Remove(), kResultOK);
    // Removing a unit that is in no chain is not an error.
    EXPECT_EQ(dsp->Remove(), kResultOK);
    Channel channel;
    // Started paused, and a paused channel still counts as playing.
    ASSERT_EQ(mix.System().PlayDSP(kChannelFree, dsp, true, &channel), kResultOK);
    bool playing = false;
    channel.IsPlaying(&playing);
    EXPECT_TRUE(playing);
    dsp->Release();
    // Releasing the unit ends the channel it was the source of, so the handle is stale.
    EXPECT_EQ(channel.IsPlaying(&playing), kResultInvalidHandle);
}
