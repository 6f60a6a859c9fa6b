#include <gtest/gtest.h>

#include "LogCapture.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/SceneClasses.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "SceneTestClasses.h"
#include "SceneTestEnvironment.h"

namespace
{
std::string s_StartupLog;

// Starts the engine's object model as engine initialization does: the start-up registry, every
// class of the class list with the scene classes and the stand-ins, the message handler, the
// class initialize callbacks and the final message tables.
class SceneTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        LogCapture capture;
        RunInitializeCallbacks();
        RegisterSceneTestClasses();
        RegisterAllClasses();
        RegisterSceneClasses();
        for (EngineClassList list : {kNavigationClassList, kLegacyAnimationClassList, kPhysicsClassList,
                                     kTerrainClassList, kPhysics2DClassList, kAudioClassList})
            RecordEngineClassList(list);
        Object::InitializeClassRegistry();
        CreateMessageHandler();
        Object::CallInitializeClassCallbacks();
        Object::CallPostInitializeClassCallbacks();
        FinishMessageRegistration();
        s_StartupLog = capture.Text();
    }

    void TearDown() override
    {
        Object::CallCleanupClassCallbacks();
        RunCleanupCallbacks();
    }
};

const testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new SceneTestEnvironment);
}

const std::string& SceneStartupLog()
{
    return s_StartupLog;
}
