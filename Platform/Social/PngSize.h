#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

struct PngSize
{
    int width = 0;
    int height = 0;
};

// The picture size in a PNG file's header chunk; none when the bytes do not start with the PNG
// signature and a header chunk, or the size is 0 or above 2^31 - 1.
std::optional<PngSize> ReadPngSize(const uint8_t* bytes, size_t size);
