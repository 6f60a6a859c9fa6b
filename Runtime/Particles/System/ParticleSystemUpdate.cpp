/*
 * Spends a frame's time in steps: each one advances the clock, runs the modules over the live
 * particles, removes the expired ones, moves the rest and emits new ones. UpdateSystem adds the
 * frame's scaled time to runtime.accumulatedTime and UpdateStepped takes it off step by step, so a
 * remainder shorter than a step waits for the next call. On the procedural path a step only ages
 * and records emission batches, and the particles are rebuilt from them once at the end.
 * Simulation comes before emission within a step, and the bounds follow last because they read the
 * final particles.
 */
#include "Runtime/Particles/System/ParticleSystemUpdate.h"

#include <cmath>
#include <limits>

#include "Runtime/Particles/System/CollisionModule.h"
#include "Runtime/Particles/Modules/LifetimeModules.h"
#include "Runtime/Particles/System/SubModule.h"
#include "Runtime/Particles/Modules/VelocityModules.h"
#include "Runtime/Particles/System/ParticleEmission.h"
#include "Runtime/Particles/System/ParticleSimulate.h"
#include "Runtime/Particles/System/ParticleSystem.h"
#include "Runtime/Particles/System/SubEmitterEmission.h"
#include "Runtime/Settings/TimeManager.h"

namespace
{
// The longest step a frame is cut into, in seconds.
constexpr float kMaxStepSize = 0.03f;
// Shorter steps are not simulated.
constexpr float kMinStepSize = 0.00001f;
// The share of a particle's size its bounds margin takes.
constexpr float kSizeMarginScale = 0.71f;
// Slower particles add no stretched tail to the bounds.
constexpr float kStretchedBoundsMinimumSpeedSquared = 0.00001f;

void EmitInStep(ParticleSystem& system, float t0, float t1, float dt, int remainingSteps, ParticleUpdatePath path)
{
    ParticleSystemRuntime& runtime = system.GetRuntime();
    int rateCount = 0;
    // Counting works on runtime.emissionState, which persists between steps, whereas
    // EstimateStepParticles passes a state of its own to the same function.
    const int count = SystemEmitCount(system, runtime.emissionState, rateCount, runtime.emitterVelocity, t0, t1, dt);
    if (path == ParticleUpdatePath::kProcedural)
        RecordEmissionBatch(system, t1, dt, rateCount, count);
    else
        SpawnParticles(system, t1, dt, rateCount, count, remainingSteps);
}
}

float GetStepSize(bool fixedStep, float dt)
{
    if (fixedStep)
        return GetTimeManager().GetFixedDeltaTime();
    // Rounding the number of steps up keeps each at or below the limit: 0.1 s gives ceil(3.33) = 4
    // steps of 0.025 s. Up to 0.03 s the time comes back unchanged, as one step.
    if (dt > kMaxStepSize)
        return dt / std::ceil(dt / kMaxStepSize);
    return dt;
}

void UpdateSystem(ParticleSystem& system, float dt, bool fixedStep, int raycastBudget, ParticleUpdatePath path)
{
    ParticleSystemRuntime& runtime = system.GetRuntime();
    const ParticleSystemSettings& settings = system.GetSettings();
    runtime.raycastBudgetInJob = raycastBudget;
    // A negative playback speed counts as 0, so time never runs backwards.
    const float scaled = std::fmax(settings.speed, 0.0f) * dt;
    const float step = GetStepSize(fixedStep, scaled);
    // Written as a negated comparison so that a NaN step returns here too.
    if (!(step >= kMinStepSize))
        return;
    if (runtime.playing)
    {
        runtime.accumulatedTime += scaled;
        // Distance emission runs once for the whole update, ahead of the steps, and UpdateStepped
        // skips this type in its loop. It asks for the stepped path whatever the caller chose, so
        // its particles are spawned directly and not recorded as a batch.
        if (system.GetEmissionModule().m_Type == EmissionModule::Type::kDistance && !runtime.stopEmitting)
        {
            float t1 = runtime.time + runtime.accumulatedTime;
            // A looping window may end before it starts: at time 4.9 with 0.2 s accumulated and a
            // length of 5, t1 is 0.1.
            t1 = settings.looping ? std::fmod(t1, settings.lengthInSec) : std::fmin(t1, settings.lengthInSec);
            EmitInStep(system, runtime.time, t1, scaled, 0, ParticleUpdatePath::kStepped);
        }
        UpdateStepped(system, step, path, !fixedStep);
        if (path == ParticleUpdatePath::kProcedural)
            RegenerateProcedural(system);
    }
    // A system that is not playing still gets fresh bounds.
    ComputeBounds(system);
}

