/*
 * Implements the filter, echo, distortion and chorus effects and the factory that makes an effect
 * from its type. Each Process here first calls Prepare, which runs Configure after a change of
 * parameter, channel count or rate, so that coefficients and delay lines fit before a sample is
 * touched. Filter history and delay lines carry over from one block to the next, so one object
 * should follow one stream. Echo and chorus read and write the channels of a frame first and only
 * then advance the write position, which the channels share.
 */
#include <cmath>
#include <cstring>
#include <numbers>

#include "Platform/AudioKit/Effect.h"
#include "Platform/AudioKit/ReverbEffect.h"

namespace AudioKit
{
namespace
{

// A delay line per channel, as long as the longest delay an effect asks for.
class DelayLines
{
public:
    void Resize(int channels, size_t frames)
    {
        // One slot more than asked, so that a delay of the full frames count still has a slot
        // apart from the one being written. Resizing clears the history.
        m_Length = frames + 1;
        m_Samples.assign(static_cast<size_t>(channels) * m_Length, 0.0F);
        m_Write = 0;
        m_Channels = channels;
    }
    // The sample written delay frames ago on a channel, with linear interpolation.
    float Read(int channel, float delay) const
    {
        if (delay < 0.0F)
            delay = 0.0F;
        // The largest offset the ring can hold; beyond it At would compute an index outside the
        // channel's part.
        if (delay > static_cast<float>(m_Length - 1))
            delay = static_cast<float>(m_Length - 1);
        const size_t whole = static_cast<size_t>(delay);
        const float fraction = delay - static_cast<float>(whole);
        // Blends the two neighbours: a delay of 2.25 takes 0.75 of the sample 2 frames back and
        // 0.25 of the one 3 frames back. At the longest delay there is no older neighbour, so the
        // same sample serves twice.
        const float a = At(channel, whole);
        const float b = At(channel, whole + 1 < m_Length ? whole + 1 : whole);
        return a + (b - a) * fraction;
    }
    void Write(int channel, float value) { m_Samples[static_cast<size_t>(channel) * m_Length + m_Write] = value; }
    void Advance() { m_Write = m_Write + 1 == m_Length ? 0 : m_Write + 1; }

private:
    float At(int channel, size_t delay) const
    {
        // Wraps without going below zero in unsigned arithmetic: with length 5, write position 1
        // and delay 3 the index is 1 + 5 - 3 = 3.
        const size_t index = m_Write >= delay ? m_Write - delay : m_Write + m_Length - delay;
        return m_Samples[static_cast<size_t>(channel) * m_Length + index];
    }

    KitVector<float> m_Samples;
    size_t m_Length = 1;
    size_t m_Write = 0;
    int m_Channels = 0;
};

// A two-pole resonant filter per channel.
class BiquadFilter : public Effect
{
public:
    BiquadFilter(const EffectParameter* parameters, bool highPass) : Effect(parameters, 2), m_HighPass(highPass) {}

