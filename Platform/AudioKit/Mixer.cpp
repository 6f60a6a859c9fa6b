/*
 * Renders audio in blocks of fixed length and hands the frames out in pieces of any size. For each
 * block the streams' rings are topped up and the group buffers cleared, then the voices add their
 * resampled frames into their groups, the group tree is summed from the leaves into the master,
 * and the zone reverb runs on a copy of the result. The free functions are the resampler: Resample
 * deals with ends, loop turns and unusual channel counts, and leaves the interior to
 * ResampleInside. Voices and groups share m_Scratch, generators and streams share m_Window, so
 * neither buffer keeps its contents from one use to the next.
 */
#include "Platform/AudioKit/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/Effect.h"
#include "Platform/AudioKit/Recorder.h"
#include "Platform/AudioKit/Reverb.h"
#include "Platform/AudioKit/SampleConversion.h"
#include "Platform/AudioKit/SignalHistory.h"
#include "Platform/AudioKit/Sound.h"
#include "Platform/AudioKit/StreamFeeder.h"
#include "Platform/AudioKit/System.h"

namespace AudioKit
{
namespace
{
// Group trees deeper than this are cut: a cycle can never be walked for ever.
constexpr int kMaxGroupDepth = 64;

// One sample as a float. The bytes are copied out rather than read through a cast pointer, because
// a sample's address need not be aligned for its type.
template<SoundFormat F>
inline float Load(const uint8_t* at)
{
    if constexpr (F == kSoundFormatPCM16)
    {
        int16_t value;
        std::memcpy(&value, at, 2);
        // -32768 gives -1.0 and 16384 gives 0.5. LoadFramePair has to use the same factor, or a
        // sound would change level between the paired and the single path.
        return static_cast<float>(value) * (1.0F / 32768.0F);
    }
    else if constexpr (F == kSoundFormatFloat)
    {
        float value;
        std::memcpy(&value, at, 4);
        return value;
    }
    else
        return SampleToFloat(at, F);
}

// Where a playback reads its frames: a sample's bytes or a window of a stream's ring.
struct SourceFrames
{
    // Borrowed, not owned: the bytes must outlive the resampling call.
    const uint8_t* data;
    int channels;
    // Counted in frames, not samples or bytes.
    uint64_t length;
    // When set, the neighbour of the last frame is frame 0 and the position wraps at both ends.
    bool loop;
    // A stream's window: the last frame is only read as the neighbour of the one before.
    bool window;
};

// The gains of one frame: channels with an even index take left, those with an odd index take
// right.
struct PanGains
{
    float left;
    float right;
};

#if defined(__SSE2__)
// The formats whose frames the two-frame path reads.
template<SoundFormat F>
constexpr bool kPairedFormat = F == kSoundFormatPCM16 || F == kSoundFormatFloat;

// Frame a and the one after it as {a left, a right, b left, b right}, a mono frame twice: the
// values Load gives.
template<SoundFormat F, int Channels>
inline __m128 LoadFramePair(const uint8_t* a)
{
    if constexpr (F == kSoundFormatPCM16)
    {
        __m128i samples;
        if constexpr (Channels == 1)
        {
            // Two mono samples are exactly four bytes, so nothing after the second frame is read.
            // Unpacking {a, b} with itself then gives {a, a, b, b}.
            int32_t both;
            std::memcpy(&both, a, sizeof(both));
            samples = _mm_cvtsi32_si128(both);
            samples = _mm_unpacklo_epi16(samples, samples);
        }
        else
            samples = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(a));
        // Each sample doubled into a 32-bit lane, then shifted down with its sign.
        const __m128i wide = _mm_srai_epi32(_mm_unpacklo_epi16(samples, samples), 16);
        // Four lanes of at most 16 significant bits convert to float exactly, so the result
        // matches Load bit for bit.
        return _mm_mul_ps(_mm_cvtepi32_ps(wide), _mm_set1_ps(1.0F / 32768.0F));
    }
    else if constexpr (Channels == 1)
    {
        // Two floats with no alignment promised: an unaligned 64-bit load.
        const __m128 both = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a)));
        return _mm_shuffle_ps(both, both, _MM_SHUFFLE(1, 1, 0, 0));
    }
    else
        return _mm_loadu_ps(reinterpret_cast<const float*>(a));
}
#endif

