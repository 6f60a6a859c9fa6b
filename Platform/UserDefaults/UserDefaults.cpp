#include "Platform/UserDefaults/UserDefaults.h"

#include "Platform/UserDefaults/AtomicFileWrite.h"
#include "Runtime/Files/File.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Files/SystemFolders.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
UserDefaults* s_StandardUserDefaults = nullptr;

const RegisterInitCleanupCallbacks s_StandardUserDefaultsCleanup(nullptr, &ReleaseStandardUserDefaults, 0);
}

UserDefaults::UserDefaults(std::string_view path) : m_Path(path.data(), path.size())
{
    Read();
}

void UserDefaults::Read()
{
    if (m_Path.empty() || !FileExists(m_Path))
        return;
    EngineString bytes;
    if (!ReadStringFromFile(&bytes, m_Path))
    {
        ErrorString(FormatString("The preferences file '%s' could not be read; starting with empty preferences.",
                                 m_Path.c_str()).c_str());
        return;
    }
    EngineString error;
    switch (DecodeUserDefaults(bytes, m_Values, error))
    {
        case kUserDefaultsDecoded:
            break;
        case kUserDefaultsForeignFile:
            ErrorString(FormatString("'%s' is not a preferences file (%s); starting with empty preferences.",
                                     m_Path.c_str(), error.c_str()).c_str());
            break;
        case kUserDefaultsDamaged:
            ErrorString(FormatString("The preferences file '%s' is damaged (%s); starting with empty preferences.",
                                     m_Path.c_str(), error.c_str()).c_str());
            break;
    }
}

const UserDefaultsValue* UserDefaults::GetObject(std::string_view key) const
{
    const auto found = m_Values.find(key);
    return found != m_Values.end() ? &found->second : nullptr;
}

void UserDefaults::SetObject(std::string_view key, const UserDefaultsValue& value)
{
    const auto found = m_Values.find(key);
    if (found != m_Values.end())
        found->second = value;
    else
        m_Values.emplace(EngineString(key.data(), key.size()), value);
    m_Changed = true;
}

void UserDefaults::RemoveObject(std::string_view key)
{
    const auto found = m_Values.find(key);
    if (found == m_Values.end())
        return;
    m_Values.erase(found);
    m_Changed = true;
}

UserDefaults::KeyList UserDefaults::GetKeys() const
{
    KeyList keys;
    keys.reserve(m_Values.size());
    for (const auto& entry : m_Values)
        keys.push_back(entry.first);
    return keys;
}

bool UserDefaults::Synchronize()
{
    if (!m_Changed)
        return true;
    EngineString error;
    if (m_Path.empty())
        error = "there is no Library folder";
    else
    {
        EngineString bytes;
        EncodeUserDefaults(m_Values, bytes);
        if (WriteFileAtomically(m_Path, bytes.data(), bytes.size(), error))
        {
            m_Changed = false;
            return true;
        }
    }
    ErrorString(FormatString("Saving the preferences to '%s' failed: %s", m_Path.c_str(), error.c_str()).c_str());
    return false;
}

EngineString GetStandardUserDefaultsPath()
{
    const EngineString library = GetLibraryFolder();
    return library.empty() ? EngineString() : AppendPathName(library, "Preferences/Tamso.defaults");
}

UserDefaults& GetStandardUserDefaults()
{
    if (s_StandardUserDefaults == nullptr)
        s_StandardUserDefaults = TAMSO_NEW(UserDefaults, kMemUtility)(GetStandardUserDefaultsPath());
    return *s_StandardUserDefaults;
}

void ReleaseStandardUserDefaults()
{
    TAMSO_DELETE(s_StandardUserDefaults, kMemUtility);
    s_StandardUserDefaults = nullptr;
}
