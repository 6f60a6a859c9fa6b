/*
 * Packs several textures into one atlas and reports where each landed. PackTextures drops nulls
 * and repeats, has PackTexturesIntoAtlas lay out and fill the atlas, then spreads the resulting
 * rectangles back over the caller's list and, if asked, uploads. The layout's mode decides how
 * pixels travel: BlitLevels draws them into an uncompressed atlas, scaling where needed, while
 * CopyBlocks moves whole compressed blocks. Both walk the mip levels by halving the position and
 * size of a texture's node.
 */
#include "Runtime/Textures/TexturePacking.h"

#include <algorithm>
#include <cstring>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Image/CompressedBlockCopy.h"
#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Runtime/Graphics/Image/ImageSizes.h"
#include "Runtime/Graphics/Texture/TextureAtlasLayout.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
TextureFormat AtlasFormat(int mode)
{
    // Whatever is not one of the two compressed modes, kAtlasUncompressed included, gets ARGB32.
    switch (mode)
    {
        case kAtlasDXT1:
            return kTexFormatDXT1;
        case kAtlasDXT5:
            return kTexFormatDXT5;
        default:
            return kTexFormatARGB32;
    }
}

// Start of a level of an image's mip chain, or null when the data does not hold it.
const uint8_t* LevelData(Texture2D& texture, int level)
{
    uint8_t* const data = texture.GetRawImageData();
    if (data == nullptr)
        return nullptr;
    const TextureFormat format = texture.GetTextureFormat();
    const int width = texture.GetPixelWidth();
    const int height = texture.GetPixelHeight();
    // The levels before this one make up the offset. In an 8 x 8 DXT1 texture, level 0 has four
    // blocks of 8 bytes, so level 1 starts at byte 32 and ends at 40.
    const int64_t offset = CalculateMipChainSize(width, height, format, level);
    const int64_t end =
        offset + CalculateImageSize(CalculateMipLevelSide(width, level), CalculateMipLevelSide(height, level), format);
    return end <= texture.GetCompleteImageSize() ? data + offset : nullptr;
}

void CopyBlocks(Texture2D& atlas, Texture2D& texture, const AtlasPlacement& placement, int mode)
{
    if (texture.GetRawImageData() == nullptr)
    {
        ErrorStringWithID(FormatString("Could not read texture data for texture '%s'. Make sure that Read/Write access "
                                       "is enabled in the texture importer advanced settings\n",
                                       texture.GetName())
                              .c_str(),
                          texture.GetInstanceID());
        return;
    }
    // A DXT1 block of 4 x 4 pixels takes 8 bytes and a DXT5 block 16. This is the atlas's block
    // size, which can differ from that of the source.
    const int blockBytes = mode == kAtlasDXT1 ? 8 : 16;
    const int levels = std::min(atlas.CountMipmaps(), texture.CountMipmaps());
    int x = static_cast<int>(placement.nodeX);
    int y = static_cast<int>(placement.nodeY);
    int nodeWidth = static_cast<int>(placement.nodeWidth);
    int nodeHeight = static_cast<int>(placement.nodeHeight);
    int width = texture.GetPixelWidth();
    int height = texture.GetPixelHeight();
    int atlasWidth = atlas.GetPixelWidth();
    int atlasHeight = atlas.GetPixelHeight();
    for (int level = 0; level < levels; ++level)
    {
        const uint8_t* const source = LevelData(texture, level);
        uint8_t* const atlasLevel = const_cast<uint8_t*>(LevelData(atlas, level));
        if (source == nullptr || atlasLevel == nullptr)
            return;
        const int rowBlocks = (atlasWidth + 3) / 4;
        // Positions are turned from pixels into blocks. In a DXT5 atlas 16 pixels wide, x = 8 and
        // y = 4 give (1 * 4 + 2) * 16 = byte 96. This holds only while x and y are multiples of 4.
        uint8_t* const destination = atlasLevel + (static_cast<size_t>(y / 4) * rowBlocks + x / 4) * blockBytes;
        // Blocks are copied as they are when the formats match, and DXT1 is widened for a DXT5
        // atlas. A source of another format writes nothing.
        if (texture.GetTextureFormat() == AtlasFormat(mode))
            CopyCompressedBlocks(AtlasFormat(mode), source, width, height, destination, atlasWidth, atlasHeight - y,
                                 false);
        else if (texture.GetTextureFormat() == kTexFormatDXT1 && mode == kAtlasDXT5)
            ExpandDXT1BlocksToDXT5(source, width, height, destination, atlasWidth);
        // The next level must again start on a block boundary and cover at least one block. From x
        // = 8 it goes on at 4, but x = 4 would become 2, inside a block shared with a neighbour,
        // so the copying stops.
        if ((x / 2) % 4 != 0 || (y / 2) % 4 != 0 || nodeWidth < 8 || nodeHeight < 8)
            return;
        x /= 2;
        y /= 2;
        nodeWidth /= 2;
        nodeHeight /= 2;
        // A level smaller than 4 pixels still occupies a whole block, so the sides stop at 4.
        width = std::max(4, width / 2);
        height = std::max(4, height / 2);
        atlasWidth = std::max(4, atlasWidth / 2);
        atlasHeight = std::max(4, atlasHeight / 2);
    }
}

