#pragma once

#include <string>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Utilities/EngineString.h"

// The one CLI runtime of the process: started once on the main thread before any engine object
// exists, shut down at quit. There is no restart.

typedef LabelledString<kMemMono> AssemblySearchPath;
typedef std::vector<AssemblySearchPath, stl_allocator<AssemblySearchPath, kMemMono>> AssemblySearchPathList;

// Starts the runtime with the assembly folders (at least one; the first is the assembly root) and
// the configuration folder. False when the runtime could not start. The caller registers the
// internal calls next (RegisterAllInternalCalls for the player), before any managed code runs.
bool InitializeMonoRuntime(const std::vector<std::string>& assemblyPaths, const std::string& configPath);
void CleanupMono();
bool IsMonoRuntimeRunning();

// Settings the script manager applies while it reloads, before the script assemblies load.
void ApplyScriptingRuntimeSettings();

// The paths given to start-up, null while the runtime is not running.
const AssemblySearchPathList* GetAssemblySearchPaths();

// The runtime's search path: the paths joined with ':'.
std::string JoinAssemblySearchPaths(const std::vector<std::string>& paths);

// The platform-image decision: the assembly's folder (backslashes read as '/') equals one of
// the paths exactly. IsPlatformAssembly answers for the running runtime's paths and prints it.
bool IsAssemblyInSearchPaths(const char* fileName, const AssemblySearchPathList& paths);
bool IsPlatformAssembly(const char* fileName);

// The float option of the JIT: float arithmetic evaluates in double precision and rounds to
// single precision when stored, as the managed code assumes.
inline constexpr const char* kScriptingOptimizationOptions = "-float32";
