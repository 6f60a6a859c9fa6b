#include <gtest/gtest.h>

#include <thread>

#include "Bindings/EngineBindings.h"
#include "LogCapture.h"
#include "Runtime/Misc/PlayerStartup.h"
#include "Runtime/Misc/PlayerSubsystems.h"
#include "Runtime/Mono/AttachedScriptingThreads.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Serialize/AwakeAfterLoadQueue.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
const int kFrames = 10;

void RegisterCalls()
{
    RegisterScriptingBindingGroup(kMonoBehaviourBindings);
}

// Until background loading exists, the player's first level load reads "level0" on a loading
// thread of its own and awakes what it read, as a level load does.
void LoadScriptLevel(const char*, const char*, int, int)
{
    PersistentManager& manager = *GetPersistentManager();
    const ScriptingDomainPtr domain = mono_domain_get();
    std::thread loading([&manager, domain] {
        AttachCurrentThreadToScripting(domain);
        manager.LoadFileCompletelyThreaded("level0", nullptr, nullptr, -1, kLoadLevelMode, nullptr);
        DetachCurrentThreadFromScripting();
    });
    loading.join();
    AwakeAfterLoadQueue queue(kMemTempAlloc);
    manager.ExtractAwakeAfterLoadQueue(queue);
    queue.RegisterObjectInstanceIDs();
    manager.AwakeQueuedObjects(queue);
}

int SpinnerCount(const char* field)
{
    MonoClass* spinner = mono_class_from_name(GetMonoManager().GetScriptImage(MonoManager::kFirstScriptAssembly), "", "Spinner");
    int value = 0;
    mono_field_static_get_value(mono_class_vtable(mono_domain_get(), spinner), mono_class_get_field_from_name(spinner, field),
                                &value);
    return value;
}

TEST(ScriptScene, TheLevelsScriptAwakesStartsUpdatesAndResumesItsCoroutineOverTenFrames)
{
    RunInitializeCallbacks();
    RegisterScriptClasses();
    SetInternalCallRegistration(&RegisterCalls);
    GetPlayerSubsystems().loading.loadLevelAndWait = &LoadScriptLevel;

    LogCapture capture;
    ASSERT_TRUE(PlayerStartup(TAMSO_SCRIPT_SCENE_APP)) << capture.Text();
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
}
}