// The frames of a mono or stereo source into a stereo target while both frames read lie inside
// the source and the position only grows: the whole of a playback but for its ends and loop
// turns. The same arithmetic as Resample's, less its per-frame checks: a position of 0 or more
// truncates to its floor. Two frames at a time go through the vector unit where it has one, each
// of its lanes doing what the loop below does to one sample. Returns the next frame to render.
template<SoundFormat F, int Channels>
unsigned int ResampleInside(const uint8_t* data, double& position, double step, float* target, unsigned int i,
                            unsigned int count, double limit, float inverseCount, PanGains start, PanGains end)
{
    // Bytes in one sample; the formats not named, PCM32 and float, take 4.
    constexpr int kBytes = F == kSoundFormatPCM8 ? 1 : F == kSoundFormatPCM16 ? 2 : F == kSoundFormatPCM24 ? 3 : 4;
    constexpr size_t kFrameBytes = static_cast<size_t>(Channels) * kBytes;
    double at = position;
#if defined(__SSE2__)
    if constexpr (kPairedFormat<F>)
    {
        const __m128 startGains = _mm_setr_ps(start.left, start.right, start.left, start.right);
        // The gain of frame n is start + change * n / count, with left and right alternating over
        // the lanes as the samples do.
        const __m128 gainChange =
            _mm_setr_ps(end.left - start.left, end.right - start.right, end.left - start.left, end.right - start.right);
        const __m128 inverse = _mm_set1_ps(inverseCount);
        // The frame numbers of the two frames, each twice, counted on exactly.
        __m128 frames = _mm_setr_ps(static_cast<float>(i), static_cast<float>(i), static_cast<float>(i + 1),
                                    static_cast<float>(i + 1));
        const __m128 two = _mm_set1_ps(2.0F);
        // A pair needs two target frames left, so an odd last frame falls through to the loop
        // below.
        for (; i + 1 < count && at < limit; i += 2)
        {
            const double next = at + step;
            // Both source positions must lie below the limit. On a break neither at nor i has
            // moved, so the loop below renders the first frame of the pair by itself.
            if (!(next < limit))
                break;
            const int64_t first = static_cast<int64_t>(at);
            const int64_t second = static_cast<int64_t>(next);
            const float fraction = static_cast<float>(at - static_cast<double>(first));
            const float nextFraction = static_cast<float>(next - static_cast<double>(second));
            const __m128 pairA = LoadFramePair<F, Channels>(data + static_cast<size_t>(first) * kFrameBytes);
            const __m128 pairB = LoadFramePair<F, Channels>(data + static_cast<size_t>(second) * kFrameBytes);
            // From {a0, a1} and {b0, b1}, where each is a left and right pair, this takes a0 and
            // b0, and the next line takes a1 and b1: the two ends of each interpolation.
            const __m128 from = _mm_shuffle_ps(pairA, pairB, _MM_SHUFFLE(1, 0, 1, 0));
            const __m128 to = _mm_shuffle_ps(pairA, pairB, _MM_SHUFFLE(3, 2, 3, 2));
            const __m128 fractions = _mm_setr_ps(fraction, fraction, nextFraction, nextFraction);
            const __m128 samples = _mm_add_ps(from, _mm_mul_ps(_mm_sub_ps(to, from), fractions));
            const __m128 gains = _mm_add_ps(startGains, _mm_mul_ps(gainChange, _mm_mul_ps(frames, inverse)));
            float* out = target + static_cast<size_t>(i) * 2;
            _mm_storeu_ps(out, _mm_add_ps(_mm_loadu_ps(out), _mm_mul_ps(samples, gains)));
            frames = _mm_add_ps(frames, two);
            // Added one step at a time, as the loop below does. Adding twice the step to the old
            // position could round differently and let the two paths drift apart.
            at = next + step;
        }
    }
#endif
    // The frame number as a float, counted on exactly (blocks are far shorter than 2^24 frames).
    float frame = static_cast<float>(i);
    // Renders what the pairs left over, or the whole run for formats without a paired path.
    for (; i < count && at < limit; ++i, frame += 1.0F)
    {
        const int64_t first = static_cast<int64_t>(at);
        const float fraction = static_cast<float>(at - static_cast<double>(first));
        // The ramp stops one step short of the end gains: over 4 frames it is 0, 0.25, 0.5, 0.75.
        // The next block starts at the end gains, so no value is used twice.
        const float ramp = frame * inverseCount;
        const float left = start.left + (end.left - start.left) * ramp;
        const float right = start.right + (end.right - start.right) * ramp;
        const uint8_t* a = data + static_cast<size_t>(first) * kFrameBytes;
        const uint8_t* b = a + kFrameBytes;
        float* out = target + static_cast<size_t>(i) * 2;
        if constexpr (Channels == 1)
        {
            const float s0 = Load<F>(a);
            const float s = s0 + (Load<F>(b) - s0) * fraction;
            out[0] += s * left;
            out[1] += s * right;
        }
        else
        {
            const float l0 = Load<F>(a);
            const float r0 = Load<F>(a + kBytes);
            out[0] += (l0 + (Load<F>(b) - l0) * fraction) * left;
            out[1] += (r0 + (Load<F>(b + kBytes) - r0) * fraction) * right;
        }
        at += step;
    }
    // May now lie at or beyond the limit by up to a step; the caller wraps it or stops.
    position = at;
    return i;
}

