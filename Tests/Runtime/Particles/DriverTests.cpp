/*
 * Runs the particle system driver the way the player loop does and checks what a frame does to the
 * systems on its update list. Advancing the time comes first, then BeginUpdateAll and
 * EndUpdateAll, which between them step the systems, share out raycasts and drop finished or
 * inactive systems. The message tests skip the stepping: they place collision events by hand and
 * call EndUpdateAll alone to see which objects hear of them. Time, quality settings and the job
 * scheduler are global, so what one test sets there can reach the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ParticleTestSupport.h"
#include "Runtime/Particles/System/CollisionModule.h"
#include "Runtime/Particles/System/ParticleSystemDriver.h"
#include "Runtime/Scene/ComponentAddRemove.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Threads/JobScheduler.h"

namespace
{
using ParticleTests::MakeRecord;

class ParticleDriverTest : public ParticleTests::ParticleSystemTest
{
protected:
    ParticleDriverTest()
    {
        // A test here sets the scale of the shared time manager to 0, so each test starts by
        // putting it back to 1.
        GetTimeManager().SetTimeScale(1.0f);
        GetTimeManager().Update();
        GetTimeManager().Update();
    }

    // One frame of the player loop's particle work.
    static void PlayerFrame()
    {
        // The driver steps by the delta time, so the clock has to move before BeginUpdateAll.
        GetTimeManager().Update();
        GetParticleSystemDriver().BeginUpdateAll();
        GetParticleSystemDriver().EndUpdateAll();
    }

    // A system colliding with the world at a quality, holding count particles.
    ParticleSystem& CollidingSystem(CollisionModule::Quality quality, size_t count)
    {
        ParticleSystem& system = NewSystem();
        system.GetEmissionModule().SetEnabled(false);
        CollisionModule& collision = system.GetCollisionModule();
        collision.SetEnabled(true);
        collision.type = CollisionModule::Type::kWorld;
        collision.quality = quality;
        // A life of 100 keeps the particle count, on which the raycast budget depends, constant
        // over the frames a test runs.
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
    // The 1 was there before the frame: a delta time of 0 isn't even written to the system's job
    // state.
    EXPECT_EQ(1.0f, system.GetJobState().jobDeltaTime);
}

TEST_F(ParticleDriverTest, ASystemThatStoppedEmittingLeavesWhenItsLastParticleDies)
{
    ParticleSystem& system = NewSystem();
    system.GetEmissionModule().SetEnabled(false);
    ScriptParticle record = MakeRecord(0.03f, 1.0f);
    system.SetParticles(&record, 1);
    system.Stop();
    // Each frame takes 0.025: the life of 0.03 falls to 0.005 in the first and runs out in the
    // second. Stop ends emission only, so the system stays listed in between.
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
    // Added after deactivation so that the driver is sure to meet an inactive system in its list
    // and has to drop it itself.
    first.AddToUpdateList();
    PlayerFrame();
    EXPECT_FALSE(first.IsInUpdateList());
    EXPECT_GT(second.GetRuntime().time, 0.0f);
}

TEST_F(ParticleDriverTest, SharedRaycastBudgetsFillInListOrder)
{
    GetQualitySettings().SetParticleRaycastBudget(100);
    ParticleSystem& big = CollidingSystem(CollisionModule::Quality::kMedium, 80);
    ParticleSystem& small = CollidingSystem(CollisionModule::Quality::kMedium, 10);
    ParticleSystem& high = CollidingSystem(CollisionModule::Quality::kHigh, 7);
    // The two medium systems split 100 into shares of 50. The small one uses 10 of its share, and
    // of the 40 then left the big one needs 30 more for its 80 particles. The high quality system
    // gets a ray for each of its 7.
    PlayerFrame();
    // 50 and 10 first, then the 40 left go to the first system.
    EXPECT_EQ(80, big.GetJobState().raycastBudget);
    EXPECT_EQ(10, small.GetJobState().raycastBudget);
    EXPECT_EQ(7, high.GetJobState().raycastBudget);
}

TEST_F(ParticleDriverTest, LowQualityCastsOneFrameInFive)
{
    GetQualitySettings().SetParticleRaycastBudget(100);
    ParticleSystem& system = CollidingSystem(CollisionModule::Quality::kLow, 10);
    std::vector<int> budgets;
    for (int frame = 0; frame < 10; ++frame)
    {
        PlayerFrame();
        budgets.push_back(system.GetJobState().raycastBudget);
    }
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0, 10, 0, 0, 0, 0, 10}), budgets);
}

// Positions of six seeded emitting systems after 20 frames of the player loop's particle work.
class ParticleJobHandOverTest : public ParticleDriverTest
{
protected:
    std::vector<Vector3f> RunSystems()
    {
        std::vector<ParticleSystem*> systems;
        for (uint32_t s = 0; s < 6; ++s)
        {
            ParticleSystem& system = NewSystem();
            // The modules are reseeded after the seed is set, as their random sequences come from
            // it. With fixed seeds a second call gives the same particles, which lets two runs be
            // compared.
            system.GetSettings().randomSeed = 1000u + s;
            system.GetInitialModule().Reseed(system.GetSettings());
            system.GetShapeModule().Reseed(system.GetSettings());
            system.SetEmissionRate(200.0f);
            system.Play(false);
            systems.push_back(&system);
        }
        for (int frame = 0; frame < 20; ++frame)
            PlayerFrame();
        std::vector<Vector3f> positions;
        for (ParticleSystem* system : systems)
        {
            const ParticleArrays& particles = system->GetParticles();
            positions.insert(positions.end(), particles.position.begin(), particles.position.end());
            // The systems outlive this call, so they are emptied and taken off the list; otherwise
            // the next run would step them as well.
            system->Stop();
            system->Clear(false);
            system->RemoveFromUpdateList();
        }
        return positions;
    }
};

TEST_F(ParticleJobHandOverTest, JobsOnTwoWorkersGiveTheResultsOfJobsRunInline)
{
    // This run comes before CreateJobScheduler, so its jobs run on the calling thread. At 200 a
    // second over 20 * 0.025 = 0.5 s each system emits about 100; the size check keeps two nearly
    // empty lists from passing as equal.
    const std::vector<Vector3f> inline_ = RunSystems();
    ASSERT_GT(inline_.size(), 100u);
    CreateJobScheduler(3);
    ASSERT_NE(nullptr, GetJobScheduler());
    const std::vector<Vector3f> workers = RunSystems();
    DestroyJobScheduler();
    // There is no tolerance: order and values must match exactly, so a system's result may not
    // depend on when another system's job runs.
    EXPECT_EQ(inline_, workers);
}

// Events of the frame, as the collision pass leaves them: by receiver.
void AddEvents(ParticleSystem& system, std::initializer_list<int> receivers)
{
    ParticleArrays& particles = system.GetParticles();
    for (const int receiver : receivers)
    {
        ParticleCollisionEvent event = {};
        event.colliderInstanceID = receiver;
        event.receiverInstanceID = receiver;
        particles.addCollisionEvent(event);
    }
    particles.sortCurrentEvents();
}

class ParticleCollisionMessageTest : public ParticleDriverTest
{
protected:
    // A playing system sending collision messages; a system not made through NewSystem is
    // left to the test to destroy.
    ParticleSystem& MessagingSystem(bool keep = true)
    {
        // Passing false is for a system that a message handler destroys in mid-test, which the
        // fixture must not destroy again.
        ParticleSystem& system = keep ? NewSystem()
                                      : *static_cast<ParticleSystem*>(CreateGameObject("Doomed", "Transform", "ParticleSystem", nullptr)
                                                                          .QueryComponentExactType(ClassID(ParticleSystem)));
        system.GetEmissionModule().SetEnabled(false);
        system.GetCollisionModule().SetEnabled(true);
        system.GetCollisionModule().collisionMessages = true;
        system.GetParticles().setRecordsCollisionEvents(true);
        system.Play(false);
        return system;
    }
    static ParticleTests::CollisionListener& Listen(Tamso::GameObject& gameObject)
    {
        // The cast relies on the test support creating its CollisionListener for the MeshFilter
        // class ID.
        return *static_cast<ParticleTests::CollisionListener*>(AddComponent(gameObject, ClassID(MeshFilter), nullptr, nullptr));
    }
    Tamso::GameObject& NewReceiver()
    {
        Tamso::GameObject& gameObject = CreateGameObject("Receiver", "Transform", nullptr);
        m_Receivers.push_back(&gameObject);
        return gameObject;
    }
    // Every object from NewReceiver is destroyed here, so a handler may not be told to destroy one
    // of them.
    ~ParticleCollisionMessageTest() override
    {
        for (Tamso::GameObject* gameObject : m_Receivers)
            DestroyObjectWithChecks(gameObject);
    }
    std::vector<Tamso::GameObject*> m_Receivers;
};

TEST_F(ParticleCollisionMessageTest, EachReceiverAndTheSystemAreToldOnceAFrame)
{
    ParticleSystem& system = MessagingSystem();
    ParticleTests::CollisionListener& atSystem = Listen(*system.GetGameObject());
    Tamso::GameObject& first = NewReceiver();
    Tamso::GameObject& second = NewReceiver();
    ParticleTests::CollisionListener& firstListener = Listen(first);
    ParticleTests::CollisionListener& secondListener = Listen(second);
    // Events name the listener components, while senders and GetCollisionEvents work with game
    // object IDs. Four events in mixed order become one message for each of the two receivers and,
    // on the system's side, one for each receiver's game object.
    AddEvents(system, {secondListener.GetInstanceID(), firstListener.GetInstanceID(), firstListener.GetInstanceID(),
                       secondListener.GetInstanceID()});

    GetParticleSystemDriver().EndUpdateAll();
    EXPECT_EQ(std::vector<int>{system.GetGameObject()->GetInstanceID()}, firstListener.senders);
    EXPECT_EQ(std::vector<int>{system.GetGameObject()->GetInstanceID()}, secondListener.senders);
    std::vector<int> toSystem = atSystem.senders;
    std::sort(toSystem.begin(), toSystem.end());
    std::vector<int> expected = {first.GetInstanceID(), second.GetInstanceID()};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, toSystem);
    // The frame's events stay readable by game object.
    ScriptCollisionEvent events[4];
    EXPECT_EQ(2u, system.GetCollisionEvents(first.GetInstanceID(), events, 4));

    // Nothing new in the next frame: no messages.
    GetParticleSystemDriver().EndUpdateAll();
    EXPECT_EQ(1u, firstListener.senders.size());
}

TEST_F(ParticleCollisionMessageTest, AHandlerThatDestroysAReceiverOrASystemStopsOnlyTheirMessages)
{
    ParticleSystem& doomedSystem = MessagingSystem(false);
    ParticleSystem& survivor = MessagingSystem();
    Tamso::GameObject& doomedObject = *doomedSystem.GetGameObject();
    Tamso::GameObject& first = NewReceiver();
    Tamso::GameObject& second = NewReceiver();
    ParticleTests::CollisionListener& firstListener = Listen(first);
    ParticleTests::CollisionListener& secondListener = Listen(second);
    // Receivers hear in the order of their instance IDs: the earlier one's handler destroys the
    // first system before the later one hears of it.
    const bool firstIsEarlier = firstListener.GetInstanceID() < secondListener.GetInstanceID();
    ParticleTests::CollisionListener& early = firstIsEarlier ? firstListener : secondListener;
    ParticleTests::CollisionListener& late = firstIsEarlier ? secondListener : firstListener;
    early.destroyOnMessage = &doomedObject;
    AddEvents(doomedSystem, {early.GetInstanceID(), late.GetInstanceID()});
    AddEvents(survivor, {late.GetInstanceID()});
    const int survivorID = survivor.GetGameObject()->GetInstanceID();

    GetParticleSystemDriver().EndUpdateAll();
    // From here on doomedSystem and doomedObject refer to destroyed objects and may not be used.
    EXPECT_EQ(1u, early.senders.size());
    // The late receiver's event from the doomed system is dropped, while its event from the
    // survivor is still delivered.
    EXPECT_EQ(std::vector<int>{survivorID}, late.senders);
    EXPECT_EQ(1u, GetParticleSystemDriver().GetUpdateListSize());
}
}
