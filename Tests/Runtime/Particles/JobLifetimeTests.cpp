#include <gtest/gtest.h>

#include <vector>

#include "ParticleTestSupport.h"
#include "Runtime/Particles/System/CollisionModule.h"
#include "Runtime/Particles/System/ParticleSystemDriver.h"
#include "Runtime/Scene/ComponentAddRemove.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Threads/JobScheduler.h"

namespace
{
using ParticleTests::MakeRecord;

// Where in a frame a script ends a system: in Update (before the particle jobs start), in
// LateUpdate (while they run on the workers), or in a collision message (after they are synced).
enum class FramePoint
{
    kUpdate,
    kLateUpdate,
    kCollisionMessage
};

// How it ends it: destroying its game object, destroying the component, or deactivating the
// game object.
enum class Ending
{
    kDestroyGameObject,
    kDestroyComponent,
    kDeactivate
};

// Playing systems of many particles stepped by the frame driver on two workers, while a script
// ends some of them at one point of the frame.
class ParticleJobLifetimeTest : public ParticleTests::ParticleSystemTest
{
protected:
    ParticleJobLifetimeTest()
    {
        GetTimeManager().SetTimeScale(1.0f);
        GetTimeManager().Update();
        CreateJobScheduler(3);
    }
    ~ParticleJobLifetimeTest() override
    {
        GetParticleSystemDriver().SyncJobs();
        DestroyJobScheduler();
        for (Tamso::GameObject* receiver : m_Receivers)
            DestroyObjectWithChecks(receiver);
    }

    // 20,000 long-lived particles and 2,000 more a second: each frame's job takes a while.
    ParticleSystem& BusySystem()
    {
        ParticleSystem& system = NewSystem();
        system.GetInitialModule().maxNumParticles = 100000;
        system.SetEmissionRate(2000.0f);
        std::vector<ScriptParticle> records(20000, MakeRecord(100.0f, 100.0f));
        system.SetParticles(records.data(), records.size());
        system.Play(false);
        return system;
    }

    // A receiver whose collision message from the system ends the doomed game object.
    void EndFromCollisionMessage(ParticleSystem& messenger, Tamso::GameObject& doomed)
    {
        messenger.GetCollisionModule().collisionMessages = true;
        Tamso::GameObject& receiver = CreateGameObject("Receiver", "Transform", nullptr);
        m_Receivers.push_back(&receiver);
        auto& listener = *static_cast<ParticleTests::CollisionListener*>(AddComponent(receiver, ClassID(MeshFilter), nullptr, nullptr));
        listener.destroyOnMessage = &doomed;
        ParticleArrays& particles = messenger.GetParticles();
        particles.setRecordsCollisionEvents(true);
        ParticleCollisionEvent event = {};
        event.colliderInstanceID = listener.GetInstanceID();
        event.receiverInstanceID = listener.GetInstanceID();
        particles.addCollisionEvent(event);
        particles.sortCurrentEvents();
    }

    static void End(ParticleSystem& system, Ending ending)
    {
        Tamso::GameObject& gameObject = *system.GetGameObject();
        switch (ending)
        {
        case Ending::kDestroyGameObject:
            DestroyObjectWithChecks(&gameObject);
            break;
        case Ending::kDestroyComponent:
            DestroyObjectWithChecks(&system);
            break;
        case Ending::kDeactivate:
            gameObject.SetActive(false);
            break;
        }
    }

    std::vector<Tamso::GameObject*> m_Receivers;
};

TEST_F(ParticleJobLifetimeTest, EndingASystemAnywhereInAFrameWaitsForItsJob)
{
    ASSERT_NE(nullptr, GetJobScheduler());
    for (const FramePoint point : {FramePoint::kUpdate, FramePoint::kLateUpdate, FramePoint::kCollisionMessage})
    {
        for (const Ending ending : {Ending::kDestroyGameObject, Ending::kDestroyComponent, Ending::kDeactivate})
        {
            const int label = static_cast<int>(point) * 3 + static_cast<int>(ending);
            ParticleSystem& survivor = BusySystem();
            ParticleSystem& doomed = BusySystem();
            ParticleSystem& other = BusySystem();
            const int doomedID = doomed.GetInstanceID();
            if (point == FramePoint::kCollisionMessage && ending != Ending::kDeactivate)
                EndFromCollisionMessage(survivor, *doomed.GetGameObject());
            for (int frame = 0; frame < 3; ++frame)
            {
                GetTimeManager().Update();
                if (frame == 1 && point == FramePoint::kUpdate)
                    End(doomed, ending);
                GetParticleSystemDriver().BeginUpdateAll();
                if (frame == 1 && point == FramePoint::kLateUpdate)
                    End(doomed, ending);
                if (frame == 1 && point == FramePoint::kCollisionMessage && ending == Ending::kDeactivate)
                    End(doomed, ending);
                GetParticleSystemDriver().EndUpdateAll();
            }
            if (ending == Ending::kDeactivate)
            {
                ASSERT_NE(nullptr, Object::IDToPointer(doomedID)) << label;
                // Finished before it left, and nothing writes to it any more.
                EXPECT_FALSE(doomed.GetRuntime().inJob) << label;
                EXPECT_FALSE(doomed.IsInUpdateList()) << label;
                const std::vector<Vector3f> kept(doomed.GetParticles().position.begin(), doomed.GetParticles().position.end());
                GetTimeManager().Update();
                GetParticleSystemDriver().BeginUpdateAll();
                GetParticleSystemDriver().EndUpdateAll();
                EXPECT_EQ(kept, std::vector<Vector3f>(doomed.GetParticles().position.begin(), doomed.GetParticles().position.end()))
                    << label;
            }
            else
            {
                EXPECT_EQ(nullptr, Object::IDToPointer(doomedID)) << label;
            }
            EXPECT_TRUE(survivor.IsInUpdateList()) << label;
            EXPECT_FALSE(survivor.GetRuntime().inJob) << label;
            EXPECT_GT(survivor.GetParticles().count(), 20000u) << label;
            EXPECT_GT(other.GetParticles().count(), 20000u) << label;
            for (ParticleSystem* system : {&survivor, &other})
                DestroyObjectWithChecks(system->GetGameObject());
            if (ending == Ending::kDeactivate)
                DestroyObjectWithChecks(doomed.GetGameObject());
        }
    }
}

// A system destroyed while its frame's job has not started yet: the wait runs it on the main
// thread before the memory goes, never after.
TEST_F(ParticleJobLifetimeTest, DestroyingEverySystemRightAfterTheFrameStartsLeavesNoJob)
{
    std::vector<int> ids;
    for (int i = 0; i < 8; ++i)
        ids.push_back(BusySystem().GetGameObject()->GetInstanceID());
    GetTimeManager().Update();
    GetParticleSystemDriver().BeginUpdateAll();
    for (const int id : ids)
        DestroyObjectWithChecks(Object::IDToPointer(id));
    GetParticleSystemDriver().EndUpdateAll();
    EXPECT_EQ(0u, GetParticleSystemDriver().GetUpdateListSize());
}
}
