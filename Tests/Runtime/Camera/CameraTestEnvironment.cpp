#include <gtest/gtest.h>

#include "LogCapture.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/Culling/OcclusionArea.h"
#include "Runtime/Camera/Culling/OcclusionPortal.h"
#include "Runtime/Camera/Culling/SceneSettings.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/SceneClasses.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Support/ObjectModelStartup.h"

void SupplyCullingTestClasses();
void SupplyOcclusionBindingTestClasses();
void SupplyRenderManagerTestClasses();

namespace
{
// The object model with the scene's classes, the player settings and the camera, as the player
// starts it.
class CameraTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        // Made before the start-up so that it catches what start-up logs: a single message fails
        // the environment.
        LogCapture capture;
        TestSupport::StartObjectModel({&RegisterSceneClasses, &RegisterPlayerSettingsClass, &RegisterCameraClass, &RegisterSceneSettingsClass,
                                       &RegisterGraphicsSettingsClass, &RegisterOcclusionAreaClass, &RegisterOcclusionPortalClass,
                                       &SupplyCullingTestClasses, &SupplyOcclusionBindingTestClasses, &SupplyRenderManagerTestClasses},
                                      {&CreateMessageHandler, &FinishMessageRegistration});
        EXPECT_EQ(capture.Text(), "");
    }
    void TearDown() override { TestSupport::StopObjectModel(); }
};

// The variable is there for its initializer, which registers the environment before main runs the
// tests. Googletest owns the environment and deletes it, so nothing here does.
const testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new CameraTestEnvironment);
}
