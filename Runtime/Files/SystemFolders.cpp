/*
 * Resolves the application's bundle, documents, library and caches paths on a system with /proc
 * and the XDG variables. Each getter goes through FolderOrOverride, which prefers a stored
 * override and otherwise runs that folder's lookup. The setters and ResetSystemFolders change the
 * same override table without any locking. Nothing here creates a folder or checks that one
 * exists.
 */
#include "Runtime/Files/SystemFolders.h"

#include <cstdlib>
#include <optional>
#include <pwd.h>
#include <unistd.h>

#include "Runtime/Files/CurrentDirectory.h"
#include "Runtime/Files/PathNameUtility.h"

namespace
{
// The values index the override table, so a new folder goes before kSystemFolderCount, which sizes
// the table and ends the reset loop.
enum SystemFolder
{
    kBundleFolder,
    kDocumentsFolder,
    kLibraryFolder,
    kCachesFolder,
    kSystemFolderCount
};

const char* const kApplicationFolderName = "Tamso";

// The optional keeps "not overridden" apart from "overridden with an empty path". The table is
// built on the first call, so it is ready however early a setter runs.
std::optional<EngineString>& Override(SystemFolder folder)
{
    static std::optional<EngineString> overrides[kSystemFolderCount];
    return overrides[folder];
}

EngineString ExecutableFolder()
{
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path));
    // readlink adds no terminating null and cuts a long target without reporting it. A result of
    // 4096 may therefore be cut and is refused, while 4095 is accepted.
    if (length <= 0 || static_cast<size_t>(length) >= sizeof(path))
        return EngineString();
    return DeleteLastPathNameComponent(std::string_view(path, static_cast<size_t>(length)));
}

EngineString HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (IsAbsolutePath(home != nullptr ? home : ""))
        return home;
    passwd entry;
    passwd* found = nullptr;
    char buffer[4096];
    // getpwuid_r returns 0 with a null result when the user has no entry, so both are tested. The
    // entry's strings lie in the local buffer, so pw_dir must become an EngineString before this
    // function returns.
    if (getpwuid_r(getuid(), &entry, buffer, sizeof(buffer), &found) == 0 && found != nullptr &&
        IsAbsolutePath(found->pw_dir != nullptr ? found->pw_dir : ""))
        return found->pw_dir;
    return EngineString();
}

// The XDG base directory named by the variable when it is absolute, else home + fallback.
EngineString XDGFolder(const char* variable, const char* homeRelativeFallback)
{
    const char* value = std::getenv(variable);
    if (IsAbsolutePath(value != nullptr ? value : ""))
        return value;
    const EngineString home = HomeFolder();
    return home.empty() ? EngineString() : AppendPathName(home, homeRelativeFallback);
}

// An empty base stays empty, so a missing home never turns into a relative "Tamso/..." path. A
// null name gives the application folder itself.
EngineString ApplicationFolderIn(const EngineString& base, const char* name)
{
    if (base.empty())
        return EngineString();
    const EngineString application = AppendPathName(base, kApplicationFolderName);
    return name != nullptr ? AppendPathName(application, name) : application;
}

EngineString FolderOrOverride(SystemFolder folder, EngineString (*lookup)())
{
    const std::optional<EngineString>& override = Override(folder);
    return override.has_value() ? *override : lookup();
}
}

EngineString GetBundlePath()
{
    // The executable's folder is looked up once and kept, whereas the XDG lookups below read the
    // environment at each call. The override is tested first, so it still wins after the folder is
    // cached.
    return FolderOrOverride(kBundleFolder, [] {
        static const EngineString executableFolder = ExecutableFolder();
        return executableFolder;
    });
}

EngineString GetDocumentsFolder()
{
    return FolderOrOverride(kDocumentsFolder, [] {
        return ApplicationFolderIn(XDGFolder("XDG_DATA_HOME", ".local/share"), "Documents");
    });
}

EngineString GetLibraryFolder()
{
    return FolderOrOverride(kLibraryFolder, [] {
        return ApplicationFolderIn(XDGFolder("XDG_DATA_HOME", ".local/share"), "Library");
    });
}

EngineString GetCachesFolder()
{
    return FolderOrOverride(kCachesFolder, [] {
        return ApplicationFolderIn(XDGFolder("XDG_CACHE_HOME", ".cache"), nullptr);
    });
}

void SetBundlePath(std::string_view path)
{
    // The length goes along with the pointer because a string_view need not end in a null.
    Override(kBundleFolder).emplace(path.data(), path.size());
}

void SetDocumentsFolder(std::string_view path)
{
    Override(kDocumentsFolder).emplace(path.data(), path.size());
}

void SetLibraryFolder(std::string_view path)
{
    Override(kLibraryFolder).emplace(path.data(), path.size());
}

void SetCachesFolder(std::string_view path)
{
    Override(kCachesFolder).emplace(path.data(), path.size());
}

void ResetSystemFolders()
{
    for (int folder = 0; folder < kSystemFolderCount; ++folder)
        Override(static_cast<SystemFolder>(folder)).reset();
}
