#include "SettingsTestHelpers.h"

#include <cstdlib>

#include "Platform/UserDefaults/UserDefaults.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Files/SystemFolders.h"
#include "Runtime/Settings/TimeManager.h"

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

namespace
{
double s_FakeNow = 0.0;

double FakeNow()
{
    return s_FakeNow;
}
}

void SetFakeRealtime(double seconds)
{
    s_FakeNow = seconds;
}

void AdvanceFakeRealtime(double seconds)
{
    s_FakeNow += seconds;
}

void InstallFakeRealtime()
{
    s_FakeNow = 1000.0;
    SetRealtimeSource(&FakeNow);
}

void UninstallFakeRealtime()
{
    SetRealtimeSource(nullptr);
}
