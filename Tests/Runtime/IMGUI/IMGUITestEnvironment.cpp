/*
 * Brings up the object model once for the whole test program and takes it down after the last
 * test. GoogleTest calls SetUp before the first test and TearDown after the last, so the
 * registered classes and the parameter name tables are shared by the tests in between.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/IMGUI/GUIElement.h"
#include "Runtime/IMGUI/GUILayer.h"
#include "Runtime/IMGUI/GUIText.h"
#include "Runtime/IMGUI/GUITexture.h"
#include "Runtime/Scene/TextAsset.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/SceneClasses.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Shaders/ShaderClassRegistration.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Textures/TextureClassRegistration.h"
#include "Support/ObjectModelStartup.h"

namespace
{
// Groups the GUI registrations into one function, so that SetUp can pass them as a single entry of
// its class list.
void RegisterGUIClasses()
{
    RegisterClassImplementation<TextAsset>();
    RegisterGUIElementClass();
    RegisterGUILayerClass();
    RegisterGUITextClass();
    RegisterGUITextureClass();
}

// The object model with the scene, settings, texture, mesh, shader, camera, font and GUI
// classes, the message handler and the device's built-in parameter names.
class IMGUITestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        // Lives until SetUp returns, so the capture also spans the building of the name tables.
        const LogCapture quiet;
        TestSupport::StartObjectModel({&RegisterSceneClasses, &RegisterPlayerSettingsClass, &RegisterTimeManagerClass,
                                       &RegisterTextureAndLightmapClasses, &RegisterMeshClass, &RegisterShaderClasses,
                                       &RegisterCameraClass, &RegisterFontClass, &RegisterGUIClasses},
                                      {&CreateMessageHandler, &FinishMessageRegistration});
        InitBuiltinParamNameTables();
    }

    void TearDown() override
    {
        // Undoes SetUp in reverse order: the tables go before the object model they were built
        // after.
        CleanupBuiltinParamNameTables();
        TestSupport::StopObjectModel();
    }
};

// Runs during static initialisation, before the tests start. GoogleTest takes ownership of the
// environment and deletes it itself, so nothing here may delete it.
const testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new IMGUITestEnvironment);
}
