/*
 * Exercises the file system functions against real files in a temporary folder: existence checks,
 * listing, creation, deletion and detection of locked files. Expected results are mostly confirmed
 * by a second route, such as std::filesystem or another existence check. Relative names are
 * resolved against the engine's current directory, which the temporary folder empties at both ends
 * of its life, so a test that needs one sets it after creating the folder.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

#include "Runtime/Files/CurrentDirectory.h"
#include "Runtime/Files/FileSystem.h"
#include "TemporaryFolder.h"

namespace
{
// Copies the entries in their own order, so that a comparison checks the order as well as the
// names.
std::vector<std::string> Listed(const FolderContents& contents)
{
    return std::vector<std::string>(contents.begin(), contents.end());
}

TEST(Existence, TellsFilesFromDirectories)
{
    TemporaryFolder folder;
    const std::string file = folder.Write("file", "x");
    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(DirectoryExists(file));
    EXPECT_TRUE(DirectoryExists(folder.Path()));
    EXPECT_FALSE(FileExists(folder.Path()));
    EXPECT_FALSE(FileExists(folder / "missing"));
    EXPECT_FALSE(DirectoryExists(folder / "missing"));

    SetCurrentDirectory(folder.Path());
    EXPECT_TRUE(FileExists("file"));
    // An empty name stands for the current directory itself.
    EXPECT_TRUE(DirectoryExists(""));
}

TEST(GetFolderContents, SkipsIgnoredNames)
{
    TemporaryFolder folder;
    // Skipped are names with a leading dot or a trailing tilde, CVS and the .tmp extension, the
    // last two in either case. Cvsx and f.tmpx only resemble them and must stay.
    for (const char* name : {"a.txt", ".hidden", "CVS", "cvs", "b~", "c.TMP", "d", "e.tmp", "Cvsx", ".tmp", "f.tmpx"})
        folder.Write(name);
    std::filesystem::create_directory(folder / "sub");
    FolderContents contents;
    ASSERT_TRUE(GetFolderContents(folder.Path(), contents));
    // The list is expected in byte order, with upper case first, although a.txt is written before
    // Cvsx.
    const std::vector<std::string> expected = {folder / "Cvsx", folder / "a.txt", folder / "d", folder / "f.tmpx",
                                               folder / "sub"};
    EXPECT_EQ(Listed(contents), expected);
}

TEST(GetFolderContents, KeepsRelativeInputRelative)
{
    TemporaryFolder folder;
    folder.Write("data/level0");
    folder.Write("data/level1");
    SetCurrentDirectory(folder.Path());
    FolderContents contents;
    ASSERT_TRUE(GetFolderContents("data", contents));
    EXPECT_EQ(Listed(contents), (std::vector<std::string>{"data/level0", "data/level1"}));
    // A missing folder and a path that names a file both report failure rather than an empty list.
    EXPECT_FALSE(GetFolderContents("missing", contents));
    EXPECT_FALSE(GetFolderContents("data/level0", contents));
}

TEST(CreateDirectory, MakesOneLevel)
{
    TemporaryFolder folder;
    const std::string file = folder.Write("file");
    // A directory that already exists counts as success, while a file of that name is a failure.
    EXPECT_TRUE(CreateDirectory(folder.Path()));
    EXPECT_FALSE(CreateDirectory(file));
    EXPECT_TRUE(CreateDirectory(folder / "new"));
    EXPECT_TRUE(DirectoryExists(folder / "new"));
    EXPECT_FALSE(CreateDirectory(folder / "missing/new"));
    // The expected mode is 0755: full access for the owner, read and search for everyone else.
    EXPECT_EQ(std::filesystem::status(folder / "new").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all | std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                  std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
}

TEST(CreateDirectoryRecursive, MakesEveryMissingParent)
{
    TemporaryFolder folder;
    const std::string file = folder.Write("file");
    EXPECT_TRUE(CreateDirectoryRecursive(folder / "a/b/c"));
    EXPECT_TRUE(DirectoryExists(folder / "a/b/c"));
    EXPECT_TRUE(CreateDirectoryRecursive(folder / "a/b"));
    EXPECT_FALSE(CreateDirectoryRecursive(file));
    // A regular file in the middle of the path blocks the creation of anything below it.
    EXPECT_FALSE(CreateDirectoryRecursive(folder / "file/below"));
    EXPECT_TRUE(CreateDirectoryRecursive("/"));

    // Relative paths need a current directory holding their first component.
    EXPECT_FALSE(CreateDirectoryRecursive("top"));
    EXPECT_FALSE(CreateDirectoryRecursive("top/below"));
    SetCurrentDirectory(folder.Path());
    EXPECT_TRUE(CreateDirectoryRecursive("top/below"));
    EXPECT_TRUE(DirectoryExists(folder / "top/below"));
}

TEST(DeleteFileOrDirectory, RemovesWholeTreesButNotLinkTargets)
{
    TemporaryFolder folder;
    // These two names are ones that GetFolderContents skips; deletion has to remove them too, or
    // the tree could not be emptied.
    folder.Write("tree/a.tmp", "x");
    folder.Write("tree/.hidden", "x");
    folder.Write("tree/sub/deeper/file", "x");
    const std::string outside = folder.Write("outside/kept", "x");
    // The link leads out of the tree. Following it while deleting would remove outside/kept, so
    // the link alone must go.
    std::filesystem::create_directory_symlink(folder / "outside", folder / "tree/sub/link");

    EXPECT_TRUE(DeleteFileOrDirectory(folder / "tree"));
    EXPECT_FALSE(std::filesystem::exists(folder / "tree"));
    EXPECT_TRUE(FileExists(outside));

    std::filesystem::create_directory_symlink(folder / "outside", folder / "link");
    // The same holds when the link is itself the path to delete.
    EXPECT_TRUE(DeleteFileOrDirectory(folder / "link"));
    EXPECT_TRUE(FileExists(outside));

    SetCurrentDirectory(folder.Path());
    EXPECT_TRUE(DeleteFileOrDirectory("outside/kept"));
    EXPECT_FALSE(FileExists(outside));
    EXPECT_FALSE(DeleteFileOrDirectory("missing"));
}

// Holds an exclusive advisory lock on a file through a descriptor of its own.
class FileLockHolder
{
public:
    // flock locks belong to the open file description. This separate open therefore conflicts with
    // another open of the same file, even within one process.
    explicit FileLockHolder(const std::string& path) : m_Descriptor(open(path.c_str(), O_RDONLY))
    {
        flock(m_Descriptor, LOCK_EX);
    }
    // Closing the only descriptor of this open releases the lock.
    ~FileLockHolder() { close(m_Descriptor); }
    FileLockHolder(const FileLockHolder&) = delete;
    FileLockHolder& operator=(const FileLockHolder&) = delete;

private:
    int m_Descriptor;
};

TEST(IsFileOrDirectoryInUse, FindsLockedFilesInsideFolders)
{
    TemporaryFolder folder;
    const std::string file = folder.Write("tree/sub/file", "x");
    folder.Write("tree/other", "x");
    EXPECT_FALSE(IsFileOrDirectoryInUse(file));
    EXPECT_FALSE(IsFileOrDirectoryInUse(folder / "tree"));
    EXPECT_FALSE(IsFileOrDirectoryInUse(folder / "missing"));
    {
        // The inner block bounds the lock's life: the checks inside see it held, the one after
        // sees it released.
        FileLockHolder holder(file);
        EXPECT_TRUE(IsFileOrDirectoryInUse(file));
        // One locked file two levels down marks the whole tree as in use, but not its unlocked
        // sibling.
        EXPECT_TRUE(IsFileOrDirectoryInUse(folder / "tree"));
        EXPECT_FALSE(IsFileOrDirectoryInUse(folder / "tree/other"));
    }
    EXPECT_FALSE(IsFileOrDirectoryInUse(folder / "tree"));
}
}
