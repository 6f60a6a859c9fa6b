/*
 * Starts the object model once before the first test and stops it after the last, so that camera
 * textures can be produced by class ID; the environment adds itself during static initialization,
 * before the tests run.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "Runtime/Scene/SceneClasses.h"
#include "Runtime/Textures/TextureClassRegistration.h"
#include "Runtime/Textures/WebCamTexture.h"
#include "Support/ObjectModelStartup.h"

namespace
{
// The object model with the texture classes and the camera texture.
class VideoTextureEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        const LogCapture quiet;
        TestSupport::StartObjectModel({&RegisterSceneClasses, &RegisterTextureAndLightmapClasses, &RegisterWebCamTextureClass});
    }

    void TearDown() override { TestSupport::StopObjectModel(); }
};

const testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new VideoTextureEnvironment);
}
