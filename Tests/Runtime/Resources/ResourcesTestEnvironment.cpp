#include "ResourcesTestEnvironment.h"

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
// The object model with the resource manager and stand-ins for the asset classes the tests load.
class ResourcesTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RunInitializeCallbacks();
        RegisterResourceManagerClass();
        RegisterClassImplementation<StandInAsset<ClassID(Font)>>();
        RegisterClassImplementation<StandInAsset<ClassID(Texture2D)>>();
        RegisterClassImplementation<StandInAsset<ClassID(Mesh)>>();
        RegisterAllClasses();
        for (EngineClassList list : {kNavigationClassList, kLegacyAnimationClassList, kPhysicsClassList,
                                     kTerrainClassList, kPhysics2DClassList, kAudioClassList})
            RecordEngineClassList(list);
        Object::InitializeClassRegistry();
        Object::CallInitializeClassCallbacks();
        Object::CallPostInitializeClassCallbacks();
    }

    void TearDown() override
    {
        // Undoes the setup in reverse: the class callbacks first, then the general cleanup
        // callbacks.
        Object::CallCleanupClassCallbacks();
        RunCleanupCallbacks();
    }
};

// The static initialiser registers the environment before main runs; googletest takes ownership,
// so nothing here deletes it.
const testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ResourcesTestEnvironment);
}

// Lets a test choose the instance ID, so it can refer to the object by a known number.
Object* MakeObjectWithID(int classID, int instanceID)
{
    return Object::Produce(classID, instanceID, kMemBaseObject, kCreateObjectDefault);
}
