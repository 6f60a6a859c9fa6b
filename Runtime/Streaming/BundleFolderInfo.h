#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Utilities/EngineString.h"

// The record "__info" of a cached bundle's folder: the lines "-1" (any negative number is read
// as the mark), the last-used time (seconds since 1970), the member count and the member names,
// each ended by "\n". Empty lines are dropped when reading; lines after the names are ignored.

typedef std::vector<EngineString, stl_allocator<EngineString, kMemFile>> BundleMemberNames;

// Null outputs are not asked for. Without names the record needs its count line; with names it
// needs a count from 0 to the name lines present and at least one name line (even for a count of
// 0). A missing time line leaves the time untouched.
bool ReadBundleFolderInfo(std::string_view folder, int32_t* time, BundleMemberNames* names);
// The bytes written, 0 on failure.
size_t WriteBundleFolderInfo(std::string_view folder, const BundleMemberNames& names, int32_t time);
size_t WriteBundleFolderInfoNow(std::string_view folder, const BundleMemberNames& names);

// Seconds since 1970 as the records hold them.
int32_t CacheTimeNow();
