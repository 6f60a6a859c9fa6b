#pragma once

#include <string_view>
#include <utility>

#include "Runtime/Utilities/EngineString.h"

// The words and numbers of the bundle description's lines, which every kind of line reads.
namespace DescriptionLines
{
bool IsBlank(char c);
std::string_view Trim(std::string_view text);
EngineString ToEngineString(std::string_view text);
// The first word of the text, and the rest after its blanks.
std::pair<std::string_view, std::string_view> SplitWord(std::string_view text);
// A field's key and the value after it. A key whose serialized name holds blanks is quoted
// ("Fixed Timestep"); false for a quote that is not closed.
bool SplitKey(std::string_view text, std::string_view& key, std::string_view& value);
// A whole number within first..last.
bool ParseIntInRange(std::string_view text, int first, int last, int& value);
// Exactly count numbers separated by blanks.
bool ParseFloats(std::string_view text, float* values, int count);
// One number, all of the text.
bool ParseFloat(std::string_view text, float& value);
}
