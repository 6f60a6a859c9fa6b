/*
 * Resolves the sub-emitter slots of each kind and drives the birth sub-emitters as their particles
 * age. GetSubEmitters supplies the order that the frame's records follow. UpdateBirth reads those
 * records instead of the slots, so they must have been built before it runs.
 */
#include "Runtime/Particles/System/SubModule.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Particles/Data/ParticleArrays.h"
#include "Runtime/Particles/System/ParticleSystem.h"
#include "Runtime/Particles/System/SubEmitterEmission.h"

int SubModule::CountSubEmitters(SubEmitterKind kind) const
{
    ParticleSystem* systems[kPerKind] = {};
    return GetSubEmitters(kind, systems);
}

int SubModule::GetSubEmitters(SubEmitterKind kind, ParticleSystem* out[kPerKind]) const
{
    const PPtr<ParticleSystem>* slots[kPerKind];
    switch (kind)
    {
    case kSubEmitterBirth:
        slots[0] = &subEmitterBirth;
        slots[1] = &subEmitterBirth1;
        break;
    case kSubEmitterCollision:
        slots[0] = &subEmitterCollision;
        slots[1] = &subEmitterCollision1;
        break;
    case kSubEmitterDeath:
        slots[0] = &subEmitterDeath;
        slots[1] = &subEmitterDeath1;
        break;
    default:
        return 0;
    }
    int count = 0;
    // Empty slots leave no gap: if only the second is set, its system gets index 0.
    for (const PPtr<ParticleSystem>* slot : slots)
    {
        ParticleSystem* const system = *slot;
        if (system != nullptr)
            out[count++] = system;
    }
    return count;
}

void SubModule::UpdateBirth(ParticleSystem& system, ParticleArrays& particles, size_t first, size_t end, float dt) const
{
    const SubEmitterRecords& records = system.GetSubEmitterFrame().records[kSubEmitterBirth];
    const int count = std::min(static_cast<int>(records.size()), particles.birthAccumulatorCount());
    for (int k = 0; k < count; ++k)
    {
        const SubEmitterData& record = records[k];
        for (size_t i = first; i < end; ++i)
        {
            // The particle has already been aged by this step, so dt is taken off to get its age
            // at the step's start. Start lifetime 5, lifetime 3.975 and dt 0.025 give 1.0; a delay
            // of 0.4 makes it 0.6.
            const float age = std::fmax(0.0f, particles.startLifetime[i] - particles.lifetime[i] - dt) - record.startDelay;
            if (!(age >= 0.0f && age < record.duration))
                continue;
            EmissionState state;
            state.accumulator = particles.birthAccumulator[k][i];
            EmitFromParticle(system, particles, state, kSubEmitterBirth, k, i, age, dt, record.duration);
            // Each particle keeps its own accumulator per sub-emitter, so low rates still add up
            // over several steps.
            particles.birthAccumulator[k][i] = state.accumulator;
        }
    }
}
