#pragma once

#include <cstdint>

#include "Runtime/Graphics/Image/PixelFormat.h"

// A raw pixel buffer as the blitter sees it; it owns nothing. Rows run top to bottom.
struct BlitSurface
{
    int32_t width;
    int32_t height;
    int32_t pitch; // bytes from the start of one row to the start of the next
    PixelFormat format;
    uint8_t* pixels; // first byte of the top row
};

inline void InitBlitSurface(BlitSurface& surface, int32_t width, int32_t height, int32_t pitch,
                            const PixelFormat& format, void* pixels)
{
    surface.width = width;
    surface.height = height;
    surface.pitch = pitch;
    surface.format = format;
    surface.pixels = static_cast<uint8_t*>(pixels);
}