    void Process(const float* input, float* output, unsigned int frames, int channels, int rate) override
    {
        if (!Prepare(channels, rate))
            return;
        for (int c = 0; c < channels; ++c)
        {
            State& s = m_State[static_cast<size_t>(c)];
            for (unsigned int i = 0; i < frames; ++i)
            {
                const float x = input[i * channels + c];
                // Direct form I: the output comes from the last two inputs and outputs of this
                // channel. Configure has already divided the coefficients by a0.
                const float y = m_B0 * x + m_B1 * s.x1 + m_B2 * s.x2 - m_A1 * s.y1 - m_A2 * s.y2;
                s.x2 = s.x1;
                s.x1 = x;
                s.y2 = s.y1;
                // Tiny values are stored as zero, so that a fading tail does not feed back
                // denormal numbers, which are slow on many processors.
                s.y1 = std::fabs(y) < 1e-20F ? 0.0F : y;
                output[i * channels + c] = y;
            }
        }
    }

protected:
    void Configure(int channels, int rate) override
    {
        // Channels that stay keep their history, so moving the cutoff during playback does not
        // restart the filter; added channels begin at zero.
        m_State.resize(static_cast<size_t>(channels));
        float cutoff = m_Values[0];
        // Keeps w below pi. Above it sin(w), and with it alpha, would turn negative and the filter
        // would be unstable. At a rate of 8000 the cutoff stops at 3920.
        const float nyquist = 0.49F * static_cast<float>(rate);
        if (cutoff > nyquist)
            cutoff = nyquist;
        // Resonance 1 gives a Q of 0.7071, the flattest response without a peak; higher values
        // raise a peak at the cutoff.
        const float q = m_Values[1] * 0.70710678F;
        const float w = 2.0F * std::numbers::pi_v<float> * cutoff / static_cast<float>(rate);
        const float alpha = std::sin(w) / (2.0F * q);
        const float cosine = std::cos(w);
        const float a0 = 1.0F + alpha;
        if (m_HighPass)
        {
            // The three input coefficients add up to zero, so a constant input is blocked.
            m_B0 = (1.0F + cosine) * 0.5F / a0;
            m_B1 = -(1.0F + cosine) / a0;
        }
        else
        {
            // The three input coefficients add up to 2 * (1 - cosine) / a0, which equals 1 + m_A1
            // + m_A2, so a constant input passes with gain 1.
            m_B0 = (1.0F - cosine) * 0.5F / a0;
            m_B1 = (1.0F - cosine) / a0;
        }
        m_B2 = m_B0;
        m_A1 = -2.0F * cosine / a0;
        m_A2 = (1.0F - alpha) / a0;
    }

private:
    struct State
    {
        float x1 = 0.0F, x2 = 0.0F, y1 = 0.0F, y2 = 0.0F;
    };
    bool m_HighPass;
    KitVector<State> m_State;
    float m_B0 = 1.0F, m_B1 = 0.0F, m_B2 = 0.0F, m_A1 = 0.0F, m_A2 = 0.0F;
};

// Configure reads the values by position: cutoff first, resonance second.
const EffectParameter kLowPassParameters[] = {{"Cutoff freq", 10.0F, 22000.0F, 5000.0F}, {"Resonance", 1.0F, 10.0F, 1.0F}};
const EffectParameter kHighPassParameters[] = {{"Cutoff freq", 10.0F, 22000.0F, 5000.0F}, {"Resonance", 1.0F, 10.0F, 1.0F}};

// Repeats of the input every delay, each decay times the last.
class Echo final : public Effect
{
public:
    // These index m_Values, so their order must match kParameters.
    enum { kDelay, kDecay, kMaxChannels, kDryMix, kWetMix };
    Echo() : Effect(kParameters, 5) {}

    void Process(const float* input, float* output, unsigned int frames, int channels, int rate) override
    {
        if (!Prepare(channels, rate))
            return;
        const float delay = m_Values[kDelay] * 0.001F * static_cast<float>(rate);
        // 0 means all channels. With 2 on a six-channel stream only the first two are processed;
        // the others keep the input, which output holds at the start.
        const int processed = m_Values[kMaxChannels] >= 1.0F && static_cast<int>(m_Values[kMaxChannels]) < channels
                                  ? static_cast<int>(m_Values[kMaxChannels])
                                  : channels;
        for (unsigned int i = 0; i < frames; ++i)
        {
            for (int c = 0; c < processed; ++c)
            {
                const float x = input[i * channels + c];
                const float echoed = m_Lines.Read(c, delay);
                // Decay applies before storing, so the first repeat is already weaker: with 0.5, a
                // single 1.0 comes back as 0.5, then 0.25.
                m_Lines.Write(c, (x + echoed) * m_Values[kDecay]);
                output[i * channels + c] = x * m_Values[kDryMix] + echoed * m_Values[kWetMix];
            }
            m_Lines.Advance();
        }
    }

protected:
    void Configure(int channels, int rate) override
    {
        // Room for the longest delay of 5000 ms, 240002 frames at 48000, so that changing the
        // delay never needs another allocation.
        const size_t frames = static_cast<size_t>(5.0F * static_cast<float>(rate)) + 2;
        // Configure runs after parameter changes as well; resizing then would wipe the echoes
        // still sounding.
        if (channels != m_LineChannels || rate != m_LineRate)
        {
            m_Lines.Resize(channels, frames);
            m_LineChannels = channels;
            m_LineRate = rate;
        }
    }

private:
    static constexpr EffectParameter kParameters[] = {{"Delay", 10.0F, 5000.0F, 500.0F},
                                                      {"Decay", 0.0F, 1.0F, 0.5F},
                                                      {"Max channels", 0.0F, 16.0F, 0.0F},
                                                      {"Drymix", 0.0F, 1.0F, 1.0F},
                                                      {"Wetmix", 0.0F, 1.0F, 1.0F}};
    DelayLines m_Lines;
    int m_LineChannels = 0;
    int m_LineRate = 0;
};

// Soft clipping that grows harder with the level.
class Distortion final : public Effect
{
public:
    Distortion() : Effect(kParameters, 1) {}

