/*
 * Carries sampled curves into an animator's value arrays and adjusts them for additive layers and
 * loop blending. BindClipValues comes first: it fills the values and records in the mask which of
 * them the clip drives. The other functions touch only masked entries, so they rely on that mask
 * and on the same layer entry. ClipStartStopValues supplies the start and stop arrays that
 * BlendLoopPose uses to close the loop seam, and SubtractReferenceValues makes values relative to
 * a reference pose. Integer values are bound but take no part in the later steps.
 */
#include "Runtime/Animation/Eval/Clip/ClipValues.h"

#include <cmath>
#include <cstring>

namespace velmoro
{
namespace
{
constexpr int16_t kNoCurve = -1;

math::float4 Samples3(const float* samples, int16_t curve, float w)
{
    // A map entry names only the first curve of a value; the other components are the curves right
    // after it.
    return math::float4(samples[curve], samples[curve + 1], samples[curve + 2], w);
}

math::float4 Samples4(const float* samples, int16_t curve)
{
    return math::float4(samples[curve], samples[curve + 1], samples[curve + 2], samples[curve + 3]);
}

// The object-table entry a curve value selects, 0 outside the table.
int32_t SelectObject(const LayerClipEntry& entry, uint32_t stride, float value)
{
    // Truncation toward zero; negative values and NaN select entry 0.
    const uint32_t index = value >= 1.0f ? (value < 4294967296.0f ? uint32_t(value) : UINT32_MAX) : 0u;
    // A value of 2.7 selects entry 2. Values too large to convert become UINT32_MAX, which no
    // 32-bit count exceeds, so they fail this test and give 0.
    if (index >= entry.objectMappingCount || entry.objectMapping.IsNull())
        return 0;
    int32_t object;
    // The stride is in bytes and the object is the first four bytes of an entry. Copying them
    // avoids any demand on the table's alignment.
    std::memcpy(&object, reinterpret_cast<const unsigned char*>(entry.objectMapping.Get()) + size_t(index) * stride,
                sizeof(object));
    return object;
}

float SignBit(float value)
{
    // Reads the sign bit itself, so negative zero counts as negative.
    return std::signbit(value) ? -1.0f : 1.0f;
}

template<class T>
void BindKind(uint32_t count, const int16_t* map, const T* defaults, T* values, bool* animated, auto fromSamples)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        // A kind without a map is treated as if every entry were unbound: all its values take
        // their defaults and none is marked animated.
        const int16_t curve = map != nullptr ? map[i] : kNoCurve;
        animated[i] = curve != kNoCurve;
        values[i] = curve != kNoCurve ? fromSamples(curve) : defaults[i];
    }
}

struct DeltaSide
{
    const ValueDelta* deltas;
    bool stop;
    float operator()(int32_t curve) const { return stop ? deltas[curve].m_Stop : deltas[curve].m_Start; }
};

// Each masked value of one kind from the curves its map names.
template<class T, class Make>
void FillMasked(uint32_t count, const int16_t* map, const bool* animated, T* values, Make make)
{
    // The map is read without a null test. That holds because BindKind marks an entry animated
    // only when its map exists and names a curve, so the mask must come from the same layer entry.
    for (uint32_t i = 0; i < count; ++i)
        if (animated[i])
            values[i] = make(map[i]);
}

void FillStartOrStop(const LayerClipEntry& entry, const ValueMask& animated, const DeltaSide& side, ValueArray& values)
{
    // The fourth lanes match those BindClipValues writes, 0 for positions and 1 for scales, so
    // later differences and ratios leave them unchanged.
    FillMasked(values.m_PositionCount, entry.positionMap.Get(), animated.m_PositionValues.Get(), values.m_PositionValues.Get(),
               [&](int16_t k) { return math::float4(side(k), side(k + 1), side(k + 2), 0.0f); });
    FillMasked(values.m_QuaternionCount, entry.rotationMap.Get(), animated.m_QuaternionValues.Get(),
               values.m_QuaternionValues.Get(),
               [&](int16_t k) { return math::float4(side(k), side(k + 1), side(k + 2), side(k + 3)); });
    FillMasked(values.m_ScaleCount, entry.scaleMap.Get(), animated.m_ScaleValues.Get(), values.m_ScaleValues.Get(),
               [&](int16_t k) { return math::float4(side(k), side(k + 1), side(k + 2), 1.0f); });
    FillMasked(values.m_FloatCount, entry.floatMap.Get(), animated.m_FloatValues.Get(), values.m_FloatValues.Get(),
               [&](int16_t k) { return side(k); });
}
}

