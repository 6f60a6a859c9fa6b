#include "ObjectTestEnvironment.h"

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Files/CurrentDirectory.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Misc/ScriptObjectInternalCalls.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Mono/ScriptComponentInternalCalls.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/SceneClasses.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
const int kScriptAssemblyIndex = MonoManager::kFirstScriptAssembly;

class ObjectTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        SetInternalCallRegistration([] {
            RegisterScriptComponentInternalCalls();
            RegisterScriptObjectInternalCalls();
        });
        ASSERT_TRUE(InitializeMonoRuntime({TAMSO_TEST_CLASS_LIBRARY_DIR, TAMSO_TEST_DATA_DIR "/Managed"},
                                          TAMSO_TEST_CLASS_LIBRARY_DIR));
        LogCapture capture;
        RunInitializeCallbacks();
        RegisterMonoManagerClass();
        RegisterResourceManagerClass();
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
        for (const char* name : {"TamsoEngine.dll", "Reserved.dll", "ObjectTests.dll"})
            manager->GetAssemblyNames().emplace_back(name);
        manager->AwakeAfterLoad(kDidLoadFromDisk);
        ASSERT_NE(manager->GetScriptImage(kScriptAssemblyIndex), nullptr) << capture.Text();
    }
    // No shut-down: Debian's Boehm runtime waits for a thread of its own when it cleans up.
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ObjectTestEnvironment);
}

namespace ObjectTest
{
MonoClass* TestClass(const char* name)
{
    MonoImage* image = GetMonoManager().GetScriptImage(kScriptAssemblyIndex);
    return image != nullptr ? mono_class_from_name(image, "TamsoTests", name) : nullptr;
}

MonoObject* CallStatic(const char* className, const char* method, void* argument)
{
    MonoClass* klass = TestClass(className);
    EXPECT_NE(klass, nullptr) << className;
    MonoMethod* found = klass != nullptr ? mono_class_get_method_from_name(klass, method, argument != nullptr ? 1 : 0) : nullptr;
    EXPECT_NE(found, nullptr) << method;
    if (found == nullptr)
        return nullptr;
    void* arguments[] = {argument};
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(found, nullptr, argument != nullptr ? arguments : nullptr, &exception);
    EXPECT_EQ(exception, nullptr) << method;
    return result;
}

MonoObject* GetStaticObject(const char* className, const char* field)
{
    MonoClass* klass = TestClass(className);
    MonoClassField* found = mono_class_get_field_from_name(klass, field);
    MonoObject* value = nullptr;
    mono_field_static_get_value(mono_class_vtable(mono_domain_get(), klass), found, &value);
    return value;
}
}
