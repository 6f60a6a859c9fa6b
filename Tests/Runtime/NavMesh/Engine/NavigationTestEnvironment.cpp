#include <gtest/gtest.h>

#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Filters/MeshFilter.h"
#include "Runtime/NavMesh/NavigationModule.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/SceneClasses.h"
#include "Support/ObjectModelStartup.h"

namespace
{
// Starts the object model with the scene's classes, meshes and mesh filters (the bounds components
// fit themselves to) and the navigation classes, as the player's
// start-up does once the module is installed; the navigation settings' class initialisation
// creates the manager, the agent's registers its transform handler.
class NavigationTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        TestSupport::StartObjectModel({&RegisterSceneClasses, &RegisterMeshClass, &RegisterMeshFilterClass, &SupplyNavigationClassImplementations},
                                      {&CreateMessageHandler, &FinishMessageRegistration});
    }
    void TearDown() override { TestSupport::StopObjectModel(); }
};

const testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new NavigationTestEnvironment);
}
