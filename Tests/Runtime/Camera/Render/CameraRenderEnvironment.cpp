/*
 * Starts the object model once for the camera render tests and stops it after the last one, by way
 * of a global googletest environment. The class registrations are handed over as one list, with
 * the tests' own probe class at its end, and the message handler steps as another. The fixture and
 * tests rely on this having run, because they produce objects by class ID.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Effects/HaloManager.h"
#include "Runtime/Camera/Effects/Flare.h"
#include "Runtime/Camera/Effects/LensFlare.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Effects/Projector.h"
#include "Runtime/Camera/Effects/Skybox.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/Scene/TextAsset.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/SceneClasses.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Shaders/ShaderClassRegistration.h"
#include "Runtime/Textures/TextureClassRegistration.h"
#include "Support/ObjectModelStartup.h"

// Defined beside the tests that use the probe class; the declaration must match that definition.
void SupplyCameraFrameTestClasses();

namespace
{
// Wraps the template call in a plain function, the form the registration list takes.
void RegisterTextAssetClass()
{
    RegisterClassImplementation<TextAsset>();
}

// The object model with the scene, texture, shader, settings, camera, sky and mesh classes, and the
// device's built-in parameter names, as the player starts them.
class CameraRenderEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        // Holds the log for the length of the startup; its text is not examined.
        const LogCapture quiet;
        TestSupport::StartObjectModel({&RegisterSceneClasses, &RegisterTextureAndLightmapClasses, &RegisterTextAssetClass,
                                       &RegisterPlayerSettingsClass, &RegisterQualitySettingsClass,
                                       &RegisterTimeManagerClass, &RegisterShaderClasses, &RegisterCameraClass, &RegisterLightClass,
                                       &RegisterSkyboxClass, &RegisterProjectorClass, &RegisterLensFlareClasses, &RegisterFlareClass, &RegisterHaloManagerClass,
                                       &RegisterMeshClass,
                                       &SupplyCameraFrameTestClasses},
                                      {&CreateMessageHandler, &FinishMessageRegistration});
        InitBuiltinParamNameTables();
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the names were set up last and go first.
        CleanupBuiltinParamNameTables();
        TestSupport::StopObjectModel();
    }
};

const testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new CameraRenderEnvironment);
}
