#include <gtest/gtest.h>

#include "ParticleTestSupport.h"
#include "Runtime/Particles/CollisionModule.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Settings/TimeManager.h"

namespace
{
using ParticleTests::MakeRecord;

class ParticleDriverTest : public ParticleTests::ParticleSystemTest
{
protected:
    ParticleDriverTest()
    {
        GetTimeManager().SetTimeScale(1.0f);
        GetTimeManager().Update();
        GetTimeManager().Update();
    }

    // One frame of the player loop's particle work.
    static void PlayerFrame()
    {
        GetTimeManager().Update();
        ParticleSystem::BeginUpdateAll();
        ParticleSystem::EndUpdateAll();
    }

    // A system colliding with the world at a quality, holding count particles.
    ParticleSystem& CollidingSystem(int quality, size_t count)
    {
        ParticleSystem& system = NewSystem();
        system.GetEmissionModule().SetEnabled(false);
        CollisionModule& collision = system.GetCollisionModule();
        collision.SetEnabled(true);
        collision.type = CollisionModule::kWorld;
        collision.quality = quality;
        std::vector<ScriptParticle> records(count, MakeRecord(100.0f, 100.0f));
        system.SetParticles(records.data(), records.size());
        return system;
    }
};

TEST_F(ParticleDriverTest, AFrameAdvancesEveryPlayingSystemByTheDeltaTime)
{
    ParticleSystem& system = NewSystem();
    PlayerFrame();
    EXPECT_EQ(GetTimeManager().GetDeltaTime(), system.GetRuntime().time);
    EXPECT_EQ(0.025f, system.GetJobState().jobDeltaTime);
}

TEST_F(ParticleDriverTest, AFrameOfNoTimeDoesNoParticleWork)
{
    ParticleSystem& system = NewSystem();
    GetTimeManager().SetTimeScale(0.0f);
    PlayerFrame();
    EXPECT_EQ(0.0f, system.GetRuntime().time);
    EXPECT_EQ(1.0f, system.GetJobState().jobDeltaTime);
}

TEST_F(ParticleDriverTest, ASystemThatStoppedEmittingLeavesWhenItsLastParticleDies)
{
    ParticleSystem& system = NewSystem();
    system.GetEmissionModule().SetEnabled(false);
    ScriptParticle record = MakeRecord(0.03f, 1.0f);
    system.SetParticles(&record, 1);
    system.Stop();
    PlayerFrame();
    EXPECT_TRUE(system.IsInUpdateList()) << "one particle left";
    EXPECT_TRUE(system.IsAlive());
    PlayerFrame();
    EXPECT_EQ(0u, system.GetParticles().count());
    EXPECT_FALSE(system.IsInUpdateList());
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_FALSE(system.IsAlive());
}

TEST_F(ParticleDriverTest, AnInactiveSystemIsDroppedAndTheOthersStillStep)
{
    ParticleSystem& first = NewSystem("First");
    ParticleSystem& second = NewSystem("Second");
    first.GetGameObject()->SetActive(false);
    first.AddToUpdateList();
    PlayerFrame();
    EXPECT_FALSE(first.IsInUpdateList());
    EXPECT_GT(second.GetRuntime().time, 0.0f);
}

TEST_F(ParticleDriverTest, SharedRaycastBudgetsFillInListOrder)
{
    GetQualitySettings().SetParticleRaycastBudget(100);
    ParticleSystem& big = CollidingSystem(CollisionModule::kMedium, 80);
    ParticleSystem& small = CollidingSystem(CollisionModule::kMedium, 10);
    ParticleSystem& high = CollidingSystem(CollisionModule::kHigh, 7);
    PlayerFrame();
    // 50 and 10 first, then the 40 left go to the first system.
    EXPECT_EQ(80, big.GetJobState().raycastBudget);
    EXPECT_EQ(10, small.GetJobState().raycastBudget);
    EXPECT_EQ(7, high.GetJobState().raycastBudget);
}

TEST_F(ParticleDriverTest, LowQualityCastsOneFrameInFive)
{
    GetQualitySettings().SetParticleRaycastBudget(100);
    ParticleSystem& system = CollidingSystem(CollisionModule::kLow, 10);
    std::vector<int> budgets;
    for (int frame = 0; frame < 10; ++frame)
    {
        PlayerFrame();
        budgets.push_back(system.GetJobState().raycastBudget);
    }
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0, 10, 0, 0, 0, 0, 10}), budgets);
}
}
