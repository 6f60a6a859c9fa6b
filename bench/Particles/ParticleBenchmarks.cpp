#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/ModuleInterfaces.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Particles/Modules/LifetimeModules.h"
#include "Runtime/Particles/Modules/VelocityModules.h"
#include "Runtime/Particles/Rendering/ParticleQuads.h"
#include "Runtime/Particles/Rendering/ParticleRenderPass.h"
#include "Runtime/Particles/System/ParticleSystemRenderer.h"
#include "Runtime/Particles/System/ParticleSystem.h"
#include "Runtime/Particles/System/ParticleSystemDriver.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Scene/SceneClasses.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/Seam.h"
#include "Support/NullPhysics.h"
#include "Support/ObjectModelStartup.h"

// One frame of 10,000 particles under gravity with colour and size over their lifetime: the
// particle driver's update (one job, run inline) and the render-data pass with the billboard
// quads written into a 52-byte vertex array, against a plain structure-of-arrays loop doing the
// same arithmetic into the same layout, both measured in the same run (goal: the driver within
// 1.3 times the plain loop). Restoring the particles between frames is not timed. Then Simulate
// in one call of 10,000 particles on the procedural path against the stepped one.
namespace
{
constexpr size_t kParticles = 10000;
constexpr float kFrame = 0.025f;
const Vector3f kGravity(0.0f, -9.81f, 0.0f);

// Answers with the same gravity constant the plain loop uses, so both accelerate the particles
// alike.
class BenchPhysics final : public NullPhysics
{
public:
    Vector3f GetGravity() override { return kGravity; }
};
BenchPhysics s_Physics;

void SupplyClasses()
{
    RegisterSceneClasses();
    RegisterRendererClass();
    RegisterShaderClass();
    Tamso::RegisterMaterialClass();
    RegisterMeshClass();
    RegisterParticleSystemClass();
    RegisterParticleSystemRendererClass();
    RegisterTimeManagerClass();
    RegisterQualitySettingsClass();
}

// The body runs on the first call only; later calls find the static set and return. Each benchmark
// that creates game objects comes through here first.
void StartEngine()
{
    static const bool started = [] {
        TestSupport::StartObjectModel({&SupplyClasses}, {&CreateMessageHandler, &FinishMessageRegistration});
        TimeManager* const time =
            static_cast<TimeManager*>(Object::Produce(ClassID(TimeManager), 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerPtrInContext(kTimeManagerSlot, time);
        // 40 frames a second makes a step of 1 / 40 = 0.025 s, which is kFrame. The two values
        // must change together, or the driver and the plain loop would advance by different times.
        time->SetCaptureFramerate(40);
        QualitySettings* const quality =
            static_cast<QualitySettings*>(Object::Produce(ClassID(QualitySettings), 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerPtrInContext(kQualitySettingsSlot, quality);
        quality->Reset();
        Seams::Set<IPhysics>(&s_Physics);
        time->Update();
        time->Update();
        return true;
    }();
    (void)started;
}

// White to red, opaque.
void SetColorGradient(MinMaxGradient& gradient)
{
    const Gradient::ColorKey colors[] = {{ColorRGBAf(1, 1, 1, 1), 0.0f}, {ColorRGBAf(1, 0, 0, 1), 1.0f}};
    const Gradient::AlphaKey alphas[] = {{1.0f, 0.0f}, {1.0f, 1.0f}};
    gradient.maxGradient.SetKeys(colors, 2, alphas, 2);
    gradient.minMaxState = kMinMaxGradientGradient;
}

// From 1 down to 0.5 over the lifetime.
void SetSizeCurve(MinMaxCurve& curve)
{
    Keyframe start(0.0f, 1.0f);
    Keyframe end(1.0f, 0.5f);
    // The slopes equal the rise between the keys, (0.5 - 1) / 1 = -0.5, so the curve is a straight
    // line: 0.75 at half the lifetime.
    start.inSlope = start.outSlope = end.inSlope = end.outSlope = -0.5f;
    // Keys the curve already has are removed first, so that exactly the two below shape it.
    curve.maxCurve.RemoveKeys(0, curve.maxCurve.GetKeyCount());
    curve.maxCurve.AddKey(start);
    curve.maxCurve.AddKey(end);
    curve.SetState(kMinMaxCurveCurve);
    curve.SetScalar(1.0f);
    // Comes last, when keys, state and scalar have their final values.
    curve.Rebuild();
}

// Makes the same records on every call, so both frame benchmarks start from equal particles. A
// record is cleared before its fields are set, which leaves the rotation at zero.
std::vector<ScriptParticle> StartingParticles()
{
    std::vector<ScriptParticle> records(kParticles);
    for (size_t i = 0; i < kParticles; ++i)
    {
        ScriptParticle& record = records[i];
        record = {};
        // A grid of 100 by 100, 0.1 apart: particle 250 stands at (5.0, 0.2, -10).
        record.position = Vector3f(static_cast<float>(i % 100) * 0.1f, static_cast<float>(i / 100) * 0.1f, -10.0f);
        record.velocity = Vector3f(0.0f, 5.0f, 0.0f);
        record.size = 0.2f;
        record.color = ColorRGBA32(255, 255, 255, 255);
        // The product wraps at 32 bits; as the multiplier is odd, no two particles get the same
        // seed.
        record.seed = static_cast<uint32_t>(i) * 2654435761u;
        record.startLifetime = 1000.0f;
        // Spreads the ages a little: lifetimes run from 904 to 1000, so the oldest particle starts
        // at age 0.096. None expires within a frame of 0.025 s, so the count stays at 10,000.
        record.lifetime = 1000.0f - static_cast<float>(i % 97);
    }
    return records;
}

// Shared by the driver benchmark and the plain loop, so both place their quads with the same
// matrices and size limits.
ParticleQuadParams BillboardParams()
{
    Matrix4x4f identity;
    identity.SetIdentity();
    ParticleViewInfo view;
    view.viewWidth = 100.0f;
    view.farClip = 100.0f;
    return ComputeQuadParams(ParticleQuadSettings(), identity, identity, view, 1, 1, false);
}

void BM_ParticleDriverFrame(benchmark::State& state)
{
    StartEngine();
    Tamso::GameObject& gameObject = CreateGameObject("Particles", "Transform", "ParticleSystem", nullptr);
    ParticleSystem& system = *static_cast<ParticleSystem*>(gameObject.QueryComponentExactType(ClassID(ParticleSystem)));
    // Without emission, the particles set below are the only ones, and the item count reported at
    // the end holds.
    system.GetEmissionModule().SetEnabled(false);
    system.SetGravityModifier(1.0f);
    system.GetColorModule().SetEnabled(true);
    SetColorGradient(system.GetColorModule().gradient);
    system.GetSizeModule().SetEnabled(true);
    SetSizeCurve(system.GetSizeModule().curve);
    const std::vector<ScriptParticle> records = StartingParticles();
    system.SetParticles(records.data(), records.size());

    // Output buffers are allocated once, before the loop, with four vertices per particle, so the
    // frames do not pay for them.
    std::vector<ColorRGBA32> colors(kParticles);
    std::vector<float> sizes(kParticles);
    dynamic_array<float> frames(kMemTempAlloc);
    std::vector<ParticleQuadVertex> vertices(4 * kParticles);
    const ParticleQuadParams params = BillboardParams();
    for (auto _ : state)
    {
        // The update is begun and ended before the particles are read; the passes below use their
        // new positions and lifetimes.
        GetParticleSystemDriver().BeginUpdateAll();
        GetParticleSystemDriver().EndUpdateAll();
        ParticleRenderData renderData;
        renderData.color = colors.data();
        renderData.size = sizes.data();
        // Read after the update, so that it matches the particles as they now stand.
        renderData.count = system.GetParticles().count();
        // Fills the colour and size arrays that the quad generation reads next, so the order of
        // the two calls matters.
        FillRenderData(system, system.GetParticles(), renderData, 0, renderData.count, frames);
        GenerateParticleQuads(params, system.GetParticles(), renderData, 0, renderData.count, vertices.data());
        benchmark::DoNotOptimize(vertices.data());
        benchmark::ClobberMemory();
        state.PauseTiming();
        // Every frame starts from the same state. Otherwise the particles would speed up from one
        // iteration to the next, and the oldest would expire after 904 / 0.025 = 36,160 frames.
        system.SetParticles(records.data(), records.size());
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kParticles));
    // The driver updates all systems, so one left behind would add its work to later runs.
    DestroyObjectWithChecks(&gameObject);
}

// The same particles as plain arrays.
struct PlainParticles
{
    // Entry i of every array belongs to particle i, and all arrays have the same length after
    // Reset.
    std::vector<Vector3f> position, velocity;
    std::vector<float> rotation, size, lifetime, startLifetime;
    std::vector<ColorRGBA32> color;

    void Reset(const std::vector<ScriptParticle>& records)
    {
        const size_t n = records.size();
        // From the second call on, the sizes already match, so restoring only copies values and
        // allocates nothing.
        position.resize(n);
        velocity.resize(n);
        rotation.resize(n);
        size.resize(n);
        lifetime.resize(n);
        startLifetime.resize(n);
        color.resize(n);
        for (size_t i = 0; i < n; ++i)
        {
            position[i] = records[i].position;
            velocity[i] = records[i].velocity;
            rotation[i] = records[i].rotation;
            size[i] = records[i].size;
            lifetime[i] = records[i].lifetime;
            startLifetime[i] = records[i].startLifetime;
            color[i] = records[i].color;
        }
    }
};

void BM_PlainParticleLoop(benchmark::State& state)
{
    const std::vector<ScriptParticle> records = StartingParticles();
    PlainParticles particles;
    particles.Reset(records);
    MinMaxGradient gradient;
    SetColorGradient(gradient);
    OptimizedGradient baked, unused;
    // Baked once, outside the timed loop. With a single gradient only the first result is needed,
    // and the second goes unused.
    gradient.PrepareForEvaluation(baked, unused);
    MinMaxCurve sizeCurve;
    SetSizeCurve(sizeCurve);
    std::vector<ParticleQuadVertex> vertices(4 * kParticles);
    const ParticleQuadParams params = BillboardParams();
    for (auto _ : state)
    {
        const Vector3f gravityStep = kGravity * kFrame;
        ParticleQuadVertex* out = vertices.data();
        for (size_t i = 0; i < kParticles; ++i, out += 4)
        {
            // Velocity is advanced first and the position then moves by the new velocity. In the
            // first frame the upward speed drops from 5 to 4.75475, and the particle rises by
            // about 0.1189.
            particles.velocity[i] += gravityStep;
            particles.lifetime[i] -= kFrame;
            particles.position[i] += particles.velocity[i] * kFrame;
            // Uses the lifetime already reduced above: particle 96 has age (1000 - 903.975) / 1000
            // = 0.096025 after its first frame.
            const float age = (particles.startLifetime[i] - particles.lifetime[i]) / particles.startLifetime[i];
            const ColorRGBA32 e = EvaluatePrepared(baked, age);
            const ColorRGBA32 c = particles.color[i];
            // Multiplies two 8-bit channels without dividing by 255. Adding 1 keeps full strength
            // exact: 255 gives (256 * c) >> 8 = c, 0 gives 0, and 127 with 255 gives 32640 >> 8 =
            // 127.
            const ColorRGBA32 color(static_cast<uint8_t>(((e.r + 1) * c.r) >> 8), static_cast<uint8_t>(((e.g + 1) * c.g) >> 8),
                                    static_cast<uint8_t>(((e.b + 1) * c.b) >> 8), static_cast<uint8_t>(((e.a + 1) * c.a) >> 8));
            // A curve value below zero counts as zero, so a size never turns negative and flips
            // the quad.
            const float size = particles.size[i] * std::fmax(0.0f, sizeCurve.Evaluate(age, 1.0f));
            const Vector3f centre = params.particleToView.MultiplyPoint3(particles.position[i]);
            // The largest size allowed is a linear function of the depth in view space; smaller
            // particles keep their own size.
            const float drawSize = std::fmin(size, params.sizeSlope * centre.z + params.sizeIntercept);
            const float h = drawSize * 0.5f;
            const float cs = std::cos(particles.rotation[i]);
            const float sn = std::sin(particles.rotation[i]);
            // Two perpendicular half-diagonals, turned by the rotation; the other two corners are
            // their negatives. At rotation 0 they are (-1, 1) and (1, 1), so a drawn size of 0.2
            // puts the corners 0.1 from the centre on each axis, in the order of the texture
            // coordinates below.
            const Vector3f d0(sn - cs, sn + cs, 0.0f);
            const Vector3f d1(sn + cs, cs - sn, 0.0f);
            const Vector3f corners[4] = {centre + d0 * h, centre + d1 * h, centre - d0 * h, centre - d1 * h};
            const Vector3f directions[4] = {d0, d1, -d0, -d1};
            const Vector2f uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
            for (int k = 0; k < 4; ++k)
            {
                out[k].position = corners[k];
                // A part common to all corners plus one pointing outward from the centre, scaled
                // by the corner weight and turned by the inverse view matrix.
                out[k].normal = params.facingTerm + params.inverseView.MultiplyVector3(directions[k] * params.cornerWeight);
                out[k].color = color;
                out[k].uv = uvs[k];
                // Repeats the texture coordinates and adds the drawn size, after the limit has
                // been applied.
                out[k].tangent = Vector4f(uvs[k].x, uvs[k].y, drawSize, 0.0f);
            }
        }
        benchmark::DoNotOptimize(vertices.data());
        benchmark::ClobberMemory();
        state.PauseTiming();
        particles.Reset(records);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kParticles));
}

// Simulate in one call of a looping system holding 10,000 particles at the end (2,000 a second
// for a lifetime of 5 s), from a restart: the procedural path records one emission batch per
// step and regenerates the particles in closed form, the stepped path moves every particle at
// every fixed step (the same system, kept off the procedural path). Both run in the same
// program (goal: the procedural path at least 5 times faster).
ParticleSystem& SimulatedSystem(Tamso::GameObject*& gameObject, bool procedural)
{
    StartEngine();
    // Handed back through the reference parameter because the caller has to destroy it after the
    // run.
    gameObject = &CreateGameObject("Simulated", "Transform", "ParticleSystem", nullptr);
    ParticleSystem& system = *static_cast<ParticleSystem*>(gameObject->QueryComponentExactType(ClassID(ParticleSystem)));
    system.GetSettings().randomSeed = 11;
    system.GetInitialModule().startLifetime.SetScalar(5.0f);
    // Twice the expected population of 2,000 * 5 = 10,000, so the limit does not hold back
    // emission.
    system.GetInitialModule().maxNumParticles = static_cast<int>(2 * kParticles);
    system.SetGravityModifier(1.0f);
    system.GetEmissionModule().rate.SetScalar(2000.0f);
    system.GetVelocityModule().SetEnabled(true);
    // The size curve serves here as the vertical velocity, falling from 1 to 0.5 over the
    // lifetime.
    SetSizeCurve(system.GetVelocityModule().y);
    // The one setting that differs between the two benchmarks; seed, rate, lifetime and modules
    // are the same.
    system.GetRuntime().proceduralEligible = procedural;
    return system;
}

void SimulateFromRestart(benchmark::State& state, bool procedural)
{
    Tamso::GameObject* gameObject = nullptr;
    ParticleSystem& system = SimulatedSystem(gameObject, procedural);
    for (auto _ : state)
    {
        // Each call restarts the system, so an iteration does not build on the one before and
        // nothing has to be restored between them.
        system.Simulate(5.0f, true);
        benchmark::DoNotOptimize(system.GetParticles().position.data());
        benchmark::ClobberMemory();
    }
    // Read once after the last iteration; it shows whether both paths ended with the same
    // population.
    state.counters["particles"] = static_cast<double>(system.GetParticles().count());
    DestroyObjectWithChecks(gameObject);
}

void BM_ParticleSimulateProcedural(benchmark::State& state)
{
    SimulateFromRestart(state, true);
}

void BM_ParticleSimulateStepped(benchmark::State& state)
{
    SimulateFromRestart(state, false);
}
}

// The first two also report an item rate of 10,000 particles per frame. The last two set none, so
// they are compared by time per call.
BENCHMARK(BM_ParticleDriverFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainParticleLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticleSimulateProcedural)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticleSimulateStepped)->Unit(benchmark::kMicrosecond);
