#include <gtest/gtest.h>

#include "Runtime/BaseClasses/EngineClassList.h"
#include "SerializeTestObjects.h"
#include "Support/ObjectModelStartup.h"

namespace
{
void SupplyTestClasses()
{
    RegisterClassImplementation<TestGameObject>();
    RegisterClassImplementation<TestBehaviour>();
    RegisterClassImplementation<TestScript>();
}

// Starts the object model as engine start-up does, with every class of the engine class list
// and the serialization stand-ins.
class SerializeTestEnvironment : public testing::Environment
{
public:
    void SetUp() override { TestSupport::StartObjectModel({&SupplyTestClasses}); }
    void TearDown() override { TestSupport::StopObjectModel(); }
};

const testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new SerializeTestEnvironment);
}
