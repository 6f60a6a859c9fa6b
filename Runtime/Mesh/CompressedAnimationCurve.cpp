/*
 * Converts a quaternion curve to packed integers, quaternions and floats, and rebuilds keyframes
 * from them. Compression gathers times, values and slopes in temporary arrays before packing them.
 * Decompression takes the key count from the values and fits the times and slopes to it, leaving
 * zeros where they are missing.
 */
#include "Runtime/Mesh/CompressedAnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace
{
const int kSlopeBits = 6;
const float kTimeSteps = 100.0f;

// Hundredths of a second as stored: truncated, at least 0 (also for a time that is not a
// number) and at most what 32 bits hold.
uint32_t TimeSteps(float seconds)
{
    const float steps = std::trunc(seconds * kTimeSteps);
    if (!(steps > 0.0f))
        return 0;
    // The limit is 2^32, from which on the cast would be undefined. Below it 1.239 seconds becomes
    // step 123.
    return steps >= 4294967296.0f ? 0xFFFFFFFFu : static_cast<uint32_t>(steps);
}
}

void CompressedAnimationCurve::CompressQuaternionCurve(const EngineString& path, const AnimationCurveQuat& curve)
{
    const int keyCount = curve.GetKeyCount();
    // Starting from 0 means only negative times shift the curve; one whose first key is at 0.5
    // seconds keeps that offset.
    float firstTime = 0.0f;
    for (int k = 0; k < keyCount; ++k)
        firstTime = std::min(firstTime, curve.GetKey(k).time);

    dynamic_array<uint32_t> times(kMemTempAlloc);
    dynamic_array<Quaternionf> values(kMemTempAlloc);
    dynamic_array<float> slopes(kMemTempAlloc);
    times.reserve(static_cast<size_t>(keyCount));
    values.reserve(static_cast<size_t>(keyCount));
    slopes.reserve(static_cast<size_t>(keyCount) * 8);
    uint32_t previous = 0;
    bool brokenTangents = false;
    for (int k = 0; k < keyCount; ++k)
    {
        const AnimationCurveQuat::Keyframe& key = curve.GetKey(k);
        const uint32_t step = TimeSteps(key.time - firstTime);
        // Differences are taken between truncated absolute steps, so truncation errors do not add
        // up: 0, 0.333 and 0.666 seconds give steps 0, 33, 66 and store 0, 33, 33.
        times.push_back(step - previous);
        previous = step;
        values.push_back(key.value);
        slopes.append(key.inSlope.GetPtr(), 4);
        brokenTangents = brokenTangents || key.inSlope != key.outSlope;
    }
    // One differing key is enough to store out slopes for every key, giving 8 floats per key
    // instead of 4. The reader tells the two forms apart by that count alone.
    if (brokenTangents)
    {
        for (int k = 0; k < keyCount; ++k)
            slopes.append(curve.GetKey(k).outSlope.GetPtr(), 4);
    }

    m_Path = path;
    m_Times.PackInts(times.data(), times.size());
    m_Values.PackQuats(values.data(), values.size());
    m_Slopes.PackFloats(slopes.data(), 1, sizeof(float), static_cast<int>(slopes.size()), kSlopeBits, false);
    m_PreInfinity = curve.GetStoredPreInfinity();
    m_PostInfinity = curve.GetStoredPostInfinity();
}

void CompressedAnimationCurve::DecompressQuaternionCurve(AnimationCurveQuat& curve) const
{
    const uint32_t keyCount = m_Values.IsConsistent() ? m_Values.GetNumItems() : 0;
    dynamic_array<Quaternionf> values(keyCount, kMemTempAlloc);
    m_Values.UnpackQuats(values.data());

    // Items beyond what the keys use are not read: a zero-bit vector claims them without bytes.
    dynamic_array<uint32_t> times(keyCount, 0u, kMemTempAlloc);
    // More times than keys would overrun the buffer, so they are ignored. With fewer, the
    // remaining differences stay 0 and those keys repeat the last time.
    if (m_Times.IsConsistent() && m_Times.GetNumItems() <= keyCount)
        m_Times.UnpackInts(times.data());

    const size_t inSlopes = static_cast<size_t>(keyCount) * 4;
    const size_t slopeCount = m_Slopes.IsConsistent() ? m_Slopes.GetNumItems() : 0;
    // For 3 keys, 24 slope items mean separate out slopes; with any other count the out slopes are
    // read from the in slopes.
    const bool separateOutSlopes = slopeCount == inSlopes * 2 && keyCount != 0;
    dynamic_array<float> slopes(inSlopes * 2, 0.0f, kMemTempAlloc);
    m_Slopes.UnpackFloats(slopes.data(), 1, sizeof(float), 0, static_cast<int>(std::min(slopeCount, inSlopes * 2)));

    dynamic_array<AnimationCurveQuat::Keyframe> keys(kMemTempAlloc);
    keys.reserve(keyCount);
    uint32_t step = 0;
    for (uint32_t k = 0; k < keyCount; ++k)
    {
        step += times[k];
        AnimationCurveQuat::Keyframe& key = keys.push_back_uninitialized();
        // Double holds every 32-bit step exactly, which float does not above 2^24.
        key.time = static_cast<float>(static_cast<double>(step) * 0.01);
        key.value = values[k];
        const float* in = slopes.data() + static_cast<size_t>(k) * 4;
        const float* out = separateOutSlopes ? in + inSlopes : in;
        key.inSlope = Quaternionf(in[0], in[1], in[2], in[3]);
        key.outSlope = Quaternionf(out[0], out[1], out[2], out[3]);
    }
    curve.AssignKeys(keys.begin(), keys.end());
    curve.SetStoredInfinity(m_PreInfinity, m_PostInfinity);
}

bool CompressedAnimationCurve::HasConsistentCounts() const
{
    // Widened to 64 bits so that keys * 8 cannot wrap and match a wrong slope count.
    const uint64_t keys = m_Values.GetNumItems();
    const uint64_t slopes = m_Slopes.GetNumItems();
    return m_Values.IsConsistent() && m_Times.IsConsistent() && m_Slopes.IsConsistent() && m_Times.GetNumItems() == keys &&
           (slopes == keys * 4 || slopes == keys * 8);
}
