/*
 * Starts the object model once for the whole test program, with the classes the text tests create
 * by class ID, and stops it after the last test.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/SceneClasses.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Shaders/ShaderClassRegistration.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Textures/TextureClassRegistration.h"
#include "Support/ObjectModelStartup.h"

void SupplyTextMeshTestClasses();

namespace
{
// The object model with the scene, texture, mesh, time, shader, font and text-mesh classes and
// the message handler.
class TextTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        const LogCapture quiet;
        TestSupport::StartObjectModel({&RegisterSceneClasses, &RegisterTextureAndLightmapClasses, &RegisterMeshClass,
                                       &RegisterTimeManagerClass, &RegisterShaderClasses, &RegisterFontClass,
                                       &SupplyTextMeshTestClasses},
                                      {&CreateMessageHandler, &FinishMessageRegistration});
        // Follows the start of the object model, and its clean-up in TearDown comes before the
        // stop.
        InitBuiltinParamNameTables();
    }

    void TearDown() override
    {
        CleanupBuiltinParamNameTables();
        TestSupport::StopObjectModel();
    }
};

// The initializer registers the environment before main runs the tests; googletest takes ownership
// of it and deletes it.
const testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new TextTestEnvironment);
}
