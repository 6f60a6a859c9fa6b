/*
 * Starts the object model once for all tests of this program and stops it after the last. The
 * environment hands over one function that supplies the classes and two that set up the messages.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "Runtime/Dynamics/PhysicsModule.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Filters/MeshFilter.h"
#include "Runtime/Filters/MeshRenderer.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/SceneClasses.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Shaders/ShaderClassRegistration.h"
#include "Runtime/Terrain/TerrainCollider.h"
#include "Runtime/Terrain/TerrainModule.h"
#include "Runtime/Textures/TextureClassRegistration.h"
#include "Support/ObjectModelStartup.h"

namespace
{
// Implementations for physics and terrain are supplied next to the plain registrations; the
// terrain collider, which builds on both, comes last.
void SupplyTerrainColliderTestClasses()
{
    RegisterSceneClasses();
    RegisterTextureAndLightmapClasses();
    RegisterPlayerSettingsClass();
    RegisterQualitySettingsClass();
    RegisterShaderClasses();
    RegisterTimeManagerClass();
    RegisterMeshClass();
    RegisterMeshFilterClass();
    RegisterRendererClass();
    RegisterMeshRendererClass();
    SupplyPhysicsClassImplementations();
    SupplyTerrainClassImplementations();
    RegisterTerrainColliderClass();
}

// The object model with the scene, physics and terrain classes and the real terrain collider, as
// the player registers them; the class start-up makes the physics module and the terrain manager.
class TerrainColliderEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        // Lives until the end of the set-up and so takes in what the start-up logs.
        const LogCapture quiet;
        TestSupport::StartObjectModel({&SupplyTerrainColliderTestClasses}, {&CreateMessageHandler, &FinishMessageRegistration});
    }
    void TearDown() override { TestSupport::StopObjectModel(); }
};

// The initializer runs before main, which is early enough for the set-up to precede the first
// test. The test framework owns the environment and deletes it.
const testing::Environment* const s_TerrainColliderEnvironment =
    testing::AddGlobalTestEnvironment(new TerrainColliderEnvironment);
}
