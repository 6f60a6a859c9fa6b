#include <gtest/gtest.h>

#include <string>

#include "Bindings/EngineBindings.h"
#include "Support/PlayerTestStartup.h"
#include "LogCapture.h"
#include "Runtime/Math/Vector2.h"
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
T StaticValue(const char* field, const char* probeClass = "BallProbe2D")
{
    MonoClass* probe = TestSupport::ScriptAssemblyClass("", probeClass);
    EXPECT_NE(probe, nullptr);
    return probe != nullptr ? TestSupport::GetStaticValue<T>(probe, field) : T{};
}

// The circle of the bundle falls onto the box floor and rests there: one enter, then a stay per
// fixed step, no exit.
TEST(Physics2DProbe, ADroppedCircleComesToRestOnTheFloorWithOneEnterAndThenStays)
{
    RunInitializeCallbacks();
    RegisterScriptClasses();

    LogCapture capture;
    ASSERT_TRUE(TestSupport::StartPlayer(TAMSO_PHYSICS2D_PROBE_APP, &RegisterEngineBindings)) << capture.Text();
    GetTimeManager().SetCaptureFramerate(50);
    capture.Clear();
    Tamso::GameObject* ball = FindActiveGameObject("Ball");
    ASSERT_NE(ball, nullptr);
    const Transform& transform = *ball->GetTransform();
    for (int frame = 0; frame < 150; ++frame)
        ASSERT_TRUE(PlayerStepFrame());

    EXPECT_NEAR(transform.GetPosition().y, 0.5f, 0.05f);
    EXPECT_NEAR(transform.GetPosition().x, 0.0f, 1e-3f);
    EXPECT_EQ(StaticValue<int>("enters"), 1);
    EXPECT_GT(StaticValue<int>("stays"), 50);
    EXPECT_EQ(StaticValue<int>("exits"), 0);
    EXPECT_EQ(TestSupport::ToStdString(StaticValue<MonoString*>("colliderName")), "Floor");
    EXPECT_TRUE(StaticValue<MonoBoolean>("hasNoBody"));
    EXPECT_TRUE(StaticValue<MonoBoolean>("transformIsTheFloors"));
    EXPECT_GT(StaticValue<int>("contactCount"), 0);
    EXPECT_TRUE(StaticValue<MonoBoolean>("contactsNameBoth"));
    EXPECT_TRUE(StaticValue<MonoBoolean>("contactsAreOneArray"));
    // Seen from the ball, the normal points from the floor up to it, and the ball moved down
    // onto the standing floor.
    EXPECT_GT(StaticValue<Vector2f>("normal").y, 0.9f);
    EXPECT_LT(StaticValue<Vector2f>("relativeVelocity").y, -1.0f);
    // The floor's side of the same collision: the ball as its partner, the normal and the
    // relative velocity reversed.
    EXPECT_EQ(StaticValue<int>("enters", "FloorProbe2D"), 1);
    EXPECT_EQ(TestSupport::ToStdString(StaticValue<MonoString*>("colliderName", "FloorProbe2D")), "Ball");
    EXPECT_EQ(StaticValue<Vector2f>("normal", "FloorProbe2D"), -StaticValue<Vector2f>("normal"));
    EXPECT_EQ(StaticValue<Vector2f>("relativeVelocity", "FloorProbe2D"), -StaticValue<Vector2f>("relativeVelocity"));
    EXPECT_EQ(capture.Text(), "");
}
}
