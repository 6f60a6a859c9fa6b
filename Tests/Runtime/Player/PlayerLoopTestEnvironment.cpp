/*
 * Starts the scripting runtime for the player-loop tests, and swaps the engine's mouse-event
 * script method for a test one. The test method appends its calls to a static string;
 * TakeMouseEventCalls, registered as the source of script entries, splits and empties it.
 * Installing and uninstalling have to be paired, as the engine's method is kept in between.
 */
#include "PlayerLoopTestEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerTestBehaviours.h"
#include "PlayerTestDoubles.h"
#include "Runtime/Loading/LevelLoading.h"
#include "Runtime/Mono/Host/MonoManager.h"
#include "Support/ManagedStatics.h"
#include "Support/ScriptingStartup.h"

namespace
{
constexpr const char* kNameSpace = "PlayerTests";
constexpr const char* kMouseEventsClass = "MouseEvents";

// Holds the engine's method from install to uninstall. Installing twice in a row would overwrite
// it with the test method.
ScriptingMethod* s_EngineMouseEvents = nullptr;

// The entries the mouse-event entry appended since the last call, which empties the list.
std::vector<std::string> TakeMouseEventCalls()
{
    MonoClass* const klass = TestSupport::ScriptAssemblyClass(kNameSpace, kMouseEventsClass);
    const std::string text = TestSupport::ToStdString(reinterpret_cast<MonoString*>(TestSupport::GetStaticObject(klass, "Calls")));
    std::vector<std::string> entries;
    if (text.empty())
        return entries;
    // Emptied right after reading, so no call is reported twice.
    TestSupport::SetStaticField(klass, "Calls", mono_string_new(mono_domain_get(), ""));
    // Each entry ends with a semicolon: "A;B;" gives "A" and "B".
    for (size_t start = 0, end = text.find(';'); end != std::string::npos; start = end + 1, end = text.find(';', start))
        entries.push_back(text.substr(start, end - start));
    return entries;
}

class PlayerLoopTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        TestSupport::StartScripting({nullptr, TAMSO_TEST_CLASS_LIBRARY_DIR, TAMSO_TEST_DATA_DIR "/Managed", TAMSO_TEST_DATA_DIR,
                                     "PlayerLoopTests.dll", &SupplyPlayerTestClasses});
    }

    // Stops the loading thread that the tests' loads started.
    void TearDown() override { StopPreloading(); }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new PlayerLoopTestEnvironment);
}

void InstallScriptMouseEvents()
{
    MonoManager& manager = GetMonoManager();
    s_EngineMouseEvents = manager.GetCommonClasses().doSendMouseEvents;
    manager.GetCommonClasses().doSendMouseEvents =
        manager.GetScriptingMethodRegistry().GetMethod(kNameSpace, kMouseEventsClass, "DoSendMouseEvents");
    ASSERT_NE(manager.GetCommonClasses().doSendMouseEvents, nullptr);
    // Drops calls left over from an earlier test before the source is connected.
    TakeMouseEventCalls();
    SetScriptEntrySource(&TakeMouseEventCalls);
}

void UninstallScriptMouseEvents()
{
    // Disconnected first, so nothing reads the test class's string once the engine's method is
    // back.
    SetScriptEntrySource(nullptr);
    GetMonoManager().GetCommonClasses().doSendMouseEvents = s_EngineMouseEvents;
}
