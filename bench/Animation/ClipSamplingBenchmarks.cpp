/*
 * Times two ways of evaluating the same animation data and reports frames per second for both. The
 * Curves constructor writes the cubics into a stream of words and, alongside, into a flat
 * coefficient array, then copies the dense samples out of the clip, so both benchmarks work from
 * equal numbers. One hands the clip and its playback state to SampleClip; the other indexes the
 * arrays directly. Both walk the same frame times in ascending order.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Animation/Eval/Clip/ClipMuscleConstant.h"
#include "Runtime/Animation/Eval/Clip/ClipSampling.h"
#include "Runtime/Animation/Eval/Clip/LayerClipSet.h"
#include "Runtime/Animation/Eval/Memory/Blob.h"
#include "Runtime/Animation/Eval/Memory/ChainedAllocator.h"

// A clip of 200 streamed and 100 dense curves played forward frame by frame, sampled through
// the key cache, against the same cubics and linear samples evaluated from plain arrays.
namespace
{
using namespace velmoro;

constexpr uint32_t kStreamedCurves = 200;
constexpr uint32_t kDenseCurves = 100;
constexpr uint32_t kFrames = 2000;
constexpr float kFrameRate = 60.0f;          // frames per second
constexpr uint32_t kFramesPerSegment = 10;   // every streamed curve has a key this often
// 2000 / 10 gives 200 with no remainder, which the direct loop needs: with 2005 frames, frame 2004
// would look for segment 200, one past the stored coefficients.
constexpr uint32_t kSegments = kFrames / kFramesPerSegment;
constexpr float kSegmentTime = kFramesPerSegment / kFrameRate; // seconds

// Copies the bits instead of converting the value, so 1.0f becomes 0x3F800000 and floats can sit
// among the integer words of the stream.
uint32_t Word(float value)
{
    uint32_t word;
    std::memcpy(&word, &value, sizeof(word));
    return word;
}

float Coefficient(uint32_t segment, uint32_t curve, uint32_t c)
{
    return std::sin(0.01f * float(segment * 7 + curve * 3 + c));
}

// The clip's curves, and the same data as plain arrays.
struct Curves
{
    Curves() : allocator(1u << 20)
    {
        constant = CreateClipMuscleConstant(allocator);
        Clip* const clip = CreateClip(allocator);
        constant->m_Clip.Set(clip);
        std::vector<uint32_t> words;
        // Runs one step past the last segment to add a closing frame with a time and a key count
        // of zero. The stream is therefore 200 * (2 + 200 * 5) + 2 = 200402 words long.
        for (uint32_t segment = 0; segment <= kSegments; ++segment)
        {
            words.push_back(Word(float(segment) * kSegmentTime));
            const uint32_t keys = segment < kSegments ? kStreamedCurves : 0; // the last frame closes the stream
            words.push_back(keys);
            for (uint32_t curve = 0; curve < keys; ++curve)
            {
                words.push_back(curve);
                for (uint32_t c = 0; c < 4; ++c)
                {
                    words.push_back(Word(Coefficient(segment, curve, c)));
                    // Stored in loop order, so a coefficient sits at (segment * 200 + curve) * 4 +
                    // c, the layout the direct loop indexes.
                    coefficients.push_back(Coefficient(segment, curve, c));
                }
            }
        }
        StreamedClip& stream = clip->m_StreamedClip;
        stream.dataSize = uint32_t(words.size());
        stream.data.Set(memory::NewArray<uint32_t>(allocator, stream.dataSize));
        std::copy(words.begin(), words.end(), stream.data.Get());
        stream.curveCount = kStreamedCurves;
        DenseClip& dense = clip->m_DenseClip;
        dense.m_FrameCount = int32_t(kFrames);
        dense.m_CurveCount = kDenseCurves;
        dense.m_SampleRate = kFrameRate;
        dense.m_SampleArraySize = kFrames * kDenseCurves;
        dense.m_SampleArray.Set(memory::NewArray<float>(allocator, dense.m_SampleArraySize));
        for (uint32_t i = 0; i < dense.m_SampleArraySize; ++i)
            dense.m_SampleArray[i] = std::cos(0.001f * float(i));
        samples.assign(dense.m_SampleArray.Get(), dense.m_SampleArray.Get() + dense.m_SampleArraySize);
        playback.keyCacheCount = kStreamedCurves;
        playback.keyCache.Set(memory::NewArray<float>(allocator, kStreamedCurves * 5));
        buffer.resize(kStreamedCurves + kDenseCurves);
    }

    // Declared first and so destroyed last, after the members that point into its memory.
    memory::ChainedAllocator allocator;
    ClipMuscleConstant* constant;
    ClipPlayback playback;
    std::vector<float> coefficients; // per segment and curve c0 … c3
    std::vector<float> samples;      // per frame the dense curves
    std::vector<float> buffer;
};

// Frame times a little past each frame, as a player's clock gives them.
float FrameTime(uint32_t frame)
{
    // The last time is 1999.25 / 60 s, just short of the closing key at 2000 / 60 s. The quarter
    // frame also keeps rounding from tipping a time into the neighbouring frame.
    return (float(frame) + 0.25f) / kFrameRate;
}

void BM_SampleClipForward(benchmark::State& state)
{
    Curves curves;
    for (auto _ : state)
    {
        // Rewinds the playback; otherwise a further iteration would start with a jump back from
        // the clip's end instead of forward play.
        curves.playback.lastTime = -INFINITY;
        curves.playback.streamPosition = 0;
        for (uint32_t frame = 0; frame < kFrames; ++frame)
        {
            SampleClip(*curves.constant->m_Clip, FrameTime(frame), curves.playback, curves.buffer.data());
            benchmark::DoNotOptimize(curves.buffer.data());
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kFrames);
}
BENCHMARK(BM_SampleClipForward)->Unit(benchmark::kMicrosecond);

void BM_DirectCurveLoop(benchmark::State& state)
{
    Curves curves;
    for (auto _ : state)
    {
        for (uint32_t frame = 0; frame < kFrames; ++frame)
        {
            const float time = FrameTime(frame);
            const uint32_t segment = frame / kFramesPerSegment;
            // Time since the segment's key: frame 37 lies in segment 3, so d = 37.25 / 60 - 0.5,
            // about 0.121 s.
            const float d = time - float(segment) * kSegmentTime;
            const float* const c = curves.coefficients.data() + size_t(segment) * kStreamedCurves * 4;
            for (uint32_t curve = 0; curve < kStreamedCurves; ++curve)
            {
                const float* const k = c + curve * 4;
                curves.buffer[curve] = ((k[0] * d + k[1]) * d + k[2]) * d + k[3];
            }
            float whole;
            const float f = std::modf(time * kFrameRate, &whole);
            // Frame 1999 has no successor, so it blends with itself and yields its own sample.
            const uint32_t i0 = uint32_t(whole), i1 = i0 + 1 < kFrames ? i0 + 1 : i0;
            const float* const a = curves.samples.data() + size_t(i0) * kDenseCurves;
            const float* const b = curves.samples.data() + size_t(i1) * kDenseCurves;
            for (uint32_t curve = 0; curve < kDenseCurves; ++curve)
                curves.buffer[kStreamedCurves + curve] = a[curve] + (b[curve] - a[curve]) * f;
            benchmark::DoNotOptimize(curves.buffer.data());
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kFrames);
}
BENCHMARK(BM_DirectCurveLoop)->Unit(benchmark::kMicrosecond);
}
