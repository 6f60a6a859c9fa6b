/*
 * Measures what the physics manager's raycast costs on top of the Bullet query for the same rays
 * and boxes. StartWorld brings up the object system and the box scene, and MakeRays prepares a
 * fixed set of rays. Each iteration then casts the full set through both paths, each timed with
 * its own clock. The hit counts of both are reported, so a difference between the two queries
 * shows up beside the times.
 */
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include "Platform/PhysicsKit/BulletConvert.h"
#include "Platform/PhysicsKit/KitSceneState.h"
#include "Platform/PhysicsKit/PhysicsScene.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/PhysicsModule.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/SceneClasses.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

// 10,000 rays into a scene of 1,000 static boxes, cast through the physics manager's closest-hit
// query and through Bullet's own rayTest on the same world, timed side by side in each iteration.
namespace
{
constexpr int kBoxesPerSide = 10;
constexpr int kRayCount = 10000;
constexpr float kSpacing = 3.0f;
// Longer than any ray needs: the farthest target lies about 66 units from its origin, so rays run
// on through the whole block.
constexpr float kRayLength = 200.0f;

struct RayCase
{
    Vector3f origin;
    Vector3f direction;
};

// The object model with the physics classes, a physics manager and a 10 x 10 x 10 block of unit
// boxes; once per process.
bool StartWorld()
{
    // The static local runs this setup on the first call only and keeps the result. A failed start
    // is therefore remembered and not tried again.
    static const bool started = [] {
        // All classes are registered and initialised before the first Object::Produce below, which
        // creates objects by their class ID.
        RunInitializeCallbacks();
        SupplyPhysicsClassImplementations();
        RegisterTimeManagerClass();
        RegisterAllClasses();
        RegisterSceneClasses();
        RecordEngineClassList(kPhysicsClassList);
        Object::InitializeClassRegistry();
        CreateMessageHandler();
        Object::CallInitializeClassCallbacks();
        Object::CallPostInitializeClassCallbacks();
        FinishMessageRegistration();

        PhysicsManager* manager =
            static_cast<PhysicsManager*>(Object::Produce(PhysicsManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        // The manager goes into its context slot before any collider is created, as
        // GetPhysicsManager and GetPhysicsScene are used without being handed a manager.
        SetManagerPtrInContext(kPhysicsManagerSlot, manager);
        manager->Reset();
        manager->AwakeAfterLoad(kDefaultAwakeFromLoad);
        for (int i = 0; i < kBoxesPerSide * kBoxesPerSide * kBoxesPerSide; ++i)
        {
            Tamso::GameObject& gameObject = *Tamso::NewGameObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject);
            Tamso::Component& transform =
                *static_cast<Tamso::Component*>(Object::Produce(ClassID(Transform), 0, kMemBaseObject, kCreateObjectDefault));
            transform.Reset();
            gameObject.AddComponentInternal(&transform);
            gameObject.Activate();
            // The digits of i give the cell: box 345 has 5, 4 and 3 and sits at (15, 12, 9). The
            // transform has to be attached already, because GetTransform is used here.
            gameObject.GetTransform()->SetPosition(Vector3f(kSpacing * static_cast<float>(i % kBoxesPerSide),
                                                            kSpacing * static_cast<float>(i / kBoxesPerSide % kBoxesPerSide),
                                                            kSpacing * static_cast<float>(i / (kBoxesPerSide * kBoxesPerSide))));
            Tamso::Component& box =
                *static_cast<Tamso::Component*>(Object::Produce(ClassID(BoxCollider), 0, kMemBaseObject, kCreateObjectDefault));
            box.Reset();
            gameObject.AddComponentInternal(&box);
        }
        // Each box should have put exactly one actor into the scene, 1,000 in all. Any other count
        // makes the benchmark stop with an error instead of timing the wrong scene.
        return GetPhysicsScene().GetActorCount() == kBoxesPerSide * kBoxesPerSide * kBoxesPerSide;
    }();
    return started;
}

// Rays from a shell around the block towards points inside it, the same every run.
std::vector<RayCase> MakeRays()
{
    std::vector<RayCase> rays;
    uint32_t seed = 12345;
    const auto next = [&seed] {
        // Unsigned arithmetic wraps, so the sequence is well defined. The top 24 bits fit a float
        // exactly and give a value from 0 up to but not including 1. The first call yields 342300
        // / 16777216, about 0.0204.
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f;
    };
    const float extent = kSpacing * kBoxesPerSide;
    for (int i = 0; i < kRayCount; ++i)
    {
        // Every origin lies at y = 50, above a 30 x 30 square, and targets stay below y = 30. The
        // difference is thus at least 20 units long and can always be normalised.
        const Vector3f origin(next() * extent, extent + 20.0f, next() * extent);
        const Vector3f target(next() * extent, next() * extent, next() * extent);
        rays.push_back({origin, Normalize(target - origin)});
    }
    return rays;
}

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double CastThroughManager(const std::vector<RayCase>& rays, int& hits)
{
    const PhysicsManager& manager = GetPhysicsManager();
    // Reset in each pass, so the count covers one set of rays however many iterations run.
    hits = 0;
    const auto start = std::chrono::steady_clock::now();
    for (const RayCase& ray : rays)
    {
        RaycastHit hit;
        // The mask has all bits set, so no layer is filtered out.
        if (manager.Raycast(Ray(ray.origin, ray.direction), kRayLength, hit, ~0u))
            ++hits;
        benchmark::DoNotOptimize(hit);
    }
    return Seconds(start);
}

double CastThroughBullet(const std::vector<RayCase>& rays, int& hits)
{
    // The world is looked up before the clock starts, so the lookup is not charged to Bullet.
    const btCollisionWorld& world = PhysicsKit::SceneState::Of(GetPhysicsScene()).world;
    hits = 0;
    const auto start = std::chrono::steady_clock::now();
    for (const RayCase& ray : rays)
    {
        const btVector3 from = PhysicsKit::ToBullet(ray.origin);
        // Bullet takes two end points instead of a direction and a length. This conversion is done
        // inside the timed part.
        const btVector3 to = PhysicsKit::ToBullet(ray.origin + ray.direction * kRayLength);
        // A new callback is needed for each ray, because it keeps the closest hit found so far and
        // would carry it over to the next ray.
        btCollisionWorld::ClosestRayResultCallback result(from, to);
        world.rayTest(from, to, result);
        if (result.hasHit())
            ++hits;
        benchmark::DoNotOptimize(result.m_closestHitFraction);
    }
    return Seconds(start);
}

// The benchmark's time is the manager's; the raw Bullet time and the ratio are counters.
void BM_TenThousandRaycasts(benchmark::State& state)
{
    if (!StartWorld())
    {
        state.SkipWithError("the box scene could not be built");
        return;
    }
    const std::vector<RayCase> rays = MakeRays();
    int managerHits = 0;
    int bulletHits = 0;
    double manager = 0.0;
    double bullet = 0.0;
    for (auto _ : state)
    {
        const double seconds = CastThroughManager(rays, managerHits);
        // Only the manager's pass is reported as the iteration's time. The Bullet pass runs in the
        // same iteration, so both meet similar machine conditions, but it counts only in the
        // counters.
        state.SetIterationTime(seconds);
        manager += seconds;
        bullet += CastThroughBullet(rays, bulletHits);
    }
    state.counters["manager_hits"] = managerHits;
    state.counters["bullet_hits"] = bulletHits;
    // Mean microseconds for one pass of 10,000 rays, the same unit as the benchmark's own time.
    state.counters["bullet_us"] = bullet / static_cast<double>(state.iterations()) * 1e6;
    // Above 1 the manager is the slower path: 1.25 means that it takes a quarter longer than
    // Bullet alone.
    state.counters["manager_over_bullet"] = manager / bullet;
}
BENCHMARK(BM_TenThousandRaycasts)->UseManualTime()->Unit(benchmark::kMicrosecond);
}
