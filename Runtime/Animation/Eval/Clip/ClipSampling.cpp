/*
 * Maps state time to clip time and evaluates curves there, either all into a buffer or one at a
 * time. Streamed curves depend on the playback: UpdateKeyCache copies keys from the stream into
 * one cache entry per curve and remembers the time and stream position it reached, and evaluation
 * then uses the cache alone. Dense and constant curves keep no state and can be read in any order.
 * Both entry points share the same helpers, and a playback has to stay with one clip, as its cache
 * and position describe that clip's stream.
 */
#include "Runtime/Animation/Eval/Clip/ClipSampling.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Math/SimdFloat4.h"
#include "Runtime/Animation/Eval/Clip/StreamedClipWords.h"

namespace velmoro
{
namespace
{
// A cache entry is as long as a stream key, but its first element is the frame time where the
// stream has the curve index.
constexpr uint32_t kKeyFloats = 5;        // key time, c0, c1, c2, c3

// ((c0·d + c1)·d + c2)·d + c3 of one cache entry.
float EvaluateKey(const float* key, float time)
{
    // Time is measured from the key, so at the key itself the value is c3. An entry {1, 0, 0, 2,
    // 5} at time 1.5 gives d = 0.5 and 2 × 0.5 + 5 = 6.
    const float d = time - key[0];
    return ((key[1] * d + key[2]) * d + key[3]) * d + key[4];
}

// The two frames a dense time falls between and how far past the first it lies (negative
// before the first frame).
struct DenseFrames
{
    uint32_t first = 0;
    uint32_t second = 0;
    float fraction = 0.0f;
};

uint32_t ClampFrame(float frame, uint32_t frameCount)
{
    // Needs at least one frame, as 0 - 1 would wrap. Clamping happens while the value is still a
    // float, because converting one outside the range of uint32_t is undefined.
    const float last = float(frameCount - 1);
    // NaN compares false on both sides and takes frame 0.
    return frame >= 0.0f ? uint32_t(frame <= last ? frame : last) : 0u;
}

DenseFrames LocateDenseFrames(const DenseClip& dense, float time)
{
    float whole = 0.0f;
    DenseFrames frames;
    // At 30 frames per second, 0.55 s is frame 16.5: frames 16 and 17, fraction 0.5. Past the end
    // both frames are the last one and the fraction has no effect. At frame -0.25, frames 0 and 1
    // with fraction -0.25 extend the first segment backwards; from one full frame before the
    // start, frame 0 holds.
    frames.fraction = std::modf((time - dense.m_BeginTime) * dense.m_SampleRate, &whole);
    const uint32_t count = uint32_t(dense.m_FrameCount);
    frames.first = ClampFrame(whole, count);
    frames.second = ClampFrame(whole + 1.0f, count);
    return frames;
}

bool HasDenseFrames(const DenseClip& dense)
{
    return dense.m_FrameCount > 0 && !dense.m_SampleArray.IsNull();
}

float DenseValue(const DenseClip& dense, const DenseFrames& frames, uint32_t curve)
{
    // The index is widened before multiplying, so large sample arrays do not overflow 32 bits.
    // Callers test HasDenseFrames first.
    const float a = dense.m_SampleArray[size_t(frames.first) * dense.m_CurveCount + curve];
    const float b = dense.m_SampleArray[size_t(frames.second) * dense.m_CurveCount + curve];
    return a + (b - a) * frames.fraction;
}

void SampleDense(const DenseClip& dense, float time, float* destination)
{
    if (!HasDenseFrames(dense))
    {
        // Writes zeros so that the caller's buffer keeps no stale values for these curves.
        std::fill(destination, destination + dense.m_CurveCount, 0.0f);
        return;
    }
    const DenseFrames frames = LocateDenseFrames(dense, time);
    for (uint32_t curve = 0; curve < dense.m_CurveCount; ++curve)
        destination[curve] = DenseValue(dense, frames, curve);
}
}

ClipTimeResult ClipTime(float stateTime, float startTime, float stopTime, float cycleOffset, bool loop, bool reverse)
{
    float u;
    if (loop)
    {
        float whole;
        // With start 2 s, stop 4 s and offset 0.5, a state time of 1.25 sums to 1.75, u is 0.75
        // and the clip time 3.5 s; reversed, u is 0.25 and the time 2.5 s. A sum of exactly 1
        // wraps to the start.
        u = std::modf(stateTime + cycleOffset, &whole);
    }
    else
    {
        u = stateTime < 0.0f ? 0.0f : (stateTime > 1.0f ? 1.0f : stateTime);
    }
    if (reverse)
        u = 1.0f - u;
    ClipTimeResult result;
    result.normalizedTime = u;
    result.time = startTime + u * (stopTime - startTime);
    return result;
}

void UpdateKeyCache(const Clip& clip, ClipPlayback& playback, float time)
{
    if (time == playback.lastTime)
        return;
    // A time that is not a number, or infinite, places no key: the next time starts over.
    if (!std::isfinite(time))
    {
        // Either value would break the walk below: no frame time compares greater than NaN or
        // positive infinity, so the whole stream would be consumed.
        playback.lastTime = -std::numeric_limits<float>::infinity();
        playback.streamPosition = 0;
        return;
    }
    if (time < playback.lastTime)
    {
        // The stream can only be walked forwards, so going back means replaying it from the first
        // frame.
        playback.lastTime = -std::numeric_limits<float>::infinity();
        playback.streamPosition = 0;
    }
    const StreamedClip& stream = clip.m_StreamedClip;
    const uint32_t* const words = stream.data.Get();
    float* const cache = playback.keyCache.Get();
    // The stored position is in bytes, the walk in words. 64 bits keep the sums with a large key
    // count from wrapping.
    uint64_t word = playback.streamPosition / 4;
    while (words != nullptr && word + kFrameHeaderWords <= stream.dataSize)
    {
        const float frameTime = WordAsFloat(words[word]);
        const uint64_t keyCount = words[word + 1];
        const uint64_t end = word + kFrameHeaderWords + keyCount * kKeyWords;
        // Leaves before any key is copied, so the position stays on this frame and a later call
        // begins with it. With frames at 0, 0.5 and 1, time 0.6 takes the first two and stops at
        // the third.
        if (frameTime > time || end > stream.dataSize)
            break;
        for (uint64_t key = word + kFrameHeaderWords; key < end; key += kKeyWords)
        {
            const uint32_t curve = words[key];
            // Keys without a cache entry are passed over, while the rest of the frame is still
            // read.
            if (curve >= playback.keyCacheCount)
                continue;
            float* const entry = cache + size_t(curve) * kKeyFloats;
            entry[0] = frameTime;
            for (uint32_t c = 0; c < 4; ++c)
                entry[1 + c] = WordAsFloat(words[key + 1 + c]);
        }
        word = end;
    }
    playback.streamPosition = uint32_t(word * 4);
    playback.lastTime = time;
}

void EvaluateStreamedCurves(const Clip& clip, ClipPlayback& playback, float time, float* destination)
{
    UpdateKeyCache(clip, playback, time);
    const uint32_t count = std::min(clip.m_StreamedClip.curveCount, playback.keyCacheCount);
    const float* const cache = playback.keyCache.Get();
    const Simd::float4 t = Simd::Splat(time);
    uint32_t curve = 0;
    // With 10 cached curves, two rounds handle 0 to 7 and the scalar loop below handles 8 and 9.
    for (; curve + 4 <= count; curve += 4)
    {
        const float* const key = cache + size_t(curve) * kKeyFloats;
        // Each load takes an entry's time, c0, c1 and c2; transposed, one vector per term.
        Simd::float4 keyTime = Simd::Load(key);
        // Entries are five floats apart, so these loads are not all at multiples of 16 bytes and
        // Load has to accept that. The fifth float, c3, does not fit and is gathered separately.
        Simd::float4 c0 = Simd::Load(key + kKeyFloats);
        Simd::float4 c1 = Simd::Load(key + 2 * kKeyFloats);
        Simd::float4 c2 = Simd::Load(key + 3 * kKeyFloats);
        Simd::Transpose4(keyTime, c0, c1, c2);
        const float lastTerms[4] = {key[4], key[kKeyFloats + 4], key[2 * kKeyFloats + 4], key[3 * kKeyFloats + 4]};
        const Simd::float4 c3 = Simd::Load(lastTerms);
        const Simd::float4 d = Simd::Add(t, Simd::Mul(keyTime, Simd::Splat(-1.0f)));
        Simd::float4 value = Simd::Add(Simd::Mul(c0, d), c1);
        value = Simd::Add(Simd::Mul(value, d), c2);
        value = Simd::Add(Simd::Mul(value, d), c3);
        Simd::Store(destination + curve, value);
    }
    for (; curve < count; ++curve)
        destination[curve] = EvaluateKey(cache + size_t(curve) * kKeyFloats, time);
    // Curves beyond the cache still get a value, so the whole streamed range of the buffer is
    // written.
    for (; curve < clip.m_StreamedClip.curveCount; ++curve)
        destination[curve] = 0.0f;
}

void SampleClip(const Clip& clip, float time, ClipPlayback& playback, float* buffer)
{
    const uint32_t streamed = clip.m_StreamedClip.curveCount;
    const uint32_t dense = clip.m_DenseClip.m_CurveCount;
    if (streamed > 0)
        EvaluateStreamedCurves(clip, playback, time, buffer);
    if (dense > 0)
        SampleDense(clip.m_DenseClip, time, buffer + streamed);
    // Constant curves from constantCount on are not copied, and their places in the buffer are
    // left untouched.
    const uint32_t constants = std::min(playback.constantCount, clip.m_ConstantClip.dataSize);
    if (constants > 0)
        std::copy(clip.m_ConstantClip.data.Get(), clip.m_ConstantClip.data.Get() + constants, buffer + streamed + dense);
}

float SampleClipCurve(const Clip& clip, float time, ClipPlayback& playback, uint32_t curveIndex)
{
    const uint32_t streamed = clip.m_StreamedClip.curveCount;
    const DenseClip& dense = clip.m_DenseClip;
    if (curveIndex < streamed)
    {
        UpdateKeyCache(clip, playback, time);
        if (curveIndex >= playback.keyCacheCount)
            return 0.0f;
        return EvaluateKey(playback.keyCache.Get() + size_t(curveIndex) * kKeyFloats, time);
    }
    // Each part's size is taken off in turn: with 10 streamed and 4 dense curves, index 12 is
    // dense curve 2 and index 15 is constant curve 1. The earlier return keeps the unsigned
    // subtraction from wrapping.
    const uint32_t denseIndex = curveIndex - streamed;
    if (denseIndex < dense.m_CurveCount)
        return HasDenseFrames(dense) ? DenseValue(dense, LocateDenseFrames(dense, time), denseIndex) : 0.0f;
    const uint32_t constantIndex = denseIndex - dense.m_CurveCount;
    return constantIndex < clip.m_ConstantClip.dataSize ? clip.m_ConstantClip.data[constantIndex] : 0.0f;
}
}
