#pragma once

#include <cstddef>

class ParticleArrays;
class ParticleSystem;
struct ParticleSystemRuntime;
struct ParticleSystemSettings;

// One system's update: a frame's time is cut into equal steps of at most 0.03 s, each advancing
// the playback time, simulating the particles through the modules and emitting. The modules
// are called directly, in a fixed order, while enabled (the initial module always).

// The step for a frame of dt seconds: the time manager's fixed step when fixedStep is set,
// else dt cut into equal steps of at most 0.03 s.
float GetStepSize(bool fixedStep, float dt);

// The most steps one frame's update runs: 300 s of simulation at the longest step. More only
// comes from playback speeds no frame needs, and once the time exceeds 2^24 steps subtracting a
// step no longer changes it.
inline constexpr int kMaxStepsPerFrameUpdate = 10000;

// How an update moves the particles: stepping them through the modules, or recording emission
// batches and regenerating the particles from them in closed form at the end (the procedural
// path, for systems that allow it).
enum class ParticleUpdatePath
{
    kStepped,
    kProcedural
};

// The frame's update of dt seconds (times the playback speed), then the bounds. A step below
// 0.00001 s does nothing and leaves the bounds. A frame update (not fixedStep) runs at most
// 10,000 steps and keeps the time it dropped beyond them for its finish to tell; a one-call
// simulation (fixedStep) runs every step.
void UpdateSystem(ParticleSystem& system, float dt, bool fixedStep, int raycastBudget,
                  ParticleUpdatePath path = ParticleUpdatePath::kStepped);
// The accumulated time, first paying the start delay, in steps of step seconds; capped, at most
// 10,000 of them.
void UpdateStepped(ParticleSystem& system, float step, ParticleUpdatePath path = ParticleUpdatePath::kStepped,
                   bool capped = true);
// Advances the playback time and ages the queued sub-emitter bursts; a looping system wraps
// once per step, another stops at its end.
void AdvanceTime(ParticleSystemRuntime& runtime, const ParticleSystemSettings& settings, float step);

// The per-particle module pass over [from, to) of one of the system's particle sets for dt
// seconds.
void ModulePass(ParticleSystem& system, ParticleArrays& particles, size_t from, size_t to, float dt);
// Ages the particles from from on, removes the dead, then moves and turns the survivors.
void IntegrateAndKill(ParticleSystem& system, size_t from, float dt);
// The module pass from from to the end, then aging and moving, then the post pass.
void SimulateRange(ParticleSystem& system, size_t from, float dt);
// After moving: the birth sub-emitters and the collisions of the particles from from on.
void PostPass(ParticleSystem& system, size_t from, float dt);
// The death sub-emitters burst at particle index, then the last particle takes its slot.
void RemoveParticle(ParticleSystem& system, ParticleArrays& particles, size_t index);
// The staged particles join the live ones; the staging set is emptied.
void AppendStagedParticles(ParticleSystem& system);

// The box of the particles grown by the size margin; the zero box without particles. A system
// that allows the procedural path gets its analytic box instead. The renderer is read as the
// system's preparation took it.
void ComputeBounds(ParticleSystem& system);
