#pragma once

#include <cstdint>

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Gradient.h"

// Colours in 8-bit integer arithmetic, reproduced bit for bit: particle colours are stored as
// bytes and blended again later.

// a + (b - a) * w / 256 per channel, red with blue and green with alpha in one word each; w is
// 0..256 (0 gives a, 256 gives b).
ColorRGBA32 BlendColor(ColorRGBA32 a, ColorRGBA32 b, uint32_t w);

// A baked gradient at a time: the blend of the two baked colours around it; opaque white when
// fewer than two times were baked.
ColorRGBA32 EvaluatePrepared(const OptimizedGradient& prepared, float time);

enum MinMaxGradientState : int16_t
{
    kMinMaxGradientColor = 0,
    kMinMaxGradientGradient = 1,
    kMinMaxGradientRandomBetweenColors = 2,
    kMinMaxGradientRandomBetweenGradients = 3
};

// A particle colour: a constant, a gradient over time, or a random blend of two colours or of
// two gradients.
struct MinMaxGradient
{
    Gradient maxGradient;
    Gradient minGradient;
    ColorRGBA32 minColor = ColorRGBA32(255, 255, 255, 255);
    ColorRGBA32 maxColor = ColorRGBA32(255, 255, 255, 255);
    int16_t minMaxState = kMinMaxGradientColor;

    // The colour at a normalized time with a random byte (0..255) for the random modes; any
    // state above 3 blends the two gradients.
    ColorRGBA32 Evaluate(float time, uint32_t randomByte) const;
    // Bakes maxGradient, and minGradient only for the random blend of two gradients.
    void PrepareForEvaluation(OptimizedGradient& max, OptimizedGradient& min) const;

    static const char* GetTypeString() { return "MinMaxGradient"; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(maxGradient, "maxGradient");
        transfer.Transfer(minGradient, "minGradient");
        transfer.Transfer(minColor, "minColor");
        transfer.Transfer(maxColor, "maxColor");
        transfer.Transfer(minMaxState, "minMaxState");
        transfer.Align();
    }
};
