#include <gtest/gtest.h>

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/GfxDevice/TextureClassRegistration.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/InputManager.h"
#include "Runtime/Misc/KeyNames.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/SceneClasses.h"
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