void BlitLevels(Texture2D& atlas, Texture2D& texture, const AtlasPlacement& placement, int padding, ImageBuffer& scratch)
{
    // Only levels that both chains have are drawn.
    const int levels = std::min(atlas.CountMipmaps(), texture.CountMipmaps());
    int x = static_cast<int>(placement.nodeX);
    int y = static_cast<int>(placement.nodeY);
    int nodeWidth = static_cast<int>(placement.nodeWidth);
    int nodeHeight = static_cast<int>(placement.nodeHeight);
    int width = placement.packedWidth;
    int height = placement.packedHeight;
    for (int level = 0; level < levels; ++level)
    {
        ImageRef atlasImage;
        if (!atlas.GetWriteImageRef(atlasImage, 0, level))
            return;
        ImageRef destination;
        // The padding is not halved along with the node. A 66 pixel node with padding 2 and a
        // packed width of 64 gives 64 pixels at level 0, but 33 - 2 = 31 of 32 at level 1. One
        // pixel is the least that is drawn.
        ClipImageRef(destination, atlasImage, x, y, std::min(std::max(nodeWidth - padding, 1), width),
                     std::min(std::max(nodeHeight - padding, 1), height));
        ImageRef source;
        // A texture whose level cannot be reached directly is drawn into the scratch image at this
        // level's packed size. The caller owns the scratch so that its memory can serve the
        // following levels and textures.
        if (!texture.GetWriteImageRef(source, 0, level))
        {
            scratch.Reinit(width, height, kTexFormatRGBA32, false);
            texture.CopyToImage(scratch, 0);
            source = scratch;
        }
        // The sizes differ when the layout shrank the texture or the padding cut into the level,
        // as in the 31 of 32 case.
        const bool sameSize =
            destination.GetWidth() == source.GetWidth() && destination.GetHeight() == source.GetHeight();
        BlitImage(destination, source, sameSize ? 0 : 2);
        x /= 2;
        y /= 2;
        nodeWidth /= 2;
        nodeHeight /= 2;
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
    }
}
}