// Resamples with linear interpolation and adds into the interleaved target; the gains ramp from
// start to end over the frames. Returns the frames rendered before the source ran out.
template<SoundFormat F>
unsigned int Resample(const SourceFrames& source, double& position, double step, float* target, int outChannels, unsigned int count,
                      PanGains start, PanGains end)
{
    constexpr int kBytes = F == kSoundFormatPCM8 ? 1 : F == kSoundFormatPCM16 ? 2 : F == kSoundFormatPCM24 ? 3 : 4;
    // Signed, so that an empty source makes the interior limit below -1, which no valid position
    // is under, instead of a huge number.
    const int64_t length = static_cast<int64_t>(source.length);
    const size_t frameBytes = static_cast<size_t>(source.channels) * kBytes;
    const float inverseCount = count > 0 ? 1.0F / static_cast<float>(count) : 0.0F;
    // Scale for folding many channels into two sides. Six channels put three on each side, so each
    // counts 1/3; the division rounds up, so three channels use 1/2.
    const float sideScale = 1.0F / static_cast<float>((source.channels + 1) / 2);
    // Below this position a frame and the one after it both lie inside the source.
    const double inside = static_cast<double>(length - 1);
    // A negative step is left to the general path, since ResampleInside checks only the upper
    // limit and could run below frame 0.
    const bool runsInside = step >= 0.0 && outChannels == 2 && (source.channels == 1 || source.channels == 2);
    unsigned int i = 0;
    while (i < count)
    {
        if (runsInside && position >= 0.0 && position < inside)
        {
            // With 100 frames the limit is 99: position 98.9 reads frames 98 and 99 here, while
            // 99.0 goes to the general path below, which knows what follows the last frame.
            i = source.channels == 1
                    ? ResampleInside<F, 1>(source.data, position, step, target, i, count, inside, inverseCount, start, end)
                    : ResampleInside<F, 2>(source.data, position, step, target, i, count, inside, inverseCount, start, end);
            // The turn the last step of the run may need, as after any step below.
            if (source.loop && length > 0 && position >= static_cast<double>(length))
                position -= static_cast<double>(length) * std::floor(position / static_cast<double>(length));
            // Back in the interior after a loop turn, the fast path goes on. Otherwise the
            // position is on the last frame or past the end, and the code below renders one frame
            // or stops.
            if (i == count || (position >= 0.0 && position < inside))
                continue;
        }
        // A true floor, not a truncation: -0.25 becomes -1 and is refused below, where truncation
        // would make it frame 0 with a negative fraction.
        const double floor = std::floor(position);
        int64_t first = static_cast<int64_t>(floor);
        // A window also stops on its last frame, because that frame's real neighbour has not been
        // copied in. The frame is rendered once a later window holds both.
        if (first < 0 || first >= length || (source.window && first + 1 >= length))
            break;
        int64_t second = first + 1;
        // At position 99.25 of 100 frames a loop mixes 0.75 of frame 99 with 0.25 of frame 0, so
        // the seam is interpolated too; without a loop the last frame is held.
        if (second >= length)
            second = source.loop ? 0 : first;
        const float fraction = static_cast<float>(position - floor);
        const float ramp = static_cast<float>(i) * inverseCount;
        const float left = start.left + (end.left - start.left) * ramp;
        const float right = start.right + (end.right - start.right) * ramp;
        const uint8_t* a = source.data + static_cast<size_t>(first) * frameBytes;
        const uint8_t* b = source.data + static_cast<size_t>(second) * frameBytes;
        float* out = target + static_cast<size_t>(i) * static_cast<size_t>(outChannels);
        if (source.channels == 1)
        {
            const float s0 = Load<F>(a);
            const float s = s0 + (Load<F>(b) - s0) * fraction;
            // One output takes the mean of both gains: centred sound keeps its level, and sound
            // panned fully to one side drops to half.
            if (outChannels == 1)
                out[0] += s * 0.5F * (left + right);
            else
            {
                out[0] += s * left;
                out[1] += s * right;
            }
        }
        else if (source.channels == 2 && outChannels >= 2)
        {
            const float l0 = Load<F>(a);
            const float r0 = Load<F>(a + kBytes);
            out[0] += (l0 + (Load<F>(b) - l0) * fraction) * left;
            out[1] += (r0 + (Load<F>(b + kBytes) - r0) * fraction) * right;
        }
        else
        {
            // Equal channel counts map one to one. A single output gets the average of all
            // channels. Otherwise even channels fold into output 0 and odd ones into output 1, and
            // further outputs get nothing.
            for (int c = 0; c < source.channels; ++c)
            {
                const float s0 = Load<F>(a + c * kBytes);
                const float s = s0 + (Load<F>(b + c * kBytes) - s0) * fraction;
                if (source.channels == outChannels)
                    out[c] += s * ((c & 1) == 0 ? left : right);
                else if (outChannels == 1)
                    out[0] += s * 0.5F * (left + right) / static_cast<float>(source.channels);
                else
                    out[c & 1] += s * ((c & 1) == 0 ? left : right) * sideScale;
            }
        }
        position += step;
        // A step may be longer than the loop, so whole turns are removed at once: with 100 frames,
        // 250 becomes 50 and -130 becomes 70. Without a loop the position stays outside and the
        // next pass ends the run.
        if (source.loop && length > 0)
        {
            if (position >= static_cast<double>(length))
                position -= static_cast<double>(length) * std::floor(position / static_cast<double>(length));
            else if (position < 0.0)
                position += static_cast<double>(length) * std::ceil(-position / static_cast<double>(length));
        }
        ++i;
    }
    return i;
}

