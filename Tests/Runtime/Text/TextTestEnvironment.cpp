#include <gtest/gtest.h>

#include "LogCapture.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/Scene/SceneClasses.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Textures/TextureClassRegistration.h"
#include "Support/ObjectModelStartup.h"

namespace
{
// The object model with the scene, texture, mesh, time and font classes.
class TextTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        const LogCapture quiet;
        TestSupport::StartObjectModel({&RegisterSceneClasses, &RegisterTextureAndLightmapClasses, &RegisterMeshClass,
                                       &RegisterTimeManagerClass, &RegisterFontClass});
        InitBuiltinParamNameTables();
    }

    void TearDown() override
    {
        CleanupBuiltinParamNameTables();
        TestSupport::StopObjectModel();
    }
};

const testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new TextTestEnvironment);
}
