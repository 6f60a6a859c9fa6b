#pragma once

#include "Runtime/Serialize/Files/PPtr.h"

namespace Tamso
{
class Material;
}

// How a terrain in a scene is drawn: what scripts set on it, with the values a new terrain has.
// A distance is measured from the camera; beyond a distance the part is no longer drawn as named.
struct TerrainSettings
{
    // The parts drawn, as the editor render flags hold them; other bits are kept but draw nothing.
    enum RenderFlags : int
    {
        kRenderHeightmap = 1,
        kRenderTrees = 2,
        kRenderDetails = 4,
        kRenderAll = 7
    };

    float heightmapPixelError = 5.0f;      // pixels of screen-space error a patch may show
    int heightmapMaximumLOD = 0;           // the finest patch level drawn, 0 full detail (clamped to the levels)
    float basemapDistanceMetres = 1000.0f; // farther patches draw the base map, >= 0
    int lightmapIndex = -1;                // the lightmap of patches, trees and details; -1 none
    int lightmapSizeTexels = 1024;         // kept for scripts to read back
    float treeDistanceMetres = 5000.0f;    // no tree farther than this, >= 0
    float treeBillboardDistanceMetres = 50.0f; // farther trees are billboards, >= 0
    float treeCrossFadeLengthMetres = 5.0f;    // mesh and billboard blend over this length, >= 0
    int treeMaximumFullLODCount = 50;      // handed to the tree renderer, which keeps it
    float detailObjectDistanceMetres = 80.0f; // no detail farther than this, >= 0
    float detailObjectDensity = 1.0f;      // the share of the painted details drawn, 0 to 1
    bool castShadows = true;               // patches cast shadows
    bool drawTreesAndFoliage = true;
    PPtr<Tamso::Material> materialTemplate; // the splat materials are made from it; none: built-in
    RenderFlags editorRenderFlags = kRenderAll;

    bool HasRenderFlag(RenderFlags part) const { return (editorRenderFlags & part) != 0; }
    // Whether every quantity is a number and the density lies in 0..1. A negative distance or
    // error is a number: it draws nothing (or every patch at full detail), as a script asked.
    bool IsValid() const;
};