// Turns the run-time format into the matching template, so the choice is made once a call and not
// once a sample.
unsigned int ResampleFormat(SoundFormat format, const SourceFrames& source, double& position, double step, float* target,
                            int outChannels, unsigned int count, PanGains start, PanGains end)
{
    switch (format)
    {
    case kSoundFormatPCM8: return Resample<kSoundFormatPCM8>(source, position, step, target, outChannels, count, start, end);
    case kSoundFormatPCM16: return Resample<kSoundFormatPCM16>(source, position, step, target, outChannels, count, start, end);
    case kSoundFormatPCM24: return Resample<kSoundFormatPCM24>(source, position, step, target, outChannels, count, start, end);
    case kSoundFormatPCM32: return Resample<kSoundFormatPCM32>(source, position, step, target, outChannels, count, start, end);
    case kSoundFormatFloat: return Resample<kSoundFormatFloat>(source, position, step, target, outChannels, count, start, end);
    // No frames rendered, which RenderSound takes as the end of a voice that plays a sample.
    default: return 0;
    }
}

// The left and right gains of a voice from its volume, mute and pan, with the 3D attenuation and
// pan blended in by panLevel.
PanGains ComputeGains(const Voice& voice)
{
    float gain = voice.mute ? 0.0F : voice.volume;
    float pan = voice.pan;
    if (voice.Is3D())
    {
        const float attenuation = voice.distanceGain * voice.coneGain;
        // A panLevel of 0 ignores distance and cone, 1 applies them in full. An attenuation of 0.2
        // at level 0.5 gives a factor of 0.6.
        gain *= 1.0F + (attenuation - 1.0F) * voice.panLevel;
        pan += (voice.pan3D - pan) * voice.panLevel;
    }
    // Keeps the factors below from turning negative, which would invert the far side.
    pan = std::clamp(pan, -1.0F, 1.0F);
    // A balance, not a constant-power pan: the near side stays at full gain and only the far side
    // falls. A pan of 0.25 gives 0.75 left and 1.0 right.
    return {gain * (pan <= 0.0F ? 1.0F : 1.0F - pan), gain * (pan >= 0.0F ? 1.0F : 1.0F + pan)};
}
}

// m_Scratch and m_ReverbSend take their size from m_Block, so m_Block has to stay declared before
// them in the class.
Mixer::Mixer(System& system, const OutputFormat& format)
    : m_System(system),
      m_Format(format),
      m_Block(static_cast<size_t>(format.blockLength) * static_cast<size_t>(format.channels)),
      m_Scratch(m_Block.size()),
      m_ReverbSend(m_Block.size())
{
}

