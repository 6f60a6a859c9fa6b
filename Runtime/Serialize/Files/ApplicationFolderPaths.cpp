/*
 * Decides by text alone whether a path stays in the application's folders, without asking the file
 * system.
 */
#include "Runtime/Serialize/Files/ApplicationFolderPaths.h"

#include "Runtime/Files/CurrentDirectory.h"
#include "Runtime/Files/SystemFolders.h"

namespace
{
bool HasParentComponent(std::string_view path)
{
    size_t start = 0;
    while (start <= path.size())
    {
        // The end is clamped to the path's length for the last component. Only a whole ".."
        // counts, so "a/../b" matches and "a..b" does not.
        const size_t end = std::min(path.find('/', start), path.size());
        if (path.substr(start, end - start) == "..")
            return true;
        start = end + 1;
    }
    return false;
}

// Byte for byte: folders on this system are case-sensitive.
bool IsInFolder(std::string_view path, std::string_view folder)
{
    if (folder.empty() || path.size() < folder.size() || path.substr(0, folder.size()) != folder)
        return false;
    // The prefix must end at a component edge: "/data/Docs2/x" is not in "/data/Docs".
    return path.size() == folder.size() || folder.back() == '/' || path[folder.size()] == '/';
}
}

bool IsPathInsideApplicationFolders(std::string_view path)
{
    // This comes first because the prefix test below would accept "/data/Docs/../x".
    if (HasParentComponent(path))
        return false;
    if (!IsAbsolutePath(path))
        return true;
    for (const EngineString& folder : {GetBundlePath(), GetDocumentsFolder(), GetLibraryFolder(), GetCachesFolder()})
    {
        if (IsInFolder(path, folder))
            return true;
    }
    return false;
}
