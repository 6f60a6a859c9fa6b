#pragma once

#include <cstdint>

#include "Runtime/Graphics/TextureFormat.h"

// Decodes a compressed image of width x height pixels into RGBA32 rows of destinationWidth
// pixels, cut to destinationWidth x destinationHeight: PVRTC (30..33) and the three 4x4 block
// formats 45..47. The source holds CalculateImageSize(width, height, format) bytes. Every other
// format returns false and writes nothing.
bool DecodeCompressedImage(TextureFormat format, int width, int height, const uint8_t* source, int destinationWidth,
                           int destinationHeight, uint8_t* destination);
