#include "Tools/DataBuilder/TerrainDescriptionLines.h"

#include "Runtime/Utilities/Word.h"
#include "Tools/DataBuilder/BundleDescription.h"
#include "Tools/DataBuilder/DescriptionText.h"

namespace DescriptionLines
{
namespace
{
// "splat TEXTURE TILEX TILEZ".
bool ParseSplatLine(std::string_view argument, BundleTerrainData& terrain, EngineString& fault)
{
    const auto [texture, tiles] = SplitWord(argument);
    BundleSplat splat;
    splat.texture = ToEngineString(texture);
    float values[2];
    if (texture.empty() || !ParseFloats(tiles, values, 2) || !(values[0] > 0.0f) || !(values[1] > 0.0f))
    {
        fault = "'splat' needs a texture and its tile size (x z, above 0)";
        return false;
    }
    splat.tileX = values[0];
    splat.tileZ = values[1];
    terrain.splats.push_back(splat);
    return true;
}

// "detailresolution SAMPLES PATCH" and "detail TEXTURE WIDTH HEIGHT MODE".
bool ParseDetailLine(std::string_view keyword, std::string_view argument, BundleTerrainData& terrain, EngineString& fault)
{
    if (keyword == "detailresolution")
    {
        const auto [resolution, perPatch] = SplitWord(argument);
        if (!ParseIntInRange(resolution, 1, 4096, terrain.detailResolution) ||
            !ParseIntInRange(perPatch, 8, 1000, terrain.detailResolutionPerPatch) ||
            terrain.detailResolution % terrain.detailResolutionPerPatch != 0)
        {
            fault = "'detailresolution' needs the samples a side (1 to 4096) and a patch side (8 to 1000) that divides them";
            return false;
        }
        return true;
    }
    const auto [texture, sizes] = SplitWord(argument);
    const auto [width, rest] = SplitWord(sizes);
    const auto [height, mode] = SplitWord(rest);
    BundleDetail detail;
    detail.texture = ToEngineString(texture);
    if (texture.empty() || !ParseFloats(width, &detail.width, 1) || !ParseFloats(height, &detail.height, 1) ||
        !(detail.width > 0.0f) || !(detail.height > 0.0f) || !ParseIntInRange(mode, 0, 2, detail.renderMode))
    {
        fault = "'detail' needs a texture, its width and height (above 0) and its render mode (0 to 2)";
        return false;
    }
    terrain.details.push_back(detail);
    return true;
}

// "treeprototype PREFAB [BEND]" and "tree X Z WIDTHSCALE HEIGHTSCALE PROTOTYPE".
bool ParseTreeLine(std::string_view keyword, std::string_view argument, BundleTerrainData& terrain, EngineString& fault)
{
    if (keyword == "treeprototype")
    {
        const auto [prefab, bend] = SplitWord(argument);
        BundleTreePrototype prototype;
        prototype.prefab = ToEngineString(prefab);
        if (!bend.empty() && !ParseFloats(bend, &prototype.bendFactor, 1))
        {
            fault = "'treeprototype' needs a prefab and, optionally, its bend factor";
            return false;
        }
        terrain.treePrototypes.push_back(prototype);
        return true;
    }
    // Four numbers, then the prototype's index.
    std::string_view rest = argument;
    for (int i = 0; i < 4; ++i)
        rest = SplitWord(rest).second;
    const std::string_view numbers = Trim(argument.substr(0, argument.size() - rest.size()));
    float values[4];
    BundleTree tree;
    if (!ParseFloats(numbers, values, 4) || !ParseIntInRange(rest, 0, int(terrain.treePrototypes.size()) - 1, tree.prototype) ||
        values[0] < 0.0f || values[0] > 1.0f || values[1] < 0.0f || values[1] > 1.0f)
    {
        fault = "'tree' needs x and z from 0 to 1, the width and height scale and the index of a tree prototype of the asset";
        return false;
    }
    tree.x = values[0];
    tree.z = values[1];
    tree.widthScale = values[2];
    tree.heightScale = values[3];
    terrain.trees.push_back(tree);
    return true;
}
}

// The lines that describe a terrain asset.
bool ParseTerrainDataLine(std::string_view keyword, std::string_view argument, BundleFileDescription& file,
                          EngineString& fault)
{
    if (keyword == "terraindata")
    {
        file.terrainDatas.emplace_back().name = ToEngineString(argument);
        return true;
    }
    if (file.terrainDatas.empty())
    {
        fault = FormatString("a '%s' line must follow a 'terraindata' line", ToEngineString(keyword).c_str());
        return false;
    }
    BundleTerrainData& terrain = file.terrainDatas.back();
    if (keyword == "resolution")
    {
        if (!ParseIntInRange(argument, 33, 4097, terrain.resolution))
        {
            fault = "'resolution' needs a whole number from 33 to 4097";
            return false;
        }
        return true;
    }
    if (keyword == "size")
    {
        float values[3];
        if (!ParseFloats(argument, values, 3) || !(values[0] > 0.0f) || !(values[1] > 0.0f) || !(values[2] > 0.0f))
        {
            fault = "'size' needs three numbers above 0 (x height z)";
            return false;
        }
        terrain.size = Vector3f(values[0], values[1], values[2]);
        return true;
    }
    if (keyword == "heights")
    {
        terrain.heights = ToEngineString(argument);
        return true;
    }
    if (keyword == "splat")
        return ParseSplatLine(argument, terrain, fault);
    if (keyword == "alphamap")
    {
        terrain.alphamap = ToEngineString(argument);
        return true;
    }
    if (keyword == "detailresolution" || keyword == "detail")
        return ParseDetailLine(keyword, argument, terrain, fault);
    if (keyword == "detaildensity")
    {
        terrain.detailDensity = ToEngineString(argument);
        return true;
    }
    return ParseTreeLine(keyword, argument, terrain, fault);
}
}
