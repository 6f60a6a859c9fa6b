/*
 * Builds small muscle clips in memory together with the playback state needed to sample them.
 * Frames are flattened to stream words and copied, like dense samples, constants and deltas, into
 * arrays from the caller's allocator, which also frees them when the fixture dies. A playback
 * takes its cache size and constant count from the clip at construction, so the clip's parts have
 * to be filled first.
 */
#pragma once

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Animation/Eval/Clip/ClipMuscleConstant.h"
#include "Runtime/Animation/Eval/Clip/LayerClipSet.h"
#include "Runtime/Animation/Eval/Memory/Blob.h"

// Small muscle clips written through the clip constant's creation functions, and playbacks
// for them.
namespace velmoro::test
{
inline uint32_t FloatWord(float value)
{
    // Copies the bit pattern, not the numeric value: 1.0f becomes 0x3F800000. The stream mixes
    // floats and integers in one array of uint32_t, and memcpy reinterprets without breaking the
    // aliasing rules.
    uint32_t word;
    std::memcpy(&word, &value, sizeof(word));
    return word;
}

// One key of a streamed frame: the curve and its cubic's coefficients c0 … c3.
struct StreamKey
{
    uint32_t curve;
    float c[4];
};

struct StreamFrame
{
    float time;
    std::vector<StreamKey> keys;
};

// The words of frames in the given order.
inline std::vector<uint32_t> StreamWords(const std::vector<StreamFrame>& frames)
{
    // A frame takes 2 + 5·keys words: time, key count, then curve and four coefficients for each
    // key. Nothing is sorted or checked, so a test can also write a malformed order.
    std::vector<uint32_t> words;
    for (const StreamFrame& frame : frames)
    {
        words.push_back(FloatWord(frame.time));
        words.push_back(uint32_t(frame.keys.size()));
        for (const StreamKey& key : frame.keys)
        {
            words.push_back(key.curve);
            for (float c : key.c)
                words.push_back(FloatWord(c));
        }
    }
    return words;
}

// A constant with an empty clip; the setters fill its parts.
class ClipFixture
{
public:
    explicit ClipFixture(memory::Allocator& allocator) : m_Allocator(allocator)
    {
        constant = CreateClipMuscleConstant(allocator);
        constant->m_Clip.Set(CreateClip(allocator));
    }
    // The allocator is held by reference and has to outlive the fixture, since the whole constant
    // is given back here.
    ~ClipFixture() { DestroyClipMuscleConstant(constant, m_Allocator); }
    ClipFixture(const ClipFixture&) = delete;
    ClipFixture& operator=(const ClipFixture&) = delete;

    Clip& clip() const { return *constant->m_Clip; }

    void SetStream(uint32_t curveCount, const std::vector<uint32_t>& words)
    {
        Fill(clip().m_StreamedClip.dataSize, clip().m_StreamedClip.data, words);
        clip().m_StreamedClip.curveCount = curveCount;
    }
    // `frames` frames of curveCount values each.
    void SetDense(uint32_t curveCount, float sampleRate, float beginTime, const std::vector<float>& samples)
    {
        DenseClip& dense = clip().m_DenseClip;
        dense.m_CurveCount = curveCount;
        // Integer division: 6 samples of 2 curves make 3 frames. Zero curves give zero frames
        // instead of a division by zero.
        dense.m_FrameCount = curveCount > 0 ? int32_t(samples.size() / curveCount) : 0;
        dense.m_SampleRate = sampleRate;
        dense.m_BeginTime = beginTime;
        Fill(dense.m_SampleArraySize, dense.m_SampleArray, samples);
    }
    void SetConstants(const std::vector<float>& values)
    {
        Fill(clip().m_ConstantClip.dataSize, clip().m_ConstantClip.data, values);
    }
    void SetDeltas(const std::vector<ValueDelta>& deltas)
    {
        Fill(constant->m_ValueArrayDeltaCount, constant->m_ValueArrayDelta, deltas);
    }

    ClipMuscleConstant* constant;

private:
    template<class T>
    void Fill(uint32_t& count, OffsetPtr<T>& array, const std::vector<T>& values)
    {
        // The old array goes first, so a setter may be called again without leaking. An empty
        // vector leaves a null array with count 0, and the copy then writes nothing.
        memory::DeleteArray(m_Allocator, array);
        count = uint32_t(values.size());
        array.Set(values.empty() ? nullptr : memory::NewArray<T>(m_Allocator, count, 4));
        std::copy(values.begin(), values.end(), array.Get());
    }

    memory::Allocator& m_Allocator;
};

// A playback at its creation state: zeroed cache, last time -infinity, stream at its start.
class PlaybackFixture
{
public:
    PlaybackFixture(const Clip& clip, uint32_t constantCount)
        : m_Cache(size_t(clip.m_StreamedClip.curveCount) * 5, 0.0f)
    {
        // The cache holds five floats for each streamed curve. The playback only points into
        // m_Cache, which is why copying is deleted: a copy would point into the other fixture's
        // vector.
        playback.keyCacheCount = clip.m_StreamedClip.curveCount;
        playback.keyCache.Set(m_Cache.empty() ? nullptr : m_Cache.data());
        playback.lastTime = -INFINITY;
        playback.constantCount = constantCount;
    }
    explicit PlaybackFixture(const Clip& clip) : PlaybackFixture(clip, clip.m_ConstantClip.dataSize) {}
    PlaybackFixture(const PlaybackFixture&) = delete;
    PlaybackFixture& operator=(const PlaybackFixture&) = delete;

    ClipPlayback playback;

private:
    std::vector<float> m_Cache;
};
}
