#include "AppScriptingEnvironment.h"

#include <gtest/gtest.h>

#include "Classes/InternalCalls.h"
#include "LogCapture.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Files/CurrentDirectory.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/SceneClasses.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
class AppScriptingEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        SetInternalCallRegistration(&RegisterInternalCallsAndModulesOfPlayer);
        ASSERT_TRUE(InitializeMonoRuntime({TAMSO_TEST_CLASS_LIBRARY_DIR, TAMSO_TEST_MANAGED_DIR}, TAMSO_TEST_CLASS_LIBRARY_DIR));
        LogCapture capture;
        RunInitializeCallbacks();
        RegisterMonoManagerClass();
        RegisterSceneClasses();
        RegisterScriptClasses();
        RegisterAllClasses();
        Object::InitializeClassRegistry();
        CreateMessageHandler();
        Object::CallInitializeClassCallbacks();
        Object::CallPostInitializeClassCallbacks();
        FinishMessageRegistration();
        SetCurrentDirectory(TAMSO_TEST_DATA_DIR);

        MonoManager* manager = static_cast<MonoManager*>(Object::Produce(ClassID(MonoManager), 0, kMemManager, kCreateObjectDefault));
        ASSERT_NE(manager, nullptr);
        for (const char* name : {"TamsoEngine.dll", "Reserved.dll", "AppTests.dll"})
            manager->GetAssemblyNames().emplace_back(name);
        manager->AwakeAfterLoad(kDidLoadFromDisk);
        ASSERT_NE(manager->GetScriptImage(MonoManager::kFirstScriptAssembly), nullptr) << capture.Text();
    }
    // The runtime cannot start twice in a process: it stays up until the process ends.
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new AppScriptingEnvironment);
}

namespace AppScriptingTest
{
MonoClass* AppClass(const char* name)
{
    MonoImage* image = GetMonoManager().GetScriptImage(MonoManager::kFirstScriptAssembly);
    return image != nullptr ? mono_class_from_name(image, "TamsoAppTests", name) : nullptr;
}

std::string TakeTrace()
{
    MonoClass* trace = AppClass("Trace");
    MonoVTable* vtable = mono_class_vtable(mono_domain_get(), trace);
    MonoClassField* field = mono_class_get_field_from_name(trace, "Text");
    MonoString* text = nullptr;
    mono_field_static_get_value(vtable, field, &text);
    char* utf8 = text != nullptr ? mono_string_to_utf8(text) : nullptr;
    const std::string result = utf8 != nullptr ? utf8 : "";
    mono_free(utf8);
    MonoString* empty = mono_string_new(mono_domain_get(), "");
    mono_field_static_set_value(vtable, field, empty);
    return result;
}
}
