#pragma once

#include "Runtime/Graphics/Image/ImageRef.h"

// Blending of the six faces of a cube map along the twelve edges they share, so that the faces
// join without visible seams. Faces are n x n pixels of `components` floats, row 0 first, in
// the device's face order.

enum CubemapEdgeBlendMode
{
    kCubemapEdgeBlendNone = 0,
    kCubemapEdgeBlendLinearToEdge = 1,       // inward pixels move by t times their edge's change
    kCubemapEdgeBlendSmoothToEdge = 2,       // as 1 with smoothstep(t)
    kCubemapEdgeBlendLinearToAverage = 3,    // inward pixels move t of the way to the seam average
    kCubemapEdgeBlendSmoothToAverage = 4     // as 3 with smoothstep(t)
};

// Mode 0 or width 0 changes nothing. 1 x 1 faces all become the six-face mean; larger faces
// average the three pixels of every cube corner, then the two pixels of every seam, blending
// the min(width, n / 2) - 1 pixels inward of each seam pixel towards it.
void BlendCubemapFaceEdges(float* const faces[6], int size, int components, int mode, int width);

// One mip level of a cube map: reads the six face images (clamped 32-bit reads, bytes / 255)
// into the buffers (each at least size x size x 4 floats), blends them in mode 4 and writes
// them back (clamped).
void SmoothCubemapFaceImages(const ImageRef faces[6], int width, float* const buffers[6]);
