/*
 * Installs a process-wide googletest environment that brings up the object model once before the
 * first test and takes it down after the last, so the tests linked with it can create scene
 * objects without a startup of their own. The registration runs during static initialisation,
 * ahead of the test runner.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Effects/Flare.h"
#include "Runtime/Camera/Effects/Halo.h"
#include "Runtime/Camera/Effects/LensFlare.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/LightProbes.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/SceneClasses.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Textures/TextureClassRegistration.h"
#include "Support/ObjectModelStartup.h"

namespace
{
// The object model with the scene's classes, textures, cameras, lights and flares, as the player
// starts it, and the device's built-in parameter names.
class LightTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        // Constructed before the startup steps so that it spans them; the closing expectation then
        // fails if any of them logged something.
        LogCapture capture;
        InitBuiltinParamNameTables();
        TestSupport::StartObjectModel({&RegisterSceneClasses, &RegisterPlayerSettingsClass, &RegisterTextureAndLightmapClasses,
                                       &RegisterCameraClass, &RegisterLightClass, &RegisterFlareClass, &RegisterLightProbesClass, &RegisterHaloClasses, &RegisterLensFlareClasses},
                                      {&CreateMessageHandler, &FinishMessageRegistration});
        EXPECT_EQ(capture.Text(), "");
    }
    void TearDown() override { TestSupport::StopObjectModel(); }
};

// googletest owns the environment from here on and deletes it.
const testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new LightTestEnvironment);
}
