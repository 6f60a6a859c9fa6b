/*
 * Answers questions about files and directories and changes them through POSIX calls. Paths are
 * made absolute against the current directory before they reach the system. Listing and deletion
 * share a directory reader that closes its handle on scope exit, and the in-use test, recursive
 * creation and deletion call themselves to walk the tree.
 */
#include "Runtime/Files/FileSystem.h"

#include <cstring>
#include <dirent.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Runtime/Files/CurrentDirectory.h"
#include "Runtime/Files/File.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Utilities/Word.h"

namespace
{
bool IsIgnoredName(const char* name)
{
    const size_t length = std::strlen(name);
    // The length test keeps the suffix pointer from landing before the start of a short name.
    return length == 0 || name[0] == '.' || name[length - 1] == '~' || StrICmp(name, "cvs") == 0 ||
           (length >= 4 && StrICmp(name + length - 4, ".tmp") == 0);
}

bool IsDotOrDotDot(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

bool StatusOf(std::string_view path, struct stat& status)
{
    // stat follows symbolic links, so a link counts as its target and a dangling link as missing.
    return stat(MakeAbsolutePath(path).c_str(), &status) == 0;
}

// Directory entries but "." and "..", read through the handle; the handle is closed on exit.
class DirectoryReader
{
public:
    explicit DirectoryReader(const EngineString& path) : m_Directory(opendir(path.c_str())) {}
    ~DirectoryReader()
    {
        if (m_Directory != nullptr)
            closedir(m_Directory);
    }
    DirectoryReader(const DirectoryReader&) = delete;
    DirectoryReader& operator=(const DirectoryReader&) = delete;

    bool IsOpen() const { return m_Directory != nullptr; }

    // The next entry's name, or null at the end.
    const char* Next()
    {
        while (const dirent* entry = readdir(m_Directory))
        {
            if (!IsDotOrDotDot(entry->d_name))
                return entry->d_name;
        }
        return nullptr;
    }

private:
    DIR* m_Directory;
};

// Probes by trying to take an exclusive lock without waiting. A shared lock held through another
// open also makes this fail, and so does a lock held by this same process, since flock ties locks
// to the open file.
bool IsFileInUse(std::string_view path)
{
    File file;
    if (!file.Open(path, kReadPermission))
        return true;
    const int descriptor = file.GetDescriptor();
    const bool locked = flock(descriptor, LOCK_EX | LOCK_NB) == 0;
    if (locked)
        flock(descriptor, LOCK_UN);
    file.Close();
    return !locked;
}

// Everything before the last '/'; the root for a name right below it.
EngineString ParentFolder(std::string_view path)
{
    // For "/a" the plain cut would give an empty string, which resolves to the current directory
    // instead of the root.
    if (path.rfind('/') == 0)
        return EngineString(1, '/');
    return DeleteLastPathNameComponent(path);
}

bool DeleteResolved(const EngineString& path)
{
    struct stat status;
    // lstat looks at a link itself, so a link to a directory is unlinked and its target is not
    // entered.
    if (lstat(path.c_str(), &status) != 0)
        return false;
    if (!S_ISDIR(status.st_mode))
        return unlink(path.c_str()) == 0;
    {
        DirectoryReader reader(path);
        if (!reader.IsOpen())
            return false;
        while (const char* name = reader.Next())
        {
            // Stops at the first failure; entries deleted before it stay deleted.
            if (!DeleteResolved(AppendPathName(path, name)))
                return false;
        }
    }
    // The block above has closed the directory handle by now, and rmdir succeeds only on an empty
    // directory.
    return rmdir(path.c_str()) == 0;
}
}

bool FileExists(std::string_view path)
{
    struct stat status;
    return StatusOf(path, status) && S_ISREG(status.st_mode);
}

bool DirectoryExists(std::string_view path)
{
    struct stat status;
    return StatusOf(path, status) && S_ISDIR(status.st_mode);
}

bool IsFileOrDirectoryInUse(std::string_view path)
{
    if (DirectoryExists(path))
    {
        FolderContents contents;
        GetFolderContents(path, contents);
        for (const EngineString& entry : contents)
        {
            // Entries come from GetFolderContents, so ignored names are not probed. The first one
            // in use ends the search.
            if (IsFileOrDirectoryInUse(entry))
                return true;
        }
        return false;
    }
    return FileExists(path) && IsFileInUse(path);
}

bool GetFolderContents(std::string_view path, FolderContents& contents)
{
    DirectoryReader reader(MakeAbsolutePath(path));
    if (!reader.IsOpen())
        return false;
    while (const char* name = reader.Next())
    {
        // Joined with the path as given, so a relative folder yields relative entries. The set is
        // added to, not cleared.
        if (!IsIgnoredName(name))
            contents.insert(AppendPathName(path, name));
    }
    return true;
}

bool CreateDirectory(std::string_view path)
{
    struct stat status;
    if (StatusOf(path, status))
    {
        if (S_ISREG(status.st_mode))
            return false;
        if (S_ISDIR(status.st_mode))
            return true;
    }
    return mkdir(MakeAbsolutePath(path).c_str(), 0755) == 0;
}

bool CreateDirectoryRecursive(std::string_view path)
{
    const EngineString parent = ParentFolder(path);
    if (!DirectoryExists(parent))
    {
        // A path without '/' has no parent left to create, which ends the recursion. For "/a/b/c"
        // with only "/a" present, the inner call makes "/a/b" before this one makes "c".
        if (path.find('/') == std::string_view::npos || !CreateDirectoryRecursive(parent))
            return false;
    }
    return CreateDirectory(path);
}

bool DeleteFileOrDirectory(std::string_view path)
{
    return DeleteResolved(MakeAbsolutePath(path));
}
