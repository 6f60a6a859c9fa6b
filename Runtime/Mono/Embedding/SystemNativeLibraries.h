#pragma once

#include "Runtime/Utilities/EngineString.h"

// The class libraries reach their native helpers through names the runtime's configuration maps
// into its own library folder. The engine moves that folder into the bundle, so the helpers are
// mapped to the copies installed beside the runtime's library instead.

// The folder of the runtime library the process runs on; empty when it cannot be told.
EngineString GetScriptingRuntimeLibraryFolder();
// Maps the class libraries' native helper names to the helper library in that folder; false when
// there is none (the mapping of the configuration stays).
bool MapSystemNativeLibraries();
