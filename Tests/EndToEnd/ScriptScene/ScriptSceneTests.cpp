/*
 * Starts the player inside the test process on the script scene, brings it to ten frames and reads
 * the static counters of the script class Spinner straight from the Mono runtime. The initialize
 * callbacks and script classes are registered before the start, and preloading is stopped only
 * after the counters and the captured log have been checked.
 */
#include <gtest/gtest.h>

#include "Bindings/EngineBindings.h"
#include "Support/PlayerTestStartup.h"
#include "LogCapture.h"
#include "Runtime/Loading/LevelLoading.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/Host/MonoManager.h"
#include "Runtime/Mono/Host/MonoRuntime.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
const int kFrames = 10;

void RegisterCalls()
{
    RegisterScriptingBindingGroup(kMonoBehaviourBindings);
    RegisterScriptingBindingGroup(kGUIBindings);
}

int SpinnerCount(const char* field)
{
    MonoClass* spinner = mono_class_from_name(GetMonoManager().GetScriptImage(MonoManager::kFirstScriptAssembly), "", "Spinner");
    int value = 0;
    // Mono copies the field's raw bytes into value, so the name must be that of a static 32-bit
    // integer field of Spinner.
    mono_field_static_get_value(mono_class_vtable(mono_domain_get(), spinner), mono_class_get_field_from_name(spinner, field),
                                &value);
    return value;
}

TEST(ScriptScene, TheLevelsScriptAwakesStartsUpdatesAndResumesItsCoroutineOverTenFrames)
{
    RunInitializeCallbacks();
    RegisterScriptClasses();

    LogCapture capture;
    ASSERT_TRUE(TestSupport::StartPlayer(TAMSO_SCRIPT_SCENE_APP, &RegisterCalls)) << capture.Text();
    // Counting from 1 gives nine steps; the start accounts for the first frame, which makes the
    // ten updates expected below.
    for (int frame = 1; frame < kFrames; ++frame)
        ASSERT_TRUE(PlayerStepFrame());

    EXPECT_EQ(SpinnerCount("awakeCalls"), 1);
    EXPECT_EQ(SpinnerCount("startCalls"), 1);
    EXPECT_EQ(SpinnerCount("updateCalls"), kFrames);
    EXPECT_EQ(SpinnerCount("resumedAtUpdate"), 2);
    EXPECT_EQ(SpinnerCount("waitedAtUpdate"), 4);
    for (const char* fault : {"Script error", "The referenced script", "could not be instantiated", "couldn't be started",
                              "Coroutine continue failure", "Exception:"})
        EXPECT_FALSE(capture.Contains(fault)) << capture.Text();
    StopPreloading();
}
}