// Blocks of 1024 asked for 1500 frames: one whole block and 476 frames of the next are copied, and
// the other 548 wait in m_Block for the next call.
void Mixer::MixFrames(float* frames, unsigned int frameCount)
{
    const size_t channels = static_cast<size_t>(m_Format.channels);
    while (frameCount > 0)
    {
        if (m_Leftover == 0)
        {
            MixBlock();
            m_Leftover = m_Format.blockLength;
        }
        const unsigned int take = std::min(frameCount, m_Leftover);
        // The frames not yet handed out are the tail of the block, so the read starts at
        // blockLength - m_Leftover.
        const float* from = m_Block.data() + static_cast<size_t>(m_Format.blockLength - m_Leftover) * channels;
        std::memcpy(frames, from, static_cast<size_t>(take) * channels * sizeof(float));
        frames += static_cast<size_t>(take) * channels;
        frameCount -= take;
        m_Leftover -= take;
    }
}

void Mixer::TopUpStreams()
{
    // A feeder with a thread fills the rings by itself; without one they are filled here, before
    // any voice reads them.
    if (m_System.m_Feeder->HasThread())
        return;
    const unsigned int block = m_Format.blockLength;
    for (Voice& voice : m_System.m_Voices)
    {
        if (!voice.active || voice.sound == nullptr || !voice.sound->IsStream())
            continue;
        const double step = std::fabs(static_cast<double>(voice.frequency) * voice.doppler / m_Format.rate);
        // The margin of 3 covers the truncated product, the fraction of the starting position and
        // the neighbour the last frame is interpolated with. RenderSound reckons its window the
        // same way.
        const unsigned int needed = static_cast<unsigned int>(step * block) + 3;
        Sound& sound = *voice.sound;
        // At least a whole chunk is asked for, so a slow voice does not cause a tiny fill in every
        // block.
        if (sound.m_Ring.Available() < needed && !sound.m_Ring.endOfData)
            m_System.m_Feeder->FillNow(sound, std::max(needed, StreamFeeder::ChunkFrames(sound)));
    }
}

const float* Mixer::MixBlock()
{
    TopUpStreams();
    // The clock of the block's first frame, against which each voice's start and end are measured;
    // it is moved on only after everything is mixed.
    const uint64_t clock = m_System.m_DSPClock;
    // A block left silent is still all +0.
    for (const KitPtr<ChannelGroup>& group : m_System.m_Groups)
    {
        // The assign also gives a buffer its size when the group has none yet or one of another
        // length. Code that writes to a group's buffer has to clear m_BufferSilent, or old sound
        // would stay in it here.
        if (!group->m_BufferSilent || group->m_Buffer.size() != m_Block.size())
            group->m_Buffer.assign(m_Block.size(), 0.0F);
        group->m_BufferSilent = true;
    }
    std::fill(m_ReverbSend.begin(), m_ReverbSend.end(), 0.0F);
    for (size_t i = 0; i < m_System.m_Voices.size(); ++i)
    {
        Voice& voice = m_System.m_Voices[i];
        if (voice.active && !voice.paused)
            RenderVoice(static_cast<int>(i), voice, clock);
    }
    // Runs after all voices, since it applies chains and volumes in place: a voice added later
    // would miss them.
    ProcessGroup(*m_System.m_Master, 0);
    std::copy(m_System.m_Master->m_Buffer.begin(), m_System.m_Master->m_Buffer.end(), m_Block.begin());
    // The reverb works on the copy, so the master group's chain, volume and history do not touch
    // it.
    MixReverb(m_Block.data());
    m_System.m_Recorder->Advance(m_Format.blockLength, m_Format.rate);
    m_System.m_DSPClock += m_Format.blockLength;
    return m_Block.data();
}

