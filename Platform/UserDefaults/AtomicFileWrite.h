#pragma once

#include <cstddef>
#include <string_view>

#include "Runtime/Utilities/EngineString.h"

// Replaces the file at path with the bytes so that a crash or a kill at any moment leaves either
// the old file or the new one on disk, whole. The bytes go to "<path>.tmp" (created with mode
// 0600, never through a symbolic link), which is flushed to disk and renamed over the path; then
// the directory is flushed so that the rename itself lasts. Missing parent folders are created; a relative path
// is resolved against the current directory.
// On failure the old file stays, the temporary is removed and error describes the failed step.
bool WriteFileAtomically(std::string_view path, const void* data, size_t size, EngineString& error);
