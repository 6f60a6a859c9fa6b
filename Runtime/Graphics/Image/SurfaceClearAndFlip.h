#pragma once

#include <cstdint>

#include "Runtime/Graphics/Image/BlitSurface.h"

// Channel groups of ClearSurface.
enum ClearChannelFlags
{
    kClearColorChannels = 1, // red, green and blue, or the intensity
    kClearAlphaChannel = 2
};

// Sets the selected channels of every pixel to the colour (an ARGB8888 word: alpha in bits
// 24-31, red 16-23, green 8-15, blue 0-7) and leaves the others alone. Integer formats only.
void ClearSurface(const BlitSurface& surface, uint32_t argbColor, int channelFlags);

// Mirrors the surface vertically in place; surfaces it cannot handle are left alone.
void FlipSurfaceRows(const BlitSurface& surface);
