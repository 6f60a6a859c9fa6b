/*
 * Brings the scripting runtime up once for the whole test program and gives tests its folders,
 * script image and classes. A global gtest environment starts the runtime, then the object model,
 * then makes the script manager and loads its assemblies. The accessors read the state this leaves
 * behind, so tests use them only after SetUp has run.
 */
#include "ScriptingTestEnvironment.h"

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Files/CurrentDirectory.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/Host/MonoManager.h"
#include "Runtime/Mono/Host/MonoRuntime.h"
#include "Runtime/Scene/DelayedCallManager.h"
#include "ScriptingTestObjects.h"
#include "Support/ObjectModelStartup.h"

namespace
{
std::string s_AssemblyLoadOutput;
}

namespace ScriptingTest
{
std::string ClassLibraryFolder() { return TAMSO_TEST_CLASS_LIBRARY_DIR; }
std::string ManagedFolder() { return TAMSO_TEST_MANAGED_DIR; }
std::string DataFolder() { return TAMSO_TEST_DATA_DIR; }

MonoImage* TestScriptsImage()
{
    return GetMonoManager().GetScriptImage(MonoManager::kFirstScriptAssembly);
}

MonoClass* TestClass(const char* name, const char* nameSpace)
{
    // A missing image gives a null class here, so Mono's lookup is not called with a null image.
    return TestScriptsImage() != nullptr ? mono_class_from_name(TestScriptsImage(), nameSpace, name) : nullptr;
}

const std::string& AssemblyLoadOutput()
{
    return s_AssemblyLoadOutput;
}
}

namespace
{
void RegisterTestClasses()
{
    RegisterClassImplementation<ScriptingTestTransform>();
    RegisterClassImplementation<ScriptingTestScriptComponent>();
    RegisterClassImplementation<DelayedCallManager>();
}

class ScriptingRuntimeEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(InitializeMonoRuntime({ScriptingTest::ClassLibraryFolder(), ScriptingTest::ManagedFolder()},
                                          ScriptingTest::ClassLibraryFolder()));
        TestSupport::StartObjectModel({&RegisterMonoManagerClass, &RegisterTestClasses});
        SetCurrentDirectory(ScriptingTest::DataFolder());

        MonoManager* manager = static_cast<MonoManager*>(Object::Produce(ClassID(MonoManager), 0, kMemManager, kCreateObjectDefault));
        ASSERT_NE(manager, nullptr);
        // The order counts: TestScriptsImage asks the manager for an image by index, not by name.
        for (const char* name : {"TamsoEngine.dll", "Reserved.dll", "TestScripts.dll", "Corrupt.dll", "Missing.dll"})
            manager->GetAssemblyNames().emplace_back(name);
        // Opened just before the load, so the text holds only the load's output; it is copied out
        // because the capture ends with SetUp.
        LogCapture capture;
        manager->AwakeAfterLoad(kDidLoadFromDisk);
        s_AssemblyLoadOutput = capture.Text();
    }
    // As the player's clean-up does, before the program's memory clean-up.
    void TearDown() override { CleanupMono(); }
};

// gtest owns the environment and deletes it. The initialiser registers it before main runs.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ScriptingRuntimeEnvironment);
}
