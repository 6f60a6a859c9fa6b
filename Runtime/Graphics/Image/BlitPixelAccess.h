/*
 * Reads and writes one pixel whose byte width is a template argument, so the choice of access is
 * settled at compile time and costs no branch per pixel.
 */
#pragma once

#include <cstdint>
#include <cstring>

// Little-endian pixel words of 1 to 4 bytes; 3-byte pixels are read and written byte by byte.
template<int Bytes>
inline uint32_t LoadPixel(const uint8_t* pixel)
{
    if constexpr (Bytes == 1)
        return pixel[0];
    else if constexpr (Bytes == 2)
        return static_cast<uint32_t>(pixel[0] | (pixel[1] << 8));
    else if constexpr (Bytes == 3)
        return static_cast<uint32_t>(pixel[0] | (pixel[1] << 8) | (pixel[2] << 16));
    else
    {
        uint32_t word;
        // Copying through memcpy allows a pixel address that is not aligned to four bytes.
        std::memcpy(&word, pixel, 4);
        return word;
    }
}

template<int Bytes>
inline void StorePixel(uint8_t* pixel, uint32_t value)
{
    if constexpr (Bytes == 1)
        pixel[0] = static_cast<uint8_t>(value);
    else if constexpr (Bytes == 2)
    {
        const uint16_t half = static_cast<uint16_t>(value);
        std::memcpy(pixel, &half, 2);
    }
    else if constexpr (Bytes == 3)
    {
        // A four-byte store would overwrite the next pixel's first byte; 0x112233 is written as
        // 0x33, 0x22, 0x11.
        pixel[0] = static_cast<uint8_t>(value);
        pixel[1] = static_cast<uint8_t>(value >> 8);
        pixel[2] = static_cast<uint8_t>(value >> 16);
    }
    else
        std::memcpy(pixel, &value, 4);
}
