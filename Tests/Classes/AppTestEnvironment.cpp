/*
 * Brings up the object model once before the first test of the program and takes it down after the
 * last, through a global gtest environment. The class registrations go in as one list and the
 * message handler's creation and finishing as a second pair. The key names are set up once that
 * start has returned.
 */
#include <gtest/gtest.h>

#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyNames.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/SceneClasses.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Textures/TextureClassRegistration.h"
#include "Support/ObjectModelStartup.h"

namespace
{
// The object model with the managers the application layer reads and the texture and lightmap
// classes, as the engine's start makes it.
class AppTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        TestSupport::StartObjectModel({&RegisterSceneClasses, &RegisterInputManagerClass, &RegisterPlayerSettingsClass,
                                       &RegisterBuildSettingsClass, &RegisterQualitySettingsClass,
                                       &RegisterTimeManagerClass, &RegisterTextureAndLightmapClasses},
                                      {&CreateMessageHandler, &FinishMessageRegistration});
        InitializeKeyNames();
    }
    void TearDown() override { TestSupport::StopObjectModel(); }
};

// gtest owns and deletes the environment; the variable exists only so that the registration runs
// during static initialisation.
const testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new AppTestEnvironment);
}
