/*
 * Mixes animated values in two stages: several weighted sources into one array, and then a layer's
 * array onto a running result. Both go slot by slot under a mask and leave unmasked slots alone.
 * Rotations are turned to a common side before they are added, because q and -q are the same
 * rotation, and scales are combined through powers of their magnitudes. In the layer stage the
 * untouched flags carry state from one call to the next, so the layers must come in order from the
 * lowest up.
 */
#include "Runtime/Animation/Eval/Values/ValueBlend.h"

#include <cmath>

namespace velmoro
{
using math::float4;

namespace
{
// -1 for a negative value, +1 otherwise (also for -0).
float Sign(float value)
{
    return value < 0.0f ? -1.0f : 1.0f;
}

// One scale component brought into a weighted geometric mean: sign(s)·|a|·|s|^w.
float ScaleStep(float accumulated, float scale, float weight)
{
    // Taking the magnitude of the accumulator drops its earlier sign, so the last call decides it.
    // Starting from 1, scale 4 at weight 0.5 gives 2, and scale -9 at weight 0.5 then gives -(2 ·
    // 3) = -6. A weight of 0 leaves the magnitude as it is but still sets the sign.
    return Sign(scale) * std::fabs(accumulated) * std::pow(std::fabs(scale), weight);
}

float4 ScaleStep(const float4& accumulated, const float4& scale, float weight)
{
    return float4(ScaleStep(accumulated.x, scale.x, weight), ScaleStep(accumulated.y, scale.y, weight),
                  ScaleStep(accumulated.z, scale.z, weight), ScaleStep(accumulated.w, scale.w, weight));
}

// a + w·q with q turned to a's side.
float4 AlignedAdd(const float4& accumulated, const float4& q, float weight)
{
    // A dot product of 0 keeps q as it is. That is the case for the zero vector a blend starts
    // from, so the first weighted source fixes the side for the later ones.
    const float side = math::dot(accumulated, q) < 0.0f ? -1.0f : 1.0f;
    return accumulated + q * (side * weight);
}

// Σ wₖ·vₖ over the sources' values that `read` picks, positions and floats alike; 0 without
// sources. A single source of weight 1 gives its value bit for bit.
template<class T, class Read>
T WeightedSum(const ValueArray* const* sources, const float* weights, uint32_t count, Read read)
{
    if (count == 0)
        return T();
    // Starts from the first product rather than from T(), since adding 0 would turn a -0 into +0.
    T sum = read(*sources[0]) * weights[0];
    for (uint32_t k = 1; k < count; ++k)
        sum = sum + read(*sources[k]) * weights[k];
    return sum;
}

// The override blend of one scale component: the magnitudes' weighted geometric mean with the
// sign of the layer above a weight of 0.5 and of the base otherwise.
float OverrideScale(float base, float layer, float weight)
{
    // With base 16 and layer -1, a weight of 0.25 gives 16^0.75 · 1 = 8 with the base's sign, and
    // a weight of 0.75 gives 16^0.25 · 1 = 2 with the layer's sign, so -2.
    const float sign = weight > 0.5f ? Sign(layer) : Sign(base);
    return sign * (std::pow(std::fabs(base), 1.0f - weight) * std::pow(std::fabs(layer), weight));
}

float AdditiveScale(float base, float layer, float weight)
{
    // A negative layer value flips the base's sign, and the flip itself is not weighted: base 3
    // and layer -4 at weight 0.5 give 3 · -1 · 2 = -6.
    return base * Sign(layer) * std::pow(std::fabs(layer), weight);
}

// For each slot of one kind in the layer's mask: the base is the default while no lower layer
// has written the slot, else the result; the slot takes blend(base, layer value) and is written.
template<class T, class Blend>
void BlendLayerKind(uint32_t count, const OffsetPtr<T>& defaults, const OffsetPtr<T>& layer, const OffsetPtr<bool>& mask,
                    const OffsetPtr<T>& result, const OffsetPtr<bool>& untouched, Blend blend)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        if (!mask[i])
            continue;
        const T base = untouched[i] ? defaults[i] : result[i];
        result[i] = blend(base, layer[i]);
        untouched[i] = false;
    }
}
}

