/*
 * Starts the object model before the tests of this program run and stops it after them, through a
 * global googletest environment. Teardown undoes the two start-up steps in reverse, so the
 * parameter name tables go before the object model.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/Scene/TextAsset.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/SceneClasses.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/ShaderClassRegistration.h"
#include "Runtime/Textures/TextureClassRegistration.h"
#include "Support/ObjectModelStartup.h"

namespace
{
void SupplyRenderSettingsClasses()
{
    RegisterSceneClasses();
    RegisterTextureAndLightmapClasses();
    RegisterClassImplementation<TextAsset>();
    RegisterPlayerSettingsClass();
    RegisterQualitySettingsClass();
    RegisterShaderClasses();
    RegisterRenderSettingsClass();
    RegisterLightClass();
}

// The object model with the scene, texture, shader, settings, render-settings and light classes and
// the device's built-in parameter names.
class RenderSettingsEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        // Lives until the end of SetUp and so captures what start-up logs.
        const LogCapture quiet;
        TestSupport::StartObjectModel({&SupplyRenderSettingsClasses},
                                      {&CreateMessageHandler, &FinishMessageRegistration});
        InitBuiltinParamNameTables();
    }
    void TearDown() override
    {
        CleanupBuiltinParamNameTables();
        TestSupport::StopObjectModel();
    }
};

// Registered during static initialisation, before the tests run. Googletest takes ownership and
// deletes the environment, so nothing here may delete it.
const testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new RenderSettingsEnvironment);
}
