/*
 * Builds the paths of the disk cache and does the small file jobs around them. The paths start
 * from GetCacheRootPath, and an empty string is the failure value passed up through GetCachePath
 * to its callers, which must test for it before touching the disk.
 */
#include "Runtime/Streaming/BundleCachePaths.h"

#include <sys/random.h>

#include <cstdio>
#include <cstring>

#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/File.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Files/SystemFolders.h"
#include "Runtime/Utilities/Word.h"

EngineString GetCacheRootPath()
{
    const EngineString library = GetLibraryFolder();
    if (library.empty())
        return EngineString();
    return AppendPathName(library, kCacheRootName);
}

EngineString GetCachePath(std::string_view relativePath, bool create)
{
    const EngineString root = GetCacheRootPath();
    if (root.empty())
        return EngineString();
    EngineString path = relativePath.empty() ? root : AppendPathName(root, relativePath);
    if (create && !CreateDirectoryRecursive(path))
        return EngineString();
    return path;
}

int64_t GetFolderSizeRecursive(std::string_view path)
{
    if (!DirectoryExists(path))
        return 0;
    FolderContents contents;
    GetFolderContents(path, contents);
    int64_t size = 0;
    // Folders add the sum of their own contents, so nested files count at any depth.
    for (const EngineString& entry : contents)
        size += DirectoryExists(entry) ? GetFolderSizeRecursive(entry) : GetFileLength(entry);
    return size;
}

EngineString UUIDToString(const uint8_t bytes[16])
{
    uint32_t words[4];
    // Each word takes the host's byte order: on a little-endian machine the bytes 01 02 03 04
    // print as "04030201".
    std::memcpy(words, bytes, sizeof(words));
    return FormatString("%08x%08x%08x%08x", words[0], words[1], words[2], words[3]);
}

EngineString GetTempCacheFolder()
{
    uint8_t bytes[16] = {};
    size_t filled = 0;
    while (filled < sizeof(bytes))
    {
        // getrandom may deliver fewer bytes than asked, so the loop continues behind those already
        // filled.
        const ssize_t got = getrandom(bytes + filled, sizeof(bytes) - filled, 0);
        if (got <= 0)
            return EngineString();
        filled += static_cast<size_t>(got);
    }
    return GetCachePath(AppendPathName(kTempCacheName, UUIDToString(bytes)), true);
}

bool RenameFile(std::string_view from, std::string_view to)
{
    // The copies supply the terminating null that a string_view does not guarantee.
    return std::rename(EngineString(from).c_str(), EngineString(to).c_str()) == 0;
}

void DeleteStaleTempCaches()
{
    const EngineString temp = GetCachePath(kTempCacheName, false);
    if (temp.empty() || !DirectoryExists(temp))
        return;
    FolderContents contents;
    GetFolderContents(temp, contents);
    for (const EngineString& entry : contents)
    {
        const EngineString lock = AppendPathName(entry, kCacheLockName);
        // Both conditions are needed to keep an entry: a lock file left behind with nothing in use
        // does not save it.
        if (FileExists(lock) && IsFileOrDirectoryInUse(entry))
            continue;
        DeleteFileOrDirectory(entry);
    }
}

bool IsPlainCacheFileName(std::string_view name)
{
    // Refusing separators and dot names keeps a joined path directly inside its folder.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}
