/*
 * Checks how many particles a step emits, where and how old they are at birth, and how emission by
 * script differs. EmitCount turns a time window, the rate and the bursts into a total, gives the
 * rate's share separately and leaves the fraction and the spacing in EmissionState. SpawnParticles
 * uses that state to spread the rate particles over the step. The system tests run whole frames,
 * emit by script, or call SpawnParticles on a paused system with the state set by hand.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ParticleTestSupport.h"
#include "Runtime/Particles/System/ParticleEmission.h"
#include "Runtime/Particles/System/ParticleSystemUpdate.h"

namespace
{
using ParticleTests::MakeRecord;

class EmissionTest : public ParticleTests::ParticleSystemTest
{
protected:
    // A paused system that emits from its origin along +z.
    ParticleSystem& PausedPointSystem()
    {
        ParticleSystem& system = NewSystem();
        system.Pause();
        system.GetShapeModule().SetEnabled(false);
        return system;
    }
};

TEST_F(EmissionTest, ARateBelowOneParticleAStepEmitsOnAverage)
{
    // Rate 10 in steps of 0.025 s owes 0.25 a step: one particle every fourth step.
    ParticleSystem& system = NewSystem();
    system.GetEmissionModule().rate.SetScalar(10.0f);
    std::vector<size_t> counts;
    for (int step = 0; step < 8; ++step)
    {
        Frame(system, 0.025f);
        counts.push_back(system.GetParticles().count());
    }
    EXPECT_EQ((std::vector<size_t>{0, 0, 0, 1, 1, 1, 1, 2}), counts);
}

TEST(Emission, BurstsFireInTheStepThatHoldsThemAndAtTheLoopsEndInTheWrappingStep)
{
    EmissionModule emission;
    emission.rate.SetScalar(0.0f);
    emission.m_BurstCount = 2;
    emission.burstTimes[0] = 0.0f;
    emission.burstCounts[0] = 3;
    emission.burstTimes[1] = 1.0f;
    emission.burstCounts[1] = 5;
    // A step wraps when t1 is below t0, with a loop length of 1. Windows include their start and
    // leave out their end, so a burst at exactly 1 waits for the wrapping step, whose first part
    // reaches slightly past the end.
    const struct
    {
        float t0, t1;
        int count;
    } cases[] = {
        {0.0f, 0.1f, 3},   // the burst at 0
        {0.1f, 0.9f, 0},
        {0.9f, 1.0f, 0},   // the end of the loop is not in [0.9, 1)
        {1.0f, 0.1f, 8},   // wrapped: [0, 0.1) and [1, 1.0001)
        {0.95f, 0.05f, 8},
        {-0.5f, 0.05f, 3}, // negative times count as 0
    };
    for (const auto& c : cases)
    {
        EmissionState state;
        // Starting from -1 shows that EmitCount writes the rate's count even when only bursts
        // fire.
        int rateCount = -1;
        EXPECT_EQ(c.count, EmitCount(state, rateCount, emission, Vector3f::zero, c.t0, c.t1, 0.1f, 1.0f)) << c.t0 << ".." << c.t1;
        EXPECT_EQ(0, rateCount);
    }
}

TEST(Emission, AStoredBurstCountAboveFourReadsAsFour)
{
    EmissionModule emission;
    emission.rate.SetScalar(0.0f);
    // Written straight to the field; without the limit 200 entries would be read from the burst
    // arrays.
    emission.m_BurstCount = 200;
    EmissionState state;
    int rateCount = 0;
    // Four bursts of 30 at time 0.
    EXPECT_EQ(120, EmitCount(state, rateCount, emission, Vector3f::zero, 0.0f, 0.5f, 0.5f, 1.0f));
}

TEST(Emission, TheRateIsCountedOverBothPartsOfAWrappingStepAndKeepsItsFraction)
{
    EmissionModule emission;
    emission.rate.SetScalar(10.0f);
    EmissionState state;
    int rateCount = 0;
    // 0.75 s to the end and 0.5 s from the start: 12.5 owed.
    EXPECT_EQ(12, EmitCount(state, rateCount, emission, Vector3f::zero, 4.25f, 0.5f, 1.25f, 5.0f));
    EXPECT_EQ(12, rateCount);
    // The half particle is carried into the next step, and 1 / 12.5 = 0.08 is the part of the step
    // between two rate particles.
    EXPECT_EQ(0.5f, state.accumulator);
    EXPECT_EQ(1.0f / 12.5f, state.interval);
    // Nothing owed: the interval is 1.
    emission.rate.SetScalar(-4.0f);
    // A negative rate owes nothing and leaves the carried half as it was.
    EXPECT_EQ(0, EmitCount(state, rateCount, emission, Vector3f::zero, 0.0f, 1.0f, 1.0f, 5.0f));
    EXPECT_EQ(1.0f, state.interval);
    EXPECT_EQ(0.5f, state.accumulator);
}

TEST(Emission, DistanceEmissionCountsTheEmittersTravel)
{
    EmissionModule emission;
    emission.m_Type = EmissionModule::Type::kDistance;
    emission.rate.SetScalar(2.0f);
    emission.m_BurstCount = 1;
    emission.burstTimes[0] = 0.0f;
    EmissionState state;
    int rateCount = 0;
    // Distance emission needs speed even for the burst at 0, which lies inside this window. The
    // next window starts at 0.5, past that burst, so its four are rate particles.
    EXPECT_EQ(0, EmitCount(state, rateCount, emission, Vector3f::zero, 0.0f, 0.5f, 0.5f, 5.0f)) << "no travel, no bursts";
    // 2 per unit over 0.5 s at 4 units per second.
    EXPECT_EQ(4, EmitCount(state, rateCount, emission, Vector3f(0, 4, 0), 0.5f, 1.0f, 0.5f, 5.0f));
}

TEST_F(EmissionTest, ADistanceSystemThatDoesNotMoveEmitsNothing)
{
    ParticleSystem& system = NewSystem();
    system.GetEmissionModule().m_Type = EmissionModule::Type::kDistance;
    system.GetEmissionModule().rate.SetScalar(8.0f);
    Frame(system, 0.5f);
    EXPECT_EQ(0u, system.GetParticles().count());
    // The velocity is set by hand as the test doesn't move the transform: 8 per unit * 4 units per
    // second * 0.25 s = 8.
    system.GetRuntime().emitterVelocity = Vector3f(0, 0, 4);
    Frame(system, 0.25f);
    EXPECT_EQ(8u, system.GetParticles().count());
    system.Stop();
    Frame(system, 0.25f);
    EXPECT_EQ(8u, system.GetParticles().count()) << "stopped, it emits nothing however it moves";
}

TEST_F(EmissionTest, RateParticlesAreSpreadOverTheStepAndBurstParticlesStartAtItsEnd)
{
    ParticleSystem& system = PausedPointSystem();
    system.GetRuntime().emissionState.interval = 0.25f;
    system.GetRuntime().emissionState.accumulator = 0.5f;
    // Two of the three are rate particles, so the last is a burst particle. The state set above
    // has the form EmitCount leaves: the spacing within the step and the fraction carried over.
    SpawnParticles(system, 0.0f, 0.1f, 2, 3, 0);
    const ParticleArrays& particles = system.GetParticles();
    ASSERT_EQ(3u, particles.count());
    // Fractions (k + 0.5) * 0.25 of the step for the two rate particles, 0 for the burst one.
    const float ages[3] = {0.125f * 0.1f, 0.375f * 0.1f, 0.0f};
    for (size_t i = 0; i < 3; ++i)
    {
        // Start lifetime and speed are 1, so the age comes off the lifetime and shows up unchanged
        // as z. The ages are written as products so that the exact comparison meets the same
        // rounding.
        EXPECT_EQ(1.0f - ages[i], particles.lifetime[i]) << i;
        EXPECT_EQ(Vector3f(0, 0, ages[i]), particles.position[i]) << "moved by its age";
    }
}

TEST_F(EmissionTest, AParticleOlderThanItsLifetimeAtBirthIsDroppedAtOnce)
{
    ParticleSystem& system = NewSystem();
    system.Pause();
    system.GetInitialModule().startLifetime.SetScalar(0.01f);
    system.GetRuntime().emissionState.interval = 1.0f;
    system.GetRuntime().emissionState.accumulator = 0.5f;
    SpawnParticles(system, 0.0f, 0.1f, 1, 2, 0);
    // The rate particle is 0.05 s old, past its 0.01 s; the burst one lives.
    ASSERT_EQ(1u, system.GetParticles().count());
    EXPECT_EQ(0.01f, system.GetParticles().lifetime[0]);
}

TEST_F(EmissionTest, TheEmitterMovesOnFromTheParticlesItLeavesBehind)
{
    ParticleSystem& system = PausedPointSystem();
    system.GetRuntime().emitterVelocity = Vector3f(2, 0, 0);
    system.GetInitialModule().inheritVelocity = 0.5f;
    SpawnParticles(system, 0.0f, 0.25f, 0, 1, 2);
    ASSERT_EQ(1u, system.GetParticles().count());
    // A burst particle with two steps to come: 2 * (0 + 2) * 0.25 behind the emitter.
    EXPECT_EQ(Vector3f(-1, 0, 0), system.GetParticles().position[0]);
    // x is half of the emitter's 2, inherited; z is the particle's own start speed.
    EXPECT_EQ(Vector3f(1, 0, 1), system.GetParticles().velocity[0]);
}

TEST_F(EmissionTest, EmitAddsParticlesAndStopsTheSystemsOwnEmission)
{
    ParticleSystem& system = NewSystem();
    ASSERT_FALSE(system.GetRuntime().stopEmitting);
    system.Emit(5);
    EXPECT_EQ(5u, system.GetParticles().count());
    EXPECT_TRUE(system.GetRuntime().playing);
    EXPECT_TRUE(system.GetRuntime().stopEmitting);
    // Half a second at 100 would add 50 if the system's own emission still ran.
    system.GetEmissionModule().rate.SetScalar(100.0f);
    Frame(system, 0.5f);
    EXPECT_EQ(5u, system.GetParticles().count()) << "the five live on, nothing more is emitted";
    system.Emit(0);
    system.Emit(-3);
    EXPECT_EQ(5u, system.GetParticles().count());
}

TEST_F(EmissionTest, EmitStartsAPausedSystem)
{
    ParticleSystem& system = NewSystem();
    system.Pause();
    system.Emit(2);
    EXPECT_TRUE(system.IsPlaying());
    EXPECT_TRUE(system.IsInUpdateList());
    EXPECT_EQ(2u, system.GetParticles().count());
}

TEST_F(EmissionTest, EmitParticleWithoutLifeAddsNothingButRaisesTheScriptSize)
{
    ParticleSystem& system = NewSystem();
    system.Pause();
    system.EmitParticle(MakeRecord(0.0f, 1.0f, 7.0f));
    // The record without life is dropped, yet its size of 7 is still noted, and the paused system
    // isn't started.
    EXPECT_EQ(0u, system.GetParticles().count());
    EXPECT_EQ(7.0f, system.GetRuntime().maxScriptSize);
    EXPECT_FALSE(system.IsPlaying());
    system.EmitParticle(MakeRecord(4.0f, 2.0f, 1.0f));
    ASSERT_EQ(1u, system.GetParticles().count());
    // The stored lifetime is the record's second value, 2, not the 4 given first.
    EXPECT_EQ(2.0f, system.GetParticles().lifetime[0]);
    EXPECT_TRUE(system.IsPlaying());
    EXPECT_TRUE(system.GetRuntime().stopEmitting);
}
}
