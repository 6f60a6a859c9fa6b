#include <gtest/gtest.h>

#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Support/ObjectModelStartup.h"

namespace
{
// The object model with the audio classes and the player settings they read.
class AudioEnvironment : public testing::Environment
{
public:
    void SetUp() override { TestSupport::StartObjectModel({&SupplyAudioClassImplementations, &RegisterPlayerSettingsClass}); }
    void TearDown() override { TestSupport::StopObjectModel(); }
};

const testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new AudioEnvironment);
}
