#pragma once

#include "Runtime/GfxDevice/GfxDeviceDescs.h"

// The descriptions of a texture's pixel access: the blocks its CPU copy is read and written in,
// and the reads of the current render target into it. Each starts at image 0, level 0.

// A block of one mip level of one image.
struct TexturePixelBlock
{
    int x = 0;         // the level's column of the block's first pixel
    int y = 0;         // the level's row of the block's first row
    int width = 0;     // pixels; a block of no pixels is left alone
    int height = 0;    // pixels
    int mipLevel = 0;
    int image = 0;     // the face of a cube map, 0 for a 2D texture
};

// A rectangle of the current render target read into level 0 of one image.
struct TextureReadPixelsDesc
{
    ReadbackDesc region;          // clipped to the target and to the image
    int image = 0;                // the face of a cube map, 0 for a 2D texture
    bool flipRows = false;        // the written rows are turned upside down after the read
    bool rebuildMipMaps = false;  // the lower levels of a mipmapped texture are made again from it
};
