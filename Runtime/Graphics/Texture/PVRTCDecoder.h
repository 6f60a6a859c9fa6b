#pragma once

#include <cstddef>
#include <cstdint>

// Decodes a PVRTC image of width x height pixels into RGBA32 rows of width pixels. Blocks are
// 4x4 pixels at 4 bits per pixel and 8x4 at 2 bits per pixel, at least two per axis, in
// Morton order; the source must hold PVRTCImageBytes bytes.
void DecodePVRTC(const uint8_t* source, int width, int height, bool twoBitsPerPixel, uint8_t* rgba);

// Bytes of the blocks DecodePVRTC reads for a width x height image.
size_t PVRTCImageBytes(int width, int height, bool twoBitsPerPixel);
