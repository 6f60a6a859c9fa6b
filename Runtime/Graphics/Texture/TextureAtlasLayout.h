#pragma once

#include <cstdint>

#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Utilities/dynamic_array.h"

// The layout half of atlas packing: where each source goes in an atlas that grows in powers of
// two under a maximum, shrinking the sources when they cannot fit.

// A node of the space-partition tree: a leaf is free or holds one texture, an inner node has
// both children (owned).
class AtlasNode
{
public:
    AtlasNode(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}
    AtlasNode(const AtlasNode&) = delete;
    AtlasNode& operator=(const AtlasNode&) = delete;

    // The leaf that now holds a width x height texture, or null when none fits. blockAligned
    // keeps the splits on 4-pixel blocks.
    AtlasNode* Insert(int textureWidth, int textureHeight, int padding, bool blockAligned);
    void FreeChildren();
    bool IsLeaf() const { return left == nullptr; }

    OwnedPtr<AtlasNode, kMemTexture> left;
    OwnedPtr<AtlasNode, kMemTexture> right;
    float x, y, width, height;
    bool used = false;
};

// How the atlas stores its pixels.
enum AtlasPackingMode
{
    kAtlasUncompressed = 0,  // ARGB32
    kAtlasDXT1 = 1,
    kAtlasDXT5 = 2
};

struct AtlasSource
{
    int width;
    int height;
    int format;
    bool hasMipMaps;
};

struct AtlasPlacement
{
    int packedWidth;
    int packedHeight;
    float nodeX, nodeY, nodeWidth, nodeHeight;
};

struct AtlasLayout
{
    int width = 0;
    int height = 0;
    int mode = kAtlasUncompressed;
    bool anyMipMaps = false;
    // Source indices by decreasing packed area: the order of insertion and of filling.
    dynamic_array<int> order{kMemTexture};
    dynamic_array<AtlasPlacement> placements{kMemTexture};
};

// Lays the sources out under the maximum (raised to at least 8). Sizes double from an estimate,
// never past the maximum; at the maximum every source above 4 x 4 shrinks to 3/4. False after
// 100 shrink steps.
bool LayoutTextureAtlas(const AtlasSource* sources, int count, int maximum, int padding, AtlasLayout& layout);

// The normalised rectangle of a placement in the atlas.
Rectf AtlasPlacementRect(const AtlasPlacement& placement, int atlasWidth, int atlasHeight);

// The smallest power of two at or above the value; 0 for 0.
int NextAtlasPowerOfTwo(int value);
