#pragma once

#include <cstddef>

#include "Runtime/Graphics/Image/ImageDecodeTarget.h"

// Decoders of JPEG and PNG files held in memory. Each returns false without a word for data
// that is not of its kind, and logs why when data of its kind cannot be decoded.

// A JPEG of 1 or 3 components becomes an RGB24 image, the picture's top row last.
bool DecodeJPEGIntoImage(ImageDecodeTarget& target, const void* data, size_t size);

// A PNG of any kind becomes an ARGB32 image (16-bit samples stripped, palettes, grey and
// transparency expanded, opaque alpha added, gamma corrected), the picture's top row last.
bool DecodePNGIntoImage(ImageDecodeTarget& target, const void* data, size_t size);

// Tries JPEG, then PNG. When neither decodes, the target gets the 8 x 8 RGB24 placeholder
// picture (a red question mark on white), the failure is logged and false returned.
bool LoadImageFromMemory(ImageDecodeTarget& target, const void* data, size_t size);
