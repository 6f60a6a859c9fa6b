#pragma once

#include <cstddef>
#include <vector>

#include "Runtime/Particles/Modules/EmissionModule.h"
#include "Runtime/Particles/System/SubModule.h"
#include "Runtime/Allocator/STLAllocator.h"

class ParticleArrays;
class ParticleSystem;
struct EmissionState;
struct SubEmitterEvent;

// The emitting system's side of sub-emitters: every frame it copies each sub-emitter's emission
// data, so that its job never reads another system; bursts made inside the job are queued and
// emitted into their sub-emitters when the system finishes, on the main thread.

// The most bursts one system queues in a frame.
inline constexpr size_t kMaxQueuedSubEmitterEvents = 1024;

// One sub-emitter's emission data for one frame.
struct SubEmitterData
{
    EmissionModule emission;
    // Birth sub-emitters only (0 for the other kinds): the start lifetime's scalar (seconds),
    // the start delay (seconds) and the loop's length (seconds; the largest float when looping).
    float startLifetime = 0.0f;
    float startDelay = 0.0f;
    float duration = 0.0f;
    ParticleSystem* system = nullptr;
};

// One kind's records. Each holds its own copy of the emission curves' keys: the list copies
// and destroys them by their constructors.
using SubEmitterRecords = std::vector<SubEmitterData, stl_allocator<SubEmitterData, kMemTempAlloc>>;

// The frame's records, one list per kind.
struct SubEmitterFrame
{
    SubEmitterRecords records[kSubEmitterKindCount];

    void Release();
};

// The records of the system's resolving sub-emitters; each of them is marked as a sub-emitter
// (it no longer emits by itself and refuses play). Returns the number of records.
int BuildSubEmitterData(ParticleSystem& system);
// An upper estimate of the particles the system may hold over a frame of dt seconds, which sizes
// the queue of bursts. The system's own emission state is left unchanged.
int EstimateStepParticles(const ParticleSystem& system, float dt, bool fixedStep);
// Counts a burst of record index of the kind at the particle, for t0 to min(length, t0 + dt),
// with the given state. Outside a job the burst goes at once into the sub-emitter's staged
// particles; inside one it is queued (or dropped when the queue is full). Returns the count.
int EmitFromParticle(ParticleSystem& system, const ParticleArrays& particles, EmissionState& state, SubEmitterKind kind, int index,
                     size_t particle, float t0, float dt, float length);
// The bursts of every record of the kind at the particle at time 0 of a fresh state: the
// collision and death sub-emitters.
void EmitBurstsFromParticle(ParticleSystem& system, const ParticleArrays& particles, SubEmitterKind kind, size_t particle);
// The queued bursts into their sub-emitters' live particles; the queue is emptied.
void EmitQueuedEvents(ParticleSystem& system);
// The event's particles into the target's staged or live particles, turned along the emitting
// particle's direction; queued bursts are then simulated forward by their age in fixed steps.
void EmitFromEvent(ParticleSystem& target, const SubEmitterEvent& event, bool intoStaged);
