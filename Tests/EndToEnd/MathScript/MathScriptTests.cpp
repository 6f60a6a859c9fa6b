/*
 * Starts the player in the test's own process on a bundle whose script keeps its math results in
 * static fields, and compares them with the engine's C++ functions or with fixed numbers. The
 * level has to be loaded and stepped through a few frames first, since the script fills the fields
 * while it runs. Sampled then reads them by name, and StopPreloading ends the run after the last
 * read.
 */
#include <gtest/gtest.h>

#include "Bindings/EngineBindings.h"
#include "Support/PlayerTestStartup.h"
#include "LogCapture.h"
#include "Runtime/Math/PerlinNoise.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Loading/LevelLoading.h"
#include "Runtime/Loading/LoadSceneOperation.h"
#include "Bindings/Scripting/AsyncOperationCalls.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/Host/MonoRuntime.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Support/ManagedStatics.h"
#include "Support/ScriptingStartup.h"

namespace
{
void RegisterCalls()
{
    RegisterEngineBindings();
}

// A class that is not found fails the test but yields T{}, so the caller goes on with a zero value
// instead of a null class.
template<class T>
T Sampled(const char* field)
{
    MonoClass* sampler = TestSupport::ScriptAssemblyClass("", "MathSampler");
    EXPECT_NE(sampler, nullptr);
    return sampler != nullptr ? TestSupport::GetStaticValue<T>(sampler, field) : T{};
}

// Compares with sign: q and -q are the same rotation, yet they do not match here.
void ExpectNear(const Quaternionf& actual, const Quaternionf& expected)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-6f) << "component " << i;
}

TEST(MathScript, AScriptComputesRotationsInterpolationsDampingAndNoiseInThePlayer)
{
    RunInitializeCallbacks();
    RegisterScriptClasses();
    LogCapture capture;
    ASSERT_TRUE(TestSupport::StartPlayer(TAMSO_MATH_SCRIPT_APP, &RegisterCalls)) << capture.Text();
    PreloadLevelOperation* load = LoadLevelAsync("Sampler", -1, false, true);
    ASSERT_NE(load, nullptr);
    for (int frame = 0; frame < 5; ++frame)
        ASSERT_TRUE(PlayerStepFrame());
    EXPECT_TRUE(load->IsDone());
    load->Release();
    ASSERT_TRUE(Sampled<MonoBoolean>("started")) << capture.Text();

    // Z turns first, then X: the product of the single turns, computed here by the engine.
    Quaternionf aboutX, aboutZ;
    EulerToQuaternion(Vector3f(1.5707964f, 0.0f, 0.0f), aboutX);
    EulerToQuaternion(Vector3f(0.0f, 0.0f, 1.5707964f), aboutZ);
    const Quaternionf euler = Sampled<Quaternionf>("euler");
    ExpectNear(euler, aboutX * aboutZ);
    ExpectNear(Sampled<Quaternionf>("slerpedRotation"), QuaternionSlerp(Quaternionf::identity(), euler, 0.5f));
    const Vector3f slerped = Sampled<Vector3f>("slerpedVector");
    // Equal parts of 1.06066 make a vector of length 1.5 at 45 degrees: 1.5 * 0.70711.
    EXPECT_NEAR(slerped.x, 1.06066012f, 1e-6f);
    EXPECT_NEAR(slerped.y, 1.06066012f, 1e-6f);
    EXPECT_EQ(slerped.z, 0.0f);

    EXPECT_EQ(Sampled<float>("damped"), 0.558823526f);
    EXPECT_EQ(Sampled<float>("dampedVelocity"), 0.588235319f);
    // The script's noise is the engine's raw noise shifted and scaled: raw -0.69 becomes 0 and raw
    // 0.793 becomes 1.
    EXPECT_FLOAT_EQ(Sampled<float>("noise"), (PerlinNoise2D(3.7f, 1.2f) + 0.69f) / 1.483f);
    EXPECT_EQ(Sampled<float>("mirroredNoise"), Sampled<float>("noise"));

    // The short SmoothDamp form steps by the frame's delta time.
    EXPECT_GT(Sampled<int>("updates"), 0);
    // With a delta of zero the comparisons below would say little about the step used.
    EXPECT_GT(Sampled<float>("frameDelta"), 0.0f);
    EXPECT_EQ(Sampled<float>("frameDamped"), Sampled<float>("frameDampedWithDelta"));
    EXPECT_EQ(Sampled<Vector3f>("frameDampedVector"), Sampled<Vector3f>("frameDampedVectorWithDelta"));

    for (const char* fault : {"Script error", "could not be instantiated", "Exception:"})
        EXPECT_FALSE(capture.Contains(fault)) << capture.Text();
    StopPreloading();
}
}
