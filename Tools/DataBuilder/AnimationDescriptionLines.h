#pragma once

#include <string_view>

#include "Runtime/Utilities/EngineString.h"

struct BundleFileDescription;

namespace DescriptionLines
{
// The lines that describe animation: clips with their curves, keys and events, avatars, and
// animator controllers with their layers, states, parameters and transitions. Each adds to the
// file's last asset of its kind; false with the fault for a line the format does not allow.

// "rotationcurve", "positioncurve", "scalecurve" and "floatcurve".
bool IsCurveKeyword(std::string_view keyword);
bool ParseAnimationClipLine(std::string_view keyword, std::string_view argument, BundleFileDescription& file, EngineString& fault);
bool ParseAvatarLine(std::string_view keyword, std::string_view argument, BundleFileDescription& file, EngineString& fault);
bool ParseAnimatorControllerLine(std::string_view keyword, std::string_view argument, BundleFileDescription& file,
                                 EngineString& fault);
}
