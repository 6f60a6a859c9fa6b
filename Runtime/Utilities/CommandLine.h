#pragma once

#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Utilities/EngineString.h"

typedef std::vector<EngineString, stl_allocator<EngineString, kMemString>> CommandLineValues;

// Stores the process's arguments (not copied) and reads the non-interactive switches
// "-batchmode" and "-automated". Switch names compare without regard to ASCII case.
void SetCommandLineArguments(int argc, const char* const* argv);
bool HasCommandLineSwitch(const char* name);
// False when batch mode or automated is set.
bool IsInteractiveSession();
// The arguments after the first "-name", up to the next argument that begins with '-'.
CommandLineValues GetCommandLineValues(const char* name);
EngineString GetFirstCommandLineValue(const char* name);