void BindClipValues(const ValueArray& defaults, const float* samples, const LayerClipEntry& entry, uint32_t objectStride,
                    ValueArray& values, ValueMask& animated)
{
    BindKind(values.m_PositionCount, entry.positionMap.Get(), defaults.m_PositionValues.Get(), values.m_PositionValues.Get(),
             animated.m_PositionValues.Get(), [&](int16_t k) { return Samples3(samples, k, 0.0f); });
    BindKind(values.m_QuaternionCount, entry.rotationMap.Get(), defaults.m_QuaternionValues.Get(),
             values.m_QuaternionValues.Get(), animated.m_QuaternionValues.Get(),
             [&](int16_t k) { return Samples4(samples, k); });
    // A w of 1 keeps the unused lane harmless where scales are divided: its ratio is 1, and so is
    // any power of it.
    BindKind(values.m_ScaleCount, entry.scaleMap.Get(), defaults.m_ScaleValues.Get(), values.m_ScaleValues.Get(),
             animated.m_ScaleValues.Get(), [&](int16_t k) { return Samples3(samples, k, 1.0f); });
    BindKind(values.m_FloatCount, entry.floatMap.Get(), defaults.m_FloatValues.Get(), values.m_FloatValues.Get(),
             animated.m_FloatValues.Get(), [&](int16_t k) { return samples[k]; });
    BindKind(values.m_IntCount, entry.intMap.Get(), defaults.m_IntValues.Get(), values.m_IntValues.Get(),
             animated.m_IntValues.Get(), [&](int16_t k) { return SelectObject(entry, objectStride, samples[k]); });
}

void ClipStartStopValues(const ClipMuscleConstant& clip, const LayerClipEntry& entry, const ValueMask& animated,
                         ValueArray& start, ValueArray& stop)
{
    // Indexed by curve without a bounds test; CheckClipMuscleConstant reports a clip with fewer
    // pairs than curves. Entries outside the mask are not written in either array.
    const ValueDelta* const deltas = clip.m_ValueArrayDelta.Get();
    FillStartOrStop(entry, animated, DeltaSide{deltas, false}, start);
    FillStartOrStop(entry, animated, DeltaSide{deltas, true}, stop);
}

void SubtractReferenceValues(const ValueArray& reference, ValueArray& values, const ValueMask& animated)
{
    for (uint32_t i = 0; i < values.m_PositionCount; ++i)
        if (animated.m_PositionValues[i])
            values.m_PositionValues[i] = values.m_PositionValues[i] - reference.m_PositionValues[i];
    for (uint32_t i = 0; i < values.m_QuaternionCount; ++i)
        if (animated.m_QuaternionValues[i])
            values.m_QuaternionValues[i] =
                math::normalize(math::quatMul(math::quatConj(reference.m_QuaternionValues[i]), values.m_QuaternionValues[i]));
    for (uint32_t i = 0; i < values.m_ScaleCount; ++i)
        if (animated.m_ScaleValues[i])
            values.m_ScaleValues[i] = values.m_ScaleValues[i] * math::rcp(reference.m_ScaleValues[i]);
    for (uint32_t i = 0; i < values.m_FloatCount; ++i)
        if (animated.m_FloatValues[i])
            values.m_FloatValues[i] = values.m_FloatValues[i] - reference.m_FloatValues[i];
}

void BlendLoopPose(const ValueArray& start, const ValueArray& stop, ValueArray& values, float u, const ValueMask& animated)
{
    for (uint32_t i = 0; i < values.m_PositionCount; ++i)
        if (animated.m_PositionValues[i])
            values.m_PositionValues[i] += (start.m_PositionValues[i] - stop.m_PositionValues[i]) * u;
    for (uint32_t i = 0; i < values.m_QuaternionCount; ++i)
    {
        if (!animated.m_QuaternionValues[i])
            continue;
        // The turn from stop to start, applied on the right, so at u = 1 a value equal to stop
        // lands on start.
        const math::float4 d = math::quatMul(math::quatConj(stop.m_QuaternionValues[i]), start.m_QuaternionValues[i]);
        // Scaling x, y and z but not w scales the tangent of the half angle, not the angle: half
        // of a 90 degree turn comes out as about 53 degrees. Normalising also removes any length
        // the unnormalised start and stop values brought in.
        const math::float4 part = math::normalize(math::float4(d.x * u, d.y * u, d.z * u, d.w));
        values.m_QuaternionValues[i] = math::normalize(math::quatMul(values.m_QuaternionValues[i], part));
    }
    for (uint32_t i = 0; i < values.m_ScaleCount; ++i)
    {
        if (!animated.m_ScaleValues[i])
            continue;
        // The seam is a ratio here and its share a power: start 1 and stop 4 give 0.25, which at u
        // = 0.5 multiplies the value by 0.5.
        const math::float4 r = start.m_ScaleValues[i] * math::rcp(stop.m_ScaleValues[i]);
        const float lanes[4] = {r.x, r.y, r.z, r.w};
        float scaled[4];
        for (int lane = 0; lane < 4; ++lane)
            scaled[lane] = SignBit(lanes[lane]) * std::pow(std::fabs(lanes[lane]), u);
        values.m_ScaleValues[i] = values.m_ScaleValues[i] * math::float4(scaled[0], scaled[1], scaled[2], scaled[3]);
    }
    for (uint32_t i = 0; i < values.m_FloatCount; ++i)
        if (animated.m_FloatValues[i])
            values.m_FloatValues[i] += (start.m_FloatValues[i] - stop.m_FloatValues[i]) * u;
}
}
