/*
 * Sets up new particles and opens each simulation step for the living ones. InitializeParticles
 * fills slots that already exist, while InitializeBatch grows the arrays by one slot per surviving
 * particle; both go through SetStartValues and then write startLifetime and seed themselves. They
 * share m_Random, so their results depend on Reseed and on the order of the calls after it. Update
 * has to run before the modules that add to moduleVelocity or angularVelocity, because it clears
 * both.
 */
#include "Runtime/Particles/Modules/InitialModule.h"

#include <bit>
#include <cmath>

#include "Runtime/BaseClasses/ModuleInterfaces.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Particles/Data/ParticleArrays.h"
#include "Runtime/Particles/Data/ParticleRandom.h"
#include "Runtime/Particles/Data/ParticleSystemState.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
uint32_t s_ParticleSystemSeedCounter = 0;

// A gravity step shorter than this (squared) is not added.
const float kMinimumGravityStepSqr = std::bit_cast<float>(0x322BCC76u);

// The shortest start lifetime a script's setting keeps, in seconds.
constexpr float kMinimumStartLifetime = 0.05f;
}

uint32_t NextParticleSystemSeed()
{
    // Raised before it is returned, so the first value handed out is 1 and not 0, which the
    // settings use for "no seed chosen".
    return ++s_ParticleSystemSeedCounter;
}

void InitialModule::Reseed(const ParticleSystemSettings& settings)
{
    const uint32_t seed = settings.randomSeed != 0 ? settings.randomSeed : NextParticleSystemSeed();
    m_Random.SetSeed(seed);
}

// The one draw drives colour, size and rotation, and the callers take the lifetime from it too, so
// a particle's random start values are tied to each other.
void InitialModule::SetStartValues(ParticleArrays& particles, size_t i, const Matrix4x4f& emitMatrix, uint32_t draw, float t,
                                   float lifetime) const
{
    const float r = Rand::ToFloat(draw);
    particles.color[i] = startColor.Evaluate(t, GradientRandomByte(draw));
    particles.position[i] = emitMatrix.GetPosition();
    // Only the emitter's z axis; startSpeed is not applied here.
    particles.velocity[i] = emitMatrix.GetAxisZ();
    particles.moduleVelocity[i] = Vector3f::zero;
    particles.lifetime[i] = lifetime;
    particles.size[i] = std::fmax(startSize.Evaluate(t, r), 0.0f);
    particles.rotation[i] = startRotation.Evaluate(t, r);
    if (particles.usesAngularVelocity())
        particles.angularVelocity[i] = 0.0f;
    if (particles.usesRotationAxis())
        particles.rotationAxis[i] = Vector3f(0.0f, 0.0f, 1.0f);
    for (int k = 0; k < particles.birthAccumulatorCount(); ++k)
        particles.birthAccumulator[k][i] = 0.0f;
}

void InitialModule::InitializeParticles(const ParticleSystemSettings& settings, ParticleArrays& particles, const Matrix4x4f& emitMatrix,
                                        size_t first, float emissionTime)
{
    const float t = emissionTime / settings.lengthInSec;
    for (size_t i = first; i < particles.count(); ++i)
    {
        const uint32_t draw = m_Random.Get();
        const float lifetime = std::fmax(startLifetime.Evaluate(t, Rand::ToFloat(draw)), 0.0f);
        SetStartValues(particles, i, emitMatrix, draw, t, lifetime);
        particles.startLifetime[i] = lifetime;
        // The second draw comes after the start values; changing the order would change every
        // later particle of a given seed.
        particles.seed[i] = m_Random.Get();
    }
}

void InitialModule::InitializeBatch(const ParticleSystemSettings& settings, const ParticleSystemRuntime& runtime,
                                    ParticleArrays& particles, const EmissionBatch& batch)
{
    Matrix4x4f emitMatrix;
    // Particles that move with the transform are stored in its local space, so they start at the
    // identity; the others start in world space.
    if (settings.moveWithTransform)
        emitMatrix.SetIdentity();
    else
        emitMatrix = runtime.localToWorld;
    const float t = batch.emissionTime / settings.lengthInSec;
    for (int k = 0; k < batch.count; ++k)
    {
        const uint32_t draw = m_Random.Get();
        const float lifetime = std::fmax(startLifetime.Evaluate(t, Rand::ToFloat(draw)), 0.0f);
        // With lifetime 1, firstAge 0.1, spacingInterval 0.25 and spacingOffset 0.5, k = 3 is
        // spaced by 0.875 and keeps 0.025 seconds, while k = 4 is spaced by 1.125 and is skipped.
        const float spacing = k < batch.spacedCount ? batch.spacingInterval * (batch.spacingOffset + static_cast<float>(k)) : 0.0f;
        const float remaining = lifetime - batch.firstAge - spacing;
        if (remaining < 0.0f)
            continue;
        const size_t i = particles.count();
        particles.resize(i + 1);
        SetStartValues(particles, i, emitMatrix, draw, t, remaining);
        // The full lifetime, whereas lifetime[i] holds only what remains after the age at
        // emission.
        particles.startLifetime[i] = lifetime;
        particles.seed[i] = m_Random.Get();
    }
}

Vector3f InitialModule::GetGravity(const ParticleSystemSettings& settings, const ParticleSystemRuntime& runtime) const
{
    // A job reads the scene's gravity as the system's preparation took it.
    Vector3f scene = runtime.sceneGravity;
    // Outside a job the physics seam is asked directly, and the cached value is replaced.
    if (!runtime.inJob)
    {
        IPhysics* const physics = Seams::Get<IPhysics>();
        if (physics == nullptr)
            return Vector3f::zero;
        scene = physics->GetGravity();
    }
    const Vector3f gravity = scene * gravityModifier;
    if (!settings.moveWithTransform)
        return gravity;
    Matrix4x4f worldToLocal;
    Matrix4x4f::InvertAffine(runtime.localToWorld, worldToLocal);
    // Gravity is a direction, so it is transformed as a vector, without the translation.
    return worldToLocal.MultiplyVector3(gravity);
}

void InitialModule::Update(const ParticleSystemSettings& settings, const ParticleSystemRuntime& runtime, ParticleArrays& particles,
                           size_t from, size_t to, float dt) const
{
    const Vector3f step = GetGravity(settings, runtime) * dt;
    if (!(SqrMagnitude(step) < kMinimumGravityStepSqr))
    {
        for (size_t i = from; i < to; ++i)
            particles.velocity[i] = particles.velocity[i] + step;
    }
    // Runs even when the gravity step was skipped, since last step's contributions must go in
    // either case.
    for (size_t i = from; i < to; ++i)
        particles.moduleVelocity[i] = Vector3f::zero;
    if (particles.usesAngularVelocity())
    {
        for (size_t i = from; i < to; ++i)
            particles.angularVelocity[i] = 0.0f;
    }
}

void InitialModule::CheckConsistency()
{
    startLifetime.SetScalar(ClampSetting(startLifetime.GetScalar(), kMinimumStartLifetime, 100000.0f));
    startSize.SetScalar(AtLeastSetting(startSize.GetScalar(), 0.0f));
    maxNumParticles = maxNumParticles < 0 ? 0 : maxNumParticles;
}
