#pragma once

#include <cstdint>

#include "Runtime/Graphics/Image/PixelFormat.h"

// The masks of the standard formats, by table position; the descriptors and the fast paths
// are both built from them.
struct StandardFormatLayout
{
    bool intensity; // blue holds the intensity mask
    int bytes;
    uint32_t red;
    uint32_t green;
    uint32_t blue;
    uint32_t alpha;
};

inline constexpr StandardFormatLayout kStandardFormatLayouts[kStandardFormatCount] = {
    {true, 1, 0, 0, 0xFF, 0}, // I8
    {false, 1, 0xE0, 0x1C, 0x03, 0}, // RGB332
    {false, 2, 0xF800, 0x07E0, 0x001F, 0}, // RGB565
    {false, 3, 0xFF0000, 0x00FF00, 0x0000FF, 0}, // RGB888: memory bytes blue, green, red
    {false, 2, 0x7C00, 0x03E0, 0x001F, 0x8000}, // ARGB1555
    {false, 2, 0x0F00, 0x00F0, 0x000F, 0xF000}, // ARGB4444
    {false, 4, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, // ARGB8888: memory bytes blue, green, red, alpha
};
