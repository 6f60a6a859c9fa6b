/*
 * Checks how the application's folders are derived: data paths from the bundle path, and document,
 * library and cache paths from explicit settings or environment variables. Settings made through
 * the setters are process-wide, so the fixture resets the system folders after each test. Tests
 * that depend on the environment change it through scoped objects, which put the former values
 * back when the test ends.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "Runtime/Files/ApplicationFolders.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/SystemFolders.h"
#include "TemporaryFolder.h"

namespace
{
// Sets or unsets an environment variable for the lifetime of the object.
class ScopedEnvironment
{
public:
    // The name is kept as a bare pointer and used again in the destructor, so it must outlive the
    // object; string literals do.
    ScopedEnvironment(const char* name, const char* value) : m_Name(name)
    {
        if (const char* old = std::getenv(name))
            m_Old = old;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnvironment()
    {
        // An empty optional means the variable did not exist before, which differs from one that
        // was set to an empty string.
        if (m_Old)
            setenv(m_Name, m_Old->c_str(), 1);
        else
            unsetenv(m_Name);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* m_Name;
    std::optional<std::string> m_Old;
};

class ApplicationFolders : public testing::Test
{
protected:
    // The destructor's body runs before m_Folder is destroyed, so the settings are reset while the
    // folder still exists.
    ~ApplicationFolders() override { ResetSystemFolders(); }
    TemporaryFolder m_Folder;
};

TEST_F(ApplicationFolders, DataFoldersLieInTheBundle)
{
    SetBundlePath("/games/maze");
    EXPECT_EQ(GetBundlePath(), "/games/maze");
    EXPECT_EQ(GetAppDataPath(), "/games/maze/Data");
    EXPECT_EQ(GetStreamingAssetsPath(), "/games/maze/Data/Raw");
}

TEST_F(ApplicationFolders, BundleDefaultsToTheExecutablesFolder)
{
    const std::string executable = std::filesystem::read_symlink("/proc/self/exe").string();
    EXPECT_EQ(GetBundlePath().c_str(), std::filesystem::path(executable).parent_path().string());
    EXPECT_TRUE(FileExists(std::string(GetBundlePath().c_str()) + "/" + program_invocation_short_name));
}

TEST_F(ApplicationFolders, PersistentAndCacheFoldersAreCreatedWhenMissing)
{
    SetDocumentsFolder(m_Folder / "home/Documents");
    SetCachesFolder(m_Folder / "home/Caches");
    EXPECT_EQ(GetPersistentDataPath().c_str(), m_Folder / "home/Documents");
    EXPECT_TRUE(DirectoryExists(m_Folder / "home/Documents"));
    EXPECT_EQ(GetTemporaryCachePath().c_str(), m_Folder / "home/Caches");
    EXPECT_TRUE(DirectoryExists(m_Folder / "home/Caches"));
    // A second call finds the folder already there and must give the same path.
    EXPECT_EQ(GetPersistentDataPath().c_str(), m_Folder / "home/Documents");
}

TEST_F(ApplicationFolders, NoFolderOrAnUncreatableOneGivesEmptyPaths)
{
    SetDocumentsFolder("");
    // The parent of this path is a regular file, so the folder cannot be created.
    SetCachesFolder(m_Folder.Write("file") + "/Caches");
    EXPECT_EQ(GetPersistentDataPath(), "");
    EXPECT_EQ(GetTemporaryCachePath(), "");
}

TEST_F(ApplicationFolders, SystemFoldersFollowTheXDGDirectories)
{
    ScopedEnvironment data("XDG_DATA_HOME", "/xdg/data");
    ScopedEnvironment cache("XDG_CACHE_HOME", "/xdg/cache");
    EXPECT_EQ(GetDocumentsFolder(), "/xdg/data/Tamso/Documents");
    EXPECT_EQ(GetLibraryFolder(), "/xdg/data/Tamso/Library");
    EXPECT_EQ(GetCachesFolder(), "/xdg/cache/Tamso");
    // An explicitly set folder wins over the environment, which still names /xdg/data here.
    SetLibraryFolder("/override/Library");
    EXPECT_EQ(GetLibraryFolder(), "/override/Library");
}

TEST_F(ApplicationFolders, SystemFoldersFallBackToTheHomeDirectory)
{
    ScopedEnvironment home("HOME", "/home/player");
    ScopedEnvironment data("XDG_DATA_HOME", nullptr);
    // The XDG convention accepts absolute paths only, so a relative value counts as unset and the
    // cache folder comes from HOME.
    ScopedEnvironment cache("XDG_CACHE_HOME", "relative/cache");
    EXPECT_EQ(GetDocumentsFolder(), "/home/player/.local/share/Tamso/Documents");
    EXPECT_EQ(GetLibraryFolder(), "/home/player/.local/share/Tamso/Library");
    EXPECT_EQ(GetCachesFolder(), "/home/player/.cache/Tamso");
}
}