void BlendValueArrays(const ValueArray* defaults, ValueArray& destination, const ValueMask& mask,
                      const ValueArray* const* sources, const float* weights, uint32_t count)
{
    // The weights are used as given, not normalised. With 0.5 and 0.25 the remaining 0.25 goes to
    // the default; with 1 and 1 the default stays out and a position becomes the plain sum of both
    // sources.
    float total = 0.0f;
    for (uint32_t k = 0; k < count; ++k)
        total += weights[k];
    const bool fillFromDefault = total < 1.0f;
    const float rest = 1.0f - total;

    for (uint32_t i = 0; i < destination.m_PositionCount; ++i)
    {
        if (!mask.m_PositionValues[i])
            continue;
        float4 r = WeightedSum<float4>(sources, weights, count, [i](const ValueArray& v) { return v.m_PositionValues[i]; });
        if (fillFromDefault)
            r = r + (defaults != nullptr ? defaults->m_PositionValues[i] : float4()) * rest;
        destination.m_PositionValues[i] = r;
    }
    for (uint32_t i = 0; i < destination.m_FloatCount; ++i)
    {
        if (!mask.m_FloatValues[i])
            continue;
        float r = WeightedSum<float>(sources, weights, count, [i](const ValueArray& v) { return v.m_FloatValues[i]; });
        if (fillFromDefault)
            r = r + (defaults != nullptr ? defaults->m_FloatValues[i] : 0.0f) * rest;
        destination.m_FloatValues[i] = r;
    }
    for (uint32_t i = 0; i < destination.m_QuaternionCount; ++i)
    {
        if (!mask.m_QuaternionValues[i])
            continue;
        float4 a;
        for (uint32_t k = 0; k < count; ++k)
            a = AlignedAdd(a, sources[k]->m_QuaternionValues[i], weights[k]);
        if (fillFromDefault)
            a = AlignedAdd(a, defaults != nullptr ? defaults->m_QuaternionValues[i] : math::quatIdentity(), rest);
        // The sum's length is divided out, so once W reaches 1 only the ratio of the weights
        // matters for a rotation.
        destination.m_QuaternionValues[i] = math::normalize(a);
    }
    for (uint32_t i = 0; i < destination.m_ScaleCount; ++i)
    {
        if (!mask.m_ScaleValues[i])
            continue;
        // 1 is the neutral start for a product, as the zero vector is for the sums above.
        float4 a(1.0f);
        for (uint32_t k = 0; k < count; ++k)
            a = ScaleStep(a, sources[k]->m_ScaleValues[i], weights[k]);
        // The default enters last, so whenever W is below 1 it supplies the sign of each
        // component.
        if (fillFromDefault)
            a = ScaleStep(a, defaults != nullptr ? defaults->m_ScaleValues[i] : float4(1.0f), rest);
        destination.m_ScaleValues[i] = a;
    }
    // Without sources there is no heaviest one to read, so integers keep their previous values,
    // while the masked slots of the other kinds have already become the default.
    if (count == 0)
        return;
    uint32_t heaviest = 0;
    for (uint32_t k = 1; k < count; ++k)
    {
        // Weights 0.4, 0.4, 0.2 select source 0, because an equal weight does not replace the
        // current choice.
        if (weights[k] > weights[heaviest])
            heaviest = k;
    }
    for (uint32_t i = 0; i < destination.m_IntCount; ++i)
    {
        if (mask.m_IntValues[i])
            destination.m_IntValues[i] = sources[heaviest]->m_IntValues[i];
    }
}

// Called once per layer with the same result and untouched mask. The flags must be set beforehand
// for slots that nothing has written yet. Even at a weight of 0 a masked slot counts as written
// afterwards.
void BlendLayerValues(const ValueArray& defaults, const ValueArray& layerValues, const ValueMask& layerMask, float weight,
                      bool additive, ValueArray& result, ValueMask& untouched)
{
    // Copying avoids the rounding of b + (v - b) at a weight of 1, and keeps larger weights from
    // running past the layer's value. Additive layers never copy, so for them a weight above 1
    // amplifies.
    const bool copy = !additive && weight >= 1.0f;
    const bool takeLayer = weight > 0.5f;

    BlendLayerKind(result.m_PositionCount, defaults.m_PositionValues, layerValues.m_PositionValues, layerMask.m_PositionValues,
                   result.m_PositionValues, untouched.m_PositionValues, [&](const float4& b, const float4& v) {
                       return copy ? v : (additive ? b + v * weight : b + (v - b) * weight);
                   });
    BlendLayerKind(result.m_QuaternionCount, defaults.m_QuaternionValues, layerValues.m_QuaternionValues,
                   layerMask.m_QuaternionValues, result.m_QuaternionValues, untouched.m_QuaternionValues,
                   [&](const float4& b, const float4& v) {
                       // Shrinking x, y and z against w reduces the angle, and normalising
                       // restores unit length: (0.6, 0, 0, 0.8) at weight 0.5 becomes (0.3, 0, 0,
                       // 0.8) and then about (0.351, 0, 0, 0.936).
                       if (additive)
                           return math::quatMul(b, math::normalize(float4(v.x * weight, v.y * weight, v.z * weight, v.w)));
                       // Turning v to the base's side makes the blend take the shorter way round;
                       // a copy keeps v's own sign.
                       return copy ? v : math::normalize(b + ((math::dot(b, v) < 0.0f ? -v : v) - b) * weight);
                   });
    BlendLayerKind(result.m_ScaleCount, defaults.m_ScaleValues, layerValues.m_ScaleValues, layerMask.m_ScaleValues,
                   result.m_ScaleValues, untouched.m_ScaleValues, [&](const float4& b, const float4& v) {
                       if (additive)
                           return float4(AdditiveScale(b.x, v.x, weight), AdditiveScale(b.y, v.y, weight),
                                         AdditiveScale(b.z, v.z, weight), AdditiveScale(b.w, v.w, weight));
                       return copy ? v
                                   : float4(OverrideScale(b.x, v.x, weight), OverrideScale(b.y, v.y, weight),
                                            OverrideScale(b.z, v.z, weight), OverrideScale(b.w, v.w, weight));
                   });
    BlendLayerKind(result.m_FloatCount, defaults.m_FloatValues, layerValues.m_FloatValues, layerMask.m_FloatValues,
                   result.m_FloatValues, untouched.m_FloatValues, [&](float b, float v) {
                       // With base 2, layer 6 and weight 0.25, an override gives 1.5 + 1.5 = 3 and
                       // an additive layer gives 2 + 1.5 = 3.5.
                       return copy ? v : (additive ? b + weight * v : (1.0f - weight) * b + weight * v);
                   });
    // Integers are replaced, never added, even in an additive layer. A weight of exactly 0.5 keeps
    // the base.
    BlendLayerKind(result.m_IntCount, defaults.m_IntValues, layerValues.m_IntValues, layerMask.m_IntValues, result.m_IntValues,
                   untouched.m_IntValues, [&](int32_t b, int32_t v) { return copy || takeLayer ? v : b; });
}
}
