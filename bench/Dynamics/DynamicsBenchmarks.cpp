/*
 * Compares the speed of the physics kit with that of plain Bullet on the same falling pile of
 * spheres. KitSpheresWorld and RawBulletWorld read the same constants and offer the same Step and
 * CountAwakeBodies, so one template drives both. The comparison holds only while the two
 * constructors stay matched, so a setting changed in one must be changed in the other too.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "KitBenchSupport.h"
#include "Platform/PhysicsKit/PhysicsActor.h"
#include "Platform/PhysicsKit/PhysicsSDK.h"
#include "Platform/PhysicsKit/PhysicsScene.h"
#include "Platform/PhysicsKit/PhysicsShape.h"

// The same world twice: a pile of spheres dropped onto a box floor, once through the physics
// kit and once in a Bullet world built by hand with the kit's settings, stepped alike.
namespace
{
constexpr int kSphereCount = 1000;
constexpr int kRowLength = 10;
constexpr int kStepCount = 300;
constexpr float kTimeStep = 0.02f;
constexpr float kRadius = 0.5f;
constexpr float kMass = 1.0f;
constexpr float kSpacing = 1.1f;
constexpr float kFloorHalfWidth = 20.0f;
constexpr float kFloorHalfHeight = 0.5f;
constexpr float kGravity = -9.81f;
constexpr int kSolverIterations = 6;
constexpr float kSkinWidth = 0.01f;
constexpr float kBounceThreshold = 2.0f;
constexpr float kSleepLinearVelocity = 0.15f;
constexpr float kSleepAngularVelocity = 0.14f;
constexpr float kAngularDamping = 0.05f;

// The centre of sphere i: rows of ten, layers of a hundred, the lowest a little above the floor.
btVector3 SpherePosition(int i)
{
    // Sphere 234 has x = 4, z = 3 and y = 2, which puts it at (-0.55, 3.2, -1.65).
    const int x = i % kRowLength;
    const int z = (i / kRowLength) % kRowLength;
    const int y = i / (kRowLength * kRowLength);
    // Centres each row of ten on the origin, from -4.95 to 4.95, well within the floor's half
    // width of 20. The spacing of 1.1 leaves a gap of 0.1 between spheres of diameter 1, so none
    // overlap at the start.
    const float offset = -0.5f * kSpacing * (kRowLength - 1);
    return btVector3(offset + kSpacing * x, 1.0f + kSpacing * y, offset + kSpacing * z);
}

class KitSpheresWorld
{
public:
    KitSpheresWorld()
    {
        using namespace PhysicsKit;
        m_SDK = CreatePhysicsSDK(kVersion, m_Allocator, m_Output, SDKDesc());
        m_SDK->SetParameter(kParameterSkinWidth, kSkinWidth);
        // The kit takes this threshold as a negative velocity, while the Bullet world below is
        // given the positive value.
        m_SDK->SetParameter(kParameterBounceThreshold, -kBounceThreshold);
        // The kit wants squared velocities, 0.15 * 0.15 = 0.0225 here, where Bullet takes the
        // plain ones.
        m_SDK->SetParameter(kParameterDefaultSleepLinearVelocitySquared, kSleepLinearVelocity * kSleepLinearVelocity);
        m_SDK->SetParameter(kParameterDefaultSleepAngularVelocitySquared, kSleepAngularVelocity * kSleepAngularVelocity);
        // Matches the cleared SOLVER_RANDMIZE_ORDER bit in the Bullet world, so neither solver
        // shuffles its constraints.
        m_SDK->SetParameter(kParameterRandomizeSolverOrder, 0.0f);
        SceneDesc sceneDesc;
        sceneDesc.gravity = Vector3f(0.0f, kGravity, 0.0f);
        m_Scene = m_SDK->CreateScene(sceneDesc);
        m_Scene->SetTiming(1.0f, 8, kTimeStepVariable);

        BoxShapeDesc floor;
        floor.dimensions = Vector3f(kFloorHalfWidth, kFloorHalfHeight, kFloorHalfWidth);
        ActorDesc floorDesc;
        floorDesc.globalPose.position = Vector3f(0.0f, -kFloorHalfHeight, 0.0f);
        floorDesc.shapes.push_back(&floor);
        m_Scene->CreateActor(floorDesc);

        SphereShapeDesc sphere;
        sphere.radius = kRadius;
        BodyDesc body;
        body.mass = kMass;
        // The inertia of a solid sphere, 0.4 * m * r * r = 0.1 on each axis, which is also what
        // Bullet's calculateLocalInertia returns for its sphere shape.
        body.massSpaceInertia = Vector3f(1.0f, 1.0f, 1.0f) * (0.4f * kMass * kRadius * kRadius);
        body.angularDamping = kAngularDamping;
        body.solverIterationCount = kSolverIterations;
        for (int i = 0; i < kSphereCount; ++i)
        {
            const btVector3 position = SpherePosition(i);
            ActorDesc desc;
            desc.globalPose.position = Vector3f(position.x(), position.y(), position.z());
            desc.body = &body;
            desc.shapes.push_back(&sphere);
            m_Scene->CreateActor(desc);
        }
    }
    ~KitSpheresWorld() { PhysicsKit::ReleasePhysicsSDK(*m_SDK); }

    int CountAwakeBodies() const
    {
        int awake = 0;
        for (uint32_t i = 0; i < m_Scene->GetActorCount(); ++i)
        {
            const PhysicsKit::Actor& actor = *m_Scene->GetActors()[i];
            // The floor is in the actor list too, so actors that are not dynamic are left out. The
            // Bullet world needs no such test, since m_Bodies holds only spheres.
            awake += actor.IsDynamic() && !actor.IsSleeping() ? 1 : 0;
        }
        return awake;
    }

    void Step()
    {
        m_Scene->Simulate(kTimeStep);
        m_Scene->FlushStream();
        m_Scene->FetchResults(PhysicsKit::kRigidBodyFinished, true);
    }

private:
    AlignedAllocator m_Allocator;
    SilentOutput m_Output;
    PhysicsKit::SDK* m_SDK = nullptr;
    PhysicsKit::Scene* m_Scene = nullptr;
};

// Holds the Bullet objects directly as members. The world keeps raw pointers to the shapes, the
// floor and the bodies, and ownership stays with this class.
class RawBulletWorld
{
public:
    RawBulletWorld()
        : m_Dispatcher(&m_Configuration),
          m_World(&m_Dispatcher, &m_Broadphase, &m_Solver, &m_Configuration),
          m_FloorShape(btVector3(kFloorHalfWidth, kFloorHalfHeight, kFloorHalfWidth)),
          m_SphereShape(kRadius)
    {
        m_World.setGravity(btVector3(0.0f, kGravity, 0.0f));
        btContactSolverInfo& info = m_World.getSolverInfo();
        info.m_numIterations = kSolverIterations;
        info.m_linearSlop = kSkinWidth;
        info.m_restitutionVelocityThreshold = kBounceThreshold;
        // Clears this one bit and leaves the rest of Bullet's default solver mode as it is.
        info.m_solverMode &= ~SOLVER_RANDMIZE_ORDER;

        m_Floor.setCollisionShape(&m_FloorShape);
        m_Floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0.0f, -kFloorHalfHeight, 0.0f)));
        // The floor is a plain collision object and not a rigid body, so spheres collide with it
        // but the simulation never moves it.
        m_World.addCollisionObject(&m_Floor);

        btVector3 inertia;
        m_SphereShape.calculateLocalInertia(kMass, inertia);
        m_Bodies.reserve(kSphereCount);
        for (int i = 0; i < kSphereCount; ++i)
        {
            // With no motion state given, Bullet takes the starting pose from
            // m_startWorldTransform, set on the next line.
            btRigidBody::btRigidBodyConstructionInfo bodyInfo(kMass, nullptr, &m_SphereShape, inertia);
            bodyInfo.m_startWorldTransform.setOrigin(SpherePosition(i));
            bodyInfo.m_angularDamping = kAngularDamping;
            bodyInfo.m_linearSleepingThreshold = kSleepLinearVelocity;
            bodyInfo.m_angularSleepingThreshold = kSleepAngularVelocity;
            m_Bodies.push_back(std::make_unique<btRigidBody>(bodyInfo));
            // The world keeps this raw pointer. The body lives on the heap behind a unique_ptr, so
            // its address holds even if the vector moves its elements.
            m_World.addRigidBody(m_Bodies.back().get());
        }
    }
    ~RawBulletWorld()
    {
        // The bodies are destroyed before m_World, because they are declared after it, and the
        // world's destructor still visits the objects it contains. They have to be taken out
        // first, or it would follow dangling pointers.
        for (const std::unique_ptr<btRigidBody>& body : m_Bodies)
            m_World.removeRigidBody(body.get());
        m_World.removeCollisionObject(&m_Floor);
    }

    int CountAwakeBodies() const
    {
        int awake = 0;
        for (const std::unique_ptr<btRigidBody>& body : m_Bodies)
            awake += body->isActive() ? 1 : 0;
        return awake;
    }

    // With zero substeps allowed, Bullet advances by the whole 0.02 in a single step. Its default
    // would cut time into fixed steps of 1/60 and no longer match the kit's stepping.
    void Step() { m_World.stepSimulation(kTimeStep, 0); }

private:
    // The order of these members matters: m_World is built from pointers to the four objects above
    // it, so they must be constructed before it and destroyed after it.
    btDefaultCollisionConfiguration m_Configuration;
    btCollisionDispatcher m_Dispatcher;
    btDbvtBroadphase m_Broadphase;
    btSequentialImpulseConstraintSolver m_Solver;
    btDiscreteDynamicsWorld m_World;
    btBoxShape m_FloorShape;
    btSphereShape m_SphereShape;
    btCollisionObject m_Floor;
    std::vector<std::unique_ptr<btRigidBody>> m_Bodies;
};

// Each iteration builds a fresh world outside the timing and steps it 300 times. The bodies
// still awake at the end show that both worlds did the same work.
template<class World>
void DropSpheresOntoAFloor(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        // A world cannot be reused, since a pile that has settled and gone to sleep is cheaper to
        // step than a falling one.
        auto world = std::make_unique<World>();
        state.ResumeTiming();
        for (int i = 0; i < kStepCount; ++i)
            world->Step();
        state.PauseTiming();
        // Overwritten in each iteration, so the last world's count is reported. It must be read
        // before the world is destroyed.
        state.counters["awake"] = world->CountAwakeBodies();
        world.reset();
        state.ResumeTiming();
    }
    // An item is one step of the whole world, not one sphere.
    state.SetItemsProcessed(state.iterations() * kStepCount);
}
}

BENCHMARK_TEMPLATE(DropSpheresOntoAFloor, KitSpheresWorld)->Name("DropSpheres/PhysicsKit")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(DropSpheresOntoAFloor, RawBulletWorld)->Name("DropSpheres/RawBullet")->Unit(benchmark::kMillisecond);
