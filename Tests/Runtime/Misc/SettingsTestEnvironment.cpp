#include <gtest/gtest.h>

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/InputManager.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
// Starts the object model as engine start-up does, with the settings managers' implementations,
// and runs their class callbacks.
class SettingsTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RunInitializeCallbacks();
        RegisterInputManagerClass();
        RegisterBuildSettingsClass();
        RegisterQualitySettingsClass();
        RegisterPlayerSettingsClass();
        RegisterAllClasses();
        for (EngineClassList list : {kNavigationClassList, kLegacyAnimationClassList, kPhysicsClassList,
                                     kTerrainClassList, kPhysics2DClassList, kAudioClassList})
            RecordEngineClassList(list);
        Object::InitializeClassRegistry();
        Object::CallInitializeClassCallbacks();
        Object::CallPostInitializeClassCallbacks();
    }

    void TearDown() override
    {
        Object::CallCleanupClassCallbacks();
        RunCleanupCallbacks();
    }
};

const testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new SettingsTestEnvironment);
}
