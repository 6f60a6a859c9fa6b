#include <gtest/gtest.h>

#include "LogCapture.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Dynamics/PhysicsModule.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/MeshFilter.h"
#include "Runtime/Filters/MeshRenderer.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Filters/SkinnedMeshRenderer.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/SceneClasses.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Shaders/ShaderClassRegistration.h"
#include "Runtime/Textures/TextureClassRegistration.h"
#include "Support/ObjectModelStartup.h"

namespace
{
void SupplyClothDrawingClasses()
{
    RegisterSceneClasses();
    RegisterTextureAndLightmapClasses();
    RegisterClassImplementation<TextAsset>();
    RegisterPlayerSettingsClass();
    RegisterBuildSettingsClass();
    RegisterShaderClasses();
    RegisterMeshClass();
    RegisterCameraClass();
    RegisterSceneSettingsClass();
    RegisterRendererClass();
    RegisterSkinnedMeshRendererClass();
    RegisterMeshRendererClass();
    RegisterMeshFilterClass();
    RegisterTimeManagerClass();
    SupplyPhysicsClassImplementations();
}

// The object model with the drawing classes and the physics classes, the message handler and the
// device's built-in parameter names.
class ClothDrawingEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        const LogCapture quiet;
        TestSupport::StartObjectModel({&SupplyClothDrawingClasses}, {&CreateMessageHandler, &FinishMessageRegistration});
        InitBuiltinParamNameTables();
    }
    void TearDown() override
    {
        CleanupBuiltinParamNameTables();
        TestSupport::StopObjectModel();
    }
};

const testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ClothDrawingEnvironment);
}
