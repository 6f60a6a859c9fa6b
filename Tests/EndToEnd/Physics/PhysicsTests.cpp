#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Bindings/AllInternalCalls.h"
#include "Classes/App/InternalCalls.h"
#include "Runtime/Utilities/Seam.h"
#include "Support/PlayerTestStartup.h"
#include "LogCapture.h"
#include "Platform/PhysicsKit/PhysicsActor.h"
#include "Runtime/Audio/AudioModule.h"
#include "Platform/PhysicsKit/PhysicsScene.h"
#include "Platform/PhysicsKit/PhysicsShape.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Settings/PlayerPrefs.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Files/File.h"
#include "Runtime/Files/TemporaryFolder.h"
#include "Runtime/GfxDevice/ScreenManager.h"
#include "Runtime/Loading/LevelLoading.h"
#include "Runtime/Loading/LevelState.h"
#include "Runtime/Loading/LoadSceneOperation.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Mono/Host/MonoRuntime.h"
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

// Starts the player on the game's bundle, which begins with the splash, and loads the maze at
// level 1, as the menu's continue button does on a fresh installation.
void LoadMaze(LogCapture& capture)
{
    RunInitializeCallbacks();
    RegisterScriptClasses();
    // The game's scripts call into the application layer too (input, screen); the preferences
    // they read live in a folder of the test's own.
    InstallAudioModule();
    static TemporaryFolder home;
    setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
    // The splash lays its picture over a screen of the device's size.
    if (Seams::Get<ScreenManager>() == nullptr)
    {
        ScreenManager* const screen = new ScreenManager;
        screen->SetScreenSize(640.0f, 960.0f);
        Seams::Set<ScreenManager>(screen);
    }

    ASSERT_TRUE(TestSupport::StartPlayer(TAMSO_BUNDLE_FOLDER, &RegisterAllInternalCalls)) << capture.Text();
    ASSERT_EQ(GetLoadedLevelName(), "Splash");
    ASSERT_NE(GetPhysicsSDK(), nullptr);
    PlayerPrefs::SetInt("CurrentLevel", 1);
    PreloadLevelOperation* const load = LoadLevelAsync("Maze", -1, false, true);
    ASSERT_NE(load, nullptr);
    for (int frame = 0; frame < 100 && GetLoadedLevelName() != "Maze"; ++frame)
    {
        ASSERT_TRUE(PlayerStepFrame());
        Thread::Sleep(0.001);
    }
    load->Release();
    ASSERT_EQ(GetLoadedLevelName(), "Maze");
    // The level builder places the maze in the scene's first frame.
    ASSERT_TRUE(PlayerStepFrame());
}

// The cells of level 1 that hold a piece: wall blocks, holes and the goal each have one collider.
int PiecesOfTheFirstLevel()
{
    EngineString text;
    if (!ReadStringFromFile(&text, TAMSO_GAME_LEVELS))
        return -1;
    const std::string document(text.c_str(), text.size());
    const size_t end = document.find("</level>");
    int pieces = 0;
    for (size_t row = document.find("<row>"); row < end; row = document.find("<row>", row + 1))
    {
        const size_t rowEnd = document.find("</row>", row);
        for (size_t at = row + 5; at < rowEnd; ++at)
            pieces += document[at] >= '1' && document[at] <= '9';
    }
    return pieces;
}

TEST(PhysicsEndToEnd, TheMazesBallFloorAndPiecesAreActorsOfTheirSizesAndTheBallRestsOnTheFloor)
{
    LogCapture capture;
    LoadMaze(capture);
    ASSERT_FALSE(testing::Test::HasFatalFailure());

    const PhysicsKit::Scene& scene = GetPhysicsScene();
    ASSERT_EQ(static_cast<int>(scene.GetActorCount()), 2 + PiecesOfTheFirstLevel()) << capture.Text();

    // The ball: a body with one sphere of the scaled radius, on the floor in its start cell.
    const PhysicsKit::Actor* ball = FindActor(scene, true);
    ASSERT_NE(ball, nullptr);
    ASSERT_EQ(ball->GetShapeCount(), 1u);
    const PhysicsKit::Shape& sphere = *ball->GetShapes()[0];
    ASSERT_EQ(sphere.GetType(), PhysicsKit::ShapeType::kSphere);
    EXPECT_NEAR(sphere.GetRadius(), 0.3f, 1e-5f);
    EXPECT_NEAR(ball->GetGlobalPosition().x, -3.0f, 0.05f);
    EXPECT_NEAR(ball->GetGlobalPosition().y, -0.2f, 0.05f);
    EXPECT_NEAR(ball->GetGlobalPosition().z, -5.0f, 0.05f);
    EXPECT_FLOAT_EQ(ball->GetMass(), 1.0f);

    // The floor: the largest static box, under the whole maze, its top at -0.5.
    const PhysicsKit::Shape* floor = nullptr;
    for (uint32_t i = 0; i < scene.GetActorCount(); ++i)
    {
        const PhysicsKit::Actor& actor = *scene.GetActors()[i];
        if (!actor.IsDynamic() && actor.GetShapeCount() == 1 && actor.GetShapes()[0]->GetType() == PhysicsKit::ShapeType::kBox &&
            actor.GetShapes()[0]->GetDimensions().x > 4.0f)
            floor = actor.GetShapes()[0];
    }
    ASSERT_NE(floor, nullptr);
    const Vector3f halfExtents = floor->GetDimensions();
    EXPECT_FLOAT_EQ(halfExtents.x, 4.5f);
    EXPECT_FLOAT_EQ(halfExtents.y, 0.5f);
    EXPECT_FLOAT_EQ(halfExtents.z, 6.5f);
    EXPECT_FLOAT_EQ(floor->GetGlobalPose().position.y, -1.0f);

    // Without a tilt the player's fixed steps keep the ball resting on the floor, and its pose is
    // written back to its transform.
    const PhysicsKit::Actor* actor = ball;
    const Rigidbody& body = *static_cast<const Rigidbody*>(actor->userData);
    const Transform& transform = *body.GetGameObject()->GetTransform();
    GetTimeManager().SetCaptureFramerate(50);
    capture.Clear();
    const uint64_t before = GetPhysicsManager().GetFixedStepCount();
    for (int frame = 0; frame < 150; ++frame)
        ASSERT_TRUE(PlayerStepFrame());
    EXPECT_GE(GetPhysicsManager().GetFixedStepCount(), before + 140);
    EXPECT_NEAR(transform.GetPosition().y, -0.2f, 0.02f);
    EXPECT_FLOAT_EQ(transform.GetPosition().y, actor->GetGlobalPosition().y);
    EXPECT_EQ(capture.Text(), "");
}
}