// Works out which part of the block the voice covers, renders that part and ends the voice once
// its end clock or its sound is reached.
void Mixer::RenderVoice(int index, Voice& voice, uint64_t clock)
{
    const unsigned int block = m_Format.blockLength;
    unsigned int offset = 0;
    // With a clock of 10240, blocks of 1024 and a start at 10500, the voice begins 260 frames in
    // and has 764 left.
    if (voice.startClock > clock)
    {
        if (voice.startClock >= clock + block)
            return;
        offset = static_cast<unsigned int>(voice.startClock - clock);
    }
    unsigned int count = block - offset;
    bool ended = false;
    // An end clock of 0 means no end. An end at or before the start makes the count 0: nothing is
    // rendered, but the voice is still ended.
    if (voice.endClock != 0 && voice.endClock < clock + block)
    {
        const uint64_t stop = voice.endClock > clock + offset ? voice.endClock - clock - offset : 0;
        count = static_cast<unsigned int>(std::min<uint64_t>(stop, count));
        ended = true;
    }

    ChannelGroup* group = voice.group != nullptr ? voice.group : m_System.m_Master;
    float* target = group->m_Buffer.data();
    // Set even if no frame follows; a false "not silent" only costs the shortcut, a false "silent"
    // would lose sound.
    group->m_BufferSilent = false;
    const bool sendsReverb = voice.Is3D() && voice.reverb.room > -10000;
    // A voice whose block nothing else reads adds straight into its group: the same sums as
    // through the scratch block, which starts at zero.
    if (!sendsReverb && voice.history == nullptr)
    {
        // Only RenderSound can set this; a generator has no end of its own and stops here by the
        // end clock.
        bool ranOut = false;
        if (count > 0 && voice.generator != nullptr)
            RenderGenerator(voice, target, offset, count);
        else if (count > 0 && voice.sound != nullptr)
            RenderSound(voice, target, offset, count, ranOut);
        if (ended || ranOut)
            m_System.EndVoice(index, false);
        return;
    }

    // The renderers add to their target, and the scratch block still holds whatever used it last.
    std::fill(m_Scratch.begin(), m_Scratch.end(), 0.0F);
    if (count > 0)
    {
        bool ranOut = false;
        if (voice.generator != nullptr)
            RenderGenerator(voice, m_Scratch.data(), offset, count);
        else if (voice.sound != nullptr)
            RenderSound(voice, m_Scratch.data(), offset, count, ranOut);
        ended = ended || ranOut;
    }

    for (size_t i = 0; i < m_Scratch.size(); ++i)
        target[i] += m_Scratch[i];
    if (sendsReverb)
    {
        // The send is taken after volume and pan, so a voice that is turned down sends less as
        // well.
        const float send = MillibelsToGain(static_cast<float>(voice.reverb.room));
        for (size_t i = 0; i < m_Scratch.size(); ++i)
            m_ReverbSend[i] += m_Scratch[i] * send;
    }
    // The history gets the whole block, including the silence before a late start and after an
    // early end, so it stays in step with the clock.
    if (voice.history != nullptr)
        voice.history->Append(m_Scratch.data(), block, m_Format.channels);
    if (ended)
        m_System.EndVoice(index, false);
}

void Mixer::RenderGenerator(Voice& voice, float* target, unsigned int offset, unsigned int count)
{
    const size_t channels = static_cast<size_t>(m_Format.channels);
    // One allocation for two halves: a silent input and the output. Both are zeroed, so frames the
    // generator leaves unwritten are silent.
    m_Window.assign(static_cast<size_t>(count) * channels * 2, 0.0F);
    float* silence = m_Window.data();
    float* produced = m_Window.data() + static_cast<size_t>(count) * channels;
    voice.generator->Process(silence, produced, count, m_Format.channels, m_Format.rate);
    // The same gains hold for the whole call; unlike RenderSound there is no ramp from the last
    // block.
    const PanGains gains = ComputeGains(voice);
    for (unsigned int i = 0; i < count; ++i)
    {
        for (size_t c = 0; c < channels; ++c)
            target[(offset + i) * channels + c] += produced[i * channels + c] * ((c & 1) == 0 ? gains.left : gains.right);
    }
}

