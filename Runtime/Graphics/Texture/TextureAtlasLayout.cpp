/*
 * Finds a place for each source by trial. LayoutTextureAtlas picks packed sizes, a pixel mode and
 * a starting atlas size, then InsertAll puts the sources into a fresh AtlasNode tree in sorted
 * order. When one does not fit, the tree is dropped and the next try uses a larger atlas or, at
 * the maximum, smaller sources. Node rectangles are copied into the placements, so these outlive
 * the tree and AtlasPlacementRect can work from them alone.
 */
#include "Runtime/Graphics/Texture/TextureAtlasLayout.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Graphics/TextureFormat.h"

namespace
{
const int kMaxShrinkSteps = 100;

int RoundUpToBlock(int value)
{
    return (value + 3) & ~3;
}

// The packed size of one side: halved until it fits the maximum.
int PackedSide(int side, int maximum, bool& shrunk)
{
    if (side <= maximum || side <= 4)
        return side;
    // Sides are halved, not fitted exactly: 1500 under a maximum of 512 goes to 750 and then 375.
    int half = side / 2;
    while (half > maximum && side > 9)
    {
        side = half;
        half = side / 2;
    }
    shrunk = true;
    return half;
}

// DXT1 holds only if all sources are DXT1, and one DXT5 source raises it to DXT5. Any other
// format, a shrunk source or a mix of sources with and without mipmaps forces uncompressed, which
// is final because the DXT5 step starts only from DXT1.
int ModeForSources(const AtlasSource* sources, int count, bool anyShrunk, bool& anyMipMaps)
{
    int mode = anyShrunk ? kAtlasUncompressed : kAtlasDXT1;
    bool allMipMaps = true;
    anyMipMaps = false;
    for (int i = 0; i < count; ++i)
    {
        if (sources[i].format == kTexFormatDXT5)
        {
            if (mode == kAtlasDXT1)
                mode = kAtlasDXT5;
        }
        else if (sources[i].format != kTexFormatDXT1)
            mode = kAtlasUncompressed;
        anyMipMaps = anyMipMaps || sources[i].hasMipMaps;
        allMipMaps = allMipMaps && sources[i].hasMipMaps;
    }
    if (anyMipMaps && !allMipMaps)
        mode = kAtlasUncompressed;
    return mode;
}

// Grows a side by doubling, never past the maximum (and from 0 to 1).
int Grow(int side, int maximum)
{
    return std::min(maximum, std::max(1, side * 2));
}

bool InsertAll(AtlasNode& root, AtlasLayout& layout, int padding)
{
    for (int index : layout.order)
    {
        AtlasPlacement& placement = layout.placements[index];
        const AtlasNode* node =
            root.Insert(placement.packedWidth, placement.packedHeight, padding, layout.mode != kAtlasUncompressed);
        if (node == nullptr)
            return false;
        placement.nodeX = node->x;
        placement.nodeY = node->y;
        placement.nodeWidth = node->width;
        placement.nodeHeight = node->height;
    }
    return true;
}
}

// A free leaf that is too large is split until a child matches. A 30 x 20 texture with padding 2
// in an unaligned 64 x 64 node first cuts off a 64 x 22 strip, as more height than width is left
// over, then a 32 x 22 piece of it, whose spare 2 x 2 counts as a fit.
AtlasNode* AtlasNode::Insert(int textureWidth, int textureHeight, int padding, bool blockAligned)
{
    if (!IsLeaf())
    {
        if (AtlasNode* node = left->Insert(textureWidth, textureHeight, padding, blockAligned))
            return node;
        return right->Insert(textureWidth, textureHeight, padding, blockAligned);
    }
    if (used)
        return nullptr;
    const float w = static_cast<float>(textureWidth);
    const float h = static_cast<float>(textureHeight);
    const float pad = static_cast<float>(padding);
    if (width - pad + 0.5f < w || height - pad + 0.5f < h)
        return nullptr;
    const float dw = width - w;
    const float dh = height - h;
    if ((dw <= 2.0f * pad && dh <= 2.0f * pad) || (blockAligned && dw < 4.0f && dh < 4.0f))
    {
        used = true;
        return this;
    }
    if (dw > dh)
    {
        int split = textureWidth + padding;
        if (blockAligned)
            split = RoundUpToBlock(split);
        // The left child gets the exact size plus padding while the right one starts at the split,
        // so block alignment can leave up to 3 unused pixels between them.
        left = TAMSO_NEW_OWNED(AtlasNode, kMemTexture)(x, y, w + pad, height);
        right = TAMSO_NEW_OWNED(AtlasNode, kMemTexture)(x + split, y, width - split, height);
    }
    else
    {
        int split = textureHeight + padding;
        if (blockAligned)
            split = RoundUpToBlock(split);
        left = TAMSO_NEW_OWNED(AtlasNode, kMemTexture)(x, y, width, h + pad);
        right = TAMSO_NEW_OWNED(AtlasNode, kMemTexture)(x, y + split, width, height - split);
    }
    return left->Insert(textureWidth, textureHeight, padding, blockAligned);
}

