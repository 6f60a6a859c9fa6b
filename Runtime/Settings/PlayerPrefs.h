#pragma once

#include <string_view>

#include "Runtime/Utilities/EngineString.h"

// The player preferences: values kept between runs in the standard user defaults, under the key
// with every '@' replaced by '_'. Nothing is written to disk before Sync. Main thread only.
namespace PlayerPrefs
{
// Always true.
bool SetInt(std::string_view key, int value);
bool SetFloat(std::string_view key, float value);
bool SetString(std::string_view key, std::string_view value);

// The stored value when it has the asked kind (any integer type; a float or double; a string),
// else the default.
int GetInt(std::string_view key, int defaultValue = 0);
float GetFloat(std::string_view key, float defaultValue = 0.0f);
EngineString GetString(std::string_view key, std::string_view defaultValue = std::string_view());

bool HasKey(std::string_view key);
void DeleteKey(std::string_view key);
// Removes every key of the user defaults, those other code stored included.
void DeleteAll();
// Writes the user defaults to disk.
void Sync();
}

// The user-defaults key of a preference key.
EngineString PlayerPrefsKeyToUserDefaultsKey(std::string_view key);
