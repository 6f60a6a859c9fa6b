#include <gtest/gtest.h>

#include "LogCapture.h"
#include "NetworkTestClasses.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/SceneClasses.h"
#include "Support/ObjectModelStartup.h"

namespace
{
// The object model as the player starts it, with the scene classes, the network manager, the
// master-server interface, the input manager (its quit flag) and the test script and view.
class NetworkTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        LogCapture quiet;
        TestSupport::StartObjectModel(
            {&RegisterNetworkTestClasses, &RegisterSceneClasses, &RegisterNetworkManagerClass,
             &RegisterMasterServerInterfaceClass, &RegisterInputManagerClass},
            {&CreateMessageHandler, &FinishMessageRegistration});
    }
    void TearDown() override { TestSupport::StopObjectModel(); }
};

const testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new NetworkTestEnvironment);
}
