#pragma once

#include "Runtime/Graphics/Image/BlitSurface.h"

enum BlitScaleMode
{
    kBlitNoScaling = 0,
    kBlitPointSampling = 1,
    kBlitBilinearFiltering = 2
};

// Copies the source into the destination, converting between integer formats and scaling
// with point sampling or bilinear filtering (any other scaleMode acts as none). Without
// scaling the copy covers the common top-left area; with scaling the whole destination.
// Failures are logged; nothing is returned.
void BlitSurfaces(const BlitSurface& destination, const BlitSurface& source, int scaleMode);
