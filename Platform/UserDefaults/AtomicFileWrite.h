#pragma once

#include <cstddef>
#include <string_view>

#include "Runtime/Utilities/EngineString.h"

// Replaces the file at path with the bytes so that a crash or a kill at any moment leaves either
// the old file or the new one on disk, whole. The bytes go to a new temporary "<path>.tmp-XXXXXX"
// whose name no other writer shares (created exclusively with mode 0600, so never through a
// symbolic link), which is flushed to disk and renamed over the path; then the directory is
// flushed so that the rename itself lasts. Writers racing for the same path each leave one whole
// file; the last rename wins. Missing parent folders are created; a relative path is resolved
// against the current directory.
// On failure the old file stays, the temporary is removed and error describes the failed step.
bool WriteFileAtomically(std::string_view path, const void* data, size_t size, EngineString& error);

// Removes the temporaries that writers killed before their rename left beside path: the regular
// files named path + ".tmp-" + six characters. Called where no other writer of the path runs (the
// start of the one process that writes it). The number removed.
int RemoveLeftoverTemporaries(std::string_view path);
