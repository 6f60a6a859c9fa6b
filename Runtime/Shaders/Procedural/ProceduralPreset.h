#pragma once

#include <string>
#include <vector>

// The values of an attribute in one preset line: after the first occurrence of the name, "="
// and a double quote, the text up to the next quote split at commas. Returns the count.
int ParsePresetAttribute(const std::string& name, const std::string& line, std::vector<std::string>& values);
// "%f" of the value, independent of the C locale.
std::string FormatPresetFloat(float value);
// The number at the start of the text, independent of the C locale; false when there is none.
bool ParsePresetFloat(const std::string& text, float& value);
