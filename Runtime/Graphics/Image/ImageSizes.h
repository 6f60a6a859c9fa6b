#pragma once

#include <cstdint>

#include "Runtime/Graphics/TextureFormat.h"

// Bytes of one width x height image of any texture format.
int32_t CalculateImageSize(int width, int height, TextureFormat format);

// 1 + the index of the highest set bit of the largest side (1 when all are 0 or 1).
int CalculateMipCount(int width, int height, int depth);

// One side of mip level m of a side: max(1, side >> m).
int CalculateMipLevelSide(int side, int level);

// Bytes of the first levels of a mip chain; 0 for an empty size or no levels.
int32_t CalculateMipChainSize(int width, int height, TextureFormat format, int levels);

// Bytes of the whole mip chain of a 2D image.
int32_t CalculateFullMipChainSize(int width, int height, TextureFormat format);

// Bytes of one 4 x 4 block (or larger square block) of a compressed format.
int GetCompressedBlockBytes(TextureFormat format);
