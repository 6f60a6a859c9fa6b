#include "SettingsTestHelpers.h"

#include <cstdlib>

#include "Platform/UserDefaults/UserDefaults.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Files/SystemFolders.h"

TemporaryLibraryFolder::TemporaryLibraryFolder()
{
    char pattern[] = "/tmp/tamso-settings-XXXXXX";
    if (mkdtemp(pattern) != nullptr)
        m_Folder = pattern;
    SetLibraryFolder(AppendPathName(m_Folder, "Library"));
    ReleaseStandardUserDefaults();
}

TemporaryLibraryFolder::~TemporaryLibraryFolder()
{
    ReleaseStandardUserDefaults();
    ResetSystemFolders();
    DeleteFileOrDirectory(m_Folder);
}
