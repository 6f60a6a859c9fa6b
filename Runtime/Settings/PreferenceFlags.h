#pragma once

#include <string_view>

#include "Runtime/Utilities/EngineString.h"

// Yes/no flags in the player preferences: the strings "yes" and "no".

// The stored string, empty when there is none.
EngineString GetPreferenceString(std::string_view key);
void SetPreferenceString(std::string_view key, std::string_view value);
// True for exactly "yes", false for exactly "no", the default for anything else.
bool GetPreferenceFlag(std::string_view key, bool defaultValue);
void SetPreferenceFlag(std::string_view key, bool flag);
