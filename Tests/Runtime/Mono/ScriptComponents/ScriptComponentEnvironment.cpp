#include "ScriptComponentEnvironment.h"

#include <gtest/gtest.h>

#include "Bindings/EngineBindings.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"
#include "Support/ScriptingStartup.h"

namespace
{
// The calls of script components and of scriptable objects, which their constructor makes.
void RegisterScriptComponentCalls()
{
    RegisterScriptingBindingGroup(kBehaviourBindings);
    RegisterScriptingBindingGroup(kMonoBehaviourBindings);
    RegisterScriptingBindingGroup(kScriptableObjectBindings);
}

class ScriptComponentEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        TestSupport::StartScripting({&RegisterScriptComponentCalls, TAMSO_TEST_CLASS_LIBRARY_DIR, TAMSO_TEST_MANAGED_DIR,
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
