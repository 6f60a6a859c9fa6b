#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Graphics/TextureFormat.h"

// Decodes the DXT1, DXT3 or DXT5 blocks covering a width x height region into 32-bit pixels
// (bytes r, g, b, a) of a destination of destinationWidth x destinationHeight pixels; pixels
// outside the destination are skipped. Source rows hold ceil(width / 4) blocks. A source
// shorter than its blocks or another format is refused with a logged error (false, nothing
// written).
bool DecompressBlocks(TextureFormat format, int width, int height, const uint8_t* source, size_t sourceSize,
                      int destinationWidth, int destinationHeight, uint8_t* destination);
