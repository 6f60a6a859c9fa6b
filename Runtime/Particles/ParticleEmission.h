#pragma once

#include "Runtime/Math/Vector3.h"

class ParticleSystem;
struct EmissionState;

// The particles the system's emission module makes in a step from t0 to t1; 0 while the module
// is off.
int SystemEmitCount(const ParticleSystem& system, EmissionState& state, int& rateCount, const Vector3f& emitterVelocity, float t0,
                    float t1, float dt);

// Makes amount particles (fewer at the particle limit) emitted at t seconds into the loop, in
// a step of dt seconds followed by remainingSteps more: rate-born particles (the first
// rateCount) are spread over the step and simulated forward by their share of it, burst-born
// ones start at the step's end.
void SpawnParticles(ParticleSystem& system, float t, float dt, int rateCount, int amount, int remainingSteps);
