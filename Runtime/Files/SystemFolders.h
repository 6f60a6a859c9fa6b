#pragma once

#include <string_view>

#include "Runtime/Utilities/EngineString.h"

// The folders the system gives the application. The bundle root is the folder the player is
// told on its command line, else the executable's folder. Documents and Library lie under the
// XDG data directory ($XDG_DATA_HOME or ~/.local/share) in "Tamso", Caches under the XDG cache
// directory ($XDG_CACHE_HOME or ~/.cache) in "Tamso"; empty when there is no home directory.
// Every folder can be overridden (an empty override means no folder). Set during start-up, or
// by tests, on the main thread.
EngineString GetBundlePath();
EngineString GetDocumentsFolder();
EngineString GetLibraryFolder();
EngineString GetCachesFolder();

void SetBundlePath(std::string_view path);
void SetDocumentsFolder(std::string_view path);
void SetLibraryFolder(std::string_view path);
void SetCachesFolder(std::string_view path);
// Drops every override.
void ResetSystemFolders();
