#pragma once

#include <cstddef>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"

class ParticleArrays;
class ParticleSystem;
struct EmissionState;

// Where new particles start: the rate's spacing of the step that counted them, the emitter's
// velocity (units per second) and the emission matrix.
struct SpawnOrigin
{
    const EmissionState& state;
    Vector3f emitterVelocity;
    Matrix4x4f matrix;
};

// The particles the system's emission module makes in a step from t0 to t1; 0 while the module
// is off.
int SystemEmitCount(const ParticleSystem& system, EmissionState& state, int& rateCount, const Vector3f& emitterVelocity, float t0,
                    float t1, float dt);

// Makes amount particles (fewer at the particle limit) emitted at t seconds into the loop, in
// a step of dt seconds followed by remainingSteps more: rate-born particles (the first
// rateCount) are spread over the step and simulated forward by their share of it, burst-born
// ones start at the step's end.
void SpawnParticles(ParticleSystem& system, float t, float dt, int rateCount, int amount, int remainingSteps);
// The start state of particles [from, count) of one of the system's particle sets (already
// resized), emitted t seconds into the loop from the origin, and their share of the step.
void SpawnParticlesInto(ParticleSystem& system, ParticleArrays& particles, const SpawnOrigin& origin, size_t from, float t, float dt,
                        int rateCount, int remainingSteps);
