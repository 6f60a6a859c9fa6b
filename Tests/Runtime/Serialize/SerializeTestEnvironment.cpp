#include <gtest/gtest.h>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "SerializeTestObjects.h"

namespace
{
// Starts the object model as engine start-up does, with every class of the engine class list.
class SerializeTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RunInitializeCallbacks();
        RegisterClassImplementation<TestGameObject>();
        RegisterClassImplementation<TestBehaviour>();
        RegisterClassImplementation<TestScript>();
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

const testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new SerializeTestEnvironment);
}
