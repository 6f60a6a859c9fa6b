#pragma once

#include <set>
#include <string_view>
#include <vector>

#include "Platform/UserDefaults/UserDefaultsFormat.h"

// The application's user defaults: typed values by key, kept in memory and written to their file
// (the format of UserDefaultsFormat.h) only by Synchronize, atomically. Main thread only.
class UserDefaults
{
public:
    typedef std::vector<EngineString, stl_allocator<EngineString, kMemUtility>> KeyList;

    // Reads the file at path. A missing file gives empty defaults. A damaged or foreign one is
    // reported and copied to "<path>.damaged", the earlier copies moving to "<path>.damaged.1"
    // and on (the last five copies stay); the defaults start empty and the next Synchronize
    // replaces the file. A file that cannot be read (an I/O error, or a damaged one whose copy
    // could not be made) is reported and never replaced: each Synchronize reads it again, and
    // once it can be read the changes made since are applied to what it holds.
    explicit UserDefaults(std::string_view path);
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    // The value of the key, or null.
    const UserDefaultsValue* GetObject(std::string_view key) const;
    void SetObject(std::string_view key, const UserDefaultsValue& value);
    void SetInteger(std::string_view key, int32_t value) { SetObject(key, UserDefaultsValue::Integer(value, 'i')); }
    void SetFloat(std::string_view key, float value) { SetObject(key, UserDefaultsValue::Float(value)); }
    void SetBool(std::string_view key, bool value) { SetObject(key, UserDefaultsValue::Boolean(value)); }
    void SetString(std::string_view key, std::string_view text) { SetObject(key, UserDefaultsValue::String(text)); }
    void RemoveObject(std::string_view key);
    void RemoveAllObjects();
    // Every key, in byte order.
    KeyList GetKeys() const;

    // Writes the values when they changed since they were read or last written. False, with the
    // error logged, when the file could not be read or written; the changes then stay pending.
    bool Synchronize();

    const EngineString& GetPath() const { return m_Path; }

private:
    typedef std::set<EngineString, std::less<>, stl_allocator<EngineString, kMemUtility>> KeySet;

    // Reads the file into values; false when the file must not be replaced.
    bool ReadFile(UserDefaultsDictionary& values) const;
    // While the file could not be read: remembers the key as changed.
    void NoteChange(std::string_view key);
    // Reads the file that could not be read before and applies the changes made since to what
    // it holds; false when it still cannot be read.
    bool ReadBeforeReplacing();

    EngineString m_Path;
    UserDefaultsDictionary m_Values;
    bool m_Changed = false;
    bool m_MayReplaceFile = true;
    // The changes to apply to the file once it can be read.
    KeySet m_ChangedKeys;
    bool m_RemovedAll = false;
};

// The file of the standard user defaults: "Preferences/Tamso.defaults" in the Library folder;
// empty when there is no Library folder.
EngineString GetStandardUserDefaultsPath();
// The standard user defaults, read from their file on first use, after the temporaries that
// saves killed before their rename left beside it are removed (RemoveLeftoverTemporaries).
UserDefaults& GetStandardUserDefaults();
// Drops the standard user defaults without writing them; the next use reads the file again.
void ReleaseStandardUserDefaults();
