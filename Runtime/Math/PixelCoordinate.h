#pragma once

#include <algorithm>
#include <cmath>

// Pixel coordinates a script gives (a viewport, a camera's rectangle, a rectangle to read back)
// are kept this far from the int range, NaN at 0, so that no conversion or sum of two of them
// overflows.
inline constexpr float kMostPixelCoordinate = 268435456.0f;

// Toward zero, within +-kMostPixelCoordinate; 0 for NaN.
inline int PixelCoordinate(float value)
{
    return std::isnan(value) ? 0 : static_cast<int>(std::clamp(value, -kMostPixelCoordinate, kMostPixelCoordinate));
}
