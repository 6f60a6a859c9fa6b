/*
 * Starts the scripting runtime for the whole test program through a global gtest environment, and
 * gives the tests two helpers over the loaded script assembly. The manager classes and the
 * player's calls are handed to the shared startup as functions, so that startup decides when each
 * group is registered. The helpers find a script class by name and take the text the scripts have
 * traced.
 */
#include "AppScriptingEnvironment.h"

#include <gtest/gtest.h>

#include "Bindings/AllInternalCalls.h"
#include "Bindings/AppProbeBindings.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Textures/TextureClassRegistration.h"
#include "Support/ManagedStatics.h"
#include "Support/ScriptingStartup.h"

namespace
{
// The managers the input, time, preference and pause calls read, and the textures of GameCenter
// photos.
void SupplyManagerClasses()
{
    RegisterInputManagerClass();
    RegisterBuildSettingsClass();
    RegisterPlayerSettingsClass();
    RegisterTimeManagerClass();
    RegisterTextureAndLightmapClasses();
}

// The player's internal calls and scripting stage.
void StartPlayerScripting()
{
    RegisterAllInternalCalls();
    RegisterAppProbeBindings();
    PlayerInitScripting();
}

class AppScriptingEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        TestSupport::StartScripting({&StartPlayerScripting, TAMSO_TEST_CLASS_LIBRARY_DIR,
                                     TAMSO_TEST_MANAGED_DIR, TAMSO_TEST_DATA_DIR, "AppTests.dll", &SupplyManagerClasses});
    }
};

// The registration runs during static initialisation, before the tests start. gtest owns the
// environment from here on and deletes it itself.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new AppScriptingEnvironment);
}

namespace AppScriptingTest
{
MonoClass* AppClass(const char* name)
{
    return TestSupport::ScriptAssemblyClass("TamsoAppTests", name);
}

std::string TakeTrace()
{
    MonoClass* trace = AppClass("Trace");
    // The managed text is copied out before the field is overwritten, so a second take with no
    // script activity between does not return the same trace again.
    const std::string result = TestSupport::ToStdString(reinterpret_cast<MonoString*>(TestSupport::GetStaticObject(trace, "Text")));
    TestSupport::SetStaticField(trace, "Text", mono_string_new(mono_domain_get(), ""));
    return result;
}
}
