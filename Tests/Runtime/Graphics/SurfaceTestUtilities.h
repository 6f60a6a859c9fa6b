/*
 * Builds test pixels and converts between byte vectors and 16-bit or 32-bit words. TestPixels owns
 * the bytes, and Surface() and Image() describe them to the code under test with the same size,
 * format and row length. The word helpers use little-endian order whatever the host.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Graphics/Image/BlitSurface.h"
#include "Runtime/Graphics/Image/ImageRef.h"
#include "Runtime/Graphics/TextureFormat.h"

// Pixel storage for blitter and image tests: tightly packed rows of one texture format.
struct TestPixels
{
    TestPixels(int width, int height, int format, std::vector<uint8_t> bytes = {})
        : width(width), height(height), format(format), bytes(std::move(bytes))
    {
        // Missing bytes are filled with zero and surplus ones dropped. The this-> is needed
        // because the parameter of the same name has been moved from.
        this->bytes.resize(static_cast<size_t>(width) * height * TextureFormatBytesPerPixel(static_cast<TextureFormat>(format)));
    }

    int RowBytes() const { return width * TextureFormatBytesPerPixel(static_cast<TextureFormat>(format)); }
    BlitSurface Surface()
    {
        PixelFormat pixelFormat;
        PixelFormatForTextureFormat(pixelFormat, static_cast<TextureFormat>(format));
        BlitSurface surface;
        // The surface points into bytes, so it is valid only while this object lives and the
        // vector is not reallocated.
        InitBlitSurface(surface, width, height, RowBytes(), pixelFormat, bytes.data());
        return surface;
    }
    ImageRef Image() { return ImageRef(static_cast<TextureFormat>(format), width, height, RowBytes(), bytes.data()); }

    int width;
    int height;
    int format;
    std::vector<uint8_t> bytes;
};

inline std::vector<uint8_t> Words16(std::initializer_list<uint16_t> words)
{
    std::vector<uint8_t> bytes;
    for (uint16_t word : words)
    {
        bytes.push_back(static_cast<uint8_t>(word));
        bytes.push_back(static_cast<uint8_t>(word >> 8));
    }
    return bytes;
}

inline uint16_t Word16(const std::vector<uint8_t>& bytes, size_t index)
{
    return static_cast<uint16_t>(bytes[index * 2] | (bytes[index * 2 + 1] << 8));
}

inline uint32_t Word32(const std::vector<uint8_t>& bytes, size_t index)
{
    // The top byte is widened first because a value of 0x80 or more shifted by 24 would not fit in
    // an int.
    return bytes[index * 4] | (bytes[index * 4 + 1] << 8) | (bytes[index * 4 + 2] << 16) |
           (static_cast<uint32_t>(bytes[index * 4 + 3]) << 24);
}

inline std::vector<uint8_t> Words32(std::initializer_list<uint32_t> words)
{
    std::vector<uint8_t> bytes;
    for (uint32_t word : words)
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(word >> (8 * i)));
    return bytes;
}
