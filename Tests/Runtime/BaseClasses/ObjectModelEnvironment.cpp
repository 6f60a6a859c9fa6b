#include <gtest/gtest.h>

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "TestObjects.h"

namespace
{
// Starts the object model the way engine start-up does: the start-up registry, then every class of
// the engine class list with the test stand-ins as the implementations of a few listed classes.
class ObjectModelEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RunInitializeCallbacks();
        RegisterClassImplementation<TestComponent>();
        RegisterClassImplementation<TestTransform>();
        RegisterClassImplementation<TestTimeManager>();
        RegisterAllClasses();
        for (EngineClassList list : {kNavigationClassList, kLegacyAnimationClassList, kPhysicsClassList,
                                     kTerrainClassList, kPhysics2DClassList, kAudioClassList})
            RecordEngineClassList(list);
        Object::InitializeClassRegistry();
    }

    void TearDown() override
    {
        Object::CallCleanupClassCallbacks();
        RunCleanupCallbacks();
    }
};

const testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ObjectModelEnvironment);
}