bool PackTexturesIntoAtlas(Texture2D& atlas, const TexturePackDesc& desc, int extraInitFlags)
{
    Texture2D* const* const textures = desc.textures;
    const int count = desc.count;
    const int padding = desc.padding;
    // Every texture is dereferenced here, so the list must hold no nulls; PackTextures has removed
    // them.
    dynamic_array<AtlasSource> sources(static_cast<size_t>(count), kMemTempAlloc);
    for (int i = 0; i < count; ++i)
        sources[i] = {textures[i]->GetPixelWidth(), textures[i]->GetPixelHeight(), textures[i]->GetTextureFormat(),
                      textures[i]->UsesMipMaps()};
    AtlasLayout layout;
    // A layout that does not fit fails before the atlas is touched.
    if (!LayoutTextureAtlas(sources.data(), count, desc.maxAtlasSize, padding, layout))
        return false;
    // The rectangles are written before the atlas is allocated, so they are filled in even if that
    // allocation fails.
    for (int i = 0; i < count; ++i)
        desc.rects[i] = AtlasPlacementRect(layout.placements[i], layout.width, layout.height);

    const int flags = (layout.anyMipMaps ? Texture2D::kMipmapMask : 0) | extraInitFlags;
    if (!atlas.AllocateImage(layout.width, layout.height, AtlasFormat(layout.mode), flags, 1))
        return false;
    // Padding, gaps between nodes and levels that no source fills stay zero, as the copying below
    // writes only inside the nodes.
    std::memset(atlas.GetRawImageData(), 0, static_cast<size_t>(atlas.GetCompleteImageSize()));
    ImageBuffer scratch;
    // An entry of the order indexes the textures and the placements alike.
    for (int index : layout.order)
    {
        if (layout.mode == kAtlasUncompressed)
            BlitLevels(atlas, *textures[index], layout.placements[index], padding, scratch);
        else
            CopyBlocks(atlas, *textures[index], layout.placements[index], layout.mode);
    }
    return true;
}

bool PackTextures(Texture2D& atlas, const TexturePackDesc& desc)
{
    Texture2D* const* const textures = desc.textures;
    Rectf* const rects = desc.rects;
    const int count = desc.count;
    dynamic_array<Texture2D*> unique(kMemTempAlloc);
    // A slot links an input to its entry in the unique list: inputs A, null, B, A give the list A,
    // B and the slots 0, -1, 1, 0.
    dynamic_array<int> slots(static_cast<size_t>(std::max(count, 0)), kMemTempAlloc);
    for (int i = 0; i < count; ++i)
    {
        slots[i] = -1;
        if (textures[i] == nullptr)
        {
            rects[i] = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
            continue;
        }
        Texture2D* const* found = std::find(unique.begin(), unique.end(), textures[i]);
        // For a texture not seen before, this is the current size of the list, the very index
        // push_back gives it next. It is taken first because growing the list can invalidate the
        // iterator.
        slots[i] = static_cast<int>(found - unique.begin());
        if (found == unique.end())
            unique.push_back(textures[i]);
    }
    // With nothing but nulls the atlas keeps its present image, yet the apply step below still
    // runs.
    if (!unique.empty())
    {
        dynamic_array<Rectf> uniqueRects(unique.size(), kMemTempAlloc);
        TexturePackDesc distinct = desc;
        distinct.textures = unique.data();
        distinct.rects = uniqueRects.data();
        distinct.count = static_cast<int>(unique.size());
        // The caller's limit is lowered to what the device can hold.
        distinct.maxAtlasSize = std::min(desc.maxAtlasSize, GetGraphicsCaps().maxTextureSize);
        if (!PackTexturesIntoAtlas(atlas, distinct, desc.apply ? 0 : Texture2D::kKeepDeviceImages))
            return false;
        for (int i = 0; i < count; ++i)
        {
            // Repeated textures share one place in the atlas and so receive the same rectangle.
            if (slots[i] >= 0)
                rects[i] = uniqueRects[slots[i]];
        }
    }
    if (desc.apply)
    {
        // An uncompressed atlas has its lower levels rebuilt from level 0, while a compressed one
        // keeps the levels copied block by block.
        if (IsImageRefFormat(atlas.GetTextureFormat()))
            atlas.RebuildMipMaps();
        // The pixels are dropped after the upload, so the device copy is the only one left.
        if (desc.makeNoLongerReadable)
        {
            atlas.SetIsReadable(false);
            atlas.SetIsUnreloadable(true);
        }
        atlas.AwakeAfterLoad(kDefaultAwakeFromLoad);
    }
    return true;
}
