#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/App/AppStartup.h"
#include "Classes/App/PlayerRun.h"
#include "Runtime/BaseClasses/GlobalCallbacks.h"
#include "Runtime/BaseClasses/PlayerLoopHooks.h"
#include "Runtime/Files/TemporaryFolder.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
// Each listed seam as it stood at the first frame, once the start-up has finished.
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

// The navigation hook runs once every frame: the first frame's call records the seams first.
PlayerLoopHook s_NavMeshUpdate = nullptr;

void RecordSeamsThenUpdateNavMesh()
{
    RecordSeams();
    if (s_NavMeshUpdate != nullptr)
        s_NavMeshUpdate();
}

void ProbeFirstFrame()
{
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    s_NavMeshUpdate = hooks.navMeshUpdate;
    hooks.navMeshUpdate = &RecordSeamsThenUpdateNavMesh;
}

TEST(PlayerSeams, EveryRequiredSeamIsFilledByTheEndOfStartUp)
{
    const TemporaryFolder home;
    setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
    GetGlobalCallbacks().didInitializeEngineGraphics.Register(&ProbeFirstFrame);
    AppLayerInit();
    char program[] = "tamso-player";
    char* arguments[] = {program, nullptr};
    InitRuntimeAndCommandLine(1, arguments);
    RegisterMonoModules();
    PlayerRunOptions options;
    options.bundleFolder = TAMSO_BUNDLE_FOLDER;
    options.frames = 2;
    ASSERT_EQ(RunPlayerApplication(options), 0);

    ASSERT_FALSE(s_Seams.empty()) << "the player never ran a frame";
    for (const SeamState& seam : s_Seams)
    {
        if (seam.need == SeamNeed::kRequired)
            EXPECT_TRUE(seam.filled) << seam.name << " is empty after start-up";
        else if (seam.need == SeamNeed::kUnused)
            EXPECT_FALSE(seam.filled) << seam.name << " is marked unused but filled";
    }
}
}
