/*
 * Brings the engine up once before the program's first test and takes it down after the last,
 * through a global GoogleTest environment.
 */
#include <gtest/gtest.h>

#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Player/EngineInitialization.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Serialize/Files/PathNamePersistentManager.h"
#include "Runtime/Textures/TextureClassRegistration.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
// The engine's classes as the data builder and the player set them up.
class EngineEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RunInitializeCallbacks();
        CreatePathNamePersistentManager();
        RegisterScriptClasses();
        RegisterTextureAndLightmapClasses();
        InstallAudioModule();
        InitializeEngine();
    }

    void TearDown() override
    {
        // The teardown mirrors SetUp: the engine goes first, then the persistent manager, and the
        // cleanup callbacks run last.
        CleanupEngine();
        CleanupPersistentManager();
        RunCleanupCallbacks();
    }
};

// Initialising this static registers the environment before main calls RUN_ALL_TESTS. GoogleTest
// owns the object from then on and deletes it.
const testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new EngineEnvironment);
}
