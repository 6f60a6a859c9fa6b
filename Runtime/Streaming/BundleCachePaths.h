#pragma once

#include <cstdint>
#include <string_view>

#include "Runtime/Utilities/EngineString.h"

// Where the asset-bundle disk cache lies: the root is the Library folder joined with
// "TamsoCache"; each cache is a folder below it ("Shared" is the one in use), each cached bundle
// a folder in its cache; downloads being cached write into root/"Temp"/<32 hex digits>. Any thread.

inline constexpr char kCacheRootName[] = "TamsoCache";
inline constexpr char kTempCacheName[] = "Temp";
inline constexpr char kCacheInfoName[] = "__info";
inline constexpr char kCacheLockName[] = "__lock";

// The root, or empty when there is no Library folder.
EngineString GetCacheRootPath();
// The root joined with the relative path (the root itself for an empty one). With create the
// folder is made with its parents; empty when that fails, and always empty without a root.
EngineString GetCachePath(std::string_view relativePath, bool create);
// The sum of the lengths of every file below the path; 0 for a path that is not a folder.
int64_t GetFolderSizeRecursive(std::string_view path);
// 128 random bits as 32 lower-case hexadecimal digits: the four 32-bit words in memory order,
// each most significant digit first.
EngineString UUIDToString(const uint8_t bytes[16]);
// A new, created folder root/"Temp"/<UUID>; empty when it cannot be made.
EngineString GetTempCacheFolder();
// The C library's rename; true on success.
bool RenameFile(std::string_view from, std::string_view to);
// Deletes every entry of root/"Temp" except those holding a "__lock" that a running writer holds.
void DeleteStaleTempCaches();
// A name a cache folder or a member file may have: not empty, ".", ".." nor holding a '/'.
bool IsPlainCacheFileName(std::string_view name);
