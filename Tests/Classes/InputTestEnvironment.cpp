#include <gtest/gtest.h>

#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyNames.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Support/ObjectModelStartup.h"

namespace
{
// The object model with the input manager and the player settings, as the engine's start makes it.
class InputTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        TestSupport::StartObjectModel({&RegisterInputManagerClass, &RegisterPlayerSettingsClass});
        InitializeKeyNames();
    }
    void TearDown() override { TestSupport::StopObjectModel(); }
};

const testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new InputTestEnvironment);
}
