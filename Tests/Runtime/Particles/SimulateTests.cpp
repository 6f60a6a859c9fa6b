/*
 * Checks the ways a particle system can be brought to a later time without running its frames:
 * Simulate with a restart, prewarming on Play, and catching up when its renderer becomes visible
 * again. Most cases use the fixture's looping system and compare the population with the steady
 * state of rate times lifetime, 10 * 5 = 50. Two further cases cover the choice of the procedural
 * path and the longest lifetime along a chain of sub-emitters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "LogCapture.h"
#include "ParticleTestSupport.h"
#include "Runtime/Particles/System/SubModule.h"
#include "Runtime/Particles/System/ParticleSystemRenderer.h"
#include "Runtime/Particles/System/ParticleSimulate.h"
#include "Runtime/Settings/TimeManager.h"

namespace
{
// Looping systems of duration 5 and lifetime 5, emitting 10 a second.
class SimulateTest : public ParticleTests::ParticleSystemTest
{
protected:
    // The default seed is not 0, because 0 stands for a new random seed and would make the runs
    // differ.
    ParticleSystem& NewLoopingSystem(uint32_t seed = 7)
    {
        ParticleSystem& system = NewSystem();
        system.GetSettings().lengthInSec = 5.0f;
        system.GetSettings().randomSeed = seed;
        system.GetInitialModule().startLifetime.SetScalar(5.0f);
        system.GetEmissionModule().rate.SetScalar(10.0f);
        return system;
    }
};

TEST_F(SimulateTest, ARestartedSimulationEndsPausedAtTheLoopTimeItReached)
{
    const struct
    {
        float seconds;
        float loopTime;
    } cases[] = {{2.0f, 2.0f}, {12.0f, 2.0f}, {7.0f, 2.0f}};
    for (const auto& c : cases)
    {
        ParticleSystem& system = NewLoopingSystem();
        system.Simulate(c.seconds, true);
        EXPECT_TRUE(system.IsPaused()) << c.seconds;
        EXPECT_FALSE(system.IsInUpdateList()) << c.seconds;
        EXPECT_NEAR(c.loopTime, system.GetRuntime().time, 1e-3f) << c.seconds;
        EXPECT_GT(system.GetParticles().count(), 0u) << c.seconds;
    }
}

TEST_F(SimulateTest, TwelveSecondsHoldWhatTheLastFiveLeave)
{
    ParticleSystem& twelve = NewLoopingSystem();
    twelve.Simulate(12.0f, true);
    // Rate 10 over a full lifetime of 5 s: about 50 alive, however long before.
    EXPECT_NEAR(50.0, static_cast<double>(twelve.GetParticles().count()), 2.0);
}

TEST_F(SimulateTest, ANonLoopingSystemPastItsWholeLifeEndsStoppedAndEmpty)
{
    ParticleSystem& system = NewLoopingSystem();
    system.GetSettings().looping = false;
    // Emission ends at 5 s and the last particle lives until 10 s at most, so 10.5 s lies past the
    // whole life.
    system.Simulate(10.5f, true);
    EXPECT_TRUE(system.IsStopped());
    EXPECT_EQ(0u, system.GetParticles().count());
}

TEST_F(SimulateTest, EqualSeedsGiveEqualParticlesAndSeedZeroDrawsNewOnes)
{
    // Returns a copy of the positions, so the results of two systems can be compared exactly.
    const auto positions = [](ParticleSystem& system) {
        system.Simulate(3.0f, true);
        const ParticleArrays& particles = system.GetParticles();
        return std::vector<Vector3f>(particles.position.begin(), particles.position.end());
    };
    ParticleSystem& a = NewLoopingSystem(42);
    ParticleSystem& b = NewLoopingSystem(42);
    EXPECT_EQ(positions(a), positions(b));
    ParticleSystem& c = NewLoopingSystem(0);
    ParticleSystem& d = NewLoopingSystem(0);
    EXPECT_NE(positions(c), positions(d));
}

TEST_F(SimulateTest, PrewarmFillsALoopingSystemAndDoesNothingForAnother)
{
    ParticleSystem& looping = NewLoopingSystem();
    // Stopped and emptied first, so the particles counted below come from the prewarm in Play.
    looping.Stop();
    looping.Clear(true);
    looping.GetSettings().prewarm = true;
    looping.Play(true);
    EXPECT_NEAR(50.0, static_cast<double>(looping.GetParticles().count()), 2.0);
    // The prewarm fills the system but leaves the loop time at exactly 0, so playback begins at
    // the start of a loop.
    EXPECT_EQ(0.0f, looping.GetRuntime().time);
    EXPECT_TRUE(looping.IsPlaying());

    ParticleSystem& once = NewLoopingSystem();
    once.Stop();
    once.Clear(true);
    once.GetSettings().prewarm = true;
    once.GetSettings().looping = false;
    once.Play(true);
    EXPECT_EQ(0u, once.GetParticles().count());
}

TEST_F(SimulateTest, TimeFloatsCannotResolveIsLoggedAndLeavesTheSystemEmpty)
{
    ParticleSystem& system = NewLoopingSystem();
    // Must exist before Simulate to catch the message.
    LogCapture capture;
    // Neighbouring floats near 1e9 lie 64 apart, so taking off a step of a fraction of a second
    // would leave the time unchanged.
    system.Simulate(1.0e9f, true);
    EXPECT_TRUE(capture.Contains(
        "Precision issue while prewarming particle system - 'Duration' or 'Start Lifetime' is likely a too large value."));
    EXPECT_TRUE(system.IsStopped());
    EXPECT_EQ(0u, system.GetParticles().count());
}

TEST_F(SimulateTest, AStretchedRendererNeverTakesTheProceduralPath)
{
    ParticleSystem& system = NewLoopingSystem();
    // Shows that the system qualifies otherwise, so the render mode alone causes the refusal
    // below.
    EXPECT_TRUE(IsProceduralAllowed(system));
    system.GetRenderer()->SetRenderMode(kParticleRenderStretched);
    EXPECT_FALSE(IsProceduralAllowed(system));
}

TEST_F(SimulateTest, ASubEmitterCycleFromDataEndsWithAFiniteLifetime)
{
    ParticleSystem& a = NewLoopingSystem();
    ParticleSystem& b = NewLoopingSystem();
    b.GetInitialModule().startLifetime.SetScalar(2.0f);
    a.GetSubModule().subEmitterDeath = PPtr<ParticleSystem>(&b);
    // Closes the cycle; a walk that did not remember the systems on its chain would not end.
    b.GetSubModule().subEmitterBirth = PPtr<ParticleSystem>(&a);
    // A's 5 s and B's 2 s; A below B is already on the chain.
    EXPECT_FLOAT_EQ(7.0f, MaxSubEmitterLifetime(a, 5.0f));
    // B's own 2 s, then A's 5 s; B below A is already on the chain and adds 0.
    EXPECT_FLOAT_EQ(2.0f + 5.0f + 0.0f, MaxSubEmitterLifetime(b, 2.0f));
}
}

namespace
{
TEST_F(SimulateTest, ASystemCulledWhileInvisibleShowsThePopulationOfTheTimeItWasAway)
{
    ParticleSystem& system = NewLoopingSystem();
    ParticleSystemRenderer& renderer = *system.GetRenderer();
    // As if the renderer had a node in the renderer scene.
    renderer.SetSceneHandle(0);
    system.Play(true);
    // Runs 0.25 s so that there are particles to lose when the system is culled.
    for (int frame = 0; frame < 10; ++frame)
        Frame(system, 0.025f);

    renderer.RendererBecameInvisible();
    EXPECT_TRUE(system.GetRuntime().culled);
    EXPECT_EQ(0u, system.GetParticles().count());
    EXPECT_FALSE(system.IsInUpdateList());

    // Ten seconds of frames of 0.025 s.
    const double away = GetTimeManager().GetCurTime();
    // Only the clock advances here. The system is not updated, so its later population must come
    // from the catch-up on becoming visible.
    for (int frame = 0; frame < 400; ++frame)
        GetTimeManager().Update();
    // The population check needs at least a full lifetime away, so a clock with another step stops
    // the test here.
    ASSERT_NEAR(10.0, GetTimeManager().GetCurTime() - away, 1e-3);
    renderer.RendererBecameVisible();
    EXPECT_FALSE(system.GetRuntime().culled);
    EXPECT_TRUE(system.IsPlaying());
    EXPECT_TRUE(system.IsInUpdateList());
    // A full lifetime of 5 s at 10 a second.
    EXPECT_NEAR(50.0, static_cast<double>(system.GetParticles().count()), 2.0);
    // Takes back the handle set above, as no real node stands behind it.
    renderer.SetSceneHandle(-1);
}

TEST_F(SimulateTest, AScriptChangeKeepsTheSystemSimulatedWhileInvisible)
{
    ParticleSystem& system = NewLoopingSystem();
    ParticleSystemRenderer& renderer = *system.GetRenderer();
    renderer.SetSceneHandle(0);
    system.Play(true);
    // Goes through the system's own setter, not the emission module as in the fixture. This call
    // is what keeps the system from being culled, in contrast to the test before.
    system.SetEmissionRate(20.0f);
    Frame(system, 0.025f);
    renderer.RendererBecameInvisible();
    EXPECT_FALSE(system.GetRuntime().culled);
    EXPECT_TRUE(system.IsInUpdateList());
    renderer.SetSceneHandle(-1);
}
}
