/*
 * Turns events on one system's particles into particles of its sub-emitters. BuildSubEmitterData
 * must run first, as it fills the records that EmitFromParticle indexes by kind and position.
 * EmitFromParticle counts a burst from such a record and either spawns it at once or queues it in
 * runtime.subEmitterEvents, which EmitQueuedEvents later drains. Both routes end in EmitFromEvent,
 * which places the new particles in the target's own space and, for queued bursts, makes up the
 * time they waited.
 */
#include "Runtime/Particles/System/SubEmitterEmission.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Particles/Data/ParticleArrays.h"
#include "Runtime/Particles/System/ParticleEmission.h"
#include "Runtime/Particles/System/ParticleSystem.h"
#include "Runtime/Particles/System/ParticleSystemUpdate.h"
#include "Runtime/Settings/TimeManager.h"

namespace
{
// Collision and death bursts count the sub-emitter's bursts at time 0 of a fresh state: a step
// of this length in a loop of one second.
constexpr float kBurstStep = 0.0001f;
constexpr float kBurstLength = 1.0f;
// Slower particles give their bursts no direction.
constexpr float kMinimumDirectionSpeed = 0.00001f;
// Queued bursts are simulated forward only in steps longer than this.
constexpr float kMinimumCatchUpStep = 0.0001f;

// The particle's position and total velocity in world space.
void GetParticleWorldState(const ParticleSystem& system, const ParticleArrays& particles, size_t i, Vector3f& position,
                           Vector3f& velocity)
{
    position = particles.position[i];
    velocity = particles.velocity[i] + particles.moduleVelocity[i];
    // Only particles that move with the transform are stored in local space; the others are
    // already in world space.
    if (system.GetSettings().moveWithTransform)
    {
        const Matrix4x4f& localToWorld = system.GetRuntime().localToWorld;
        position = localToWorld.MultiplyPoint3(position);
        velocity = localToWorld.MultiplyVector3(velocity);
    }
}

float CatchUpStep()
{
    // Without a time manager the step is 0, which EmitFromEvent takes as no catch-up.
    const TimeManager* const time = GetTimeManagerPtr();
    return time != nullptr ? time->GetFixedDeltaTime() : 0.0f;
}

// The emission matrix of a burst: turned to look along the emitting particle's direction, at
// its position.
Matrix4x4f EventMatrix(const SubEmitterEvent& event)
{
    const float speed = Magnitude(event.velocity);
    const Vector3f d = speed > kMinimumDirectionSpeed ? event.velocity / speed : Vector3f::zero;
    Matrix3x3f orientation;
    // The up vector shifts with the direction: looking along z it is (0, 1, 0), looking along y it
    // is (0, 0, 1), at a right angle both times. If no rotation can be built, the burst keeps the
    // identity orientation.
    if (!LookRotationToMatrix(d, Vector3f(0.0f, std::fabs(d.z), 1.0f - std::fabs(d.z)), orientation))
        orientation.SetIdentity();
    Matrix4x4f matrix;
    matrix.SetPositionAndBasis(event.position, Vector3f(orientation.Get(0, 0), orientation.Get(1, 0), orientation.Get(2, 0)),
                               Vector3f(orientation.Get(0, 1), orientation.Get(1, 1), orientation.Get(2, 1)),
                               Vector3f(orientation.Get(0, 2), orientation.Get(1, 2), orientation.Get(2, 2)));
    return matrix;
}
}

void SubEmitterFrame::Release()
{
    // Swapping with an empty list gives the memory back, which clear() would not do.
    for (SubEmitterRecords& list : records)
        SubEmitterRecords().swap(list);
}

int BuildSubEmitterData(ParticleSystem& system)
{
    SubEmitterFrame& frame = system.GetSubEmitterFrame();
    const SubModule& sub = system.GetSubModule();
    int total = 0;
    for (const SubEmitterKind kind : {kSubEmitterBirth, kSubEmitterCollision, kSubEmitterDeath})
    {
        ParticleSystem* systems[SubModule::kPerKind] = {};
        const int count = sub.GetSubEmitters(kind, systems);
        SubEmitterRecords& list = frame.records[kind];
        // Refilled in the order GetSubEmitters returns, so a record's index is also the
        // sub-emitter's index there; EmitQueuedEvents depends on that match.
        list.clear();
        for (int i = 0; i < count; ++i)
        {
            ParticleSystem& target = *systems[i];
            SubEmitterData data;
            data.emission = target.GetEmissionModule();
            data.system = &target;
            if (kind == kSubEmitterBirth)
            {
                const ParticleSystemSettings& settings = target.GetSettings();
                data.startLifetime = target.GetInitialModule().startLifetime.GetScalar();
                data.startDelay = settings.startDelay;
                // The largest float lets the age test in UpdateBirth pass for as long as the
                // particle lives, and keeps the emission window from being cut.
                data.duration = settings.looping ? FLT_MAX : settings.lengthInSec;
            }
            list.push_back(std::move(data));
            ParticleSystemRuntime& runtime = target.GetRuntime();
            // These writes go to the target's runtime, not the emitting system's, so no job may be
            // working on the target meanwhile.
            runtime.stopEmitting = true;
            runtime.proceduralInvalidated = true;
            runtime.isSubEmitter = true;
        }
        total += count;
    }
    return total;
}

