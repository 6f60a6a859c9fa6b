#pragma once

#include <cstdint>

#include "Runtime/Graphics/TextureFormat.h"

// Builds the levels after the first of a mip chain stored level after level (a level of
// w x h x d pixels takes w * h * d * bytes per pixel), each from the one before with
// bilinear scaling; a volume averages pairs of slices. Compressed formats are left alone.
void GenerateMipmaps(uint8_t* data, int width, int height, int depth, TextureFormat format);
