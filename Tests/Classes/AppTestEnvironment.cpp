#include <gtest/gtest.h>

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyNames.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/SceneClasses.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Textures/TextureClassRegistration.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
// The object model with the managers the application layer reads and the texture and lightmap
// classes, as the engine's start makes it.
class AppTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RunInitializeCallbacks();
        RegisterSceneClasses();
        RegisterInputManagerClass();
        RegisterPlayerSettingsClass();
        RegisterBuildSettingsClass();
        RegisterQualitySettingsClass();
        RegisterTimeManagerClass();
        RegisterTextureAndLightmapClasses();
        RegisterAllClasses();
        Object::InitializeClassRegistry();
        CreateMessageHandler();
        Object::CallInitializeClassCallbacks();
        Object::CallPostInitializeClassCallbacks();
        FinishMessageRegistration();
        InitializeKeyNames();
    }

    void TearDown() override
    {
        Object::CallCleanupClassCallbacks();
        RunCleanupCallbacks();
    }
};

const testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new AppTestEnvironment);
}
