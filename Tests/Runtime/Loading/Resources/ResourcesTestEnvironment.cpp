#include "ResourcesTestEnvironment.h"

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Loading/ResourceManager.h"
#include "Support/ObjectModelStartup.h"

namespace
{
void RegisterStandInAssets()
{
    RegisterClassImplementation<StandInAsset<ClassID(Font)>>();
    RegisterClassImplementation<StandInAsset<ClassID(Texture2D)>>();
    RegisterClassImplementation<StandInAsset<ClassID(Mesh)>>();
}

// The object model with the resource manager and stand-ins for the asset classes the tests load.
class ResourcesTestEnvironment : public testing::Environment
{
public:
    void SetUp() override { TestSupport::StartObjectModel({&RegisterResourceManagerClass, &RegisterStandInAssets}); }
    void TearDown() override { TestSupport::StopObjectModel(); }
};

const testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ResourcesTestEnvironment);
}

// The class must be registered, so call this only while the object model is running. Deleting the
// object is up to the caller.
Object* MakeObjectWithID(int classID, int instanceID)
{
    return Object::Produce(classID, instanceID, kMemBaseObject, kCreateObjectDefault);
}
