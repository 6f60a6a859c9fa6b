/*
 * Registers a global GoogleTest environment that starts the object model with the four settings
 * manager classes before the first test and stops it after the last.
 */
#include <gtest/gtest.h>

#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/InputManager.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Support/ObjectModelStartup.h"

namespace
{
// The object model with the settings managers' implementations.
class SettingsTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        TestSupport::StartObjectModel({&RegisterInputManagerClass, &RegisterBuildSettingsClass, &RegisterQualitySettingsClass,
                                       &RegisterPlayerSettingsClass});
    }
    void TearDown() override { TestSupport::StopObjectModel(); }
};

// The initializer runs before main, in time for the test run. GoogleTest takes ownership of the
// environment and deletes it.
const testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new SettingsTestEnvironment);
}
