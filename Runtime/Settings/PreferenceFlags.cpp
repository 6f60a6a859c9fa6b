#include "Runtime/Settings/PreferenceFlags.h"

#include "Runtime/Settings/PlayerPrefs.h"

EngineString GetPreferenceString(std::string_view key)
{
    return PlayerPrefs::GetString(key);
}

void SetPreferenceString(std::string_view key, std::string_view value)
{
    PlayerPrefs::SetString(key, value);
}

bool GetPreferenceFlag(std::string_view key, bool defaultValue)
{
    const EngineString value = GetPreferenceString(key);
    if (value == "yes")
        return true;
    if (value == "no")
        return false;
    return defaultValue;
}

void SetPreferenceFlag(std::string_view key, bool flag)
{
    SetPreferenceString(key, flag ? "yes" : "no");
}
