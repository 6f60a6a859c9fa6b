#include <gtest/gtest.h>

#include "DynamicsFixture.h"
#include "LogCapture.h"
#include "Runtime/Dynamics/PhysicsModule.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Filters/MeshFilter.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Filters/SkinnedMeshRenderer.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/SceneClasses.h"
#include "Runtime/Settings/TimeManager.h"
#include "Support/ObjectModelStartup.h"

namespace
{
// The object model with the scene's classes and the physics classes, as the player starts it:
// the class initialization makes the SDK and its scenes.
class DynamicsTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        LogCapture capture;
        TestSupport::StartObjectModel({&RegisterSceneClasses, &RegisterMeshClass, &RegisterMeshFilterClass, &RegisterRendererClass, &RegisterSkinnedMeshRendererClass, &SupplyPhysicsClassImplementations, &SupplyTestReportClasses, &SupplyTestJointClasses, &RegisterTimeManagerClass},
                                      {&CreateMessageHandler, &FinishMessageRegistration});
        EXPECT_EQ(capture.Text(), "");
    }
    void TearDown() override { TestSupport::StopObjectModel(); }
};

const testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new DynamicsTestEnvironment);
}
