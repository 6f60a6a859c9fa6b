/*
 * Rejects a terrain's settings when a quantity is NaN or the density lies outside 0..1.
 */
#include "Runtime/Terrain/TerrainSettings.h"

#include <cmath>

bool TerrainSettings::IsValid() const
{
    for (const float quantity : {heightmapPixelError, basemapDistanceMetres, treeDistanceMetres,
                                 treeBillboardDistanceMetres, treeCrossFadeLengthMetres, detailObjectDistanceMetres})
        if (std::isnan(quantity))
            return false;
    // A NaN density fails both comparisons, so the loop above need not list it.
    return detailObjectDensity >= 0.0f && detailObjectDensity <= 1.0f;
}
