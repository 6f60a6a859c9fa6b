#include <gtest/gtest.h>

#include <vector>

#include "ParticleTestSupport.h"
#include "Runtime/Particles/System/SubModule.h"
#include "Runtime/Particles/System/ParticleSystemUpdate.h"
#include "Runtime/Particles/System/SubEmitterEmission.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Settings/TimeManager.h"

namespace
{
using ParticleTests::MakeRecord;

class SubEmitterTest : public ParticleTests::ParticleSystemTest
{
protected:
    SubEmitterTest()
    {
        GetTimeManager().SetTimeScale(1.0f);
        GetTimeManager().Update();
    }

    // A parent that emits nothing by itself and holds count particles of the given lifetime.
    ParticleSystem& Parent(size_t count, float lifetime)
    {
        ParticleSystem& parent = NewSystem("Parent");
        parent.GetEmissionModule().SetEnabled(false);
        parent.GetSubModule().SetEnabled(true);
        std::vector<ScriptParticle> records(count, MakeRecord(lifetime, 10.0f));
        parent.SetParticles(records.data(), records.size());
        return parent;
    }
    // A sub-system with a rate of 10 a second and bursts of 10 at 0 s and 7 at 0.5 s.
    ParticleSystem& Child(int maxParticles = 100000)
    {
        ParticleSystem& child = NewSystem("Child");
        EmissionModule& emission = child.GetEmissionModule();
        emission.rate.SetScalar(10.0f);
        emission.m_BurstCount = 2;
        emission.burstTimes[0] = 0.0f;
        emission.burstCounts[0] = 10;
        emission.burstTimes[1] = 0.5f;
        emission.burstCounts[1] = 7;
        child.GetInitialModule().maxNumParticles = maxParticles;
        return child;
    }
    // One frame of dt seconds of the system as the frame driver runs it in a job.
    static void JobFrame(ParticleSystem& system, float dt)
    {
        system.GetRuntime().inJob = true;
        system.PrepareForUpdate(dt);
        UpdateSystem(system, dt, false, 0);
        system.FinishUpdate();
    }
};

TEST_F(SubEmitterTest, ADyingParticleEmitsTheBurstAtTimeZeroOnly)
{
    ParticleSystem& child = Child();
    ParticleSystem& parent = Parent(3, 0.01f);
    parent.GetSubModule().subEmitterDeath = PPtr<ParticleSystem>(&child);
    JobFrame(parent, 0.025f);
    EXPECT_EQ(0u, parent.GetParticles().count());
    EXPECT_EQ(30u, child.GetParticles().count());
    EXPECT_TRUE(child.IsPlaying());
    EXPECT_TRUE(child.IsInUpdateList());
}

TEST_F(SubEmitterTest, ASubEmitterNeitherEmitsNorPlaysByItself)
{
    ParticleSystem& child = Child();
    child.Play(false);
    ParticleSystem& parent = Parent(1, 10.0f);
    parent.GetSubModule().subEmitterDeath = PPtr<ParticleSystem>(&child);
    JobFrame(parent, 0.025f);
    EXPECT_TRUE(child.GetRuntime().isSubEmitter);
    EXPECT_TRUE(child.GetRuntime().stopEmitting);
    child.Stop();
    child.Play(false);
    EXPECT_TRUE(child.GetRuntime().stopEmitting);
    JobFrame(child, 1.0f);
    EXPECT_EQ(0u, child.GetParticles().count());
}

TEST_F(SubEmitterTest, OutsideAJobBurstsGoStraightIntoTheStagedParticles)
{
    ParticleSystem& child = Child();
    ParticleSystem& parent = Parent(2, 0.01f);
    parent.GetSubModule().subEmitterDeath = PPtr<ParticleSystem>(&child);
    parent.GetRuntime().inJob = false;
    parent.PrepareForUpdate(0.025f);
    UpdateSystem(parent, 0.025f, false, 0);
    EXPECT_EQ(20u, child.GetStagedParticles().count());
    EXPECT_EQ(0u, child.GetParticles().count());
    parent.FinishUpdate();
    child.PrepareForUpdate(0.025f);
    EXPECT_EQ(20u, child.GetParticles().count());
}

TEST_F(SubEmitterTest, AFullTargetCutsTheBurst)
{
    ParticleSystem& child = Child(15);
    ParticleSystem& parent = Parent(3, 0.01f);
    parent.GetSubModule().subEmitterDeath = PPtr<ParticleSystem>(&child);
    JobFrame(parent, 0.025f);
    EXPECT_EQ(15u, child.GetParticles().count());
}

TEST_F(SubEmitterTest, TheQueueDropsTheFramesBurstsBeyondItsCapacity)
{
    ParticleSystem& child = Child();
    child.GetEmissionModule().burstCounts[0] = 1;
    ParticleSystem& parent = Parent(2000, 0.01f);
    parent.GetSubModule().subEmitterDeath = PPtr<ParticleSystem>(&child);
    parent.GetRuntime().inJob = true;
    parent.PrepareForUpdate(0.025f);
    EXPECT_EQ(kMaxQueuedSubEmitterEvents, parent.GetRuntime().subEmitterEventCapacity);
    UpdateSystem(parent, 0.025f, false, 0);
    parent.FinishUpdate();
    EXPECT_EQ(kMaxQueuedSubEmitterEvents, child.GetParticles().count());
    EXPECT_EQ(0u, parent.GetRuntime().subEmitterEvents.size());
}

TEST_F(SubEmitterTest, TheQueueHoldsAnEstimateOfTheFramesParticlesPerSubEmitter)
{
    ParticleSystem& child = Child();
    ParticleSystem& parent = Parent(3, 10.0f);
    parent.GetSubModule().subEmitterDeath = PPtr<ParticleSystem>(&child);
    parent.GetSubModule().subEmitterCollision = PPtr<ParticleSystem>(&child);
    // One step: 3 particles, nothing emitted: 3 + 3 + 5.
    EXPECT_EQ(11, EstimateStepParticles(parent, 0.025f, false));
    parent.GetRuntime().inJob = true;
    parent.PrepareForUpdate(0.025f);
    EXPECT_EQ(22u, parent.GetRuntime().subEmitterEventCapacity);
    parent.FinishUpdate();
}

TEST_F(SubEmitterTest, QueuedBurstsAreSimulatedForwardByTheirAge)
{
    ParticleSystem& child = Child();
    child.GetEmissionModule().m_BurstCount = 1;
    ParticleSystem& parent = Parent(1, 0.01f);
    parent.GetSubModule().subEmitterDeath = PPtr<ParticleSystem>(&child);
    // Four steps of 0.025 s: the burst of the first waits three more, 0.075 s, which the
    // fixed steps of 0.02 s simulate as 0.06 s.
    JobFrame(parent, 0.1f);
    ASSERT_EQ(10u, child.GetParticles().count());
    const float fixed = GetTimeManager().GetFixedDeltaTime();
    const float expected = child.GetParticles().startLifetime[0] - 3.0f * fixed;
    EXPECT_NEAR(expected, child.GetParticles().lifetime[0], 1e-4f);
}

TEST_F(SubEmitterTest, ABirthSubEmitterWaitsForItsStartDelayAtEachParticle)
{
    ParticleSystem& child = Child();
    child.GetEmissionModule().m_BurstCount = 0;
    child.GetSettings().startDelay = 1.0f;
    ParticleSystem& parent = Parent(1, 10.0f);
    parent.GetSubModule().subEmitterBirth = PPtr<ParticleSystem>(&child);
    for (int frame = 0; frame < 36; ++frame)  // 0.9 s
        JobFrame(parent, 0.025f);
    EXPECT_EQ(0u, child.GetParticles().count());
    for (int frame = 0; frame < 24; ++frame)  // to 1.5 s
        JobFrame(parent, 0.025f);
    EXPECT_NEAR(5.0, static_cast<double>(child.GetParticles().count()), 1.0);
}

TEST_F(SubEmitterTest, OnlyResolvingReferencesCountAndTheFirstUsesAccumulatorZero)
{
    ParticleSystem& child = Child();
    child.GetEmissionModule().m_BurstCount = 0;
    ParticleSystem& parent = Parent(1, 10.0f);
    parent.GetSubModule().subEmitterBirth1 = PPtr<ParticleSystem>(&child);
    EXPECT_EQ(1, parent.GetSubModule().CountSubEmitters(kSubEmitterBirth));
    EXPECT_EQ(0, parent.GetSubModule().CountSubEmitters(kSubEmitterDeath));
    EXPECT_EQ(0, parent.GetSubModule().CountSubEmitters(static_cast<SubEmitterKind>(7)));
    JobFrame(parent, 0.025f);
    EXPECT_EQ(1, parent.GetParticles().birthAccumulatorCount());
    // A rate of 10 over 0.025 s owes a quarter of a particle.
    EXPECT_NEAR(0.25f, parent.GetParticles().birthAccumulator[0][0], 1e-5f);
}

TEST_F(SubEmitterTest, AReferenceToADeletedSystemIsSkipped)
{
    Tamso::GameObject& gone = CreateGameObject("Gone", "Transform", "ParticleSystem", nullptr);
    ParticleSystem& parent = Parent(2, 0.01f);
    parent.GetSubModule().subEmitterDeath =
        PPtr<ParticleSystem>(static_cast<ParticleSystem*>(gone.QueryComponentExactType(ClassID(ParticleSystem))));
    DestroyObjectWithChecks(&gone);
    EXPECT_EQ(0, parent.GetSubModule().CountSubEmitters(kSubEmitterDeath));
    JobFrame(parent, 0.025f);
    EXPECT_EQ(0u, parent.GetParticles().count());
}
}

