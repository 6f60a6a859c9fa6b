/*
 * Keeps one process-wide directory string and uses it to turn relative paths into full ones.
 */
#include "Runtime/Files/CurrentDirectory.h"

#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
EngineString& CurrentDirectory()
{
    // Built on first use, so it needs no static initialization order.
    static EngineString directory;
    return directory;
}

const RegisterInitCleanupCallbacks s_CurrentDirectoryCleanup(nullptr, &CleanupCurrentDirectory, 0);
}

void SetCurrentDirectory(std::string_view path)
{
    CurrentDirectory().assign(path.data(), path.size());
}

const EngineString& GetCurrentDirectory()
{
    return CurrentDirectory();
}

void CleanupCurrentDirectory()
{
    // Swapping with a temporary frees the buffer too.
    EngineString().swap(CurrentDirectory());
}

bool IsAbsolutePath(std::string_view path)
{
    return !path.empty() && path.front() == '/';
}

EngineString MakeAbsolutePath(std::string_view path)
{
    if (IsAbsolutePath(path))
        return EngineString(path.data(), path.size());
    // While the directory is empty, a relative path comes back unchanged.
    return AppendPathName(CurrentDirectory(), path);
}
