#include <gtest/gtest.h>

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyNames.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
// The object model with the input manager and the player settings, as the engine's start makes it.
class InputTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RunInitializeCallbacks();
        RegisterInputManagerClass();
        RegisterPlayerSettingsClass();
        RegisterAllClasses();
        Object::InitializeClassRegistry();
        Object::CallInitializeClassCallbacks();
        Object::CallPostInitializeClassCallbacks();
        InitializeKeyNames();
    }

    void TearDown() override
    {
        Object::CallCleanupClassCallbacks();
        RunCleanupCallbacks();
    }
};

const testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new InputTestEnvironment);
}
