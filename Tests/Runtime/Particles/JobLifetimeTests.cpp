#include <gtest/gtest.h>

#include <vector>

#include "ParticleTestSupport.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Particles/System/ParticleSimulate.h"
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

namespace
{
// A script that changes the sub-meshes of a mesh-shaped system's mesh in LateUpdate, while the
// system's job computes its bounds: the job reads the box taken when the frame was prepared, and
// never the mesh (ThreadSanitizer and AddressSanitizer see the mesh read from the job).
TEST_F(ParticleJobLifetimeTest, AScriptChangingTheShapesMeshWhileTheJobRunsLeavesTheFramesBoxAsPrepared)
{
    ASSERT_NE(nullptr, GetJobScheduler());
    Mesh* const mesh = static_cast<Mesh*>(Object::Produce(ClassID(Mesh), 0, kMemBaseObject, kCreateObjectDefault));
    const Vector3f positions[] = {Vector3f(10, 0, 0), Vector3f(12, 0, 0), Vector3f(10, 2, 0)};
    const uint16_t indices[] = {0, 1, 2};
    mesh->SetVertices(positions, 3);
    mesh->SetIndices(indices, 3, 0, kPrimitiveTriangles, kIndices16Bit);

    ParticleSystem& system = NewSystem();
    system.GetSettings().randomSeed = 5;
    system.GetInitialModule().startSpeed.SetScalar(0.0f);
    system.GetInitialModule().startSize.SetScalar(0.0f);
    system.GetEmissionModule().rate.SetScalar(200.0f);
    ShapeModule& shape = system.GetShapeModule();
    shape.type = ShapeModule::Type::kMesh;
    shape.m_Mesh = mesh;
    shape.Awake(system.GetSettings());
    system.GetRuntime().proceduralEligible = ComputeProceduralEligible(system);
    system.Play(false);
    ASSERT_TRUE(IsProceduralAllowed(system));

    for (int frame = 0; frame < 6; ++frame)
    {
        GetTimeManager().Update();
        GetParticleSystemDriver().BeginUpdateAll();
        // LateUpdate: frames 2 and 4 drop the sub-mesh, frames 3 and 5 bring back one of no
        // indices (its box is empty).
        if (frame >= 2)
            mesh->SetSubMeshCount(frame % 2 == 0 ? 0u : 1u);
        GetParticleSystemDriver().EndUpdateAll();
        ASSERT_GT(system.GetParticles().count(), 0u) << frame;
        // Until frame 2 the box held the triangle's, prepared before the change.
        if (frame <= 2)
            EXPECT_NEAR(12.0f, system.GetRuntime().boundsMax.x, 1e-3f) << frame;
        // Frame 3 was prepared without a sub-mesh: no box of the mesh.
        if (frame == 3)
            EXPECT_NEAR(0.0f, system.GetRuntime().boundsMax.x, 1e-3f) << frame;
    }
    GetParticleSystemDriver().SyncJobs();
    DestroyObjectWithChecks(system.GetGameObject());
    DestroyAndDeleteObject(mesh);
}
}