int EstimateStepParticles(const ParticleSystem& system, float dt, bool fixedStep)
{
    const ParticleSystemSettings& settings = system.GetSettings();
    const ParticleSystemRuntime& runtime = system.GetRuntime();
    const float step = GetStepSize(fixedStep, dt);
    int n = static_cast<int>(system.GetParticles().count());
    int s = 0;
    // Skips the loop when the fixed step is longer than the frame, and when the step is 0, which
    // would never use up the remaining time.
    if (step > 0.0f && step <= dt)
    {
        EmissionState state;
        float t0 = runtime.time;
        float remaining = dt;
        do
        {
            remaining -= step;
            float t1 = t0 + step;
            float chunk = step;
            if (settings.looping)
                t1 = std::fmod(t1, settings.lengthInSec);
            else if (t1 > settings.lengthInSec)
            {
                // The last window is shortened to the loop's end: from 4.99 with a step of 0.025
                // and a length of 5, the chunk is 0.01 s. Later windows are empty.
                t1 = settings.lengthInSec;
                chunk = t1 - t0;
            }
            int rateCount = 0;
            n += SystemEmitCount(system, state, rateCount, runtime.emitterVelocity, t0, t1, chunk);
            // n is the running particle count, with no deaths taken off, and s sums it over the
            // steps. With 10 live particles and two steps emitting 3 each, n is 13 then 16, s is
            // 29, and the result is 16 + 29 + 5 = 50.
            s += n;
            t0 = t1;
        } while (remaining >= step);
    }
    return n + s + 5;
}

int EmitFromParticle(ParticleSystem& system, const ParticleArrays& particles, EmissionState& state, SubEmitterKind kind, int index,
                     size_t particle, float t0, float dt, float length)
{
    const SubEmitterData& data = system.GetSubEmitterFrame().records[kind][index];
    SubEmitterEvent event;
    GetParticleWorldState(system, particles, particle, event.position, event.velocity);
    const float t1 = std::fmin(length, t0 + dt);
    // The caller's state is advanced even when nothing is emitted, so UpdateBirth can carry
    // fractions of a particle from step to step.
    event.count = EmitCount(state, event.rateCount, data.emission, event.velocity, t0, t1, dt, length);
    if (event.count == 0)
        return 0;
    event.state = state;
    event.kind = kind;
    event.subEmitterIndex = index;
    event.dt = dt;
    event.t0 = t0;
    ParticleSystemRuntime& runtime = system.GetRuntime();
    // The size test keeps the queue within the capacity set for it while in a job. The returned
    // count is the burst's even if the queue was full.
    if (!runtime.inJob)
        EmitFromEvent(*data.system, event, true);
    else if (runtime.subEmitterEvents.size() < runtime.subEmitterEventCapacity)
        runtime.subEmitterEvents.push_back(event);
    return event.count;
}

void EmitBurstsFromParticle(ParticleSystem& system, const ParticleArrays& particles, SubEmitterKind kind, size_t particle)
{
    const size_t count = system.GetSubEmitterFrame().records[kind].size();
    for (size_t k = 0; k < count; ++k)
    {
        // A fresh state for each record keeps one sub-emitter's count from affecting the next.
        EmissionState state;
        EmitFromParticle(system, particles, state, kind, static_cast<int>(k), particle, 0.0f, kBurstStep, kBurstLength);
    }
}

void EmitQueuedEvents(ParticleSystem& system)
{
    ParticleSystemRuntime& runtime = system.GetRuntime();
    const SubModule& sub = system.GetSubModule();
    for (const SubEmitterEvent& event : runtime.subEmitterEvents)
    {
        ParticleSystem* systems[SubModule::kPerKind] = {};
        const int count = sub.GetSubEmitters(event.kind, systems);
        // The targets are looked up again through the module, so an index beyond the present count
        // is skipped.
        if (event.subEmitterIndex < count)
            EmitFromEvent(*systems[event.subEmitterIndex], event, false);
    }
    runtime.subEmitterEvents.clear();
}

void EmitFromEvent(ParticleSystem& target, const SubEmitterEvent& event, bool intoStaged)
{
    if (event.count < 1)
        return;
    const ParticleSystemSettings& settings = target.GetSettings();
    const ParticleSystemRuntime& runtime = target.GetRuntime();
    SpawnOrigin origin{event.state, event.velocity, EventMatrix(event)};
    if (settings.moveWithTransform)
    {
        // The event is in world space; a target that moves with its transform stores local
        // particles, so both matrix and velocity are converted.
        Matrix4x4f local;
        Matrix4x4f::MultiplyAffine(runtime.worldToLocal, origin.matrix, local);
        origin.matrix = local;
        origin.emitterVelocity = runtime.worldToLocal.MultiplyVector3(event.velocity);
    }
    const float t = settings.looping ? std::fmod(event.t0, settings.lengthInSec) : event.t0;
    const float step = CatchUpStep();

    ParticleArrays& particles = intoStaged ? target.GetStagedParticles() : target.GetParticles();
    const size_t limit = static_cast<size_t>(std::max(target.GetInitialModule().maxNumParticles, 0));
    size_t from = particles.count();
    // At most the room left is filled: 95 particles, a burst of 10 and a limit of 100 spawn 5. If
    // the set already holds more than the limit, the resize cuts it down to it, and from is pulled
    // back so that it never lies past the end.
    const size_t to = std::min(from + static_cast<size_t>(event.count), limit);
    particles.resize(to);
    from = std::min(from, to);
    SpawnParticlesInto(target, particles, origin, from, t, event.dt, event.rateCount, 0);
    if (from == 0)
        target.StartForScriptEmit();
    // The step test also protects the loop below, which would never end with a step of 0.
    if (intoStaged || !(step > kMinimumCatchUpStep))
        return;
    // Only the burst's own particles, from from on, are moved. An age of 0.07 s with a step of
    // 0.02 s runs three steps and leaves 0.01 s out.
    for (float age = event.age; age >= step; age -= step)
        SimulateRange(target, from, step);
}
