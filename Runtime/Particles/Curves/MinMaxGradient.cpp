/*
 * Blends colours as packed integers: BlendColor serves both the random modes of Evaluate and the
 * spans of a baked gradient in EvaluatePrepared. PrepareForEvaluation bakes the gradients that
 * EvaluatePrepared reads.
 */
#include "Runtime/Particles/Curves/MinMaxGradient.h"

#include <algorithm>

ColorRGBA32 BlendColor(ColorRGBA32 a, ColorRGBA32 b, uint32_t w)
{
    const uint32_t wa = a.GetUInt32();
    const uint32_t wb = b.GetUInt32();
    // The mask drops the fraction and any borrow left by a falling channel: 200 to 100 at w = 128
    // gives 150.
    const uint32_t redBlue = ((wa & 0x00FF00FFu) + ((((wb & 0x00FF00FFu) - (wa & 0x00FF00FFu)) * w) >> 8)) & 0x00FF00FFu;
    // These channels sit in the high byte of each half, so the product with w lands in place
    // without a shift back.
    const uint32_t greenAlpha = ((((wb >> 8) & 0x00FF00FFu) - ((wa & 0xFF00FF00u) >> 8)) * w + (wa & 0xFF00FF00u)) & 0xFF00FF00u;
    return ColorRGBA32(redBlue | greenAlpha);
}

ColorRGBA32 EvaluatePrepared(const OptimizedGradient& prepared, float time)
{
    const int n = prepared.count;
    if (n < 2)
        return ColorRGBA32(0xFFFFFFFFu);
    const uint32_t t = std::min(prepared.times[n - 1], std::max(prepared.times[0], static_cast<uint32_t>(GradientTimeToFraction(time))));
    for (int k = 0; k + 1 < n; ++k)
    {
        // t is at least times[k] here, by the clamp for k = 0 and by the previous failed test for
        // later k, so the unsigned subtraction below cannot wrap.
        if (prepared.times[k + 1] >= t)
        {
            // The baked reciprocal of the span ending at k + 1.
            const uint32_t weight = ((t - prepared.times[k]) * prepared.reciprocals[k + 1]) >> 16;
            return BlendColor(prepared.colors[k], prepared.colors[k + 1], weight);
        }
    }
    return ColorRGBA32(0xFFFFFFFFu);
}

ColorRGBA32 MinMaxGradient::Evaluate(float time, uint32_t randomByte) const
{
    switch (minMaxState)
    {
    case kMinMaxGradientColor:
        return maxColor;
    case kMinMaxGradientGradient:
        return maxGradient.Evaluate(time);
    case kMinMaxGradientRandomBetweenColors:
        // The byte stops at 255, one short of a full weight: a channel going from 0 to 255 reaches
        // 254.
        return BlendColor(minColor, maxColor, randomByte);
    default:
        return BlendColor(minGradient.Evaluate(time), maxGradient.Evaluate(time), randomByte);
    }
}

void MinMaxGradient::PrepareForEvaluation(OptimizedGradient& max, OptimizedGradient& min) const
{
    maxGradient.Bake(max);
    if (minMaxState == kMinMaxGradientRandomBetweenGradients)
        minGradient.Bake(min);
}
