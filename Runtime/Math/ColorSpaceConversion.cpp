/*
 * Converts single channel values between sRGB encoding and linear light, choosing a formula by
 * range.
 */
#include "Runtime/Math/ColorSpaceConversion.h"

#include <cmath>

float GammaToLinearSpace(float value)
{
    if (value <= 0.04045F)
        return value / 12.92F;
    if (value < 1.0F)
        return powf((value + 0.055F) / 1.055F, 2.4F);
    return powf(value, 2.4F);
}

float LinearToGammaSpace(float value)
{
    if (value <= 0.0F)
        return 0.0F;
    if (value <= 0.0031308F)
        return value * 12.92F;
    // The exponent is slightly below 1 / 2.4, so round trips are approximate.
    const float curve = powf(value, 0.41666F);
    if (value <= 1.0F)
        return curve * 1.055F - 0.055F;
    return curve;
}
