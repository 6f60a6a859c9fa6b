/*
 * Drives the collision module against planes and against a raycast scene, and reads the outcome
 * from the particle arrays. The plane tests put one particle above a ground transform and run a
 * single step between PreparePlanes and ReleasePlanes. The world tests replace the IRaycast seam
 * with a flat floor that counts its rays, then run a whole frame or call the module's Update
 * directly with a raycast budget set by hand. Recorded hits are read after swapCollisionBuffers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ParticleTestSupport.h"
#include "Runtime/Geometry/RaycastBatch.h"
#include "Runtime/Particles/System/CollisionModule.h"
#include "Runtime/Particles/System/ParticleSystemUpdate.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
using ParticleTests::MakeRecord;

constexpr float kCollisionStep = 0.025f;

// A ground plane through the origin facing up, and systems of single particles above it.
class CollisionModuleTest : public ParticleTests::ParticleSystemTest
{
protected:
    CollisionModuleTest() : m_Ground(CreateGameObject("Ground", "Transform", nullptr)) {}
    ~CollisionModuleTest() override { DestroyObjectWithChecks(&m_Ground); }

    // Emission is off and the lifetime is 10, so the one particle set here is the whole content of
    // the system and outlives the step unless a collision kills it.
    ParticleSystem& PlaneSystem(const Vector3f& position, const Vector3f& velocity)
    {
        ParticleSystem& system = NewSystem();
        system.GetEmissionModule().SetEnabled(false);
        CollisionModule& collision = system.GetCollisionModule();
        collision.SetEnabled(true);
        collision.type = CollisionModule::Type::kPlanes;
        collision.planes[0] = PPtr<Transform>(m_Ground.GetTransform());
        ScriptParticle record = MakeRecord(10.0f, 10.0f);
        record.position = position;
        record.velocity = velocity;
        system.SetParticles(&record, 1);
        return system;
    }
    // The frame collides with planes that PreparePlanes has set up from the system's settings and
    // runtime state, so the three calls keep this order.
    static void Step(ParticleSystem& system)
    {
        system.GetCollisionModule().PreparePlanes(system.GetSettings(), system.GetRuntime());
        Frame(system, kCollisionStep);
        system.GetCollisionModule().ReleasePlanes();
    }

    Tamso::GameObject& m_Ground;
};

TEST_F(CollisionModuleTest, BounceKeepsScalesOrDoublesTheNormalSpeed)
{
    // The expected speed is the falling speed 2 times bounce: 0.5 returns 1, and 2, the largest
    // bounce CheckConsistency lets through, returns 4.
    const struct
    {
        float bounce;
        float expectedUp;
    } cases[] = {{1.0f, 2.0f}, {0.0f, 0.0f}, {2.0f, 4.0f}, {0.5f, 1.0f}};
    for (const auto& c : cases)
    {
        // Falling at 2 with a sideways 1, it reaches the plane within the step.
        ParticleSystem& system = PlaneSystem(Vector3f(0, 0.02f, 0), Vector3f(1, -2, 0));
        system.GetCollisionModule().bounce = c.bounce;
        Step(system);
        ASSERT_EQ(1u, system.GetParticles().count());
        const Vector3f v = system.GetParticles().velocity[0];
        EXPECT_NEAR(c.expectedUp, v.y, 1e-5f) << c.bounce;
        EXPECT_NEAR(1.0f, v.x, 1e-5f) << c.bounce;
    }
}

TEST_F(CollisionModuleTest, DampeningTakesItsShareOfTheSpeed)
{
    ParticleSystem& system = PlaneSystem(Vector3f(0, 0.02f, 0), Vector3f(0, -2, 0));
    system.GetCollisionModule().dampen = 0.25f;
    Step(system);
    // 2 * (1 - 0.25) = 1.5, with the default bounce giving back the full normal speed.
    EXPECT_NEAR(1.5f, system.GetParticles().velocity[0].y, 1e-5f);
}

TEST_F(CollisionModuleTest, AParticleExactlyItsRadiusAwayCollidesAndOneFartherDoesNot)
{
    // Moving sideways: the integration leaves the height as it is.
    ParticleSystem& touching = PlaneSystem(Vector3f(0, 0.01f, 0), Vector3f(1, -0.0001f, 0));
    // In one step the height drops by 0.0001 * 0.025 = 0.0000025, so this particle stays above
    // 0.0101. The slight fall is needed because the sign of y tells a bounce from a miss. Only the
    // touching system has its radius set; this one relies on the default being small enough.
    ParticleSystem& clear = PlaneSystem(Vector3f(0, 0.0102f, 0), Vector3f(1, -0.0001f, 0));
    touching.GetCollisionModule().particleRadius = 0.01f;
    Step(touching);
    Step(clear);
    EXPECT_GT(touching.GetParticles().velocity[0].y, 0.0f);
    EXPECT_LT(clear.GetParticles().velocity[0].y, 0.0f);
}

TEST_F(CollisionModuleTest, FullEnergyLossKillsAtTheFirstHitAndSlowParticlesDie)
{
    ParticleSystem& lossy = PlaneSystem(Vector3f(0, 0.02f, 0), Vector3f(0, -2, 0));
    lossy.GetCollisionModule().energyLossOnCollision = 1.0f;
    Step(lossy);
    EXPECT_EQ(0u, lossy.GetParticles().count());

    ParticleSystem& slow = PlaneSystem(Vector3f(0, 0.02f, 0), Vector3f(0, -2, 0));
    // The particle leaves the plane at 2, below the kill speed of 3.
    slow.GetCollisionModule().minKillSpeed = 3.0f;
    Step(slow);
    EXPECT_EQ(0u, slow.GetParticles().count());
}

TEST_F(CollisionModuleTest, PlaneHitsAreNeverRecordedAsEvents)
{
    ParticleSystem& system = PlaneSystem(Vector3f(0, 0.02f, 0), Vector3f(0, -2, 0));
    system.GetCollisionModule().collisionMessages = true;
    Step(system);
    // The bounce is checked first: without a hit the empty event list would prove nothing.
    EXPECT_GT(system.GetParticles().velocity[0].y, 0.0f);
    system.GetParticles().swapCollisionBuffers();
    EXPECT_EQ(0u, system.GetParticles().readableEventCount());
}

TEST_F(CollisionModuleTest, ConsistencyClampsTheResponse)
{
    // The module stands alone here. Dampen is capped at 1 and bounce at 2, a negative loss becomes
    // 0 and a radius of 0 is raised to 0.01.
    CollisionModule module;
    module.dampen = 2.0f;
    module.bounce = 3.0f;
    module.energyLossOnCollision = -1.0f;
    module.particleRadius = 0.0f;
    module.CheckConsistency();
    EXPECT_EQ(1.0f, module.dampen);
    EXPECT_EQ(2.0f, module.bounce);
    EXPECT_EQ(0.0f, module.energyLossOnCollision);
    EXPECT_EQ(0.01f, module.particleRadius);
}

// The physics scene as a floor at y = 0 for every ray that crosses it.
class FloorRaycast final : public IRaycast
{
public:
    // Hits are packed at the front of the array and carry the index of their segment, so the
    // return value can be smaller than segmentCount. 77 and 78 are the collider and receiver IDs
    // the event test looks for.
    int Raycast(const RaycastSegment* segments, int segmentCount, Hit* hits, uint32_t, bool) override
    {
        int written = 0;
        for (int s = 0; s < segmentCount; ++s)
        {
            ++rays;
            const RaycastSegment& segment = segments[s];
            // Rays that start below the floor or end above it miss, so a particle moving up
            // through it isn't hit.
            if (segment.start.y < 0.0f || segment.end.y > 0.0f)
                continue;
            // The share of the segment that lies above the floor: from 0.02 to -0.03 it is 0.02 /
            // 0.05 = 0.4.
            const float f = segment.start.y / (segment.start.y - segment.end.y);
            hits[written++] = Hit{s, segment.start + (segment.end - segment.start) * f, Vector3f(0, 1, 0), 77, 78};
        }
        return written;
    }
    bool RaycastClosest(const Ray&, float, uint32_t, Hit&) override { return false; }

    int rays = 0;
};

class WorldCollisionTest : public CollisionModuleTest
{
protected:
    // The member floor is built before this body and destroyed after the destructor's, so the seam
    // points at a live object for the whole test.
    WorldCollisionTest() { Seams::Set<IRaycast>(&floor); }
    ~WorldCollisionTest() override { Seams::Set<IRaycast>(nullptr); }

    ParticleSystem& WorldSystem(size_t count, CollisionModule::Quality quality)
    {
        ParticleSystem& system = NewSystem();
        system.GetEmissionModule().SetEnabled(false);
        CollisionModule& collision = system.GetCollisionModule();
        collision.SetEnabled(true);
        collision.type = CollisionModule::Type::kWorld;
        collision.quality = quality;
        collision.collisionMessages = true;
        std::vector<ScriptParticle> records(count, MakeRecord(10.0f, 10.0f));
        for (size_t i = 0; i < count; ++i)
        {
            records[i].position = Vector3f(static_cast<float>(i), 0.02f, 0.0f);
            records[i].velocity = Vector3f(0, -2, 0);
        }
        system.SetParticles(records.data(), records.size());
        return system;
    }

    FloorRaycast floor;
};

TEST_F(WorldCollisionTest, ParticlesCrossingTheFloorBounceAndRecordTheirHits)
{
    ParticleSystem& system = WorldSystem(3, CollisionModule::Quality::kHigh);
    Frame(system, kCollisionStep);
    EXPECT_EQ(3, floor.rays);
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(2.0f, system.GetParticles().velocity[i].y, 1e-5f);
        EXPECT_GE(system.GetParticles().position[i].y, 0.0f);
    }
    system.GetParticles().swapCollisionBuffers();
    ASSERT_EQ(3u, system.GetParticles().readableEventCount());
    EXPECT_EQ(77, system.GetParticles().readableEvents()[0].colliderInstanceID);
    EXPECT_EQ(78, system.GetParticles().readableEvents()[0].receiverInstanceID);
}

TEST_F(WorldCollisionTest, AtMediumQualityTheRaycastWindowAdvancesByTheBudgetAndWraps)
{
    ParticleSystem& system = WorldSystem(10, CollisionModule::Quality::kMedium);
    const std::vector<int> expectedStarts = {0, 4, 8, 0};
    for (const int expected : expectedStarts)
    {
        // After the third pass the index is 12, past the 10 particles, which the next pass takes
        // as 0.
        EXPECT_EQ(expected, system.GetRuntime().nextRaycastIndex < 10 ? system.GetRuntime().nextRaycastIndex : 0);
        system.GetRuntime().raycastBudgetInJob = 4;
        const int before = floor.rays;
        system.GetCollisionModule().Update(system, 0, kCollisionStep);
        // From 8 on there are two particles left, so two rays are cast and 2 of the budget stay
        // unspent instead of going round to particle 0 in the same pass.
        EXPECT_EQ(expected == 8 ? 2 : 4, floor.rays - before) << expected;
        EXPECT_EQ(expected + 4, system.GetRuntime().nextRaycastIndex);
        EXPECT_EQ(expected == 8 ? 2 : 0, system.GetRuntime().raycastBudgetInJob);
    }
}

// Eighty particles just through the floor, in voxels of their own on both sides of x = 0: with the
// budget for all of them each ray's plane is cached; with no budget left the same particles bounce
// off the cached planes of their voxels without a ray.
TEST_F(WorldCollisionTest, AtMediumQualityParticlesOutsideTheWindowBounceOffTheirVoxelsCachedPlane)
{
    constexpr size_t kCount = 80;
    ParticleSystem& system = WorldSystem(kCount, CollisionModule::Quality::kMedium);
    std::vector<ScriptParticle> records(kCount);
    system.GetParticles().copyToRecords(records.data(), kCount);
    // x runs from -28.15 to 27.15 in steps of 0.7. One step earlier each particle was at -0.01 + 2
    // * 0.025 = 0.04, so its path crosses the floor.
    for (size_t i = 0; i < kCount; ++i)
        records[i].position = Vector3f(0.7f * static_cast<float>(i) - 28.15f, -0.01f, 0.0f);
    const auto pass = [&](int budget) {
        // Both passes start from the same records, since the first one changes the velocities; the
        // planes it caches must outlast SetParticles for the second to find them.
        system.SetParticles(records.data(), kCount);
        system.GetRuntime().nextRaycastIndex = 0;
        system.GetRuntime().raycastBudgetInJob = budget;
        system.GetCollisionModule().Update(system, 0, kCollisionStep);
        std::vector<float> speeds;
        for (size_t i = 0; i < kCount; ++i)
            speeds.push_back(system.GetParticles().velocity[i].y);
        return speeds;
    };
    const std::vector<float> cast = pass(static_cast<int>(kCount));
    EXPECT_EQ(static_cast<int>(kCount), floor.rays);
    const std::vector<float> cached = pass(0);
    EXPECT_EQ(static_cast<int>(kCount), floor.rays);
    for (size_t i = 0; i < kCount; ++i)
    {
        EXPECT_NEAR(2.0f, cast[i], 1e-5f) << i;
        EXPECT_EQ(cast[i], cached[i]) << i;
    }
}
}
