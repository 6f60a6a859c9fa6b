#include <gtest/gtest.h>

#include "LogCapture.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/SceneClasses.h"
#include "SceneTestClasses.h"
#include "SceneTestEnvironment.h"
#include "Support/ObjectModelStartup.h"

namespace
{
std::string s_StartupLog;

// Starts the engine's object model as engine initialization does: every class of the class list
// with the scene classes and the stand-ins, the message handler, the class initialize callbacks
// and the final message tables.
class SceneTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        LogCapture capture;
        TestSupport::StartObjectModel({&RegisterSceneTestClasses, &RegisterSceneClasses},
                                      {&CreateMessageHandler, &FinishMessageRegistration});
        s_StartupLog = capture.Text();
    }
    void TearDown() override { TestSupport::StopObjectModel(); }
};

const testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new SceneTestEnvironment);
}

const std::string& SceneStartupLog()
{
    return s_StartupLog;
}