void UpdateStepped(ParticleSystem& system, float step, ParticleUpdatePath path, bool capped)
{
    ParticleSystemRuntime& runtime = system.GetRuntime();
    const ParticleSystemSettings& settings = system.GetSettings();
    if (runtime.delayRemaining > 0.0f)
    {
        // Both old values are copied first because each new one depends on both. With 0.5 s
        // accumulated, a delay of 0.2 leaves 0.3 s to simulate; with 0.1 s accumulated it leaves
        // no time and 0.1 s of delay.
        const float accumulated = runtime.accumulatedTime;
        const float delay = runtime.delayRemaining;
        runtime.accumulatedTime = std::fmax(accumulated - delay, 0.0f);
        runtime.delayRemaining = std::fmax(delay - accumulated, 0.0f);
    }
    if (runtime.accumulatedTime < step)
        return;
    const float wholeSteps = std::floor(runtime.accumulatedTime / step);
    // Compared as floats, since converting a float outside int's range is undefined; the 1e9 limit
    // below guards the uncapped case in the same way. The negation makes a NaN quotient count as
    // cut.
    const bool cut = capped && !(wholeSteps < static_cast<float>(kMaxStepsPerFrameUpdate));
    // Uncapped, the time cannot hold more steps than float time resolves (the one-call
    // simulation checks its window for that).
    const int steps = cut ? kMaxStepsPerFrameUpdate : static_cast<int>(std::fmin(static_cast<double>(wholeSteps), 1.0e9));
    const int remaining = steps - 1;
    const bool procedural = path == ParticleUpdatePath::kProcedural;
    int k = 0;
    // Both tests are needed: repeated subtraction rounds, so the time may fall below a step before
    // the counted steps are used up.
    for (; k < steps && runtime.accumulatedTime >= step; ++k)
    {
        const float t0 = runtime.time;
        AdvanceTime(runtime, settings, step);
        const float t1 = runtime.time;
        // The flags are set ahead of the emission test below, so the step that reaches the end no
        // longer emits, while the particles already alive go on being simulated.
        if (!settings.looping && t1 >= settings.lengthInSec)
        {
            runtime.stopped = true;
            runtime.stopEmitting = true;
        }
        // Ageing the batches leaves the particle arrays as they were; UpdateSystem regenerates
        // them after the last step.
        if (procedural)
            AgeEmissionBatches(runtime, step);
        else
            SimulateRange(system, 0, step);
        // Emitting after SimulateRange means that pass does not move this step's new particles.
        // The last count is the number of steps still to come: 3 in the first of 4 steps, 0 in the
        // last.
        if (system.GetEmissionModule().m_Type != EmissionModule::Type::kDistance && !runtime.stopEmitting)
            EmitInStep(system, t0, t1, step, remaining - k, path);
        runtime.accumulatedTime -= step;
        AppendStagedParticles(system);
        // With external forces enabled the bounds are renewed before each further step. After the
        // last step that is left to UpdateSystem.
        if (!procedural && runtime.accumulatedTime >= step && system.GetExternalForcesModule().GetEnabled())
            ComputeBounds(system);
    }
    // A playback speed beyond any frame's use: the rest of the frame's time is dropped, and the
    // finish tells how much.
    if (cut && k == kMaxStepsPerFrameUpdate)
    {
        runtime.droppedStepTime += runtime.accumulatedTime;
        runtime.accumulatedTime = 0.0f;
    }
}

