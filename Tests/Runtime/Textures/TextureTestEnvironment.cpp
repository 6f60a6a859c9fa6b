#include <gtest/gtest.h>

#include "LogCapture.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/Scene/SceneClasses.h"
#include "Runtime/Textures/TextureClassRegistration.h"
#include "Support/ObjectModelStartup.h"

namespace
{
// The object model with the scene classes and the texture and lightmap classes, and the built-in
// parameter name tables.
class TextureTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        const LogCapture quiet;
        TestSupport::StartObjectModel({&RegisterSceneClasses, &RegisterTextureAndLightmapClasses});
        InitBuiltinParamNameTables();
    }

    void TearDown() override
    {
        CleanupBuiltinParamNameTables();
        TestSupport::StopObjectModel();
    }
};

const testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new TextureTestEnvironment);
}
