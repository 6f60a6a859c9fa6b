/*
 * Starts the engine once before the first test of the program and shuts it down after the last.
 */
#include <gtest/gtest.h>

#include "LoadingTestClasses.h"
#include "LogCapture.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Player/EngineInitialization.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
// The engine's classes and message tables as start-up builds them, with the stand-ins.
class LoadingTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        LogCapture quiet;
        RunInitializeCallbacks();
        // Comes after the initialize callbacks, whose own registrations are then already made, and
        // before InitializeEngine.
        RegisterLoadingTestClasses();
        InitializeEngine();
        FinishMessageRegistration();
    }

    void TearDown() override
    {
        Object::CallCleanupClassCallbacks();
        RunCleanupCallbacks();
    }
};

// GoogleTest takes ownership of the environment and deletes it.
const testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new LoadingTestEnvironment);
}