namespace
{
// A parent at 75 a second emits one particle in a step of 0.02 s, a third of the step before
// its end: its birth sub-emitter covers those 0.00667 s at once, the burst at time 0 included.
TEST_F(SubEmitterTest, ANewbornsBirthSubEmitterCoversThePartOfTheStepItLived)
{
    ParticleSystem& child = Child();
    child.GetEmissionModule().rate.SetScalar(1000.0f);
    ParticleSystem& parent = Parent(0, 10.0f);
    parent.GetEmissionModule().SetEnabled(true);
    parent.GetEmissionModule().rate.SetScalar(75.0f);
    parent.GetSubModule().subEmitterBirth = PPtr<ParticleSystem>(&child);
    parent.Play(false);
    JobFrame(parent, 0.02f);
    ASSERT_EQ(1u, parent.GetParticles().count());
    const float age = parent.GetParticles().startLifetime[0] - parent.GetParticles().lifetime[0];
    EXPECT_NEAR(0.02f / 3.0f, age, 1e-5f);
    // 1000 a second over its age (6 whole particles) and the burst of 10 at 0 s.
    EXPECT_EQ(16u, child.GetParticles().count());
}
}

namespace
{
// A rate of 20 a second in each of the curve's modes: the constant, a curve of two keys, a curve
// of five keys (past the polynomials' reach), and random between two constants.
struct SubEmitterRateCase
{
    const char* name;
    int16_t state;
    int keyCount;
};

const SubEmitterRateCase kSubEmitterRateCases[] = {
    {"constant", kMinMaxCurveScalar, 0},
    {"curve of two keys", kMinMaxCurveCurve, 2},
    {"curve of five keys", kMinMaxCurveCurve, 5},
    {"random between two constants", kMinMaxCurveRandomBetweenScalars, 1},
};

void SetFlatKeys(AnimationCurve& curve, int keyCount, float value)
{
    std::vector<Keyframe> keys;
    for (int k = 0; k < keyCount; ++k)
        keys.push_back(Keyframe(keyCount > 1 ? static_cast<float>(k) / static_cast<float>(keyCount - 1) : 0.0f, value));
    curve.AssignKeys(keys.data(), keys.data() + keys.size());
}

// Each frame copies the sub-emitter's rate, keys and all, for the job: the copy the job reads
// owns its keys, whatever the mode (a copy that shared them read freed memory).
TEST_F(SubEmitterTest, ABirthSubEmitterEmitsByItsRateInEveryModeOfTheCurve)
{
    for (const SubEmitterRateCase& c : kSubEmitterRateCases)
    {
        ParticleSystem& child = Child();
        EmissionModule& emission = child.GetEmissionModule();
        emission.m_BurstCount = 0;
        if (c.state == kMinMaxCurveScalar)
        {
            emission.rate.SetScalar(20.0f);
        }
        else
        {
            SetFlatKeys(emission.rate.maxCurve, c.keyCount, 20.0f);
            SetFlatKeys(emission.rate.minCurve, c.keyCount, 20.0f);
            emission.rate.SetState(c.state);
            emission.rate.SetScalar(1.0f);
        }
        ParticleSystem& parent = Parent(1, 10.0f);
        parent.GetSubModule().subEmitterBirth = PPtr<ParticleSystem>(&child);
        for (int frame = 0; frame < 40; ++frame)  // 1 s
            JobFrame(parent, 0.025f);
        EXPECT_NEAR(20.0, static_cast<double>(child.GetParticles().count()), 1.0) << c.name;
    }
}
}
