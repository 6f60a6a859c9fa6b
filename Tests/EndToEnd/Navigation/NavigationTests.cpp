#include <gtest/gtest.h>

#include <string>

#include "Bindings/EngineBindings.h"
#include "Support/PlayerTestStartup.h"
#include "LogCapture.h"
#include "Runtime/Loading/LevelLoading.h"
#include "Runtime/Loading/LevelState.h"
#include "Runtime/Loading/LoadSceneOperation.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Bindings/Core/GameObjectCalls.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/Host/MonoRuntime.h"
#include "Runtime/NavMesh/Core/Crowd.h"
#include "Runtime/NavMesh/NavMeshAgent.h"
#include "Runtime/NavMesh/NavMeshManager.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Support/ManagedStatics.h"
#include "Support/ScriptingStartup.h"

namespace
{
template<class T>
T ScriptValue(const char* script, const char* field)
{
    MonoClass* klass = TestSupport::ScriptAssemblyClass("", script);
    EXPECT_NE(klass, nullptr);
    return klass != nullptr ? TestSupport::GetStaticValue<T>(klass, field) : T{};
}

template<class T>
T WatcherValue(const char* field)
{
    return ScriptValue<T>("GapWatcher", field);
}

// Loads the level of the build settings by name, finished within the next frame.
void LoadLevel(const char* name)
{
    PreloadLevelOperation* operation = LoadLevelAsync(name, -1, false, true);
    ASSERT_NE(operation, nullptr);
    ASSERT_TRUE(PlayerStepFrame());
    EXPECT_TRUE(operation->IsDone());
    operation->Release();
    EXPECT_EQ(GetLoadedLevelName(), name);
}

const NavMeshAgent* AgentOn(const char* name)
{
    const Tamso::GameObject* gameObject = FindActiveGameObject(name);
    return gameObject != nullptr ? static_cast<const NavMeshAgent*>(gameObject->QueryComponentExactType(ClassID(NavMeshAgent)))
                                 : nullptr;
}

// The corridor level's crowd survives the level load; the two walkers placed 0.2 apart push
// each other apart on the mesh surface, the stray far off the mesh warns once; the level
// without a mesh runs without a crowd.
TEST(Navigation, AgentsOfALoadedLevelWalkItsMeshAndALevelWithoutOneHasNoCrowd)
{
    RunInitializeCallbacks();
    RegisterScriptClasses();

    LogCapture capture;
    ASSERT_TRUE(TestSupport::StartPlayer(TAMSO_NAVIGATION_APP, &RegisterEngineBindings)) << capture.Text();
    GetTimeManager().SetCaptureFramerate(60);
    ASSERT_NE(GetNavMeshManager(), nullptr);
    EXPECT_EQ(GetNavMeshManager()->GetCrowd(), nullptr) << "the first level names no mesh";

    LoadLevel("Corridor");
    ASSERT_NE(GetNavMeshManager()->GetCrowd(), nullptr) << capture.Text();
    const NavMeshAgent* a = AgentOn("Walker A");
    const NavMeshAgent* b = AgentOn("Walker B");
    const NavMeshAgent* stray = AgentOn("Stray");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(stray, nullptr);
    EXPECT_TRUE(a->IsPlaced());
    EXPECT_TRUE(b->IsPlaced());
    EXPECT_FALSE(stray->IsPlaced());
    EXPECT_EQ(GetNavMeshManager()->GetAgents().size(), 3u);

    for (int frame = 0; frame < 60; ++frame)
        ASSERT_TRUE(PlayerStepFrame());

    const Vector3f pa = a->GetGameObject()->GetTransform()->GetPosition();
    const Vector3f pb = b->GetGameObject()->GetTransform()->GetPosition();
    EXPECT_NEAR(pa.y, 0.5f, 1e-3f);
    EXPECT_NEAR(pb.y, 0.5f, 1e-3f);
    for (const Vector3f& p : {pa, pb})
    {
        EXPECT_GE(p.x, 0.0f);
        EXPECT_LE(p.x, 5.0f);
        EXPECT_GE(p.z, 0.0f);
        EXPECT_LE(p.z, 1.0f);
    }
    EXPECT_GE(Magnitude(pa - pb), 0.3f + 0.3f - 0.05f);
    EXPECT_EQ(capture.Count("Failed to create agent because it is not close enough to the NavMesh"), 1) << capture.Text();
    EXPECT_EQ(capture.Count("Failed to create agent because there is no valid NavMesh"), 0) << capture.Text();
    // The frame that finished the load ran the scripts too. The navigation step runs before the
    // scripts' Update of the same frame.
    EXPECT_EQ(WatcherValue<int>("updates"), 61);
    EXPECT_NEAR(WatcherValue<float>("lastGap"), Magnitude(pa - pb), 1e-4f);

    capture.Clear();
    LoadLevel("Plain");
    EXPECT_EQ(GetNavMeshManager()->GetCrowd(), nullptr);
    const NavMeshAgent* lost = AgentOn("Lost");
    ASSERT_NE(lost, nullptr);
    EXPECT_FALSE(lost->IsPlaced());
    // Two agents, one of which the probe script destroys.
    EXPECT_EQ(GetNavMeshManager()->GetAgents().size(), 1u);
    EXPECT_EQ(capture.Count("Failed to create agent because there is no valid NavMesh"), 2) << capture.Text();
    EXPECT_EQ(TestSupport::ToStdString(ScriptValue<MonoString*>("ApiProbe", "failures")), "");
    EXPECT_GT(ScriptValue<int>("ApiProbe", "checks"), 30);
    // Setting the destination of an unplaced agent logs and throws nothing; so does a layer cost.
    for (const char* name : {"SetDestination", "GetRemainingDistance", "SetLayerCost"})
        EXPECT_EQ(capture.Count(std::string("\"") + name + "\" can only be called on an active agent that has been placed on a NavMesh."), 1)
            << name;
    for (int frame = 0; frame < 10; ++frame)
        ASSERT_TRUE(PlayerStepFrame());
    EXPECT_EQ(lost->GetGameObject()->GetTransform()->GetPosition(), Vector3f(1.0f, 0.0f, 1.0f));
    for (const char* fault : {"Loading manager failed", "Creating NavMesh failed", "couldn't be loaded", "Exception:"})
        EXPECT_FALSE(capture.Contains(fault)) << capture.Text();

    // A script sends an agent round the bend of an L-shaped corridor, 9 units long, at 3.5 units
    // a second: it arrives within the time the way takes and a second more, its path complete all
    // the way; the mesh's own path between the ends has three corners, the middle one the bend.
    capture.Clear();
    LoadLevel("Bend");
    const int mostFrames = static_cast<int>((9.0f / 3.5f + 1.0f) * 60.0f);
    for (int frame = 0; frame < mostFrames && ScriptValue<int>("CorridorWalker", "arrivedAfter") < 0; ++frame)
        ASSERT_TRUE(PlayerStepFrame());
    EXPECT_EQ(TestSupport::ToStdString(ScriptValue<MonoString*>("CorridorWalker", "failures")), "");
    EXPECT_EQ(capture.Count("Index out of bounds"), 1) << capture.Text();
    EXPECT_TRUE(ScriptValue<MonoBoolean>("CorridorWalker", "farRefused"));
    EXPECT_TRUE(ScriptValue<MonoBoolean>("CorridorWalker", "sent"));
    EXPECT_GE(ScriptValue<int>("CorridorWalker", "arrivedAfter"), 0) << capture.Text();
    EXPECT_LT(ScriptValue<float>("CorridorWalker", "remainingDistance"), 0.05f);
    EXPECT_TRUE(ScriptValue<MonoBoolean>("CorridorWalker", "alwaysComplete"));
    EXPECT_EQ(ScriptValue<int>("CorridorWalker", "pathStatus"), 0);
    EXPECT_EQ(ScriptValue<int>("CorridorWalker", "cornerCount"), 3);
    const Vector3f bend = ScriptValue<Vector3f>("CorridorWalker", "bend");
    EXPECT_NEAR(bend.x, 5.0f, 1e-3f);
    EXPECT_NEAR(bend.z, 1.0f, 1e-3f);
    const NavMeshAgent* runner = AgentOn("Runner");
    ASSERT_NE(runner, nullptr);
    EXPECT_LT(Magnitude(runner->GetGameObject()->GetTransform()->GetPosition() - Vector3f(5.5f, 0.0f, 4.5f)), 0.1f);
    EXPECT_FALSE(capture.Contains("Exception:")) << capture.Text();

    // A carving obstacle moved onto the short route, 7 units, sends the walker round the long one,
    // 15 units: it arrives by the top row within the long way's time and two seconds more.
    capture.Clear();
    LoadLevel("Routes");
    const int routeFrames = static_cast<int>((15.0f / 3.5f + 2.0f) * 60.0f);
    for (int frame = 0; frame < routeFrames && ScriptValue<int>("RouteWalker", "arrivedAfter") < 0; ++frame)
        ASSERT_TRUE(PlayerStepFrame());
    EXPECT_EQ(TestSupport::ToStdString(ScriptValue<MonoString*>("RouteWalker", "failures")), "");
    EXPECT_TRUE(ScriptValue<MonoBoolean>("RouteWalker", "sent"));
    EXPECT_TRUE(ScriptValue<MonoBoolean>("RouteWalker", "blocked"));
    EXPECT_GE(ScriptValue<int>("RouteWalker", "arrivedAfter"), 0) << capture.Text();
    EXPECT_GT(ScriptValue<float>("RouteWalker", "farthestZ"), 4.0f) << "the long route runs along the top row";
    EXPECT_FALSE(capture.Contains("Exception:")) << capture.Text();

    // Over the gaps: the jumper crosses its link on its own; the climber stays on its link until
    // its script completes it after 30 frames, held where the link starts.
    capture.Clear();
    LoadLevel("Gap");
    for (int frame = 0; frame < 600 && (ScriptValue<int>("LinkCrosser", "jumperArrivedAfter") < 0 ||
                                        ScriptValue<int>("LinkCrosser", "climberArrivedAfter") < 0);
         ++frame)
        ASSERT_TRUE(PlayerStepFrame());
    EXPECT_EQ(TestSupport::ToStdString(ScriptValue<MonoString*>("LinkCrosser", "failures")), "");
    EXPECT_TRUE(ScriptValue<MonoBoolean>("LinkCrosser", "jumperOnLink"));
    EXPECT_TRUE(ScriptValue<MonoBoolean>("LinkCrosser", "jumperLinkData"));
    EXPECT_GE(ScriptValue<int>("LinkCrosser", "jumperArrivedAfter"), 0) << capture.Text();
    EXPECT_EQ(ScriptValue<int>("LinkCrosser", "climberFramesOnLink"), 30);
    EXPECT_TRUE(ScriptValue<MonoBoolean>("LinkCrosser", "climberOccupied"));
    const Vector3f held = ScriptValue<Vector3f>("LinkCrosser", "climberHeldAt");
    EXPECT_LT(held.x, 3.0f) << "still on the near side";
    EXPECT_GE(ScriptValue<int>("LinkCrosser", "climberArrivedAfter"), 0) << capture.Text();
    for (const char* name : {"Jumper", "Climber"})
    {
        const NavMeshAgent* agent = AgentOn(name);
        ASSERT_NE(agent, nullptr) << name;
        EXPECT_GT(agent->GetGameObject()->GetTransform()->GetPosition().x, 7.0f) << name << " is on the far side";
    }
    EXPECT_FALSE(capture.Contains("Exception:")) << capture.Text();

    StopPreloading();
}
}
