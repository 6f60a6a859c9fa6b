/*
 * Gives settings tests a temporary Library folder and a real-time clock that moves when a test
 * moves it.
 */
#include "Runtime/Utilities/Seam.h"
#include "SettingsTestHelpers.h"

#include <cstdlib>

#include "Platform/UserDefaults/UserDefaults.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Files/SystemFolders.h"
#include "Runtime/Settings/TimeManager.h"

TemporaryLibraryFolder::TemporaryLibraryFolder()
{
    // mkdtemp writes the chosen name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/tamso-settings-XXXXXX";
    if (mkdtemp(pattern) != nullptr)
        m_Folder = pattern;
    SetLibraryFolder(AppendPathName(m_Folder, "Library"));
    ReleaseStandardUserDefaults();
}

TemporaryLibraryFolder::~TemporaryLibraryFolder()
{
    // The defaults are released while their folder still exists and is still the Library folder.
    ReleaseStandardUserDefaults();
    ResetSystemFolders();
    DeleteFileOrDirectory(m_Folder);
}

namespace
{
double s_FakeNow = 0.0;

class FakeClock final : public IRealtimeClock
{
public:
    double GetRealtime() override { return s_FakeNow; }
};
FakeClock s_FakeClock;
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
    // Starting away from zero keeps time since a reset distinct from the raw reading.
    s_FakeNow = 1000.0;
    Seams::Set<IRealtimeClock>(&s_FakeClock);
}

void UninstallFakeRealtime()
{
    Seams::Set<IRealtimeClock>(nullptr);
}
