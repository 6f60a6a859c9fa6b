#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/AppStartup.h"
#include "Classes/PlayerRun.h"
#include "Runtime/BaseClasses/GlobalCallbacks.h"
#include "Runtime/Files/TemporaryFolder.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
// Each listed seam as it stood at the end of the start-up's graphics stage, the last of
// PlayerInitApplication that installs anything.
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

TEST(PlayerSeams, EveryRequiredSeamIsFilledByTheEndOfStartUp)
{
    const TemporaryFolder home;
    setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
    GetGlobalCallbacks().didInitializeEngineGraphics.Register(&RecordSeams);
    AppLayerInit();
    char program[] = "tamso-player";
    char* arguments[] = {program, nullptr};
    InitRuntimeAndCommandLine(1, arguments);
    RegisterMonoModules();
    PlayerRunOptions options;
    options.bundleFolder = TAMSO_BUNDLE_FOLDER;
    options.frames = 2;
    ASSERT_EQ(RunPlayerApplication(options), 0);

    ASSERT_FALSE(s_Seams.empty()) << "the start-up never reached its graphics stage";
    for (const SeamState& seam : s_Seams)
    {
        if (seam.need == SeamNeed::kRequired)
            EXPECT_TRUE(seam.filled) << seam.name << " is empty after start-up";
        else if (seam.need == SeamNeed::kUnused)
            EXPECT_FALSE(seam.filled) << seam.name << " is marked unused but filled";
        std::printf("%s %s%s\n", seam.name.c_str(),
                    seam.need == SeamNeed::kRequired ? "required" : seam.need == SeamNeed::kOptional ? "optional" : "unused",
                    seam.filled ? "" : " (empty)");
    }
}
}
