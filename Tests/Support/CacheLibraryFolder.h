/*
 * Gives a test a library folder of its own for the lifetime of one object: the constructor creates
 * and installs it, and the destructor resets the system folders before deleting the tree.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "Runtime/Files/SystemFolders.h"

// A fresh Library folder for the bundle cache, removed at the end with everything inside.
class CacheLibraryFolder
{
public:
    CacheLibraryFolder()
    {
        // mkdtemp replaces the six X characters in place, so it needs a writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "tamso-cache-XXXXXX").string();
        m_Path = mkdtemp(pattern.data());
        SetLibraryFolder(m_Path);
    }
    ~CacheLibraryFolder()
    {
        ResetSystemFolders();
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_Path, ignored);
    }
    CacheLibraryFolder(const CacheLibraryFolder&) = delete;
    CacheLibraryFolder& operator=(const CacheLibraryFolder&) = delete;

    const std::string& Path() const { return m_Path; }
    std::string Root() const { return m_Path + "/TamsoCache"; }

private:
    std::string m_Path;
};