// Makes the node a free leaf again, since Insert never sets used on a node it splits.
void AtlasNode::FreeChildren()
{
    left.reset();
    right.reset();
}

int NextAtlasPowerOfTwo(int value)
{
    int power = value > 0 ? 1 : 0;
    while (power > 0 && power < value)
        power *= 2;
    return power;
}

bool LayoutTextureAtlas(const AtlasSource* sources, int count, int maximum, int padding, AtlasLayout& layout)
{
    maximum = std::max(maximum, 8);
    layout.placements.resize_initialized(static_cast<size_t>(count), AtlasPlacement{});
    layout.order.resize_uninitialized(static_cast<size_t>(count));
    bool anyShrunk = false;
    int64_t total = 0;
    for (int i = 0; i < count; ++i)
    {
        AtlasPlacement& placement = layout.placements[i];
        placement.packedWidth = PackedSide(sources[i].width, maximum, anyShrunk);
        placement.packedHeight = PackedSide(sources[i].height, maximum, anyShrunk);
        total += static_cast<int64_t>(placement.packedWidth) * placement.packedHeight;
        layout.order[i] = i;
    }
    layout.mode = ModeForSources(sources, count, anyShrunk, layout.anyMipMaps);
    // Equal areas keep their source order, so the same input gives the same layout.
    std::stable_sort(layout.order.begin(), layout.order.end(), [&layout](int a, int b) {
        const AtlasPlacement& pa = layout.placements[a];
        const AtlasPlacement& pb = layout.placements[b];
        return static_cast<int64_t>(pa.packedWidth) * pa.packedHeight >
               static_cast<int64_t>(pb.packedWidth) * pb.packedHeight;
    });

    // The first guess is nearly square and ignores padding: three 64 x 64 sources have area 12288,
    // root 110, width 128, 96 rows and height 128. With no area, both sides start at 0 and the
    // division is skipped.
    const int root = static_cast<int>(std::floor(std::sqrt(static_cast<double>(total))));
    int width = std::min(maximum, NextAtlasPowerOfTwo(root));
    const int64_t rows = width > 0 ? total / width : 0;
    int height = std::min<int64_t>(maximum, NextAtlasPowerOfTwo(static_cast<int>(std::min<int64_t>(rows, maximum))));

    int shrinkSteps = 0;
    while (shrinkSteps < kMaxShrinkSteps)
    {
        AtlasNode tree(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
        if (InsertAll(tree, layout, padding))
        {
            layout.width = width;
            layout.height = height;
            return true;
        }
        if (width == maximum && height == maximum)
        {
            for (AtlasPlacement& placement : layout.placements)
            {
                // Sources with a side of 4 or less keep their size; a side of 100 goes to 75, then
                // 56.
                if (placement.packedWidth > 4 && placement.packedHeight > 4)
                {
                    placement.packedWidth = placement.packedWidth * 3 / 4;
                    placement.packedHeight = placement.packedHeight * 3 / 4;
                }
            }
            // This also ends the block alignment in InsertAll for the next try.
            layout.mode = kAtlasUncompressed;
            ++shrinkSteps;
        }
        else if (width == maximum)
            height = Grow(height, maximum);
        else if (height != maximum && width >= height)
            height = Grow(height, maximum);
        else
            width = Grow(width, maximum);
    }
    // The layout's width and height are not set on this path, though its packed sizes and mode
    // have already changed.
    return false;
}

Rectf AtlasPlacementRect(const AtlasPlacement& placement, int atlasWidth, int atlasHeight)
{
    const float w = static_cast<float>(atlasWidth);
    const float h = static_cast<float>(atlasHeight);
    const float x = placement.nodeX;
    const float y = placement.nodeY;
    // Uses the packed size, not the node size, so the padding stays outside the rectangle.
    return Rectf(x / w, y / h, (static_cast<float>(placement.packedWidth) + x) / w - x / w,
                 (static_cast<float>(placement.packedHeight) + y) / h - y / h);
}
