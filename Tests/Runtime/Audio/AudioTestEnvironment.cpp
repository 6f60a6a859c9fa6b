#include <gtest/gtest.h>

#include "Runtime/Audio/AudioModule.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Scene/Component.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/SceneClasses.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/TimeManager.h"
#include "Support/ObjectModelStartup.h"

namespace
{
// A rigid body with nothing of its own: the audio components only ask whether one is there.
class RigidbodyStandIn : public Tamso::Component
{
public:
    typedef Tamso::Component Super;
    static constexpr int kClassID = ClassID(Rigidbody);
    using Tamso::Component::Component;
    int GetClassIDVirtual() const override { return kClassID; }
};

void SupplyRigidbodyStandIn()
{
    RegisterClassImplementation<RigidbodyStandIn>();
}

// The object model with the scene and audio classes, a stand-in rigid body, the player settings and the clock they read.
class AudioEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        TestSupport::StartObjectModel({&RegisterSceneClasses, &SupplyAudioClassImplementations, &SupplyRigidbodyStandIn, &RegisterPlayerSettingsClass, &RegisterTimeManagerClass},
                                      {&CreateMessageHandler, &FinishMessageRegistration});
    }
    void TearDown() override { TestSupport::StopObjectModel(); }
};

const testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new AudioEnvironment);
}
