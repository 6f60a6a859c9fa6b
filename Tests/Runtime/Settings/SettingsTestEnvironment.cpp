/*
 * Brings up the object model once before the first test of the program and takes it down after the
 * last, through a GoogleTest environment that a static initializer registers.
 */
#include <gtest/gtest.h>

#include "Runtime/Input/InputManager.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Settings/TagManager.h"
#include "Support/ObjectModelStartup.h"

namespace
{
// The object model with the settings managers' implementations and the input manager's.
class SettingsTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        TestSupport::StartObjectModel({&RegisterInputManagerClass, &RegisterBuildSettingsClass, &RegisterQualitySettingsClass,
                                       &RegisterPlayerSettingsClass, &RegisterTagManagerClass});
    }
    void TearDown() override { TestSupport::StopObjectModel(); }
};

// GoogleTest takes ownership of the environment and deletes it, so nothing here frees it.
const testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new SettingsTestEnvironment);
}
