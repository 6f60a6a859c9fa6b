/*
 * Turns the terrain part of a bundle description into TerrainData assets. AddTerrainData creates
 * the asset and fills its heightmap from a PNG; the three Resolve methods later add trees, splat
 * layers and details to an existing TerrainData. Those methods look up game objects and textures
 * by name through ObjectNamed, so the named objects must be findable before they run. A failed
 * step returns the result of Fail with a message naming the terrain asset or the image file.
 */
#include <vector>

#include "Runtime/Files/File.h"
#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Runtime/Graphics/Image/ImageDecodeTarget.h"
#include "Runtime/Graphics/Image/ImageDecoding.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "Runtime/Utilities/Word.h"
#include "Tools/DataBuilder/BundleFileBuilder.h"

namespace BundleWriting
{
// Registration comes last: when the heights cannot be read, the method returns before AddAsset and
// m_TerrainDatas see the new object. Without a heights file, the heightmap stays as SetResolution
// leaves it.
bool BundleFileBuilder::AddTerrainData(const BundleTerrainData& description)
{
    TerrainData& terrainData = Produce<TerrainData>();
    terrainData.SetName(description.name.c_str());
    Heightmap& heightmap = terrainData.GetHeightmap();
    // Must precede ReadTerrainHeights, which takes the expected picture size from the heightmap's
    // width and length.
    heightmap.SetResolution(description.resolution);
    if (!description.heights.empty() && !ReadTerrainHeights(heightmap, description))
        return false;
    if (description.size)
        heightmap.SetSize(*description.size);
    AddAsset(terrainData, terrainData.GetName());
    m_TerrainDatas.push_back(&terrainData);
    return true;
}

// Decodes the whole picture first and writes the heightmap in a single SetHeights call at the end,
// so a failure on the way leaves the heights untouched.
bool BundleFileBuilder::ReadTerrainHeights(Heightmap& heightmap, const BundleTerrainData& description)
{
    const EngineString source = SourcePath(description.heights);
    EngineString bytes;
    if (!ReadStringFromFile(&bytes, source))
        return Fail(m_File, FormatString("the image file '%s' cannot be read", source.c_str()));
    ImageBuffer picture;
    ImageBufferDecodeTarget target(picture);
    if (!DecodePNGIntoImage(target, bytes.data(), bytes.size()))
        return Fail(m_File, FormatString("the image file '%s' is not a PNG file", description.heights.c_str()));
    const int width = heightmap.GetWidth();
    const int length = heightmap.GetLength();
    // The picture needs one pixel per height sample, since nothing here resamples it. The check
    // uses the decoded size, so it has to stand before the reformat, which is given the expected
    // size.
    if (picture.GetWidth() != width || picture.GetHeight() != length)
        return Fail(m_File, FormatString("the heights of the terrain asset '%s' are %d x %d pixels, not %d x %d",
                                         description.name.c_str(), picture.GetWidth(), picture.GetHeight(), width, length));
    // Brings any decoded pixel layout to four bytes per pixel with red first, which the indexing
    // by 4 * x below relies on.
    picture.ReformatIfNeeded(width, length, kTexFormatRGBA32, 0);
    dynamic_array<float> heights(size_t(width) * size_t(length), kMemTempAlloc);
    for (int y = 0; y < length; ++y)
    {
        const uint8_t* const row = picture.GetRowPtr(y);
        // Only red counts, scaled from 0..255 to 0..1. With a width of 33, the pixel x = 2, y = 1
        // is read from byte 8 of its row and stored at index 2 + 1 * 33 = 35; a red of 51 becomes
        // 0.2.
        for (int x = 0; x < width; ++x)
            heights[size_t(x) + size_t(y) * size_t(width)] = float(row[4 * x]) / 255.0f;
    }
    heightmap.SetHeights(0, 0, width, length, heights.data(), false);
    return true;
}

// Appends to the lists the tree database already holds, so prototypes added before a failing name
// remain there.
bool BundleFileBuilder::ResolveTrees(TerrainData& terrainData, const BundleTerrainData& description)
{
    TreeDatabase& trees = terrainData.GetTreeDatabase();
    for (const BundleTreePrototype& prototype : description.treePrototypes)
    {
        Object* const prefab = ObjectNamed(prototype.prefab, ClassID(GameObject));
        if (prefab == nullptr)
            return Fail(m_File, FormatString("the terrain asset '%s' names no game object of %s ('%s')",
                                             description.name.c_str(), Whose(prototype.prefab), prototype.prefab.c_str()));
        trees.GetTreePrototypes().push_back(
            TreePrototype{PPtr<Tamso::GameObject>(static_cast<Tamso::GameObject*>(prefab)), prototype.bendFactor});
    }
    for (const BundleTree& tree : description.trees)
    {
        // The index is stored as the description gives it. It matches the order of the
        // description's prototypes only if the database's prototype list was empty at the start.
        TreeInstance instance;
        instance.position = Vector3f(tree.x, 0.0f, tree.z);
        instance.widthScale = tree.widthScale;
        instance.heightScale = tree.heightScale;
        instance.color = ColorRGBA32(255, 255, 255, 255);
        instance.lightmapColor = ColorRGBA32(255, 255, 255, 255);
        instance.index = tree.prototype;
        trees.GetInstances().push_back(instance);
    }
    // The instances were added with a y of 0, because the description gives only x and z, so this
    // has to follow the loop.
    trees.RecalculateTreePositions();
    return true;
}

// Collects layers and alphamap in local lists and hands them over in one call, so a failed lookup
// leaves the splat database unchanged. Without splats, an alphamap in the description is ignored.
bool BundleFileBuilder::ResolveSplats(TerrainData& terrainData, const BundleTerrainData& description)
{
    if (description.splats.empty())
        return true;
    TerrainVector<SplatPrototype> prototypes;
    for (const BundleSplat& splat : description.splats)
    {
        Object* const texture = ObjectNamed(splat.texture, ClassID(Texture2D));
        if (texture == nullptr)
            return Fail(m_File, FormatString("the terrain asset '%s' names no texture of %s ('%s')",
                                             description.name.c_str(), Whose(splat.texture), splat.texture.c_str()));
        SplatPrototype& prototype = prototypes.emplace_back();
        prototype.texture = PPtr<Texture2D>(static_cast<Texture2D*>(texture));
        prototype.tileSize = Vector2f(splat.tileX, splat.tileZ);
    }
    TerrainVector<PPtr<Texture2D>> alphaTextures;
    // The database's own resolution holds unless an alphamap is named, whose width then replaces
    // it. One number serves both sides, hence the demand for a square texture.
    int resolution = terrainData.GetSplatDatabase().GetAlphamapResolution();
    if (!description.alphamap.empty())
    {
        Object* const found = ObjectNamed(description.alphamap, ClassID(Texture2D));
        Texture2D* const alphamap = static_cast<Texture2D*>(found);
        if (alphamap == nullptr || alphamap->GetTextureFormat() != kTexFormatARGB32 ||
            alphamap->GetPixelWidth() != alphamap->GetPixelHeight())
            return Fail(m_File, FormatString("the terrain asset '%s' names no square ARGB32 texture of %s ('%s')",
                                             description.name.c_str(), Whose(description.alphamap),
                                             description.alphamap.c_str()));
        alphaTextures.push_back(PPtr<Texture2D>(alphamap));
        resolution = alphamap->GetPixelWidth();
    }
    terrainData.GetSplatDatabase().SetStoredLayers(prototypes, alphaTextures, resolution);
    return true;
}

// A detail resolution of 0 means no details at all, whatever prototypes or density the description
// lists. Otherwise the resolution is set first and stays set even if a later lookup fails.
bool BundleFileBuilder::ResolveDetails(TerrainData& terrainData, const BundleTerrainData& description)
{
    if (description.detailResolution == 0)
        return true;
    DetailDatabase& details = terrainData.GetDetailDatabase();
    details.SetDetailResolution(description.detailResolution, description.detailResolutionPerPatch);
    TerrainVector<DetailPrototype> prototypes;
    for (const BundleDetail& detail : description.details)
    {
        Object* const texture = ObjectNamed(detail.texture, ClassID(Texture2D));
        if (texture == nullptr)
            return Fail(m_File, FormatString("the terrain asset '%s' names no texture of %s ('%s')",
                                             description.name.c_str(), Whose(detail.texture), detail.texture.c_str()));
        DetailPrototype& prototype = prototypes.emplace_back();
        prototype.prototypeTexture = PPtr<Texture2D>(static_cast<Texture2D*>(texture));
        // Equal minimum and maximum leave no range for the size to vary in.
        prototype.minWidth = prototype.maxWidth = detail.width;
        prototype.minHeight = prototype.maxHeight = detail.height;
        prototype.renderMode = detail.renderMode;
    }
    details.SetStoredPrototypes(prototypes);
    if (description.detailDensity.empty())
        return true;
    Texture2D* const density = static_cast<Texture2D*>(ObjectNamed(description.detailDensity, ClassID(Texture2D)));
    const int resolution = description.detailResolution;
    // Density is read one pixel per detail cell, so the texture must match the detail resolution
    // exactly; this also makes the pixel buffer below the right size for mip level 0.
    if (density == nullptr || density->GetTextureFormat() != kTexFormatARGB32 || density->GetPixelWidth() != resolution ||
        density->GetPixelHeight() != resolution)
        return Fail(m_File, FormatString("the terrain asset '%s' names no ARGB32 texture of %d x %d pixels of %s ('%s')",
                                         description.name.c_str(), resolution, resolution,
                                         Whose(description.detailDensity), description.detailDensity.c_str()));
    std::vector<ColorRGBA32> pixels(size_t(resolution) * size_t(resolution));
    density->GetPixels32(0, pixels.data());
    std::vector<int> counts(pixels.size());
    // Each colour channel feeds one layer: red layer 0, green 1, blue 2, alpha 3. With six
    // prototypes, layers 4 and 5 get no counts here.
    for (size_t layer = 0; layer < prototypes.size() && layer < 4; ++layer)
    {
        for (size_t i = 0; i < pixels.size(); ++i)
        {
            const ColorRGBA32& pixel = pixels[i];
            const uint8_t channels[4] = {pixel.r, pixel.g, pixel.b, pixel.a};
            // The raw byte is the count, unscaled: a red of 3 gives 3 in layer 0. Every entry is
            // overwritten per layer, so the buffer can be reused.
            counts[i] = channels[layer];
        }
        details.SetLayers(0, 0, resolution, resolution, int(layer), counts.data());
    }
    return true;
}
}
