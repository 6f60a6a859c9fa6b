#include "Runtime/Settings/PlayerPrefs.h"

#include <algorithm>

#include "Platform/UserDefaults/UserDefaults.h"

EngineString PlayerPrefsKeyToUserDefaultsKey(std::string_view key)
{
    EngineString converted(key.data(), key.size());
    std::replace(converted.begin(), converted.end(), '@', '_');
    return converted;
}

namespace PlayerPrefs
{
namespace
{
const UserDefaultsValue* Find(std::string_view key)
{
    return GetStandardUserDefaults().GetObject(PlayerPrefsKeyToUserDefaultsKey(key));
}
}

bool SetInt(std::string_view key, int value)
{
    GetStandardUserDefaults().SetInteger(PlayerPrefsKeyToUserDefaultsKey(key), value);
    return true;
}

bool SetFloat(std::string_view key, float value)
{
    GetStandardUserDefaults().SetFloat(PlayerPrefsKeyToUserDefaultsKey(key), value);
    return true;
}

bool SetString(std::string_view key, std::string_view value)
{
    GetStandardUserDefaults().SetString(PlayerPrefsKeyToUserDefaultsKey(key), value);
    return true;
}

int GetInt(std::string_view key, int defaultValue)
{
    const UserDefaultsValue* value = Find(key);
    if (value == nullptr || value->GetKind() != UserDefaultsValue::kInteger)
        return defaultValue;
    return static_cast<int>(value->GetInteger());
}

float GetFloat(std::string_view key, float defaultValue)
{
    const UserDefaultsValue* value = Find(key);
    if (value == nullptr || value->GetKind() != UserDefaultsValue::kReal)
        return defaultValue;
    return value->GetFloat();
}

EngineString GetString(std::string_view key, std::string_view defaultValue)
{
    const UserDefaultsValue* value = Find(key);
    if (value == nullptr || value->GetKind() != UserDefaultsValue::kString)
        return EngineString(defaultValue.data(), defaultValue.size());
    return value->GetString();
}

bool HasKey(std::string_view key)
{
    return Find(key) != nullptr;
}

void DeleteKey(std::string_view key)
{
    GetStandardUserDefaults().RemoveObject(PlayerPrefsKeyToUserDefaultsKey(key));
}

void DeleteAll()
{
    GetStandardUserDefaults().RemoveAllObjects();
}

void Sync()
{
    GetStandardUserDefaults().Synchronize();
}
}
