#include <gtest/gtest.h>

#include "PlayerTestBehaviours.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/SceneClasses.h"
#include "Support/ObjectModelStartup.h"

namespace
{
// The object model with the message tables, the scene's classes, the managers the player reads
// and the stand-ins; no scripting runtime.
class PlayerTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        TestSupport::StartObjectModel({&RegisterSceneClasses, &SupplyPlayerTestClasses},
                                      {&CreateMessageHandler, &FinishMessageRegistration});
    }
    void TearDown() override { TestSupport::StopObjectModel(); }
};

const testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new PlayerTestEnvironment);
}
