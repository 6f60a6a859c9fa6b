#pragma once

#include <string_view>

#include "Runtime/Utilities/EngineString.h"

struct BundleFileDescription;

namespace DescriptionLines
{
// The lines that describe 2D art: sprite atlases with their camera, collision and sprites or
// pictures, and bitmap fonts. False with the fault for a line the format does not allow.
bool ParseSpriteAtlasLine(std::string_view keyword, std::string_view argument, BundleFileDescription& file,
                          EngineString& fault);
// "bitmapfont NAME TEXTURE MATERIAL PIXELSIZE".
bool ParseBitmapFontLine(std::string_view argument, BundleFileDescription& file, EngineString& fault);
}
