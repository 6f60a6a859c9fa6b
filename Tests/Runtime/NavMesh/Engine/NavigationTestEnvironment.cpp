#include <gtest/gtest.h>

#include "Runtime/NavMesh/NavigationModule.h"
#include "Support/ObjectModelStartup.h"

namespace
{
// Starts the object model with the navigation classes, as the player's start-up does once the
// module is installed; the navigation settings' class initialisation creates the manager.
class NavigationTestEnvironment : public testing::Environment
{
public:
    void SetUp() override { TestSupport::StartObjectModel({&SupplyNavigationClassImplementations}); }
    void TearDown() override { TestSupport::StopObjectModel(); }
};

const testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new NavigationTestEnvironment);
}
