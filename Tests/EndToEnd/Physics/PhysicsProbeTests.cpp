#include <gtest/gtest.h>

#include <string>

#include "Bindings/EngineBindings.h"
#include "Support/PlayerTestStartup.h"
#include "LogCapture.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Bindings/Core/GameObjectCalls.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/Host/MonoRuntime.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Support/ManagedStatics.h"
#include "Support/ScriptingStartup.h"

namespace
{
template<class T>
T StaticValue(const char* className, const char* field)
{
    MonoClass* probe = TestSupport::ScriptAssemblyClass("", className);
    EXPECT_NE(probe, nullptr) << className;
    return probe != nullptr ? TestSupport::GetStaticValue<T>(probe, field) : T{};
}

std::string StaticString(const char* className, const char* field)
{
    return TestSupport::ToStdString(StaticValue<MonoString*>(className, field));
}

// The ball of the bundle, pushed by its probe script every fixed step, rolls along the floor into
// the goal trigger and through it.
TEST(PhysicsProbe, TheScriptPushedBallRollsIntoTheGoalTriggerWhichItsHandlerSwitchesOff)
{
    RunInitializeCallbacks();
    RegisterScriptClasses();

    LogCapture capture;
    ASSERT_TRUE(TestSupport::StartPlayer(TAMSO_PHYSICS_PROBE_APP, &RegisterEngineBindings)) << capture.Text();
    GetTimeManager().SetCaptureFramerate(50);
    capture.Clear();
    Tamso::GameObject* ball = FindActiveGameObject("Ball");
    ASSERT_NE(ball, nullptr);
    const Transform& transform = *ball->GetTransform();
    for (int frame = 0; frame < 200 && transform.GetPosition().x < 6.0f; ++frame)
        ASSERT_TRUE(PlayerStepFrame());

    EXPECT_GT(StaticValue<int>("BallProbe", "fixedUpdates"), 50);
    EXPECT_GT(transform.GetPosition().x, 6.0f);
    EXPECT_NEAR(transform.GetPosition().y, 0.5f, 0.05f);

    // "OnTriggerEnter" once on each side, each with the other's collider.
    EXPECT_EQ(StaticValue<int>("GoalProbe", "triggerEnters"), 1);
    EXPECT_EQ(StaticString("GoalProbe", "enteredName"), "Ball");
    EXPECT_EQ(StaticValue<int>("BallProbe", "triggerEnters"), 1);
    EXPECT_EQ(StaticString("BallProbe", "triggerName"), "Goal");
    // The handler's enabled = false holds.
    EXPECT_FALSE(StaticValue<MonoBoolean>("GoalProbe", "colliderEnabled"));

    // The drop onto the static floor: a Collision naming the floor, no body, its contacts from
    // the ball's side; the floor stands still, so the relative velocity points up at the ball.
    EXPECT_EQ(StaticValue<int>("BallProbe", "collisionEnters"), 1);
    EXPECT_EQ(StaticString("BallProbe", "collisionName"), "Floor");
    EXPECT_TRUE(StaticValue<MonoBoolean>("BallProbe", "collisionHasNoBody"));
    EXPECT_GT(StaticValue<int>("BallProbe", "contactCount"), 0);
    EXPECT_TRUE(StaticValue<MonoBoolean>("BallProbe", "contactsNameTheBall"));
    const Vector3f relative = StaticValue<Vector3f>("BallProbe", "relativeVelocity");
    EXPECT_GT(relative.y, 0.5f);
    EXPECT_GE(GetPhysicsManager().GetReportMessageCount(), 3u);

    EXPECT_EQ(capture.Text(), "");
}
}