unsigned int Mixer::RenderSound(Voice& voice, float* target, unsigned int offset, unsigned int count, bool& ended)
{
    Sound& sound = *voice.sound;
    const PanGains gains = ComputeGains(voice);
    // A negative lastLeft means there are no earlier gains, so the first block starts at full
    // level instead of ramping.
    const PanGains start = voice.lastLeft >= 0.0F ? PanGains{voice.lastLeft, voice.lastRight} : gains;
    voice.lastLeft = gains.left;
    voice.lastRight = gains.right;
    // Source frames per output frame: 44100 Hz into 48000 Hz with no doppler is 0.91875.
    double step = static_cast<double>(voice.frequency) * voice.doppler / m_Format.rate;
    float* out = target + static_cast<size_t>(offset) * static_cast<size_t>(m_Format.channels);
    const bool loop = (voice.mode & (kModeLoopNormal | kModeLoopBidi)) != 0;

    if (!sound.IsStream())
    {
        const SourceFrames frames{sound.m_Data.data(), sound.m_Channels, sound.m_LengthFrames, loop, false};
        const unsigned int rendered =
            ResampleFormat(sound.m_Format, frames, voice.position, step, out, m_Format.channels, count, start, gains);
        // Falling short means the position left the sample; a looping one wraps instead and plays
        // on.
        ended = rendered < count;
        return rendered;
    }

    // A stream plays forwards only, from a window of its ring.
    step = std::max(step, 0.0);
    Sound::StreamRing& ring = sound.m_Ring;
    const uint64_t first = static_cast<uint64_t>(std::floor(voice.position));
    // Frames the voice has already passed are given up, but never beyond what has been written.
    if (first > ring.readFrame)
        ring.readFrame = std::min<uint64_t>(first, ring.writeFrame);
    const uint64_t wanted = static_cast<uint64_t>(step * count) + 3;
    const uint32_t available = ring.Available();
    const uint32_t take = static_cast<uint32_t>(std::min<uint64_t>(wanted, available));
    const size_t channels = static_cast<size_t>(sound.m_Channels);
    m_Window.resize(static_cast<size_t>(take) * channels);
    for (uint32_t i = 0; i < take; ++i)
    {
        // readFrame counts on through the stream and only the slot wraps: with a capacity of 100,
        // frames 98, 99 and 100 are in slots 98, 99 and 0.
        const size_t slot = static_cast<size_t>((ring.readFrame + i) % ring.capacity);
        std::memcpy(&m_Window[i * channels], &ring.frames[slot * channels], channels * sizeof(float));
    }
    // True once the decoder is done and the window holds all that is left. Only then may the last
    // frame be played without a real neighbour.
    const bool finalWindow = ring.endOfData && take == available;
    const SourceFrames frames{reinterpret_cast<const uint8_t*>(m_Window.data()), sound.m_Channels, take, false, !finalWindow};
    // The resampler works from the start of the window; the position is turned back into stream
    // frames after it.
    double local = voice.position - static_cast<double>(ring.readFrame);
    const unsigned int rendered = ResampleFormat(kSoundFormatFloat, frames, local, step, out, m_Format.channels, count, start, gains);
    voice.position = static_cast<double>(ring.readFrame) + local;
    // The position can step past the window, so no more is released than was copied. The frame it
    // now stands in stays in the ring for the next block.
    const uint64_t consumed = std::min<uint64_t>(static_cast<uint64_t>(std::floor(local)), take);
    ring.readFrame += consumed;
    // A window that runs short before the end of the data is only a late feeder: the rest of the
    // block stays silent and the voice carries on from the same position.
    ended = rendered < count && finalWindow;
    return rendered;
}

// Children are finished, volume included, before they are added, so a group's chain hears its
// whole subtree. The chain comes first, then the group's volume, then its history.
void Mixer::ProcessGroup(ChannelGroup& group, int depth)
{
    if (depth > kMaxGroupDepth)
        return;
    float* buffer = group.m_Buffer.data();
    const size_t size = group.m_Buffer.size();
    // A silent child added to a silent group leaves it as it is (into a group holding a -0 it
    // would make it +0, so it is added there).
    for (ChannelGroup* child : group.m_Children)
    {
        ProcessGroup(*child, depth + 1);
        // A disconnected child is still processed above, so its effects and history run on; only
        // the sum is left out.
        if (child->m_Head->m_OutputsConnected && !(child->m_BufferSilent && group.m_BufferSilent))
        {
            for (size_t i = 0; i < size; ++i)
                buffer[i] += child->m_Buffer[i];
            group.m_BufferSilent = false;
        }
    }
    for (DSP* dsp : group.m_Chain)
    {
        if (dsp->m_Bypass)
            continue;
        // Free to use here, since every child's recursion is over. The chain also runs for a
        // silent group, so an effect's tail can still sound.
        m_Scratch.assign(size, 0.0F);
        dsp->Process(buffer, m_Scratch.data(), m_Format.blockLength, m_Format.channels, m_Format.rate);
        // Copied back rather than swapped, because buffer must go on pointing at the group's own
        // data.
        std::copy(m_Scratch.begin(), m_Scratch.end(), group.m_Buffer.begin());
        group.m_BufferSilent = false;
    }
    // +0 times a finite volume of at least 0 stays +0.
    const float volume = group.m_Mute || !group.m_Head->m_InputsConnected ? 0.0F : group.m_Volume;
    // A negative volume would turn +0 into -0, and an infinite or NaN one would give NaN, so in
    // those cases the multiplication is still carried out.
    const bool staysSilent = group.m_BufferSilent && volume >= 0.0F && volume <= std::numeric_limits<float>::max();
    if (volume != 1.0F && !staysSilent)
    {
        for (size_t i = 0; i < size; ++i)
            buffer[i] *= volume;
        group.m_BufferSilent = false;
    }
    if (group.m_History != nullptr)
        group.m_History->Append(buffer, m_Format.blockLength, m_Format.channels);
}

