/*
 * Rebuilds a system's particles from records of their births instead of moving them step by step.
 * The modules decide first whether a system qualifies; its emissions are then recorded as batches
 * that age with the steps, and regeneration turns the batches into particles in one pass. The
 * batches in the runtime are the state that carries over, so the particle arrays can be emptied
 * and filled again from them. The box calculation follows the same motion, but works from the
 * ranges of the curves and needs no particles.
 */
#include "Runtime/Particles/System/ParticleSimulate.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Particles/System/CollisionModule.h"
#include "Runtime/Particles/Modules/LifetimeModules.h"
#include "Runtime/Particles/System/SubModule.h"
#include "Runtime/Particles/Modules/VelocityModules.h"
#include "Runtime/Particles/System/ParticleSystemRenderer.h"
#include "Runtime/Particles/Data/ParticleRandom.h"
#include "Runtime/Particles/System/ParticleSystem.h"

bool ComputeProceduralEligible(const ParticleSystem& system)
{
    const ParticleSystem& modules = system;
    const auto integrable = [](const MinMaxCurve& x, const MinMaxCurve& y, const MinMaxCurve& z) {
        return x.CanIntegrate() && y.CanIntegrate() && z.CanIntegrate();
    };
    const int16_t lifetimeState = system.GetInitialModule().startLifetime.GetState();
    // Regeneration knows only the emitter's present matrix, so the particles must live in the
    // emitter's space: batches born while it stood elsewhere would otherwise all jump to where it
    // is now.
    return system.GetSettings().moveWithTransform &&
           (lifetimeState == kMinMaxCurveScalar || lifetimeState == kMinMaxCurveCurve) &&
           system.GetEmissionModule().m_Type == EmissionModule::Type::kTime && !modules.GetExternalForcesModule().GetEnabled() &&
           !modules.GetClampVelocityModule().GetEnabled() && !modules.GetRotationBySpeedModule().GetEnabled() &&
           !modules.GetCollisionModule().GetEnabled() && !system.GetSubModule().GetEnabled() &&
           (!modules.GetRotationModule().GetEnabled() || modules.GetRotationModule().curve.CanIntegrate()) &&
           (!modules.GetVelocityModule().GetEnabled() ||
            integrable(modules.GetVelocityModule().x, modules.GetVelocityModule().y, modules.GetVelocityModule().z)) &&
           (!modules.GetForceModule().GetEnabled() ||
            (integrable(modules.GetForceModule().x, modules.GetForceModule().y, modules.GetForceModule().z) &&
             !modules.GetForceModule().randomizePerFrame));
}

namespace
{
// The flags, and the modules as they are now: a module changed since the last read that cannot
// be integrated keeps the system stepping.
bool IsProceduralAllowedByFlags(const ParticleSystem& system)
{
    const ParticleSystemRuntime& runtime = system.GetRuntime();
    return runtime.proceduralEligible && !runtime.proceduralInvalidated && ComputeProceduralEligible(system);
}
}

bool IsProceduralAllowed(const ParticleSystem& system)
{
    const ParticleSystemRenderer* const renderer = system.GetRenderer();
    // A system without a renderer passes this test and is decided by the flags alone.
    if (renderer != nullptr && renderer->GetRenderMode() == kParticleRenderStretched)
        return false;
    return IsProceduralAllowedByFlags(system);
}

bool IsProceduralAllowedAsPrepared(const ParticleSystem& system)
{
    // ReadRendererAndScene copied the mode on the main thread, so a job needs no component lookup.
    return !system.GetRuntime().rendererStretched && IsProceduralAllowedByFlags(system);
}

void RecordEmissionBatch(ParticleSystem& system, float t, float dt, int rateCount, int count)
{
    ParticleSystemRuntime& runtime = system.GetRuntime();
    int recorded = 0;
    for (const EmissionBatch& batch : runtime.emissionBatches)
        recorded += batch.count;
    // With a limit of 100, 90 already recorded and a count of 25, n is 10, and a rateCount of 20
    // is cut to a spacedCount of 10. A negative limit counts as zero.
    const int room = std::max(system.GetInitialModule().maxNumParticles, 0) - recorded;
    const int n = std::min(count, room);
    if (n <= 0)
        return;
    EmissionBatch batch;
    batch.emissionTime = t;
    batch.firstAge = 0.0f;
    // The accumulator and interval are those of the latest emission count, so a batch has to be
    // recorded before the next count changes them.
    batch.spacingOffset = runtime.emissionState.accumulator;
    batch.spacingInterval = dt * runtime.emissionState.interval;
    batch.count = n;
    batch.spacedCount = std::min(std::max(rateCount, 0), n);
    runtime.emissionBatches.push_back(batch);
}

void AgeEmissionBatches(ParticleSystemRuntime& runtime, float step)
{
    // Only firstAge moves. emissionTime stays at the birth, because regeneration reads the start
    // speed curve there.
    for (EmissionBatch& batch : runtime.emissionBatches)
        batch.firstAge += step;
}

