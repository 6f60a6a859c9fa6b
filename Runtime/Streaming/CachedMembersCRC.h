#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Runtime/Streaming/BundleFolderInfo.h"

inline constexpr size_t kCachedMembersCRCReadSize = 65536;

// The CRC-32 of the member files of a cached bundle's folder, in record order, read through one
// buffer of kCachedMembersCRCReadSize bytes; a member file that cannot be opened is skipped.
uint32_t ComputeCachedMembersCRC(std::string_view folder, const BundleMemberNames& names);
