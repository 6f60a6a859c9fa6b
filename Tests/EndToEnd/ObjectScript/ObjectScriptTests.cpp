/*
 * Runs a scripted scene in the real player and judges it by the text the script prints. The engine
 * is initialised and the script classes registered before the player starts; the level load is
 * then requested, and six stepped frames give it time to finish and the probe time to report.
 */
#include <gtest/gtest.h>

#include <string>

#include "Bindings/EngineBindings.h"
#include "Support/PlayerTestStartup.h"
#include "LogCapture.h"
#include "Runtime/Loading/LevelLoading.h"
#include "Runtime/Loading/LoadSceneOperation.h"
#include "Bindings/Scripting/AsyncOperationCalls.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Mono/Host/MonoRuntime.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
void RegisterCalls()
{
    RegisterEngineBindings();
}

TEST(ObjectScript, AScriptCreatesClonesDestroysAndFindsObjectsInThePlayer)
{
    RunInitializeCallbacks();
    RegisterScriptClasses();
    LogCapture capture;
    ASSERT_TRUE(TestSupport::StartPlayer(TAMSO_OBJECT_SCRIPT_APP, &RegisterCalls)) << capture.Text();
    PreloadLevelOperation* load = LoadLevelAsync("Prober", -1, false, true);
    ASSERT_NE(load, nullptr);
    // Redirection starts after the start-up, so the output holds only what is printed while the
    // frames run.
    testing::internal::CaptureStdout();
    for (int frame = 0; frame < 6; ++frame)
        ASSERT_TRUE(PlayerStepFrame());
    // Ends the redirection before the checks below, whose failure messages also go to standard
    // output.
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(load->IsDone());
    load->Release();

    // The probe's own game object and the one it created; the destroyed clone is gone.
    EXPECT_NE(output.find("clone == null: True\n"
                          "clone name: Probe(Clone)\n"
                          "game objects: 2\n"
                          "probes: 1\n"),
              std::string::npos)
        << output << capture.Text();
    // The expected lines could be printed despite an error elsewhere, so the log is searched too.
    for (const char* fault : {"Script error", "could not be instantiated", "Exception:"})
        EXPECT_FALSE(capture.Contains(fault)) << capture.Text();
    StopPreloading();
}
}