void RegenerateProcedural(ParticleSystem& system)
{
    const ParticleSystemSettings& settings = system.GetSettings();
    const ParticleSystemRuntime& runtime = system.GetRuntime();
    dynamic_array<EmissionBatch>& batches = system.GetRuntime().emissionBatches;
    ParticleArrays& particles = system.GetParticles();
    InitialModule& initial = system.GetInitialModule();
    ShapeModule& shape = system.GetShapeModule();
    particles.resize(0);
    Matrix4x4f matrix;
    if (settings.moveWithTransform)
        matrix.SetIdentity();
    else
        matrix = runtime.localToWorld;
    const Vector3f g = initial.GetGravity(settings, runtime);
    // There is no increment here: the last batch takes the slot of a dropped one and must be
    // handled in that same slot. Of A, B and C with A empty, C moves to slot 0 and comes next.
    for (size_t b = 0; b < batches.size();)
    {
        const EmissionBatch& batch = batches[b];
        const size_t from = particles.count();
        initial.InitializeBatch(settings, runtime, particles, batch);
        if (particles.count() == from)
        {
            batches[b] = batches.back();
            batches.pop_back();
            continue;
        }
        // The shape runs before the speed is applied, since the loop below multiplies the velocity
        // it finds by the start speed. Passing from leaves the particles of earlier batches alone.
        if (shape.GetEnabled())
            shape.Emit(runtime, particles, matrix, from);
        const float normalizedTime = batch.emissionTime / settings.lengthInSec;
        for (size_t i = from; i < particles.count(); ++i)
        {
            const float speed = initial.startSpeed.Evaluate(normalizedTime, ParticleRandomValue(particles.seed[i], kStartSpeedStream));
            // The batch gave each particle the lifetime its age leaves it.
            const float age = particles.startLifetime[i] - particles.lifetime[i];
            const Vector3f velocity = particles.velocity[i] * speed;
            // Along one axis, a velocity of 5, an age of 2 and a gravity of -10 move the position
            // by 10 - 20 = -10 and leave a velocity of 5 - 20 = -15.
            particles.position[i] = particles.position[i] + velocity * age + g * (0.5f * age * age);
            particles.velocity[i] = velocity + g * age;
        }
        ++b;
    }
    if (system.GetRotationModule().GetEnabled() && particles.usesAngularVelocity())
        system.GetRotationModule().ApplyProcedural(particles);
    if (system.GetVelocityModule().GetEnabled())
        system.GetVelocityModule().ApplyProcedural(settings, runtime, particles);
    if (system.GetForceModule().GetEnabled())
        system.GetForceModule().ApplyProcedural(settings, runtime, particles);
}

void ComputeAnalyticBounds(const ParticleSystem& system, Vector3f& minimum, Vector3f& maximum)
{
    const ParticleSystemSettings& settings = system.GetSettings();
    const ParticleSystemRuntime& runtime = system.GetRuntime();
    const InitialModule& initial = system.GetInitialModule();
    const float lifetime = initial.startLifetime.GetRange().maximum;
    const ValueRange speeds = initial.startSpeed.GetRange();
    const float reach0 = lifetime * speeds.minimum;
    const float reach1 = lifetime * speeds.maximum;
    // Negative speeds swap the two reaches, hence fmin and fmax: a lifetime of 2 with speeds from
    // -1 to 5 gives z from -2 to 10. Zero stays inside because the particle starts there.
    minimum = Min(Vector3f::zero, Vector3f(0.0f, 0.0f, std::fmin(reach0, reach1)));
    maximum = Max(Vector3f::zero, Vector3f(0.0f, 0.0f, std::fmax(reach0, reach1)));
    const ShapeModule& shape = system.GetShapeModule();
    if (shape.GetEnabled())
    {
        Vector3f shapeMinimum, shapeMaximum;
        shape.GetBounds(shapeMinimum, shapeMaximum, runtime.emitterScale, reach0, reach1);
        minimum = Min(minimum, shapeMinimum);
        maximum = Max(maximum, shapeMaximum);
    }
    const Vector3f fall = initial.GetGravity(settings, runtime) * (0.5f * lifetime * lifetime);
    // The fall grows from zero to its full length during the life, so it widens only the side it
    // points to: with a lifetime of 2 and a gravity of -10 on y, the minimum drops by 20 and the
    // maximum stays.
    minimum = minimum + Min(fall, Vector3f::zero);
    maximum = maximum + Max(fall, Vector3f::zero);
    const auto addTravel = [&](const auto& module) {
        if (!module.GetEnabled())
            return;
        Vector3f travelMinimum, travelMaximum;
        module.GetBounds(travelMinimum, travelMaximum, runtime.localToWorld, lifetime);
        // Travel is added, not merged like the shape's box, because it comes on top of wherever
        // speed and gravity have taken the particle.
        minimum = minimum + travelMinimum;
        maximum = maximum + travelMaximum;
    };
    addTravel(system.GetVelocityModule());
    addTravel(system.GetForceModule());
}
