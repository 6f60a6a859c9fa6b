#include <gtest/gtest.h>

#include <vector>

#include "../Dynamics/DynamicsFixture.h"
#include "LogCapture.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/PhysicsModule.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Particles/System/CollisionModule.h"
#include "Runtime/Particles/System/ParticleSystemRenderer.h"
#include "Runtime/Particles/System/ParticleSystem.h"
#include "Runtime/Particles/System/ParticleSystemDriver.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Scene/SceneClasses.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Support/ObjectModelStartup.h"

// Particles against the physics world: the collision module's raycasts go to the real scene.
namespace
{
// Records the "OnParticleCollision" messages of its game object (the game object of each
// parameter).
class CollisionReceiver : public Tamso::Component
{
public:
    typedef Tamso::Component Super;
    static constexpr int kClassID = ClassID(MeshFilter);
    CollisionReceiver(MemLabelId label, ObjectCreationMode mode) : Tamso::Component(label, mode) {}
    int GetClassIDVirtual() const override { return kClassID; }
    static void InitializeClass() { RegisterMessageCallback(kClassID, kOnParticleCollision, &Record); }

    std::vector<int> senders;

private:
    static void Record(Object* receiver, int, MessageData& data)
    {
        const Object* const sender = data.GetPointer<Object>();
        static_cast<CollisionReceiver*>(receiver)->senders.push_back(sender != nullptr ? sender->GetInstanceID() : 0);
    }
};

void SupplyClasses()
{
    RegisterMeshClass();
    RegisterRendererClass();
    RegisterShaderClass();
    Tamso::RegisterMaterialClass();
    SupplyPhysicsClassImplementations();
    RegisterParticleSystemClass();
    RegisterParticleSystemRendererClass();
    RegisterClassImplementation<CollisionReceiver>(&CollisionReceiver::InitializeClass);
    RegisterTimeManagerClass();
    RegisterQualitySettingsClass();
}

class ParticlePhysicsEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        LogCapture capture;
        TestSupport::StartObjectModel({&RegisterSceneClasses, &SupplyClasses}, {&CreateMessageHandler, &FinishMessageRegistration});
        TimeManager* const time =
            static_cast<TimeManager*>(Object::Produce(ClassID(TimeManager), 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerPtrInContext(kTimeManagerSlot, time);
        time->SetCaptureFramerate(40);
        time->SetTimeScale(1.0f);
        time->Update();
        QualitySettings* const quality =
            static_cast<QualitySettings*>(Object::Produce(ClassID(QualitySettings), 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerPtrInContext(kQualitySettingsSlot, quality);
        quality->Reset();
        EXPECT_EQ(capture.Text(), "");
    }
    void TearDown() override { TestSupport::StopObjectModel(); }
};

const testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ParticlePhysicsEnvironment);

constexpr size_t kParticles = 20;

class ParticlePhysicsTest : public DynamicsFixture
{
protected:
    // One frame of the player loop's particle work.
    static void PlayerFrame()
    {
        GetTimeManager().Update();
        GetParticleSystemDriver().BeginUpdateAll();
        GetParticleSystemDriver().EndUpdateAll();
    }

    // A row of particles just below the origin falling at 5 units a second, bouncing off the world at
    // high quality with collision messages.
    ParticleSystem& FallingParticles(Tamso::GameObject& gameObject)
    {
        ParticleSystem& system = AddComponent<ParticleSystem>(gameObject);
        system.GetEmissionModule().SetEnabled(false);
        system.GetInitialModule().gravityModifier = 0.0f;
        CollisionModule& collision = system.GetCollisionModule();
        collision.SetEnabled(true);
        collision.type = CollisionModule::Type::kWorld;
        collision.quality = CollisionModule::Quality::kHigh;
        collision.collisionMessages = true;
        system.Play(false);
        std::vector<ScriptParticle> records(kParticles);
        for (size_t i = 0; i < kParticles; ++i)
        {
            records[i] = {};
            records[i].position = Vector3f(-0.4f + 0.04f * static_cast<float>(i), -0.01f, 0.0f);
            records[i].velocity = Vector3f(0.0f, -5.0f, 0.0f);
            records[i].size = 0.1f;
            records[i].lifetime = records[i].startLifetime = 10.0f;
        }
        system.SetParticles(records.data(), records.size());
        return system;
    }
};

TEST_F(ParticlePhysicsTest, FallingParticlesBounceOffABoxAndItsObjectHearsOncePerFrame)
{
    Tamso::GameObject& floor = MakeGameObject("Floor", Vector3f(0.0f, -1.0f, 0.0f));
    AddComponent<BoxCollider>(floor);  // the top at y = -0.5
    CollisionReceiver& floorReceiver = AddComponent<CollisionReceiver>(floor);
    Tamso::GameObject& emitter = MakeGameObject("Emitter");
    CollisionReceiver& emitterReceiver = AddComponent<CollisionReceiver>(emitter);
    ParticleSystem& system = FallingParticles(emitter);

    int hitFrame = -1;
    for (int frame = 0; frame < 20 && hitFrame < 0; ++frame)
    {
        PlayerFrame();
        if (!floorReceiver.senders.empty())
            hitFrame = frame;
    }
    // 0.49 units at 5 units a second: in the fourth frame of 0.025 s.
    ASSERT_EQ(3, hitFrame);
    EXPECT_EQ(std::vector<int>{emitter.GetInstanceID()}, floorReceiver.senders);
    EXPECT_EQ(std::vector<int>{floor.GetInstanceID()}, emitterReceiver.senders);
    std::vector<ScriptCollisionEvent> events(2 * kParticles);
    ASSERT_EQ(kParticles, system.GetCollisionEvents(floor.GetInstanceID(), events.data(), events.size()));
    for (size_t i = 0; i < kParticles; ++i)
    {
        EXPECT_NEAR(-0.5f, events[i].intersection.y, 0.01f);
        EXPECT_NEAR(1.0f, events[i].normal.y, 1e-4f);
        EXPECT_EQ(-5.0f, events[i].velocity.y);
    }

    for (int frame = 0; frame < 10; ++frame)
        PlayerFrame();
    const ParticleArrays& particles = system.GetParticles();
    ASSERT_EQ(kParticles, particles.count());
    for (size_t i = 0; i < kParticles; ++i)
    {
        EXPECT_GT(particles.position[i].y, -0.5f) << i;
        EXPECT_FLOAT_EQ(5.0f, particles.velocity[i].y) << i;
    }
    // No further hits after the bounce: one message each.
    EXPECT_EQ(1u, floorReceiver.senders.size());
}

// A system colliding with the world at high quality casts a ray for every particle, also for
// those it emits in its job when it had none to budget for: its job ends before the frame goes
// on to scripts, which may change the physics scene.
TEST_F(ParticlePhysicsTest, AWorldCollidingJobEndsBeforeTheFrameGoesOnEvenWithoutABudget)
{
    CreateJobScheduler(3);
    ASSERT_NE(nullptr, GetJobScheduler());
    Tamso::GameObject& floor = MakeGameObject("Floor", Vector3f(0.0f, -1.0f, 0.0f));
    AddComponent<BoxCollider>(floor);
    Tamso::GameObject& emitter = MakeGameObject("Emitter");
    ParticleSystem& system = AddComponent<ParticleSystem>(emitter);
    system.GetInitialModule().maxNumParticles = 100000;
    system.GetEmissionModule().rate.SetScalar(1000000.0f);
    CollisionModule& collision = system.GetCollisionModule();
    collision.SetEnabled(true);
    collision.type = CollisionModule::Type::kWorld;
    collision.quality = CollisionModule::Quality::kHigh;
    system.Play(false);
    ASSERT_EQ(0u, system.GetParticles().count());

    GetTimeManager().Update();
    GetParticleSystemDriver().BeginUpdateAll();
    EXPECT_EQ(0, system.GetJobState().raycastBudget);
    // The job has run: its particles are there before the frame's scripts.
    EXPECT_GT(system.GetParticles().count(), 10000u);
    GetParticleSystemDriver().EndUpdateAll();
    DestroyJobScheduler();
}
}

namespace
{
// Scripts change the physics scene and the systems' game objects in Update, before the particle
// jobs start, and in LateUpdate, while the jobs of the systems that do not collide with the world
// still run on two workers: the world-colliding jobs have ended by then and no job reads a
// component, so the frames go on as without the changes (and the thread checker finds no race).
TEST_F(ParticlePhysicsTest, ScriptsChangingTheSceneAndTheComponentsAroundTheJobsLeaveTheJobsAlone)
{
    CreateJobScheduler(3);
    ASSERT_NE(nullptr, GetJobScheduler());
    Tamso::GameObject& floor = MakeGameObject("Floor", Vector3f(0.0f, -1.0f, 0.0f));
    AddComponent<BoxCollider>(floor);
    Tamso::GameObject& moving = MakeGameObject("Moving", Vector3f(5.0f, -1.0f, 0.0f));

    std::vector<ParticleSystem*> colliding;
    for (const CollisionModule::Quality quality : {CollisionModule::Quality::kHigh, CollisionModule::Quality::kMedium})
    {
        ParticleSystem& system = FallingParticles(MakeGameObject("Colliding"));
        system.GetCollisionModule().quality = quality;
        colliding.push_back(&system);
    }
    Tamso::GameObject& busyObject = MakeGameObject("Busy");
    ParticleSystem& busy = AddComponent<ParticleSystem>(busyObject);
    busy.GetInitialModule().maxNumParticles = 100000;
    busy.GetEmissionModule().rate.SetScalar(100000.0f);
    busy.Play(false);

    BoxCollider* added = nullptr;
    for (int frame = 0; frame < 6; ++frame)
    {
        GetTimeManager().Update();
        // Update: the scene and the components change before the jobs start.
        TransformOf(moving).SetPosition(Vector3f(5.0f, -1.0f, static_cast<float>(frame)));
        CollisionReceiver& listener = AddComponent<CollisionReceiver>(busyObject);
        GetParticleSystemDriver().BeginUpdateAll();
        const std::vector<size_t> counts = {colliding[0]->GetParticles().count(), colliding[1]->GetParticles().count()};
        // LateUpdate: the same while the busy system's job may still run.
        TransformOf(moving).SetPosition(Vector3f(5.0f, -1.0f, -static_cast<float>(frame)));
        if (added != nullptr)
            DestroyObjectWithChecks(added);
        added = &AddComponent<BoxCollider>(moving);
        DestroyObjectWithChecks(&listener);
        EXPECT_EQ(counts[0], colliding[0]->GetParticles().count()) << frame;
        EXPECT_EQ(counts[1], colliding[1]->GetParticles().count()) << frame;
        GetParticleSystemDriver().EndUpdateAll();
    }
    // The falling particles stayed on the floor; the busy system went on emitting.
    for (const ParticleSystem* system : colliding)
    {
        const ParticleArrays& particles = system->GetParticles();
        ASSERT_EQ(kParticles, particles.count());
        for (size_t i = 0; i < kParticles; ++i)
            EXPECT_GT(particles.position[i].y, -0.5f) << i;
    }
    EXPECT_GT(busy.GetParticles().count(), 10000u);
    EXPECT_EQ(nullptr, busyObject.QueryComponentExactType(ClassID(MeshFilter)));
    DestroyJobScheduler();
}
}
