#include <gtest/gtest.h>

#include "LogCapture.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Scene/TextAsset.h"
#include "Runtime/Scene/SceneClasses.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Shaders/ShaderClassRegistration.h"
#include "Runtime/Textures/TextureClassRegistration.h"
#include "Support/ObjectModelStartup.h"

namespace
{
void RegisterTextAssetClass()
{
    RegisterClassImplementation<TextAsset>();
}

// The object model with the scene, texture, text-asset, player-settings and shader classes, and
// the device's built-in parameter names; the procedural archive class's start-up callback makes
// the generation system.
class ShaderAssetTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        const LogCapture quiet;
        TestSupport::StartObjectModel({&RegisterSceneClasses, &RegisterTextureAndLightmapClasses, &RegisterTextAssetClass,
                                       &RegisterPlayerSettingsClass, &RegisterShaderClasses});
        InitBuiltinParamNameTables();
    }

    void TearDown() override
    {
        CleanupBuiltinParamNameTables();
        TestSupport::StopObjectModel();
    }
};

const testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ShaderAssetTestEnvironment);
}
