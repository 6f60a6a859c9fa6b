#include "ScriptingTestEnvironment.h"

#include <gtest/gtest.h>

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoRuntime.h"

namespace ScriptingTest
{
std::string ClassLibraryFolder() { return TAMSO_TEST_CLASS_LIBRARY_DIR; }
std::string ManagedFolder() { return TAMSO_TEST_MANAGED_DIR; }
std::string DataFolder() { return TAMSO_TEST_DATA_DIR; }

MonoImage* TestScriptsImage()
{
    static MonoImage* const image = [] {
        MonoAssembly* assembly = mono_domain_assembly_open(mono_domain_get(), (ManagedFolder() + "/TestScripts.dll").c_str());
        return assembly != nullptr ? mono_assembly_get_image(assembly) : nullptr;
    }();
    return image;
}

MonoClass* TestClass(const char* name, const char* nameSpace)
{
    return TestScriptsImage() != nullptr ? mono_class_from_name(TestScriptsImage(), nameSpace, name) : nullptr;
}
}

namespace
{
class ScriptingRuntimeEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(InitializeMonoRuntime({ScriptingTest::ClassLibraryFolder(), ScriptingTest::ManagedFolder()},
                                          ScriptingTest::ClassLibraryFolder()));
    }
    // No shut-down here: Debian's Boehm runtime waits two seconds for a thread of its own when it
    // cleans up, and ctest runs every test in a process of its own. The start-up probe's tests
    // cover the shut-down.
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ScriptingRuntimeEnvironment);
}
