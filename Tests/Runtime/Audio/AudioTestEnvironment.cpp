#include <gtest/gtest.h>

#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/SceneClasses.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/TimeManager.h"
#include "Support/ObjectModelStartup.h"

namespace
{
// The object model with the scene and audio classes, the player settings and the clock they read.
class AudioEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        TestSupport::StartObjectModel({&RegisterSceneClasses, &SupplyAudioClassImplementations, &RegisterPlayerSettingsClass, &RegisterTimeManagerClass},
                                      {&CreateMessageHandler, &FinishMessageRegistration});
    }
    void TearDown() override { TestSupport::StopObjectModel(); }
};

const testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new AudioEnvironment);
}
