#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "Runtime/Utilities/EngineString.h"

// Operations on '/'-separated path names. They work on bytes: '/' is the only separator, '.'
// starts an extension and the only case folding is ASCII A-Z.

typedef std::vector<EngineString, stl_allocator<EngineString, kMemString>> PathNameList;

// The two parts joined with exactly one '/' between them; an empty part yields the other.
EngineString AppendPathName(std::string_view first, std::string_view second);
// The path unchanged when the extension is empty, else path + "." + extension.
EngineString AppendPathNameExtension(std::string_view path, std::string_view extension);
// The text after the last '.' of the last component; empty when it has none.
EngineString GetPathNameExtension(std::string_view path);
// The path without the extension of its last component.
EngineString DeletePathNameExtension(std::string_view path);
// The text after the last '/'; the whole path when it has none.
EngineString GetLastPathNameComponent(std::string_view path);
const char* GetLastPathNameComponentPtr(const char* characters, size_t length);
// The text before the last '/'; empty when it has none.
EngineString DeleteLastPathNameComponent(std::string_view path);
// The non-empty pieces between separators, in order.
PathNameList SplitString(const char* characters, size_t length, char separator);
// The path lies in the folder (or is the folder), ignoring ASCII case; true for an empty folder.
bool IsPathInFolder(std::string_view path, std::string_view folder);
EngineString NormalizePathForPlatform(std::string_view path);