void Mixer::MixReverb(float* master)
{
    // The active zones, weighted by where the listener stands: full inside the minimum distance,
    // nothing beyond the maximum.
    float totalWeight = 0.0F;
    // The fields are running sums, so each starts at 0; any other starting value would leak into
    // the average.
    RoomSettings blend;
    blend.room = 0.0F;
    blend.roomHF = 0.0F;
    blend.decayTime = 0.0F;
    blend.decayHFRatio = 0.0F;
    blend.reflections = 0.0F;
    blend.reflectionsDelay = 0.0F;
    blend.reverb = 0.0F;
    blend.reverbDelay = 0.0F;
    blend.diffusion = 0.0F;
    blend.density = 0.0F;
    blend.hfReference = 0.0F;
    blend.roomLF = 0.0F;
    blend.lfReference = 0.0F;
    float strongest = 0.0F;
    const Vector& listener = m_System.m_Listener.position;
    for (const KitPtr<Reverb>& zone : m_System.m_Reverbs)
    {
        if (!zone->m_Active)
            continue;
        const float dx = zone->m_Position.x - listener.x;
        const float dy = zone->m_Position.y - listener.y;
        const float dz = zone->m_Position.z - listener.z;
        const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
        float weight = 0.0F;
        // With distances 10 and 30, a listener at 15 gets 0.75. The division is reached only
        // between the two distances, so its divisor is above 0.
        if (distance <= zone->m_MinDistance)
            weight = 1.0F;
        else if (distance < zone->m_MaxDistance)
            weight = (zone->m_MaxDistance - distance) / (zone->m_MaxDistance - zone->m_MinDistance);
        // A weight that is not a finite number (infinite distances) would size the reverb's delay
        // lines by NaN: such a zone adds nothing.
        if (!(weight > 0.0F) || !std::isfinite(weight))
            continue;
        const ReverbProperties& p = zone->m_Properties;
        totalWeight += weight;
        strongest = std::max(strongest, weight);
        blend.room += weight * static_cast<float>(p.room);
        blend.roomHF += weight * static_cast<float>(p.roomHF);
        blend.roomLF += weight * static_cast<float>(p.roomLF);
        blend.decayTime += weight * p.decayTime;
        blend.decayHFRatio += weight * p.decayHFRatio;
        blend.reflections += weight * static_cast<float>(p.reflections);
        blend.reflectionsDelay += weight * p.reflectionsDelay;
        blend.reverb += weight * static_cast<float>(p.reverb);
        blend.reverbDelay += weight * p.reverbDelay;
        blend.diffusion += weight * p.diffusion;
        blend.density += weight * p.density;
        blend.hfReference += weight * p.hfReference;
        blend.lfReference += weight * p.lfReference;
    }
    // No zone reaches the listener: the reverb's state is cleared and the master is left as it is.
    if (totalWeight <= 0.0F)
    {
        m_Reverb.Clear();
        return;
    }
    // Turns the sums into averages: zones of weight 1 and 0.5 with decay times of 2 and 5 give (2
    // + 2.5) / 1.5 = 3.
    const float inverse = 1.0F / totalWeight;
    // Each field summed above has to be in this list, or it would stay scaled by the total weight.
    for (float* field : {&blend.room, &blend.roomHF, &blend.roomLF, &blend.decayTime, &blend.decayHFRatio, &blend.reflections,
                         &blend.reflectionsDelay, &blend.reverb, &blend.reverbDelay, &blend.diffusion, &blend.density,
                         &blend.hfReference, &blend.lfReference})
        *field *= inverse;
    blend.decayTime = std::clamp(blend.decayTime, 0.1F, 20.0F);
    blend.hfReference = std::clamp(blend.hfReference, 20.0F, 20000.0F);
    blend.lfReference = std::clamp(blend.lfReference, 20.0F, 1000.0F);
    // Outside every zone's full radius the reverb fades with the strongest zone's weight.
    blend.room += 2000.0F * std::log10(std::max(strongest, 0.0001F));
    // The average has lost the distance, as a lone zone gives the same blend at any weight, so the
    // fade was put back into room in millibels: a weight of 0.5 is about -602, and the floor of
    // 0.0001 stops it at -8000.
    m_Reverb.Process(blend, m_ReverbSend.data(), master, m_Format.blockLength, m_Format.channels, m_Format.rate);
}
}
