#pragma once

#include <string>
#include <vector>

#include "Runtime/Math/Color.h"

// An image drawn as text rows: '#' is opaque, any other character transparent.
struct OutlineTestImage
{
    int width = 0;
    int height = 0;
    std::vector<ColorRGBA32> pixels;

    explicit OutlineTestImage(const std::vector<std::string>& rows)
        : width(rows.empty() ? 0 : int(rows[0].size())), height(int(rows.size()))
    {
        for (const std::string& row : rows)
            for (const char c : row)
                pixels.push_back(ColorRGBA32(200, 100, 50, c == '#' ? 255 : 0));
    }

    bool Solid(int x, int y) const { return pixels[size_t(y) * width + x].a != 0; }
};
