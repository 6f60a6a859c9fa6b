/*
 * Builds application folder paths from the system folders. The data paths are only joined names,
 * while the Documents and Caches paths are created on demand.
 */
#include "Runtime/Files/ApplicationFolders.h"

#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Files/SystemFolders.h"

namespace
{
// An empty return means no usable folder, so callers must test for it before joining names.
EngineString ExistingOrCreatedFolder(const EngineString& folder)
{
    if (folder.empty())
        return EngineString();
    if (!DirectoryExists(folder) && !CreateDirectoryRecursive(folder))
        return EngineString();
    return folder;
}
}

EngineString GetAppDataPath()
{
    return AppendPathName(GetBundlePath(), "Data");
}

EngineString GetStreamingAssetsPath()
{
    return AppendPathName(GetAppDataPath(), "Raw");
}

EngineString GetPersistentDataPath()
{
    return ExistingOrCreatedFolder(GetDocumentsFolder());
}

EngineString GetTemporaryCachePath()
{
    return ExistingOrCreatedFolder(GetCachesFolder());
}
