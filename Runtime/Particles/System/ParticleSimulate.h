#pragma once

#include "Runtime/Math/Vector3.h"
#include "Runtime/Particles/System/ParticleSystemUpdate.h"

class ParticleSystem;
struct ParticleSystemRuntime;

// Simulating a system ahead in one call: only the last stretch of time that still decides the
// result (the longest particle life, sub-emitter chains included) is stepped, in fixed steps,
// after pre-rolling the emission over the skipped time. A system whose every enabled module can
// be integrated in closed form takes the procedural path: its steps only record one emission
// batch per step that emits, and the particles are regenerated from the batches at the end.

// Steps the system by dt on the calling thread: preparation, update and finish.
void UpdateImmediate(ParticleSystem& system, float dt, bool fixedStep, ParticleUpdatePath path = ParticleUpdatePath::kStepped);

// The window to step for a simulation of t seconds from a restart, with the playback time and
// the emission accumulator set for its start; false when nothing would be alive or when float
// time cannot resolve the steps (logged).
bool ComputeSimulationWindow(ParticleSystem& system, float& window, float t);

// The longest chain of sub-emitter lifetimes below the system, starting from lifetime seconds;
// a system already on the chain is not followed again, so cycles in the data end.
float MaxSubEmitterLifetime(const ParticleSystem& system, float lifetime);

// Whether every enabled module could be integrated in closed form (recomputed after each read;
// the path is allowed only while the modules still are).
bool ComputeProceduralEligible(const ParticleSystem& system);
// Eligible, not invalidated by scripts, and not drawn as stretched quads (the renderer as it is
// now: main thread).
bool IsProceduralAllowed(const ParticleSystem& system);
// The same from the renderer's mode as the system's preparation took it (inside a job).
bool IsProceduralAllowedAsPrepared(const ParticleSystem& system);

// The procedural step's emission: a batch of count particles (rateCount of them spread by the
// rate) born at t seconds into the loop in a step of dt seconds, with the emission state as the
// count left it. The batch is cut to the room the particle limit leaves beside the batches
// already recorded; nothing is recorded without room.
void RecordEmissionBatch(ParticleSystem& system, float t, float dt, int rateCount, int count);
// Every batch ages by a step of step seconds.
void AgeEmissionBatches(ParticleSystemRuntime& runtime, float step);
// The live particles anew from the batches: those still alive, each at its age in closed form
// (gravity, then the rotation, velocity and force modules); batches that gave no particle are
// dropped.
void RegenerateProcedural(ParticleSystem& system);
// The analytic box of an eligible system: every place a particle can reach in a start lifetime
// from the emitter's shape, at its start speeds, under gravity and the velocity and force
// modules; without the size margin.
void ComputeAnalyticBounds(const ParticleSystem& system, Vector3f& minimum, Vector3f& maximum);

// A looping system set to prewarm simulates a restart of no time; others do nothing.
void Prewarm(ParticleSystem& system);
