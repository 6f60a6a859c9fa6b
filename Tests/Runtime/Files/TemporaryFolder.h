#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Runtime/Files/CurrentDirectory.h"

// A fresh folder under the system's temporary directory, removed with everything inside at the
// end; the current directory is emptied before and after.
class TemporaryFolder
{
public:
    TemporaryFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tamso-files-XXXXXX").string();
        m_Path = mkdtemp(pattern.data());
        SetCurrentDirectory("");
    }
    ~TemporaryFolder()
    {
        SetCurrentDirectory("");
        std::error_code ignored;
        std::filesystem::remove_all(m_Path, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& Path() const { return m_Path; }
    std::string operator/(const std::string& name) const { return m_Path + "/" + name; }

    // Writes a file (making its folders) below the temporary folder; returns its full path.
    std::string Write(const std::string& name, const std::string& contents = "") const
    {
        const std::string path = *this / name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << contents;
        return path;
    }

private:
    std::string m_Path;
};
