/*
 * Starts the object model once before the first 2D physics test and stops it after the last.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "Physics2DFixture.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Filters/MeshFilter.h"
#include "Runtime/Filters/SpriteRenderer.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/SceneClasses.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Textures/TextureClassRegistration.h"
#include "Support/ObjectModelStartup.h"

namespace
{
// The object model with the scene's classes and the 2D physics classes, as the player starts it:
// the settings class's initialization makes the world.
class Physics2DTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        // Captures from before the start, so that any message logged while the classes register
        // and the world is made fails the check below.
        LogCapture capture;
        TestSupport::StartObjectModel({&RegisterSceneClasses, &RegisterMeshClass, &RegisterMeshFilterClass,
                                       &RegisterTextureAndLightmapClasses, &RegisterSpriteRendererClass,
                                       &SupplyPhysics2DClassImplementations, &SupplyTestRecorderClasses,
                                       &RegisterTimeManagerClass},
                                      {&CreateMessageHandler, &FinishMessageRegistration});
        EXPECT_EQ(capture.Text(), "");
    }
    void TearDown() override { TestSupport::StopObjectModel(); }
};

// Registered by a static initializer, so it is in place before the tests run. GoogleTest takes
// ownership and deletes the environment, which therefore has to be made with new.
const testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new Physics2DTestEnvironment);
}
