/*
 * Counts the particles due in a step and gives new ones their start state. SpawnParticles makes
 * room up to the limit and picks the emission matrix, then SpawnParticlesInto initialises the new
 * range, applies shape and speed, and ages each particle by the part of the step since its birth.
 * The rate count and emission state from the counting stage must be the ones used for spawning, as
 * they set that spacing.
 */
#include "Runtime/Particles/System/ParticleEmission.h"

#include <algorithm>

#include "Runtime/Particles/System/SubModule.h"
#include "Runtime/Particles/Data/ParticleConsistency.h"
#include "Runtime/Particles/Data/ParticleRandom.h"
#include "Runtime/Particles/System/ParticleSystem.h"
#include "Runtime/Particles/System/ParticleSystemUpdate.h"

int SystemEmitCount(const ParticleSystem& system, EmissionState& state, int& rateCount, const Vector3f& emitterVelocity, float t0,
                    float t1, float dt)
{
    // Cleared first so that a disabled module leaves a count of 0 and the state untouched.
    rateCount = 0;
    const EmissionModule& emission = system.GetEmissionModule();
    if (!emission.GetEnabled())
        return 0;
    return EmitCount(state, rateCount, emission, emitterVelocity, t0, t1, dt, system.GetSettings().lengthInSec);
}

void SpawnParticles(ParticleSystem& system, float t, float dt, int rateCount, int amount, int remainingSteps)
{
    if (amount <= 0)
        return;
    ParticleArrays& particles = system.GetParticles();
    const ParticleSystemRuntime& runtime = system.GetRuntime();
    const size_t limit = static_cast<size_t>(std::max(system.GetInitialModule().maxNumParticles, 0));
    size_t from = particles.count();
    // With 95 particles, a limit of 100 and an amount of 10, only 5 are made. If the count already
    // exceeds the limit, the resize cuts it and from is lowered below, leaving no new range.
    const size_t to = std::min(from + static_cast<size_t>(amount), limit);
    particles.resize(to);
    from = std::min(from, to);

    SpawnOrigin origin{runtime.emissionState, runtime.emitterVelocity, Matrix4x4f()};
    if (system.GetSettings().moveWithTransform)
        origin.matrix.SetIdentity();
    else
        origin.matrix = runtime.localToWorld;
    SpawnParticlesInto(system, particles, origin, from, t, dt, rateCount, remainingSteps);
}

void SpawnParticlesInto(ParticleSystem& system, ParticleArrays& particles, const SpawnOrigin& origin, size_t from, float t, float dt,
                        int rateCount, int remainingSteps)
{
    const ParticleSystemSettings& settings = system.GetSettings();
    const ParticleSystemRuntime& runtime = system.GetRuntime();
    InitialModule& initial = system.GetInitialModule();
    const size_t to = particles.count();
    initial.InitializeParticles(settings, particles, origin.matrix, from, t);
    if (system.GetShapeModule().GetEnabled())
        system.GetShapeModule().Emit(runtime, particles, origin.matrix, from);

    const float normalizedTime = t / settings.lengthInSec;
    for (size_t i = from; i < to; ++i)
    {
        const float speed = initial.startSpeed.Evaluate(normalizedTime, ParticleRandomValue(particles.seed[i], kStartSpeedStream));
        // Scales the velocity left by the initial and shape modules; the inherited part is added
        // afterwards so that the start speed does not scale it.
        particles.velocity[i] = particles.velocity[i] * speed + origin.emitterVelocity * initial.inheritVelocity;
    }

    const EmissionState& state = origin.state;
    const SubModule& sub = system.GetSubModule();
    size_t k = 0;
    // k counts births and advances even after a removal, while i then stays on the refilled slot.
    for (size_t i = from; i < particles.count(); ++k)
    {
        // With accumulator 0.5 and interval 0.25, the particle at k = 2 gets 0.625 of the step.
        const float fraction =
            k < static_cast<size_t>(std::max(rateCount, 0)) ? ClampSetting((static_cast<float>(k) + state.accumulator) * state.interval, 0.0f, 1.0f) : 0.0f;
        const float age = fraction * dt;
        ModulePass(system, particles, i, i + 1, age);
        // Shifts the birth point back along the emitter's path: fraction 0.25 with 2 steps left of
        // 0.1 seconds at 4 units per second gives 0.9 units.
        particles.position[i] = particles.position[i] - origin.emitterVelocity * ((fraction + static_cast<float>(remainingSteps)) * dt);
        particles.lifetime[i] -= age;
        if (particles.lifetime[i] < 0.0f)
        {
            RemoveParticle(system, particles, i);
            continue;
        }
        particles.position[i] = particles.position[i] + (particles.velocity[i] + particles.moduleVelocity[i]) * age;
        if (particles.usesAngularVelocity())
            particles.rotation[i] += particles.angularVelocity[i] * age;
        // A newborn's birth sub-emitters cover the part of the step it has lived.
        if (sub.GetEnabled())
            sub.UpdateBirth(system, particles, i, i + 1, age);
        ++i;
    }
    particles.resize(particles.count());
}
