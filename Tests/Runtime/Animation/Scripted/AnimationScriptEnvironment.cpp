#include <gtest/gtest.h>

#include "Bindings/EngineBindings.h"
#include "Runtime/Animation/LegacyAnimationModule.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"
#include "ScriptComponentEnvironment.h"
#include "Support/ScriptingStartup.h"

namespace
{
// The calls of script components and of the engine objects the receivers use.
void RegisterAnimationScriptCalls()
{
    RegisterScriptingBindingGroup(kObjectBindings);
    RegisterScriptingBindingGroup(kComponentBindings);
    RegisterScriptingBindingGroup(kBehaviourBindings);
    RegisterScriptingBindingGroup(kMonoBehaviourBindings);
    RegisterScriptingBindingGroup(kScriptableObjectBindings);
}

// The script components' runtime and test scripts, with the legacy animation classes.
class AnimationScriptEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        TestSupport::StartScripting({&RegisterAnimationScriptCalls, TAMSO_TEST_CLASS_LIBRARY_DIR, TAMSO_TEST_MANAGED_DIR,
                                     TAMSO_TEST_DATA_DIR, "ScriptTests.dll", &SupplyLegacyAnimationClassImplementations});
    }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new AnimationScriptEnvironment);
}

namespace ScriptTest
{
MonoClass* ScriptClass(const char* name)
{
    return TestSupport::ScriptAssemblyClass("TamsoTests", name);
}
}
