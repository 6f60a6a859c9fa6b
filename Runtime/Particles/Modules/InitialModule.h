#pragma once

#include <cstddef>
#include <type_traits>

#include "Runtime/Math/Random.h"
#include "Runtime/Particles/Curves/MinMaxCurve.h"
#include "Runtime/Particles/Curves/MinMaxGradient.h"
#include "Runtime/Particles/Modules/ParticleSystemModule.h"

class Matrix4x4f;
class ParticleArrays;
class RemapPPtrTransfer;
struct EmissionBatch;
struct ParticleSystemRuntime;
struct ParticleSystemSettings;

// The start values of new particles, always on whatever its switch says: lifetime, speed,
// colour, size and rotation at birth, the share of gravity and of the emitter's velocity, and the
// particle limit. It gives every particle its seed, and at the start of every step adds gravity
// and clears what the other modules contribute.
class InitialModule : public ParticleSystemModule
{
public:
    InitialModule() : ParticleSystemModule(true) {}
    static const char* GetTypeString() { return "InitialModule"; }

    // The settings' seed, or the next value of the systems' seed counter when it is 0.
    void Reseed(const ParticleSystemSettings& settings);
    // Start values of the particles from first to the end of the arrays, emitted at a time in
    // seconds into the loop: two draws of the module's generator each.
    void InitializeParticles(const ParticleSystemSettings& settings, ParticleArrays& particles, const Matrix4x4f& emitMatrix,
                             size_t first, float emissionTime);
    // Appends the batch's particles that are still alive; one draw for a particle not made.
    void InitializeBatch(const ParticleSystemSettings& settings, const ParticleSystemRuntime& runtime, ParticleArrays& particles,
                         const EmissionBatch& batch);
    // Gravity in the simulation's space, in units per second squared; zero without physics.
    Vector3f GetGravity(const ParticleSystemSettings& settings, const ParticleSystemRuntime& runtime) const;
    // The step's first pass over [from, to): gravity into the velocities, and the module
    // velocities (and angular velocities) cleared.
    void Update(const ParticleSystemSettings& settings, const ParticleSystemRuntime& runtime, ParticleArrays& particles,
                size_t from, size_t to, float dt) const;
    // startLifetime's scalar to [0.05, 100000], startSize's at least 0, both rebuilt; a negative
    // particle limit becomes 0.
    void CheckConsistency();

    Rand& GetRandom() { return m_Random; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        if constexpr (!std::is_same_v<TransferFunction, RemapPPtrTransfer>)
            m_Enabled = true;
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(startLifetime, "startLifetime");
        transfer.Transfer(startSpeed, "startSpeed");
        transfer.Transfer(startColor, "startColor");
        transfer.Transfer(startSize, "startSize");
        transfer.Transfer(startRotation, "startRotation");
        transfer.Transfer(gravityModifier, "gravityModifier");
        transfer.Transfer(inheritVelocity, "inheritVelocity");
        transfer.Transfer(maxNumParticles, "maxNumParticles");
    }

    MinMaxCurve startLifetime;  // seconds
    MinMaxCurve startSpeed;     // units per second
    MinMaxGradient startColor;
    MinMaxCurve startSize;      // units
    MinMaxCurve startRotation;  // radians
    float gravityModifier = 0.0f;  // a factor of the scene's gravity, no unit
    float inheritVelocity = 0.0f;  // a factor of the emitter's velocity, no unit
    int maxNumParticles = 1000;

private:
    void SetStartValues(ParticleArrays& particles, size_t i, const Matrix4x4f& emitMatrix, uint32_t draw, float t,
                        float lifetime) const;

    Rand m_Random;
};

// The seed counter the systems with seed 0 draw from; its first value is 1. Main thread only.
uint32_t NextParticleSystemSeed();
