#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/ModuleInterfaces.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/PhysicsModule.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Geometry/RaycastBatch.h"
#include "Runtime/Particles/System/CollisionModule.h"
#include "Runtime/Particles/System/ParticleSystemRenderer.h"
#include "Runtime/Particles/System/ParticleSystem.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/SceneClasses.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/Seam.h"
#include "Support/ObjectModelStartup.h"

// 5,000 particles falling onto a field of boxes of the physics scene, colliding at medium quality
// under a budget of 256 raycasts a step: the collision module's pass (the budget's window of
// raycasts in one batch, the voxel cache for the others, the response), against the same 256
// rays cast directly through the scene's batched raycast (and, for reference, the shorter step
// segments of those particles), and against one segment per particle cast directly, all
// measured in the same run (goal: the module within 1.5 times the direct casts of its rays). Restoring the particles between steps is not timed.
namespace
{
constexpr size_t kParticles = 5000;
constexpr int kBudget = 256;
constexpr float kStep = 0.025f;
constexpr int kBoxesPerSide = 10;

void SupplyClasses()
{
    RegisterSceneClasses();
    RegisterMeshClass();
    RegisterRendererClass();
    RegisterShaderClass();
    Tamso::RegisterMaterialClass();
    SupplyPhysicsClassImplementations();
    RegisterParticleSystemClass();
    RegisterParticleSystemRendererClass();
    RegisterTimeManagerClass();
    RegisterQualitySettingsClass();
}

// The object model, the managers, a 10 x 10 field of unit boxes at y = -1 and a particle system
// colliding with the world at medium quality.
ParticleSystem& StartScene()
{
    static ParticleSystem* const system = [] {
        TestSupport::StartObjectModel({&SupplyClasses}, {&CreateMessageHandler, &FinishMessageRegistration});
        TimeManager* const time =
            static_cast<TimeManager*>(Object::Produce(ClassID(TimeManager), 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerPtrInContext(kTimeManagerSlot, time);
        QualitySettings* const quality =
            static_cast<QualitySettings*>(Object::Produce(ClassID(QualitySettings), 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerPtrInContext(kQualitySettingsSlot, quality);
        quality->Reset();
        PhysicsManager* const physics =
            static_cast<PhysicsManager*>(Object::Produce(PhysicsManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerPtrInContext(kPhysicsManagerSlot, physics);
        physics->Reset();
        physics->AwakeAfterLoad(kDefaultAwakeFromLoad);
        for (int x = 0; x < kBoxesPerSide; ++x)
        {
            for (int z = 0; z < kBoxesPerSide; ++z)
            {
                Tamso::GameObject& box = CreateGameObject("Box", "Transform", "BoxCollider", nullptr);
                box.GetTransform()->SetPosition(Vector3f(static_cast<float>(x - kBoxesPerSide / 2), -1.0f, static_cast<float>(z - kBoxesPerSide / 2)));
            }
        }
        Tamso::GameObject& emitter = CreateGameObject("Emitter", "Transform", "ParticleSystem", nullptr);
        ParticleSystem& particles = *static_cast<ParticleSystem*>(emitter.QueryComponentExactType(ClassID(ParticleSystem)));
        particles.GetEmissionModule().SetEnabled(false);
        CollisionModule& collision = particles.GetCollisionModule();
        collision.SetEnabled(true);
        collision.type = CollisionModule::Type::kWorld;
        collision.quality = CollisionModule::Quality::kMedium;
        return &particles;
    }();
    return *system;
}

// Particles over the field, falling at 5 units a second, some of them into the boxes' tops.
std::vector<ScriptParticle> FallingParticles()
{
    std::vector<ScriptParticle> records(kParticles);
    uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f;
    };
    for (ScriptParticle& record : records)
    {
        record = {};
        record.position = Vector3f(next() * 10.0f - 5.5f, -0.55f + next() * 0.15f, next() * 10.0f - 5.5f);
        record.velocity = Vector3f(0.0f, -5.0f, 0.0f);
        record.size = 0.1f;
        record.lifetime = record.startLifetime = 100.0f;
    }
    return records;
}

// The step's segment of each particle: from where it was a step ago to where it is.
std::vector<RaycastSegment> SegmentsOf(const std::vector<ScriptParticle>& records, size_t count)
{
    std::vector<RaycastSegment> segments;
    for (size_t i = 0; i < count; ++i)
        segments.push_back(RaycastSegment{static_cast<int32_t>(i), records[i].position - records[i].velocity * kStep, records[i].position});
    return segments;
}

// The rays the module casts for its window at medium quality: from where each particle was a
// step ago, along its motion, as long as a cache cell is high (four voxels).
std::vector<RaycastSegment> CacheRaysOf(const std::vector<ScriptParticle>& records, size_t count, float voxelSize)
{
    std::vector<RaycastSegment> segments;
    for (size_t i = 0; i < count; ++i)
    {
        const Vector3f previous = records[i].position - records[i].velocity * kStep;
        const Vector3f motion = records[i].position - previous;
        const float length = Magnitude(motion);
        const Vector3f end = length > 0.0f ? previous + motion * (4.0f * voxelSize / length) : previous;
        segments.push_back(RaycastSegment{static_cast<int32_t>(i), previous, end});
    }
    return segments;
}

void BM_ParticleCollisionModule(benchmark::State& state)
{
    ParticleSystem& system = StartScene();
    const std::vector<ScriptParticle> records = FallingParticles();
    system.SetParticles(records.data(), records.size());
    for (auto _ : state)
    {
        system.GetRuntime().raycastBudgetInJob = kBudget;
        system.GetCollisionModule().Update(system, 0, kStep);
        state.PauseTiming();
        system.SetParticles(records.data(), records.size());
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kParticles));
}

void DirectCasts(benchmark::State& state, const std::vector<RaycastSegment>& segments)
{
    const size_t count = segments.size();
    std::vector<IRaycast::Hit> hits(segments.size());
    IRaycast& raycast = *Seams::Get<IRaycast>();
    for (auto _ : state)
    {
        const int hitCount = raycast.Raycast(segments.data(), static_cast<int>(segments.size()), hits.data(), ~0u, false);
        benchmark::DoNotOptimize(hitCount);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
}

// The 256 rays of the module's window, as the module casts them.
void BM_DirectCastsOfTheBudget(benchmark::State& state)
{
    ParticleSystem& system = StartScene();
    DirectCasts(state, CacheRaysOf(FallingParticles(), kBudget, system.GetCollisionModule().voxelSize));
}

// The step segments of the window's 256 particles, shorter than the module's rays.
void BM_DirectCastsOfTheBudgetsSteps(benchmark::State& state)
{
    StartScene();
    DirectCasts(state, SegmentsOf(FallingParticles(), kBudget));
}

// One segment for every particle, as high quality casts.
void BM_DirectCastsOfEveryParticle(benchmark::State& state)
{
    StartScene();
    DirectCasts(state, SegmentsOf(FallingParticles(), kParticles));
}
}

BENCHMARK(BM_ParticleCollisionModule)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DirectCastsOfTheBudget)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DirectCastsOfTheBudgetsSteps)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DirectCastsOfEveryParticle)->Unit(benchmark::kMicrosecond);
