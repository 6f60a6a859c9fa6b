#pragma once

#include <string_view>

#include "Runtime/Utilities/EngineString.h"

struct BundleFileDescription;

namespace DescriptionLines
{
// The lines that describe a terrain asset: "terraindata NAME", then its resolution, size,
// heights, splats and alphamap, detail resolution, details and density, tree prototypes and
// trees. Each adds to the file's last terrain asset; false with the fault for a line the format
// does not allow.
bool ParseTerrainDataLine(std::string_view keyword, std::string_view argument, BundleFileDescription& file,
                          EngineString& fault);
}
