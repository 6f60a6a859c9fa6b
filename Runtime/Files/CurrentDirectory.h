#pragma once

#include <string_view>

#include "Runtime/Utilities/EngineString.h"

// The process-wide directory that relative paths are resolved against; empty at start. Set
// during start-up and cleared at exit, before and after the threads that read paths.
void SetCurrentDirectory(std::string_view path);
const EngineString& GetCurrentDirectory();
void CleanupCurrentDirectory();

// True when the path is not empty and begins with '/'.
bool IsAbsolutePath(std::string_view path);
// The path itself when absolute, else the current directory joined with it.
EngineString MakeAbsolutePath(std::string_view path);
