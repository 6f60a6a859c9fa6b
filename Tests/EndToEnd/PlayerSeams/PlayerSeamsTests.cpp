#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/App/AppStartup.h"
#include "Classes/App/PlayerRun.h"
#include "Classes/Base/FrameState.h"
#include "LogCapture.h"
#include "Platform/DeviceInput/DeviceInput.h"
#include "Runtime/Files/TemporaryFolder.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
// Each listed seam as it stood once the start-up had finished.
struct SeamState
{
    std::string name;
    SeamNeed need;
    bool filled;
};
std::vector<SeamState> s_Seams;

void RecordSeams()
{
    if (!s_Seams.empty())
        return;
    for (const SeamEntry* seam = GetLastListedSeam(); seam != nullptr; seam = seam->GetNext())
        s_Seams.push_back({seam->GetName(), seam->GetNeed(), seam->IsFilled()});
}

// A task for the main thread that records the seams in the first run-loop turn after the engine
// has started, handing itself on until then: the probe fills no seam of its own.
void RecordSeamsOnceStarted(void*)
{
    if (IsEngineStarted())
        RecordSeams();
    else
        DeviceInput::PerformOnMainThread(&RecordSeamsOnceStarted, nullptr);
}

// Every seam, table field and callback list of the player program: a seam added or removed
// is counted here too.
constexpr size_t kListedSeamCount = 86;

TEST(PlayerSeams, EveryRequiredSeamIsFilledByTheEndOfStartUp)
{
    const TemporaryFolder home;
    setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
    DeviceInput::PerformOnMainThread(&RecordSeamsOnceStarted, nullptr);
    AppLayerInit();
    char program[] = "tamso-player";
    char* arguments[] = {program, nullptr};
    InitRuntimeAndCommandLine(1, arguments);
    RegisterMonoModules();
    PlayerRunOptions options;
    options.bundleFolder = TAMSO_BUNDLE_FOLDER;
    options.frames = 2;
    ASSERT_EQ(RunPlayerApplication(options), 0);

    ASSERT_FALSE(s_Seams.empty()) << "the player never started";
    EXPECT_EQ(s_Seams.size(), kListedSeamCount);
    for (const SeamState& seam : s_Seams)
    {
        if (seam.need == SeamNeed::kRequired)
            EXPECT_TRUE(seam.filled) << seam.name << " is empty after start-up";
        else if (seam.need == SeamNeed::kUnused)
            EXPECT_FALSE(seam.filled) << seam.name << " is marked unused but filled";
        else if (seam.need == SeamNeed::kTests)
            EXPECT_FALSE(seam.filled) << seam.name << " is filled only by tests but filled by the player";
    }

    // The engine's clean-up cannot be undone: a second run in the process is refused, not started.
    const LogCapture log;
    EXPECT_EQ(RunPlayerApplication(options), 1);
    EXPECT_TRUE(log.Contains("The player has already run in this process")) << log.Text();
}
}
