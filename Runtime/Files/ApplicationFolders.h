#pragma once

#include "Runtime/Utilities/EngineString.h"

// The folders scripts ask the application for.

// The bundle's "Data" folder.
EngineString GetAppDataPath();
// The data folder's "Raw" folder.
EngineString GetStreamingAssetsPath();
// The Documents folder, created (with missing parents) when absent; empty when there is none or
// it cannot be created.
EngineString GetPersistentDataPath();
// The same for the Caches folder.
EngineString GetTemporaryCachePath();