void AdvanceTime(ParticleSystemRuntime& runtime, const ParticleSystemSettings& settings, float step)
{
    runtime.time += step;
    // This runs before the step's simulation, so a burst queued in a step is aged only by the
    // later ones: queued in the first of four 0.025 s steps, it gains 0.075 s.
    for (SubEmitterEvent& event : runtime.subEmitterEvents)
        event.age += step;
    if (settings.looping)
    {
        // A time exactly at the length wraps only in the next step. With a length of 5, 4.99 plus
        // 0.025 becomes 0.015.
        if (runtime.time > settings.lengthInSec)
        {
            runtime.time -= settings.lengthInSec;
            runtime.loopCount += 1;
        }
    }
    else
    {
        // The clamp lands exactly on the length, which the end test in UpdateStepped relies on.
        runtime.time = std::fmin(runtime.time, settings.lengthInSec);
    }
}

void ModulePass(ParticleSystem& system, ParticleArrays& particles, size_t from, size_t to, float dt)
{
    const ParticleSystemSettings& settings = system.GetSettings();
    const ParticleSystemRuntime& runtime = system.GetRuntime();
    // The modules share the same arrays, so each sees what the earlier ones wrote. The clamp must
    // stay after the velocity and force modules, and rotation by speed after the clamp.
    system.GetInitialModule().Update(settings, runtime, particles, from, to, dt);
    if (system.GetRotationModule().GetEnabled())
        system.GetRotationModule().Update(particles, from, to);
    if (system.GetVelocityModule().GetEnabled())
        system.GetVelocityModule().Update(settings, runtime, particles, from, to);
    if (system.GetForceModule().GetEnabled())
        system.GetForceModule().Update(settings, runtime, particles, from, to, dt);
    if (system.GetExternalForcesModule().GetEnabled())
        system.GetExternalForcesModule().Update(settings, runtime, particles, from, to, dt);
    if (system.GetClampVelocityModule().GetEnabled())
        system.GetClampVelocityModule().Update(settings, runtime, particles, from, to);
    if (system.GetRotationBySpeedModule().GetEnabled())
        system.GetRotationBySpeedModule().Update(particles, from, to);
}

void IntegrateAndKill(ParticleSystem& system, size_t from, float dt)
{
    ParticleArrays& particles = system.GetParticles();
    // After a removal the index stays, because the slot now holds the former last particle, which
    // has not been aged yet. A lifetime of exactly 0 survives until the next step.
    for (size_t i = from; i < particles.count();)
    {
        particles.lifetime[i] -= dt;
        if (particles.lifetime[i] < 0.0f)
            RemoveParticle(system, particles, i);
        else
            ++i;
    }
    particles.resize(particles.count());
    const size_t count = particles.count();
    // Moving comes after the removals, so a dying particle's burst starts from the position it had
    // before this step.
    for (size_t i = from; i < count; ++i)
        particles.position[i] = particles.position[i] + (particles.velocity[i] + particles.moduleVelocity[i]) * dt;
    if (particles.usesAngularVelocity())
    {
        for (size_t i = from; i < count; ++i)
            particles.rotation[i] += particles.angularVelocity[i] * dt;
    }
}

void SimulateRange(ParticleSystem& system, size_t from, float dt)
{
    // The end of the range is read before any removal; the two passes after it read the count
    // again and work on the survivors.
    ModulePass(system, system.GetParticles(), from, system.GetParticles().count(), dt);
    IntegrateAndKill(system, from, dt);
    PostPass(system, from, dt);
}

void PostPass(ParticleSystem& system, size_t from, float dt)
{
    ParticleArrays& particles = system.GetParticles();
    const SubModule& sub = system.GetSubModule();
    // Birth bursts start from the moved positions, before the collision pass works on the
    // particles.
    if (sub.GetEnabled())
        sub.UpdateBirth(system, particles, from, particles.count(), dt);
    CollisionModule& collision = system.GetCollisionModule();
    if (collision.GetEnabled())
        collision.Update(system, from, dt);
}

