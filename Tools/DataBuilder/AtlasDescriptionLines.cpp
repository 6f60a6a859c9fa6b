#include "Tools/DataBuilder/AtlasDescriptionLines.h"

#include "Runtime/Utilities/Word.h"
#include "Tools/DataBuilder/BundleDescription.h"
#include "Tools/DataBuilder/DescriptionText.h"

namespace DescriptionLines
{
namespace
{
// A picture of an atlas: its path and, optionally, its world width and height.
bool ParseAtlasPicture(std::string_view argument, BundleAtlasSprite& sprite, BundleSpriteAtlas& atlas, EngineString& fault)
{
    const auto [path, size] = SplitWord(argument);
    float values[2];
    if (path.empty() || (!size.empty() && (!ParseFloats(size, values, 2) || !(values[0] > 0.0f) || !(values[1] > 0.0f))))
    {
        fault = "'atlaspicture' needs a name, a PNG file and optionally a world width and height above 0";
        return false;
    }
    sprite.picture = ToEngineString(path);
    if (!size.empty())
    {
        sprite.worldWidth = values[0];
        sprite.worldHeight = values[1];
    }
    atlas.sprites.push_back(sprite);
    return true;
}
}

// A bitmap font: its name, page, material and pixel size.
bool ParseBitmapFontLine(std::string_view argument, BundleFileDescription& file, EngineString& fault)
{
    const auto [name, afterName] = SplitWord(argument);
    const auto [texture, afterTexture] = SplitWord(afterName);
    const auto [material, size] = SplitWord(afterTexture);
    BundleBitmapFont font;
    if (material.empty() || !ParseIntInRange(size, 4, 256, font.pixelSize))
    {
        fault = "'bitmapfont' needs a name, a texture, a material and a pixel size from 4 to 256";
        return false;
    }
    font.name = ToEngineString(name);
    font.texture = ToEngineString(texture);
    font.material = ToEngineString(material);
    file.bitmapFonts.push_back(font);
    return true;
}

// The lines that describe a sprite atlas.
bool ParseSpriteAtlasLine(std::string_view keyword, std::string_view argument, BundleFileDescription& file,
                          EngineString& fault)
{
    if (keyword == "spriteatlas")
    {
        const auto [name, rest] = SplitWord(argument);
        const auto [texture, material] = SplitWord(rest);
        if (texture.empty() || material.empty() || material.find(' ') != std::string_view::npos)
        {
            fault = "'spriteatlas' needs a name, a texture and a material";
            return false;
        }
        BundleSpriteAtlas& atlas = file.spriteAtlases.emplace_back();
        atlas.name = ToEngineString(name);
        atlas.texture = ToEngineString(texture);
        atlas.material = ToEngineString(material);
        return true;
    }
    if (file.spriteAtlases.empty())
    {
        fault = FormatString("a '%s' line must follow a 'spriteatlas' line", ToEngineString(keyword).c_str());
        return false;
    }
    BundleSpriteAtlas& atlas = file.spriteAtlases.back();
    if (keyword == "atlascamera")
    {
        float values[2];
        if (!ParseFloats(argument, values, 2) || !(values[0] > 0.0f) || !(values[1] > 0.0f))
        {
            fault = "'atlascamera' needs an orthographic size and a screen height above 0";
            return false;
        }
        atlas.orthographicSize = values[0];
        atlas.screenHeight = values[1];
        return true;
    }
    if (keyword == "atlascollision")
    {
        const auto [kind, depth] = SplitWord(argument);
        if (!ParseIntInRange(kind, 0, 2, atlas.collisionKind) || !ParseFloats(depth, &atlas.collisionDepth, 1) ||
            !(atlas.collisionDepth >= 0.0f))
        {
            fault = "'atlascollision' needs a kind from 0 to 2 and a depth of at least 0";
            return false;
        }
        return true;
    }
    const auto [name, numbers] = SplitWord(argument);
    BundleAtlasSprite sprite;
    sprite.name = ToEngineString(name);
    sprite.collisionKind = atlas.collisionKind;
    sprite.collisionDepth = atlas.collisionDepth;
    const bool picture = keyword == "atlaspicture";
    if (!atlas.sprites.empty() && atlas.sprites.front().picture.empty() == picture)
    {
        fault = "an atlas takes either 'atlassprite' or 'atlaspicture' lines, not both";
        return false;
    }
    if (picture)
        return ParseAtlasPicture(numbers, sprite, atlas, fault);
    float values[6];
    const bool sized = ParseFloats(numbers, values, 6);
    if (!sized && !ParseFloats(numbers, values, 4))
    {
        fault = "'atlassprite' needs a name, x, y, width and height in texels, and optionally a world width and height";
        return false;
    }
    for (int i = 0; i < 4; ++i)
    {
        if (values[i] < 0.0f || values[i] != static_cast<float>(static_cast<int>(values[i])) || (i >= 2 && values[i] == 0.0f))
        {
            fault = "'atlassprite' needs whole texels, a width and height above 0";
            return false;
        }
    }
    sprite.x = static_cast<int>(values[0]);
    sprite.y = static_cast<int>(values[1]);
    sprite.width = static_cast<int>(values[2]);
    sprite.height = static_cast<int>(values[3]);
    if (sized)
    {
        sprite.worldWidth = values[4];
        sprite.worldHeight = values[5];
    }
    atlas.sprites.push_back(sprite);
    return true;
}
}