    void Process(const float* input, float* output, unsigned int frames, int channels, int rate) override
    {
        if (!Prepare(channels, rate))
            return;
        // Capped below 1, where the divisor would be zero. Level 0.5 gives k = 2, which turns an
        // input of 0.5 into 0.75 and leaves 1.0 at 1.0.
        const float level = m_Values[0] < 0.999F ? m_Values[0] : 0.999F;
        const float k = 2.0F * level / (1.0F - level);
        for (unsigned int i = 0; i < frames * static_cast<unsigned int>(channels); ++i)
            output[i] = (1.0F + k) * input[i] / (1.0F + k * std::fabs(input[i]));
    }

protected:
    // Nothing to prepare: Process derives the curve from the level at each block.
    void Configure(int, int) override {}

private:
    static constexpr EffectParameter kParameters[] = {{"Level", 0.0F, 1.0F, 0.5F}};
};

// Three taps of a delay that an oscillator sweeps, a quarter period apart.
class Chorus final : public Effect
{
public:
    // Same order as kParameters, since these index m_Values.
    enum { kDryMix, kWet1, kWet2, kWet3, kDelay, kRate, kDepth, kFeedback };
    Chorus() : Effect(kParameters, 8) {}

    void Process(const float* input, float* output, unsigned int frames, int channels, int rate) override
    {
        if (!Prepare(channels, rate))
            return;
        const float base = m_Values[kDelay] * 0.001F * static_cast<float>(rate);
        const float step = m_Values[kRate] / static_cast<float>(rate);
        for (unsigned int i = 0; i < frames; ++i)
        {
            float taps[3];
            // Depth is a share of the base delay: 40 ms at 0.03 sweeps between 38.8 and 41.2 ms.
            for (int t = 0; t < 3; ++t)
                taps[t] = base * (1.0F + m_Values[kDepth] * std::sin(2.0F * std::numbers::pi_v<float> * (m_Phase + 0.25F * static_cast<float>(t))));
            for (int c = 0; c < channels; ++c)
            {
                const float x = input[i * channels + c];
                const float a = m_Lines.Read(c, taps[0]);
                const float b = m_Lines.Read(c, taps[1]);
                const float d = m_Lines.Read(c, taps[2]);
                // Only the first tap is fed back.
                m_Lines.Write(c, x + a * m_Values[kFeedback]);
                output[i * channels + c] = x * m_Values[kDryMix] + a * m_Values[kWet1] + b * m_Values[kWet2] + d * m_Values[kWet3];
            }
            m_Lines.Advance();
            m_Phase += step;
            // The phase counts in turns. Wrapping it keeps the float small, so that adding the
            // tiny step stays precise.
            if (m_Phase >= 1.0F)
                m_Phase -= 1.0F;
        }
    }

protected:
    void Configure(int channels, int rate) override
    {
        if (channels != m_LineChannels || rate != m_LineRate)
        {
            // 0.2 seconds covers the extreme case: a delay of 100 ms at depth 1 swings up to 200
            // ms.
            m_Lines.Resize(channels, static_cast<size_t>(0.2F * static_cast<float>(rate)) + 2);
            m_LineChannels = channels;
            m_LineRate = rate;
        }
    }

private:
    static constexpr EffectParameter kParameters[] = {{"Dry mix", 0.0F, 1.0F, 0.5F},   {"Wet mix tap 1", 0.0F, 1.0F, 0.5F},
                                                      {"Wet mix tap 2", 0.0F, 1.0F, 0.5F}, {"Wet mix tap 3", 0.0F, 1.0F, 0.5F},
                                                      {"Delay", 0.1F, 100.0F, 40.0F},     {"Rate", 0.0F, 20.0F, 0.8F},
                                                      {"Depth", 0.0F, 1.0F, 0.03F},       {"Feedback", 0.0F, 1.0F, 0.0F}};
    DelayLines m_Lines;
    int m_LineChannels = 0;
    int m_LineRate = 0;
    float m_Phase = 0.0F;
};

class LowPass final : public BiquadFilter
{
public:
    LowPass() : BiquadFilter(kLowPassParameters, false) {}
};

class HighPass final : public BiquadFilter
{
public:
    HighPass() : BiquadFilter(kHighPassParameters, true) {}
};
}

// Also null when the kit's heap is out of memory, since KitNew then returns null.
KitPtr<Effect> CreateEffect(DSPType type)
{
    switch (type)
    {
    case kDSPTypeLowPass: return KitPtr<Effect>(KitNew<LowPass>());
    case kDSPTypeHighPass: return KitPtr<Effect>(KitNew<HighPass>());
    case kDSPTypeEcho: return KitPtr<Effect>(KitNew<Echo>());
    case kDSPTypeDistortion: return KitPtr<Effect>(KitNew<Distortion>());
    case kDSPTypeChorus: return KitPtr<Effect>(KitNew<Chorus>());
    case kDSPTypeSFXReverb: return KitPtr<Effect>(KitNew<ReverbEffect>());
    default: return nullptr;
    }
}
}