void RemoveParticle(ParticleSystem& system, ParticleArrays& particles, size_t index)
{
    // The burst reads the particle at index, so it must come before the removal puts another one
    // there.
    EmitBurstsFromParticle(system, particles, kSubEmitterDeath, index);
    particles.removeParticle(index);
}

void AppendStagedParticles(ParticleSystem& system)
{
    ParticleArrays& staged = system.GetStagedParticles();
    if (staged.count() == 0)
        return;
    ParticleArrays& particles = system.GetParticles();
    const size_t start = particles.count();
    // The live arrays must grow first, since the staged particles are written from the old count
    // onward.
    particles.resize(start + staged.count());
    particles.appendFrom(staged, start, particles.usesRotationAxis(), particles.birthAccumulatorCount() > 0);
    staged.resize(0);
}

namespace
{
// The box of the particles; with stretched quads also of their tails, which reach back from
// each moving particle.
void ComputeParticleBounds(const ParticleSystemRuntime& runtime, const ParticleArrays& particles, Vector3f& minimum,
                           Vector3f& maximum)
{
    for (size_t i = 0; i < particles.count(); ++i)
    {
        minimum = Min(minimum, particles.position[i]);
        maximum = Max(maximum, particles.position[i]);
    }
    if (!runtime.rendererStretched)
        return;
    for (size_t i = 0; i < particles.count(); ++i)
    {
        const Vector3f velocity = particles.velocity[i] + particles.moduleVelocity[i];
        const float speedSquared = SqrMagnitude(velocity);
        if (speedSquared <= kStretchedBoundsMinimumSpeedSquared)
            continue;
        // Dividing by the speed turns the length term into a distance that does not grow with
        // speed. At velocity (2, 0, 0), no module velocity, velocity scale 0.1, length scale 2 and
        // size 0.5 the factor is 0.1 + 0.5 = 0.6, a tail 1.2 long. The speed test above also
        // prevents a division by zero.
        const Vector3f tail =
            particles.position[i] -
            particles.velocity[i] * (runtime.rendererVelocityScale + runtime.rendererLengthScale * particles.size[i] / std::sqrt(speedSquared));
        minimum = Min(minimum, tail);
        maximum = Max(maximum, tail);
    }
}

// The size margin: the largest start size's share, times the largest size factors, or the
// largest size a script gave.
float SizeMargin(const ParticleSystem& system)
{
    // A largest start size of 2 gives 1.42, and a size curve peaking at 1.5 raises it to 2.13. A
    // script's size is compared as it is, without the 0.71.
    float margin = kSizeMarginScale * system.GetInitialModule().startSize.GetRange().maximum;
    if (system.GetSizeModule().GetEnabled())
        margin *= system.GetSizeModule().curve.GetRange().maximum;
    if (system.GetSizeBySpeedModule().GetEnabled())
        margin *= system.GetSizeBySpeedModule().curve.GetRange().maximum;
    return std::fmax(margin, system.GetRuntime().maxScriptSize);
}
}

void ComputeBounds(ParticleSystem& system)
{
    ParticleSystemRuntime& runtime = system.GetRuntime();
    const ParticleArrays& particles = system.GetParticles();
    if (particles.count() == 0)
    {
        runtime.boundsMin = runtime.boundsMax = Vector3f::zero;
        return;
    }
    const float infinity = std::numeric_limits<float>::infinity();
    // The box starts inside out, so the first point replaces both corners; the early return for an
    // empty system keeps these infinities out of the bounds.
    Vector3f minimum(infinity, infinity, infinity);
    Vector3f maximum(-infinity, -infinity, -infinity);
    if (IsProceduralAllowedAsPrepared(system))
        ComputeAnalyticBounds(system, minimum, maximum);
    else
        ComputeParticleBounds(runtime, particles, minimum, maximum);
    const float margin = SizeMargin(system);
    const Vector3f grow(margin, margin, margin);
    runtime.boundsMin = minimum - grow;
    runtime.boundsMax = maximum + grow;
}
