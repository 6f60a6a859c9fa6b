#include <gtest/gtest.h>

#include "LogCapture.h"
#include "Platform/PhysicsKit/PhysicsActor.h"
#include "Platform/PhysicsKit/PhysicsScene.h"
#include "Platform/PhysicsKit/PhysicsShape.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Misc/LevelState.h"
#include "Runtime/Misc/PlayerStartup.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
const PhysicsKit::Actor* FindActor(const PhysicsKit::Scene& scene, bool dynamic)
{
    for (uint32_t i = 0; i < scene.GetActorCount(); ++i)
    {
        if (scene.GetActors()[i]->IsDynamic() == dynamic)
            return scene.GetActors()[i];
    }
    return nullptr;
}

// Starts the player on the bundle: its first level is the maze.
void LoadMaze(LogCapture& capture)
{
    RunInitializeCallbacks();
    RegisterScriptClasses();

    ASSERT_TRUE(PlayerStartup(TAMSO_BUNDLE_FOLDER)) << capture.Text();
    ASSERT_NE(GetPhysicsSDK(), nullptr);
    ASSERT_EQ(GetLoadedLevelName(), "Maze");
}

TEST(PhysicsEndToEnd, TheMazeLevelsBallAndFloorAreActorsOfTheirSizes)
{
    LogCapture capture;
    LoadMaze(capture);
    ASSERT_FALSE(testing::Test::HasFatalFailure());

    const PhysicsKit::Scene& scene = GetPhysicsScene();
    ASSERT_EQ(scene.GetActorCount(), 2u) << capture.Text();

    // The ball: a body with one sphere, where the level placed it.
    const PhysicsKit::Actor* ball = FindActor(scene, true);
    ASSERT_NE(ball, nullptr);
    ASSERT_EQ(ball->GetShapeCount(), 1u);
    const PhysicsKit::Shape& sphere = *ball->GetShapes()[0];
    ASSERT_EQ(sphere.GetType(), PhysicsKit::ShapeType::kSphere);
    EXPECT_FLOAT_EQ(sphere.GetRadius(), 0.5f);
    EXPECT_NEAR(ball->GetGlobalPosition().y, 3.0f, 0.5f);
    EXPECT_FLOAT_EQ(ball->GetMass(), 1.0f);

    // The floor: a static box below its parent, its top at the level's origin.
    const PhysicsKit::Actor* floor = FindActor(scene, false);
    ASSERT_NE(floor, nullptr);
    ASSERT_EQ(floor->GetShapeCount(), 1u);
    const PhysicsKit::Shape& box = *floor->GetShapes()[0];
    ASSERT_EQ(box.GetType(), PhysicsKit::ShapeType::kBox);
    const Vector3f halfExtents = box.GetDimensions();
    EXPECT_FLOAT_EQ(halfExtents.x, 5.0f);
    EXPECT_FLOAT_EQ(halfExtents.y, 0.5f);
    EXPECT_FLOAT_EQ(halfExtents.z, 5.0f);
    EXPECT_FLOAT_EQ(box.GetGlobalPose().position.y, -0.5f);
}

// The player's fixed steps move the ball and write its pose back: it falls onto the floor.
TEST(PhysicsEndToEnd, TheMazeLevelsBallFallsOntoTheFloorInThePlayersFixedSteps)
{
    LogCapture capture;
    LoadMaze(capture);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    const PhysicsKit::Actor* actor = FindActor(GetPhysicsScene(), true);
    ASSERT_NE(actor, nullptr);
    const Rigidbody& ball = *static_cast<const Rigidbody*>(actor->userData);
    const Transform& transform = *ball.GetGameObject()->GetTransform();
    GetTimeManager().SetCaptureFramerate(50);
    capture.Clear();
    const uint64_t before = GetPhysicsManager().GetFixedStepCount();
    for (int frame = 0; frame < 150; ++frame)
        ASSERT_TRUE(PlayerStepFrame());
    EXPECT_GE(GetPhysicsManager().GetFixedStepCount(), before + 140);
    EXPECT_NEAR(transform.GetPosition().y, 0.5f, 0.05f);
    EXPECT_FLOAT_EQ(transform.GetPosition().y, actor->GetGlobalPosition().y);
    EXPECT_EQ(capture.Text(), "");
}
}
