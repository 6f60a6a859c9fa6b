/*
 * Adds room reverberation to interleaved float audio. Each channel runs its own chain: two
 * shelves, a pre-delay with an early and a late tap, parallel combs, then allpasses in series.
 * ReverbEffect turns its parameter values into room settings and writes the dry signal, after
 * which RoomReverb adds the wet signal on top. The delay lines carry the tail from one call to the
 * next until the layout changes.
 */
#include "Platform/AudioKit/ReverbEffect.h"

#include <cmath>
#include <numbers>

namespace AudioKit
{
namespace
{
// Comb and allpass lengths at 44.1 kHz; each further channel adds a small spread.
constexpr int kCombLengths[] = {1116, 1188, 1277, 1356};
constexpr int kAllpassLengths[] = {556, 441};
// Gives each channel different delays so that their tails differ: the first comb has 1116 samples
// in channel 0 and 1139 in channel 1.
constexpr int kChannelSpread = 23;
// In seconds: the sum of the largest Reflect Delay, 0.3, and the largest Reverb Delay, 0.1.
constexpr float kMaxPreDelay = 0.4F;

// ReverbEffect::Process reads the values by index, so the order here must match its assignments.
const EffectParameter kParameters[] = {
    {"Dry Level", -10000.0F, 0.0F, 0.0F},     {"Room", -10000.0F, 0.0F, -10000.0F},
    {"Room HF", -10000.0F, 0.0F, 0.0F},       {"Decay Time", 0.1F, 20.0F, 1.0F},
    {"Decay HF Ratio", 0.1F, 2.0F, 0.5F},     {"Reflections", -10000.0F, 1000.0F, -10000.0F},
    {"Reflect Delay", 0.0F, 0.3F, 0.02F},     {"Reverb", -10000.0F, 2000.0F, 0.0F},
    {"Reverb Delay", 0.0F, 0.1F, 0.04F},      {"Diffusion", 0.0F, 100.0F, 100.0F},
    {"Density", 0.0F, 100.0F, 100.0F},        {"HF Reference", 20.0F, 20000.0F, 5000.0F},
    {"Room LF", -10000.0F, 0.0F, 0.0F},       {"LF Reference", 20.0F, 1000.0F, 250.0F}};

// Share of the distance to the input that a one-pole low-pass covers per sample: 5000 Hz at 48000
// gives about 0.48.
float OnePoleCoefficient(float frequency, int rate)
{
    return 1.0F - std::exp(-2.0F * std::numbers::pi_v<float> * frequency / static_cast<float>(rate));
}
}

void RoomReverb::Configure(const RoomSettings& settings, int channels, int rate)
{
    // An unchanged layout keeps the lines and their tail; any change below starts again from
    // silence.
    if (static_cast<int>(m_Channels.size()) == channels && m_Rate == rate && m_Density == settings.density)
        return;
    m_Channels.clear();
    m_Channels.resize(static_cast<size_t>(channels));
    m_Rate = rate;
    m_Density = settings.density;
    // At 44100, density 100 gives the full lengths and density 0 gives half of them.
    const float scale = static_cast<float>(rate) / 44100.0F * (0.5F + settings.density / 200.0F);
    for (int c = 0; c < channels; ++c)
    {
        ChannelState& state = m_Channels[static_cast<size_t>(c)];
        state.preDelay.samples.assign(static_cast<size_t>(kMaxPreDelay * static_cast<float>(rate)) + 2, 0.0F);
        for (int i = 0; i < kCombs; ++i)
            state.combs[i].samples.assign(static_cast<size_t>(static_cast<float>(kCombLengths[i] + kChannelSpread * c) * scale) + 1, 0.0F);
        for (int i = 0; i < kAllpasses; ++i)
            state.allpasses[i].samples.assign(static_cast<size_t>(static_cast<float>(kAllpassLengths[i] + kChannelSpread * c) * scale) + 1, 0.0F);
    }
}

// Drops the tail. The next Process finds no channels and builds empty lines.
void RoomReverb::Clear()
{
    m_Channels.clear();
    m_Rate = 0;
}

void RoomReverb::Process(const RoomSettings& settings, const float* input, float* output, unsigned int frames, int channels, int rate)
{
    if (channels <= 0 || rate <= 0)
        return;
    Configure(settings, channels, rate);
    const float roomGain = MillibelsToGain(settings.room);
    if (roomGain == 0.0F)
        return;
    const float highGain = MillibelsToGain(settings.roomHF);
    const float lowGain = MillibelsToGain(settings.roomLF);
    const float highCoefficient = OnePoleCoefficient(settings.hfReference, rate);
    const float lowCoefficient = OnePoleCoefficient(settings.lfReference, rate);
    const float reflectionsGain = MillibelsToGain(settings.reflections);
    const float lateGain = MillibelsToGain(settings.reverb) * 0.25F;
    // A ratio of 0.5 gives 0.75 and a ratio of 2 gives no damping. The cap keeps the comb's
    // low-pass from freezing.
    const float damping = std::fmin(0.95F, std::fmax(0.0F, 1.0F - settings.decayHFRatio * 0.5F));
    const float diffusion = 0.7F * settings.diffusion / 100.0F;
    const size_t preLength = m_Channels[0].preDelay.samples.size();
    size_t reflectionTap = static_cast<size_t>(settings.reflectionsDelay * static_cast<float>(rate));
    size_t lateTap = static_cast<size_t>((settings.reflectionsDelay + settings.reverbDelay) * static_cast<float>(rate));
    // A tap as long as the line would wrap round to no delay at all, so it is held one below.
    reflectionTap = reflectionTap < preLength ? reflectionTap : preLength - 1;
    lateTap = lateTap < preLength ? lateTap : preLength - 1;

    for (int c = 0; c < channels; ++c)
    {
        ChannelState& state = m_Channels[static_cast<size_t>(c)];
        float feedback[kCombs];
        for (int i = 0; i < kCombs; ++i)
        {
            const float seconds = static_cast<float>(state.combs[i].samples.size()) / static_cast<float>(rate);
            // Lets each comb fall by 60 dB in the decay time whatever its length: a 0.025 second
            // loop with a decay of 1 second gets about 0.84.
            feedback[i] = std::pow(10.0F, -3.0F * seconds / settings.decayTime);
        }
        Line& pre = state.preDelay;
        for (unsigned int n = 0; n < frames; ++n)
        {
            float x = input[n * channels + c] * roomGain;
            // High and low shelves of the room.
            state.highShelf += highCoefficient * (x - state.highShelf);
            // The state holds the lows and the remainder the highs, so a gain of 1 returns the
            // input unchanged.
            x = state.highShelf + (x - state.highShelf) * highGain;
            state.lowShelf += lowCoefficient * (x - state.lowShelf);
            x = state.lowShelf * lowGain + (x - state.lowShelf);

            // Written before the taps are read, so a delay of zero yields the current sample.
            pre.samples[pre.position] = x;
            // Adding the length first keeps the unsigned difference from wrapping: position 5, tap
            // 960 and length 19202 give 18247.
            const size_t reflectionIndex = (pre.position + preLength - reflectionTap) % preLength;
            const size_t lateIndex = (pre.position + preLength - lateTap) % preLength;
            pre.position = pre.position + 1 == preLength ? 0 : pre.position + 1;
            const float early = pre.samples[reflectionIndex] * reflectionsGain;
            const float lateInput = pre.samples[lateIndex];

            float late = 0.0F;
            for (int i = 0; i < kCombs; ++i)
            {
                Line& comb = state.combs[i];
                const float delayed = comb.samples[comb.position];
                // The low-pass sits inside the loop, so highs fade faster with each pass, while
                // the output takes the undamped sample.
                comb.state = delayed * (1.0F - damping) + comb.state * damping;
                comb.samples[comb.position] = lateInput + comb.state * feedback[i];
                comb.position = comb.position + 1 == comb.samples.size() ? 0 : comb.position + 1;
                late += delayed;
            }
            for (int i = 0; i < kAllpasses; ++i)
            {
                Line& allpass = state.allpasses[i];
                const float delayed = allpass.samples[allpass.position];
                // The same factor feeds back here and is subtracted below, which smears echoes in
                // time; at zero diffusion this is a plain delay.
                const float written = late + delayed * diffusion;
                allpass.samples[allpass.position] = written;
                allpass.position = allpass.position + 1 == allpass.samples.size() ? 0 : allpass.position + 1;
                late = delayed - written * diffusion;
            }
            const float wet = early + late * lateGain;
            // Adds to what is already in the output, and counts a vanishing tail as zero.
            output[n * channels + c] += std::fabs(wet) < 1e-20F ? 0.0F : wet;
        }
    }
}

// The count must equal the number of entries in kParameters.
ReverbEffect::ReverbEffect() : Effect(kParameters, 14) {}

void ReverbEffect::Process(const float* input, float* output, unsigned int frames, int channels, int rate)
{
    if (!Prepare(channels, rate))
        return;
    RoomSettings settings;
    settings.dryLevel = m_Values[0];
    settings.room = m_Values[1];
    settings.roomHF = m_Values[2];
    settings.decayTime = m_Values[3];
    settings.decayHFRatio = m_Values[4];
    settings.reflections = m_Values[5];
    settings.reflectionsDelay = m_Values[6];
    settings.reverb = m_Values[7];
    settings.reverbDelay = m_Values[8];
    settings.diffusion = m_Values[9];
    settings.density = m_Values[10];
    settings.hfReference = m_Values[11];
    settings.roomLF = m_Values[12];
    settings.lfReference = m_Values[13];
    const float dry = MillibelsToGain(settings.dryLevel);
    const size_t count = static_cast<size_t>(frames) * static_cast<size_t>(channels);
    // Has to run before the room, which only adds. The input must be a separate buffer, because
    // the room reads it again after this loop.
    for (size_t i = 0; i < count; ++i)
        output[i] = input[i] * dry;
    m_Reverb.Process(settings, input, output, frames, channels, rate);
}
}
