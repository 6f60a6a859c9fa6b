/*
 * Keeps preferences in a dictionary in memory and merges or writes them to their file on
 * Synchronize. ReadFile decides at construction whether the file may be replaced. If it may not,
 * the setters also record which keys changed, and Synchronize first has ReadBeforeReplacing read
 * the file again and lay those changes over its contents. One shared instance is created on first
 * use and dropped by ReleaseStandardUserDefaults, which does not save, so pending changes need a
 * Synchronize before it.
 */
#include "Platform/UserDefaults/UserDefaults.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Platform/UserDefaults/AtomicFileWrite.h"
#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Files/File.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Files/SystemFolders.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
constexpr const char* kDamagedCopySuffix = ".damaged";
// Damaged copies kept: the newest as "<path>.damaged", older ones as "<path>.damaged.1" and on.
constexpr int kKeptDamagedCopies = 5;

// The copy passed in already ends in ".damaged": age 0 gives that name itself, age 2 gives
// "<path>.damaged.2".
EngineString DamagedCopyName(const EngineString& copy, int age)
{
    return age == 0 ? copy : copy + FormatString(".%d", age).c_str();
}

// Makes room for a new newest copy: each kept copy moves one age up, the oldest goes. False,
// with the error, when a copy's name is taken by something that is not a regular file or a move
// fails.
bool AgeDamagedCopies(const EngineString& copy, EngineString& error)
{
    // Runs from old to new so that each move goes to a name already vacated. With five copies
    // kept, 3 moves over 4, which drops the oldest, then 2 to 3, 1 to 2 and 0 to 1, leaving the
    // unnumbered name free.
    for (int age = kKeptDamagedCopies - 2; age >= 0; --age)
    {
        const EngineString from = DamagedCopyName(copy, age);
        if (!FileExists(from))
        {
            if (DirectoryExists(from))
            {
                error = FormatString("'%s' is a folder", from.c_str());
                return false;
            }
            continue;
        }
        const EngineString to = DamagedCopyName(copy, age + 1);
        if (rename(from.c_str(), to.c_str()) != 0)
        {
            error = FormatString("moving '%s' to '%s' failed: %s", from.c_str(), to.c_str(), std::strerror(errno));
            return false;
        }
    }
    return true;
}

OwnedPtr<UserDefaults, kMemUtility> s_StandardUserDefaults;

const RegisterInitCleanupCallbacks s_StandardUserDefaultsCleanup(nullptr, &ReleaseStandardUserDefaults, 0);
}

UserDefaults::UserDefaults(std::string_view path) : m_Path(path.data(), path.size())
{
    m_MayReplaceFile = ReadFile(m_Values);
}

bool UserDefaults::ReadFile(UserDefaultsDictionary& values) const
{
    values.clear();
    // No path or no file counts as success with empty values: there is nothing a later save could
    // destroy.
    if (m_Path.empty() || !FileExists(m_Path))
        return true;
    EngineString bytes;
    if (!ReadStringFromFile(&bytes, m_Path))
    {
        ErrorString(FormatString("The preferences file '%s' could not be read; it is left as it is and the preferences "
                                 "start empty.", m_Path.c_str()).c_str());
        return false;
    }
    EngineString problem;
    const UserDefaultsDecodeResult result = DecodeUserDefaults(bytes, values, problem);
    if (result == kUserDefaultsDecoded)
        return true;
    const EngineString what = result == kUserDefaultsForeignFile
                                  ? FormatString("'%s' is not a preferences file (%s)", m_Path.c_str(), problem.c_str())
                                  : FormatString("The preferences file '%s' is damaged (%s)", m_Path.c_str(), problem.c_str());
    const EngineString copy = m_Path + kDamagedCopySuffix;
    EngineString error;
    // Ageing comes first because the write would otherwise replace the newest copy. Either failure
    // leaves its reason in error and the original file untouched.
    if (!AgeDamagedCopies(copy, error) || !WriteFileAtomically(copy, bytes.data(), bytes.size(), error))
    {
        ErrorString(FormatString("%s and could not be kept (%s); it is left as it is and the preferences start empty.",
                                 what.c_str(), error.c_str()).c_str());
        return false;
    }
    ErrorString(FormatString("%s; it is kept as '%s' and the preferences start empty.", what.c_str(), copy.c_str()).c_str());
    // True although decoding failed: the bytes now exist in the copy, so the original may be
    // overwritten.
    return true;
}

// The keys are needed only while the file is unread; afterwards m_Values is the complete content
// and the flag alone is enough.
void UserDefaults::NoteChange(std::string_view key)
{
    m_Changed = true;
    if (!m_MayReplaceFile)
        m_ChangedKeys.emplace(key);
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
    NoteChange(key);
}

void UserDefaults::RemoveObject(std::string_view key)
{
    const auto found = m_Values.find(key);
    if (found == m_Values.end())
        return;
    m_Values.erase(found);
    NoteChange(key);
}

void UserDefaults::RemoveAllObjects()
{
    // Empty values are not enough to return early: an unread file may still hold entries, and
    // their removal has to be remembered.
    if (m_Values.empty() && m_MayReplaceFile)
        return;
    m_Values.clear();
    m_Changed = true;
    if (!m_MayReplaceFile)
    {
        m_RemovedAll = true;
        // Clearing everything supersedes the earlier changes. Keys set from here on are noted anew
        // and applied after the removal.
        m_ChangedKeys.clear();
    }
}

// Merges by key, with m_Values deciding the outcome. Suppose the file holds a=1 and b=2, and
// meanwhile b was set to 5 and c was set and removed again: b is in m_Values and overwrites the
// stored 2, c is not and is erased from the stored values, and a=1 survives.
bool UserDefaults::ReadBeforeReplacing()
{
    UserDefaultsDictionary stored;
    if (!ReadFile(stored))
        return false;
    if (m_RemovedAll)
        stored.clear();
    for (const EngineString& key : m_ChangedKeys)
    {
        const auto changed = m_Values.find(key);
        if (changed != m_Values.end())
            stored.insert_or_assign(key, changed->second);
        else
            stored.erase(key);
    }
    // Members change only after the merge is complete, so a failed read leaves the recorded
    // changes intact for the next attempt.
    m_Values.swap(stored);
    m_ChangedKeys.clear();
    m_RemovedAll = false;
    m_MayReplaceFile = true;
    return true;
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
    else if (!m_MayReplaceFile && !ReadBeforeReplacing())
        error = "the file there could not be read, so it is not replaced";
    else
    {
        EngineString bytes;
        EncodeUserDefaults(m_Values, bytes);
        // m_Changed is cleared only after a successful write, so a failed one is tried again by
        // the next call. A merge done just before is kept and not repeated.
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
    {
        // The process starts using its preferences: a save it was killed in left its temporary.
        const EngineString path = GetStandardUserDefaultsPath();
        if (!path.empty())
            RemoveLeftoverTemporaries(path);
        // An empty path still gives a working object, but its values stay in memory and
        // Synchronize reports failure once something has changed.
        s_StandardUserDefaults = TAMSO_NEW_OWNED(UserDefaults, kMemUtility)(path);
    }
    return *s_StandardUserDefaults;
}

// References obtained from GetStandardUserDefaults must not be used after this.
void ReleaseStandardUserDefaults()
{
    DestroyOwned(s_StandardUserDefaults);
}
