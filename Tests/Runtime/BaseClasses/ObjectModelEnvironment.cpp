#include <gtest/gtest.h>

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Support/ObjectModelStartup.h"
#include "TestObjects.h"

namespace
{
// The test stand-ins as the implementations of a few listed classes.
void SupplyTestClasses()
{
    RegisterClassImplementation<TestComponent>();
    RegisterClassImplementation<TestTransform>();
    RegisterClassImplementation<TestTimeManager>();
}

// Starts the object model the way engine start-up does: every class of the engine class list,
// with the stand-ins.
class ObjectModelEnvironment : public testing::Environment
{
public:
    void SetUp() override { TestSupport::StartObjectModel({&SupplyTestClasses}); }
    void TearDown() override { TestSupport::StopObjectModel(); }
};

const testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ObjectModelEnvironment);
}
