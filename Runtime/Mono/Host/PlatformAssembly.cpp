/*
 * Decides whether an assembly is a platform one by comparing its folder, as text, with the
 * runtime's search paths.
 */
#include "Runtime/Mono/Host/MonoRuntime.h"

#include <algorithm>

#include "Runtime/Utilities/Log.h"

// "/game/Managed\A.dll" gives the folder "/game/Managed" and matches that path, but not
// "/game/Managed/" or a parent folder. A null name, or one without a slash, gives an empty folder.
bool IsAssemblyInSearchPaths(const char* fileName, const AssemblySearchPathList& paths)
{
    std::string name = fileName != nullptr ? fileName : "";
    std::replace(name.begin(), name.end(), '\\', '/');
    const size_t slash = name.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : name.substr(0, slash);
    return std::any_of(paths.begin(), paths.end(), [&](const AssemblySearchPath& path) {
        return folder.size() == path.size() && folder.compare(0, folder.size(), path.data(), path.size()) == 0;
    });
}

bool IsPlatformAssembly(const char* fileName)
{
    const AssemblySearchPathList* paths = GetAssemblySearchPaths();
    // Without search paths the answer is false, and the message is still printed.
    const bool platform = paths != nullptr && IsAssemblyInSearchPaths(fileName, *paths);
    PrintConsole(platform ? "Platform assembly: %s (this message is harmless)\n"
                          : "Non platform assembly: %s (this message is harmless)\n",
                 fileName != nullptr ? fileName : "");
    return platform;
}
