#include "ObjectTestEnvironment.h"

#include <gtest/gtest.h>

#include "Bindings/EngineBindings.h"
#include "Runtime/Loading/AssetBundle.h"
#include "Runtime/Loading/Services/AsyncOperation.h"
#include "Runtime/Loading/LevelLoading.h"
#include "Bindings/Scripting/AsyncOperationCalls.h"
#include "Runtime/Loading/PreloadData.h"
#include "Runtime/Loading/ResourceManager.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"
#include "Support/ManagedStatics.h"
#include "Support/ScriptingStartup.h"

namespace
{
void RegisterObjectTestInternalCalls()
{
    for (const ScriptingBindingGroup* group : {&kMonoBehaviourBindings, &kObjectBindings, &kGameObjectBindings,
                                               &kComponentBindings, &kScriptableObjectBindings, &kResourcesBindings,
                                               &kApplicationBindings, &kAsyncOperationBindings})
        RegisterScriptingBindingGroup(*group);
    InstallCoroutineOperationWaits();
}

void RegisterObjectTestClasses()
{
    RegisterResourceManagerClass();
    RegisterAssetBundleClass();
    RegisterPreloadDataClass();
}

// The script calls of components, objects and loading, with the classes of the resource manager
// and of asset bundles.
class ObjectTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        TestSupport::StartScripting({&RegisterObjectTestInternalCalls, TAMSO_TEST_CLASS_LIBRARY_DIR,
                                     TAMSO_TEST_DATA_DIR "/Managed", TAMSO_TEST_DATA_DIR, "ObjectTests.dll",
                                     &RegisterObjectTestClasses});
    }

    // Stops the loading thread that the tests' loads started.
    void TearDown() override { StopPreloading(); }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ObjectTestEnvironment);
}

namespace ObjectTest
{
MonoClass* TestClass(const char* name)
{
    return TestSupport::ScriptAssemblyClass("TamsoTests", name);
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
    return TestSupport::GetStaticObject(TestClass(className), field);
}
}
