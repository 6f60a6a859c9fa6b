#pragma once

#include <cstdint>

#include "Platform/Media/PixelBuffer.h"

// Where a camera frame may be copied to: the texture's CPU copy, rows `rowLength` pixels apart.
struct VideoImageDestination
{
    uint32_t* pixels = nullptr;
    int rowLength = 0;
    int rows = 0;
};

// Sets the frame's size; with a destination, copies the frame into it bottom row first (the
// frame's last row becomes the destination's first). The destination's row length must be the
// one the frame's width asks for (its width, plus one for the edge padding when textures must be
// powers of two and the width is not one) and it must hold all the frame's rows; a frame of
// another size is not copied, so that the texture can be set up anew for it. Returns whether
// pixels were copied.
bool CopyPixelBufferToImage(const PixelBuffer& frame, unsigned& width, unsigned& height,
                            const VideoImageDestination& destination);
