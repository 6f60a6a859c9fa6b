#include "ScriptComponentEnvironment.h"

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Files/CurrentDirectory.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Mono/ScriptComponentInternalCalls.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/SceneClasses.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
const int kScriptAssemblyIndex = MonoManager::kFirstScriptAssembly;

class ScriptComponentEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        SetInternalCallRegistration(&RegisterScriptComponentInternalCalls);
        ASSERT_TRUE(InitializeMonoRuntime({TAMSO_TEST_CLASS_LIBRARY_DIR, TAMSO_TEST_MANAGED_DIR}, TAMSO_TEST_CLASS_LIBRARY_DIR));
        LogCapture capture;
        RunInitializeCallbacks();
        RegisterMonoManagerClass();
        RegisterSceneClasses();
        RegisterScriptClasses();
        RegisterAllClasses();
        for (EngineClassList list : {kNavigationClassList, kLegacyAnimationClassList, kPhysicsClassList, kTerrainClassList,
                                     kPhysics2DClassList, kAudioClassList})
            RecordEngineClassList(list);
        Object::InitializeClassRegistry();
        CreateMessageHandler();
        Object::CallInitializeClassCallbacks();
        Object::CallPostInitializeClassCallbacks();
        FinishMessageRegistration();
        SetCurrentDirectory(TAMSO_TEST_DATA_DIR);

        MonoManager* manager =
            static_cast<MonoManager*>(Object::Produce(ClassID(MonoManager), 0, kMemManager, kCreateObjectDefault));
        ASSERT_NE(manager, nullptr);
        for (const char* name : {"TamsoEngine.dll", "Reserved.dll", "ScriptTests.dll"})
            manager->GetAssemblyNames().emplace_back(name);
        manager->AwakeAfterLoad(kDidLoadFromDisk);
        ASSERT_NE(manager->GetScriptImage(kScriptAssemblyIndex), nullptr) << capture.Text();
    }
    // No shut-down: see the parent suite's environment.
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ScriptComponentEnvironment);
}

namespace ScriptTest
{
MonoClass* ScriptClass(const char* name)
{
    MonoImage* image = GetMonoManager().GetScriptImage(kScriptAssemblyIndex);
    return image != nullptr ? mono_class_from_name(image, "TamsoTests", name) : nullptr;
}
}
