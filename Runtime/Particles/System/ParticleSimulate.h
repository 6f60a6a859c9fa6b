#pragma once

class ParticleSystem;

// Simulating a system ahead in one call: only the last stretch of time that still decides the
// result (the longest particle life, sub-emitter chains included) is stepped, in fixed steps,
// after pre-rolling the emission over the skipped time.

// Steps the system by dt on the calling thread: preparation, update and finish.
void UpdateImmediate(ParticleSystem& system, float dt, bool fixedStep);

// The window to step for a simulation of t seconds from a restart, with the playback time and
// the emission accumulator set for its start; false when nothing would be alive or when float
// time cannot resolve the steps (logged).
bool ComputeSimulationWindow(ParticleSystem& system, float& window, float t);

// The longest chain of sub-emitter lifetimes below the system, starting from lifetime seconds;
// a system already on the chain is not followed again, so cycles in the data end.
float MaxSubEmitterLifetime(const ParticleSystem& system, float lifetime);

// Whether every enabled module could be integrated in closed form (recomputed after each read).
bool ComputeProceduralEligible(const ParticleSystem& system);
// Eligible, not invalidated by scripts, and not drawn as stretched quads.
bool IsProceduralAllowed(const ParticleSystem& system);

// A looping system set to prewarm simulates a restart of no time; others do nothing.
void Prewarm(ParticleSystem& system);
