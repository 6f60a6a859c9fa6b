/*
 * Starts and stops the object model for the drawing suites. SetUp hands the shared class list, the
 * caller's extra classes and the two message functions to the startup helper and then fills the
 * built-in parameter name tables; TearDown undoes the two steps in reverse order.
 */
#include "MeshDrawingEnvironment.h"

#include "LogCapture.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Culling/SceneSettings.h"
#include "Runtime/Filters/LODGroup.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Filters/MeshFilter.h"
#include "Runtime/Filters/MeshRenderer.h"
#include "Runtime/Filters/Pipeline.h"
#include "Runtime/Filters/SkinnedMeshRenderer.h"
#include "Runtime/Filters/SpriteRenderer.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/Scene/TextAsset.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/SceneClasses.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Shaders/ShaderClassRegistration.h"
#include "Runtime/Textures/TextureClassRegistration.h"

void SupplyMeshDrawingClasses()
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
    RegisterSpriteRendererClass();
    RegisterMeshRendererClass();
    RegisterMeshFilterClass();
    RegisterPipelineClass();
    RegisterLODGroupClass();
}

void MeshDrawingEnvironment::SetUp()
{
    // Holds whatever is logged during startup and stays alive until SetUp returns.
    const LogCapture quiet;
    // m_ExtraClasses is null unless the constructor was given a supply, and it is passed on as it
    // stands.
    TestSupport::StartObjectModel({&SupplyMeshDrawingClasses, m_ExtraClasses}, {&CreateMessageHandler, &FinishMessageRegistration});
    InitBuiltinParamNameTables();
}

void MeshDrawingEnvironment::TearDown()
{
    // The name tables go first, while the object model is still running.
    CleanupBuiltinParamNameTables();
    TestSupport::StopObjectModel();
}
