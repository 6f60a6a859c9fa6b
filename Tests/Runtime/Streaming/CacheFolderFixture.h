#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/Files/SystemFolders.h"

// A fresh Library folder for the bundle cache, removed at the end with everything inside.
class CacheLibraryFolder
{
public:
    CacheLibraryFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tamso-cache-XXXXXX").string();
        m_Path = mkdtemp(pattern.data());
        SetLibraryFolder(m_Path);
    }
    ~CacheLibraryFolder()
    {
        ResetSystemFolders();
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

inline void WriteTextFile(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

inline std::string ReadTextFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The names directly inside a folder, sorted; empty for a missing folder.
inline std::vector<std::string> FolderNames(const std::string& path)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(path, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
