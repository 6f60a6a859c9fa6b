#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

// The walk shared by the 4 x 4 block decoders: source checks, then block after block into
// 32-bit RGBA pixels of a destination, pixels outside it skipped.

// A decoded block: pixel (row r, column c) at entry r * 4 + c, bytes r, g, b, a.
typedef uint8_t RGBABlock[16][4];

// True when the source holds every block of a width x height image; logs why not.
bool CheckBlockSource(const char* formatName, int width, int height, size_t blockBytes, const uint8_t* source,
                      size_t sourceSize);

// Decodes the blocks covering width x height with decodeBlock(block bytes, RGBABlock&) into
// a destination of destinationWidth x destinationHeight pixels.
template<class DecodeBlock>
void DecodeBlockImage(const uint8_t* source, size_t blockBytes, int width, int height, uint8_t* destination,
                      int destinationWidth, int destinationHeight, DecodeBlock decodeBlock)
{
    const int blocksX = (width + 3) / 4;
    const int blocksY = (height + 3) / 4;
    const size_t rowBytes = static_cast<size_t>(destinationWidth) * 4;
    RGBABlock pixels;
    for (int by = 0; by < blocksY; ++by)
    {
        for (int bx = 0; bx < blocksX; ++bx, source += blockBytes)
        {
            const int left = bx * 4;
            const int top = by * 4;
            if (left >= destinationWidth || top >= destinationHeight)
                continue;
            decodeBlock(source, pixels);
            const int rows = std::min(4, destinationHeight - top);
            const size_t columnBytes = static_cast<size_t>(std::min(4, destinationWidth - left)) * 4;
            for (int row = 0; row < rows; ++row)
                std::memcpy(destination + (top + row) * rowBytes + left * 4, pixels[row * 4], columnBytes);
        }
    }
}
