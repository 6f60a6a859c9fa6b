/*
 * Starts the Mono runtime and the object model on top of it, then loads the suite's assembly
 * through a script manager, whose images later serve class lookups. Each step relies on the ones
 * before it, and a failed assertion leaves the function early, so a caller must check for a fatal
 * failure.
 */
#include "Support/ScriptingStartup.h"

#include <gtest/gtest.h>

#include "Bindings/Scripting/ScriptRecordConversion.h"
#include "LogCapture.h"
#include "Runtime/Files/CurrentDirectory.h"
#include "Runtime/Mono/Host/MonoManager.h"
#include "Runtime/Mono/Host/MonoRuntime.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/SceneClasses.h"

namespace TestSupport
{
namespace
{
class ScriptingShutdown : public testing::EmptyTestEventListener
{
    void OnTestProgramEnd(const testing::UnitTest&) override { CleanupMono(); }
};
}

void ShutDownScriptingAfterTheLastTest()
{
    static bool appended = false;
    // A second listener would clean the runtime up twice. The listener list owns the object it is
    // given.
    if (!appended)
        testing::UnitTest::GetInstance()->listeners().Append(new ScriptingShutdown);
    appended = true;
}

void StartScripting(const ScriptingStartup& startup)
{
    ASSERT_TRUE(InitializeMonoRuntime({startup.classLibraryFolder, startup.managedFolder}, startup.classLibraryFolder));
    if (startup.registerInternalCalls != nullptr)
        startup.registerInternalCalls();
    // Registered as soon as the runtime is up, so it is shut down even if a later step fails.
    ShutDownScriptingAfterTheLastTest();
    InstallScriptRecordConversion();
    // Opened before the object model starts, so the last assertion can show everything logged from
    // here on.
    LogCapture capture;
    StartObjectModel({&RegisterMonoManagerClass, startup.supplyClasses, &RegisterSceneClasses, &RegisterScriptClasses},
                     {&CreateMessageHandler, &FinishMessageRegistration});
    SetCurrentDirectory(startup.dataFolder);

    MonoManager* manager = static_cast<MonoManager*>(Object::Produce(ClassID(MonoManager), 0, kMemManager, kCreateObjectDefault));
    ASSERT_NE(manager, nullptr);
    // The order counts: the suite's assembly follows the two fixed ones, where
    // kFirstScriptAssembly finds it. The names must be in before AwakeAfterLoad.
    for (const char* name : {"TamsoEngine.dll", "Reserved.dll", startup.scriptAssembly})
        manager->GetAssemblyNames().emplace_back(name);
    manager->AwakeAfterLoad(kDidLoadFromDisk);
    ASSERT_NE(manager->GetScriptImage(MonoManager::kFirstScriptAssembly), nullptr) << capture.Text();
}

MonoClass* ScriptAssemblyClass(const char* nameSpace, const char* name)
{
    MonoImage* image = GetMonoManager().GetScriptImage(MonoManager::kFirstScriptAssembly);
    return image != nullptr ? mono_class_from_name(image, nameSpace, name) : nullptr;
}
}
