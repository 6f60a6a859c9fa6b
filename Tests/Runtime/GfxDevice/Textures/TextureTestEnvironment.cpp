/*
 * Brings up the engine's class registry and built-in parameter names once before the tests run,
 * and takes them down after the last. Classes are registered or recorded first, then the registry
 * is initialized, and only then do the class callbacks run.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/TextureClassRegistration.h"
#include "Runtime/Scene/SceneClasses.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
// Starts the object model as engine start-up does, with the scene classes and the texture and
// lightmap classes, and builds the built-in parameter name tables.
class TextureTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        LogCapture quiet;
        RunInitializeCallbacks();
        RegisterSceneClasses();
        RegisterTextureAndLightmapClasses();
        RegisterAllClasses();
        for (EngineClassList list : {kNavigationClassList, kLegacyAnimationClassList, kPhysicsClassList,
                                     kTerrainClassList, kPhysics2DClassList, kAudioClassList})
            RecordEngineClassList(list);
        Object::InitializeClassRegistry();
        Object::CallInitializeClassCallbacks();
        Object::CallPostInitializeClassCallbacks();
        InitBuiltinParamNameTables();
    }

    void TearDown() override
    {
        CleanupBuiltinParamNameTables();
        Object::CallCleanupClassCallbacks();
        RunCleanupCallbacks();
    }
};

// googletest owns the environment and deletes it. Registering from a static initializer gets it in
// before the tests are started from main.
const testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new TextureTestEnvironment);
}
