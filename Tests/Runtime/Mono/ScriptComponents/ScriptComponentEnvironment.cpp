#include "ScriptComponentEnvironment.h"

#include <gtest/gtest.h>

#include "Runtime/Mono/ScriptComponentInternalCalls.h"
#include "Support/ScriptingStartup.h"

namespace
{
class ScriptComponentEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        TestSupport::StartScripting({&RegisterScriptComponentInternalCalls, TAMSO_TEST_CLASS_LIBRARY_DIR, TAMSO_TEST_MANAGED_DIR,
                                     TAMSO_TEST_DATA_DIR, "ScriptTests.dll", nullptr});
    }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ScriptComponentEnvironment);
}

namespace ScriptTest
{
MonoClass* ScriptClass(const char* name)
{
    return TestSupport::ScriptAssemblyClass("TamsoTests", name);
}
}
