/*
 * Checks how a frame's time is turned into simulation steps and what one step does to the clock,
 * the particles and the bounds. Most tests place hand-made particles in a system with emission
 * switched off, run frames and read the runtime state and particle arrays back. Two plain tests
 * call the step size and loop time functions directly. Many expected values are compared exactly,
 * so they are written as the same float operations the steps perform, or use steps that are powers
 * of two.
 */
#include <gtest/gtest.h>

#include "ParticleTestSupport.h"
#include "Runtime/Particles/Modules/LifetimeModules.h"
#include "Runtime/Particles/System/ParticleSystemUpdate.h"

namespace
{
using ParticleTests::MakeRecord;

// Gives the tests a system in which the particles are just those they set themselves.
class ParticleStepTest : public ParticleTests::ParticleSystemTest
{
protected:
    // A playing system that emits nothing by itself.
    ParticleSystem& QuietSystem()
    {
        ParticleSystem& system = NewSystem();
        system.GetEmissionModule().SetEnabled(false);
        return system;
    }
};

TEST(ParticleStep, FramesAreCutIntoEqualStepsOfAtMost30Milliseconds)
{
    const struct
    {
        float dt;
        float step;
    } cases[] = {{0.1f, 0.025f}, {0.03f, 0.03f}, {0.031f, 0.0155f}, {0.01f, 0.01f}, {1.0f, 1.0f / 34.0f}};
    for (const auto& c : cases)
        EXPECT_EQ(c.step, GetStepSize(false, c.dt)) << c.dt;
}

TEST_F(ParticleStepTest, AFrameRunsAllItsSteps)
{
    // One particle of lifetime 1 ages by every step: four steps of 0.025 in a frame of 0.1.
    ParticleSystem& system = QuietSystem();
    ScriptParticle record = MakeRecord(1.0f, 1.0f);
    system.SetParticles(&record, 1);
    Frame(system, 0.1f);
    ASSERT_EQ(1u, system.GetParticles().count());
    // Written as four subtractions rather than 0.9, because the exact comparison needs the same
    // rounding after each step.
    EXPECT_EQ(1.0f - 0.025f - 0.025f - 0.025f - 0.025f, system.GetParticles().lifetime[0]);
    EXPECT_EQ(0.025f + 0.025f + 0.025f + 0.025f, system.GetRuntime().time);
    EXPECT_LT(system.GetRuntime().accumulatedTime, 0.025f);
}

// Zero and negative speeds both leave time, lifetimes and bounds alone. The odd bounds value would
// be overwritten if the update went on to recompute the box.
TEST_F(ParticleStepTest, SpeedZeroDoesNothingAndKeepsTheBounds)
{
    ParticleSystem& system = QuietSystem();
    ScriptParticle record = MakeRecord(1.0f, 1.0f);
    system.SetParticles(&record, 1);
    system.GetRuntime().boundsMax = Vector3f(7, 7, 7);
    for (const float speed : {0.0f, -1.0f})
    {
        system.GetSettings().speed = speed;
        Frame(system, 0.1f);
        EXPECT_EQ(0.0f, system.GetRuntime().time);
        EXPECT_EQ(1.0f, system.GetParticles().lifetime[0]);
        EXPECT_EQ(Vector3f(7, 7, 7), system.GetRuntime().boundsMax);
    }
    system.GetSettings().speed = 2.0f;
    // Speed scales the frame time: 0.01 x 2 = 0.02.
    Frame(system, 0.01f);
    EXPECT_EQ(0.02f, system.GetRuntime().time);
}

TEST_F(ParticleStepTest, AnUpdateRunsAtMostTenThousandSteps)
{
    // At this speed a step no longer changes the accumulated time.
    ParticleSystem& system = QuietSystem();
    ScriptParticle record = MakeRecord(1.0e30f, 1.0e30f);
    system.SetParticles(&record, 1);
    // 0.1 x 1e12 is 1e11 seconds, where neighbouring floats are 8192 apart, so subtracting a step
    // leaves the sum as it was. Without a cap the loop would not end; with it the remaining time
    // is dropped to zero. The huge lifetime keeps the particle alive meanwhile.
    system.GetSettings().speed = 1.0e12f;
    Frame(system, 0.1f);
    EXPECT_EQ(0.0f, system.GetRuntime().accumulatedTime);
    EXPECT_EQ(1u, system.GetParticles().count());
    system.GetSettings().speed = 1.0f;
    Frame(system, 0.1f);
    EXPECT_LT(system.GetRuntime().accumulatedTime, 0.025f) << "back to ordinary steps";
}

TEST_F(ParticleStepTest, TheStartDelayIsPaidBeforeTheFirstStep)
{
    ParticleSystem& system = QuietSystem();
    // The system already plays when created, so it is stopped first for Play to take up the new
    // delay.
    system.Stop();
    system.GetSettings().startDelay = 1.0f;
    system.Play(true);
    Frame(system, 0.4f);
    Frame(system, 0.4f);
    EXPECT_EQ(0.0f, system.GetRuntime().time);
    // Two frames pay 0.8 of the delay. The third pays the last 0.2 and passes the other 0.2 on to
    // the simulation.
    Frame(system, 0.4f);
    EXPECT_EQ(0.0f, system.GetRuntime().delayRemaining);
    EXPECT_NEAR(0.2f, system.GetRuntime().time + system.GetRuntime().accumulatedTime, 1e-6f);
    // Steps are about 0.0286 long, and six of them make 0.171. Whether rounding allows a seventh
    // is left open, so only a lower limit is checked.
    EXPECT_GT(system.GetRuntime().time, 0.17f);
}

TEST_F(ParticleStepTest, ANonLoopingSystemStopsAtItsEndAndEmitsNothingInThatStep)
{
    // Steps of 1/64 s at 64 particles a second: one particle a step, 16 steps to the end.
    ParticleSystem& system = NewSystem();
    system.Stop();
    system.GetSettings().looping = false;
    system.GetSettings().lengthInSec = 0.25f;
    system.GetEmissionModule().rate.SetScalar(64.0f);
    system.Play(true);
    // A frame of 1/32 s is just over 0.03 and splits into two steps of 1/64, so seven frames emit
    // 14 particles.
    for (int frame = 0; frame < 7; ++frame)
        Frame(system, 0.03125f);
    EXPECT_FALSE(system.GetRuntime().stopEmitting);
    EXPECT_EQ(14u, system.GetParticles().count());
    Frame(system, 0.03125f);
    EXPECT_TRUE(system.GetRuntime().stopped);
    EXPECT_TRUE(system.GetRuntime().stopEmitting);
    EXPECT_EQ(0.25f, system.GetRuntime().time);
    // The 16th step reaches the end and emits nothing, which leaves 15 rather than 16.
    EXPECT_EQ(15u, system.GetParticles().count());
    Frame(system, 0.03125f);
    EXPECT_EQ(0.25f, system.GetRuntime().time);
    EXPECT_EQ(15u, system.GetParticles().count());
}

// A step takes off at most one loop length: 0.35 with length 0.1 leaves 0.25 and counts one loop.
// Landing exactly on the end, 0.05 + 0.05, does not wrap yet. Without looping the time stays at
// the length.
TEST(ParticleStep, TheLoopTimeWrapsOncePerStep)
{
    ParticleSystemSettings settings;
    settings.lengthInSec = 0.1f;
    const struct
    {
        bool looping;
        float start, step;
        float time;
        int loops;
    } cases[] = {
        {true, 0.0f, 0.35f, 0.25f, 1},
        {true, 0.05f, 0.05f, 0.1f, 0},
        {true, 0.0625f, 0.0625f, 0.125f - 0.1f, 1},
        {false, 0.0f, 0.35f, 0.1f, 0},
    };
    for (const auto& c : cases)
    {
        settings.looping = c.looping;
        ParticleSystemRuntime runtime;
        runtime.time = c.start;
        AdvanceTime(runtime, settings, c.step);
        EXPECT_EQ(c.time, runtime.time) << c.start << " + " << c.step;
        EXPECT_EQ(c.loops, runtime.loopCount);
    }
}

TEST_F(ParticleStepTest, TheBoundsAreTheZeroBoxWithoutParticlesAndCarryTheSizeMarginWithOne)
{
    ParticleSystem& system = QuietSystem();
    // A stale value, so the zero box must come from the frame itself.
    system.GetRuntime().boundsMin = Vector3f(-5, -5, -5);
    Frame(system, 0.01f);
    EXPECT_EQ(Vector3f::zero, system.GetRuntime().boundsMin);
    EXPECT_EQ(Vector3f::zero, system.GetRuntime().boundsMax);

    system.GetInitialModule().startSize.SetScalar(2.0f);
    ScriptParticle record = MakeRecord(1.0f, 1.0f, 0.5f);
    record.position = Vector3f(1, 2, 3);
    system.SetParticles(&record, 1);
    ComputeBounds(system);
    // 0.71 times the largest start size; the script size 0.5 is smaller.
    const float margin = 1.42f;
    EXPECT_EQ(Vector3f(1 - margin, 2 - margin, 3 - margin), system.GetRuntime().boundsMin);
    EXPECT_EQ(Vector3f(1 + margin, 2 + margin, 3 + margin), system.GetRuntime().boundsMax);

    // The size curve multiplies the margin: 1.42 x 3 = 4.26 around z = 3.
    system.GetSizeModule().SetEnabled(true);
    system.GetSizeModule().curve.SetScalar(3.0f);
    ComputeBounds(system);
    EXPECT_EQ(3.0f + 1.42f * 3.0f, system.GetRuntime().boundsMax.z);
}

// The first particle has 0.01 left and dies in the step of 0.025. The survivor takes slot 0 with
// its own seed and velocity; had it kept the dead one's velocity it would have moved along z.
TEST_F(ParticleStepTest, DeadParticlesAreRemovedBeforeTheSurvivorsMove)
{
    ParticleSystem& system = QuietSystem();
    ScriptParticle records[2] = {MakeRecord(0.01f, 1.0f), MakeRecord(1.0f, 1.0f)};
    records[0].velocity = Vector3f(0, 0, 1);
    records[1].velocity = Vector3f(1, 0, 0);
    records[1].seed = 2;
    system.SetParticles(records, 2);
    Frame(system, 0.025f);
    ASSERT_EQ(1u, system.GetParticles().count());
    EXPECT_EQ(2u, system.GetParticles().seed[0]);
    EXPECT_EQ(Vector3f(0.025f, 0, 0), system.GetParticles().position[0]);
}

TEST_F(ParticleStepTest, GravityAcceleratesTheParticlesEveryStep)
{
    // Declared before the scope that refers to it, so it is destroyed after it.
    ParticleTests::FixedGravityPhysics physics(Vector3f(0, -8, 0));
    ParticleTests::PhysicsScope scope(physics);
    ParticleSystem& system = QuietSystem();
    // The modifier scales gravity, so the acceleration is -8 x 0.5 = -4.
    system.GetInitialModule().gravityModifier = 0.5f;
    ScriptParticle record = MakeRecord(1.0f, 1.0f);
    system.SetParticles(&record, 1);
    // Two steps of 1/64 s: v = -4/64, then -8/64; the position sums v dt.
    Frame(system, 0.03125f);
    EXPECT_EQ(-0.125f, system.GetParticles().velocity[0].y);
    // The velocity is updated before the position in each step, so the first step already moves
    // the particle by -0.0625 x 1/64.
    EXPECT_EQ(-0.0625f * 0.015625f - 0.125f * 0.015625f, system.GetParticles().position[0].y);
}
}
