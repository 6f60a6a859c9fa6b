#pragma once

#include <string_view>

// Whether a path that a data file names stays inside the application's folders: a relative path
// without ".." components (it resolves below the current directory), or an absolute path without
// them inside the bundle, Documents, Library or Caches folder.
bool IsPathInsideApplicationFolders(std::string_view path);
