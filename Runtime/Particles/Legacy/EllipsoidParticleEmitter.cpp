/*
 * Places and launches newly emitted legacy particles in an ellipsoidal shell. SetupNewParticles
 * works from firstIndex to the end of the array and leaves earlier particles alone; each new one
 * gets its energy, its place and then its velocity. All emitters of this class draw from one
 * static generator, which a level-load callback, registered from InitializeClass to CleanupClass,
 * puts back to its fixed seed.
 */
#include "Runtime/Particles/Legacy/EllipsoidParticleEmitter.h"

#include <cmath>

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/GlobalCallbacks.h"
#include "Runtime/Serialize/Transfer/SettingsMetaFlags.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Settings/TimeManager.h"

namespace
{
constexpr uint32_t kEllipsoidSeed = 3;

Rand& EllipsoidRand()
{
    static Rand rand(kEllipsoidSeed);
    return rand;
}

// The direction normalized, or zero when it is not longer than 0.00001.
Vector3f TangentDirection(const Vector3f& direction)
{
    const float length = Magnitude(direction);
    // The threshold avoids dividing by a length near zero, so a particle at the very centre gets
    // no tangent velocity.
    return length > 0.00001f ? direction / length : Vector3f::zero;
}
}

EllipsoidParticleEmitter::EllipsoidParticleEmitter(MemLabelId label, ObjectCreationMode mode) : Super(label, mode)
{
}

EllipsoidParticleEmitter::~EllipsoidParticleEmitter() = default;

template<class TransferFunction>
void EllipsoidParticleEmitter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Align();
    transfer.Transfer(m_Ellipsoid, "m_Ellipsoid", kMetaFlagEditableSetting);
    transfer.Transfer(m_MinEmitterRange, "m_MinEmitterRange");
}

IMPLEMENT_OBJECT_SERIALIZE(EllipsoidParticleEmitter)

void EllipsoidParticleEmitter::InitializeClass()
{
    GetGlobalCallbacks().didLoadLevel.Register(&EllipsoidParticleEmitter::ResetRandom);
}

void EllipsoidParticleEmitter::CleanupClass()
{
    GetGlobalCallbacks().didLoadLevel.Unregister(&EllipsoidParticleEmitter::ResetRandom);
}

void EllipsoidParticleEmitter::ResetRandom()
{
    EllipsoidRand().SetSeed(kEllipsoidSeed);
}

void EllipsoidParticleEmitter::SetupNewParticles(ParticleArray& particles, const Vector3f& velocity, const Matrix3x3f& rotation,
                                                 size_t firstIndex)
{
    Rand& rand = EllipsoidRand();
    const TimeManager* const time = GetTimeManagerPtr();
    const float dt = time != nullptr ? time->GetDeltaTime() : 0.0f;
    const Vector3f tangent = GetSettings().tangentVelocity;
    for (size_t i = firstIndex; i < particles.size(); ++i)
    {
        Particle& particle = particles[i];
        InitializeEnergy(rand, particle, dt);
        SpreadAlongPath(rand, particle, velocity, dt);
        // With half-extents (2, 1, 1) and a minimum range of 0.5, offsets along x lie 1 to 2 from
        // the centre. p stays in the emitter's unrotated axes because the tangent directions below
        // are derived from it.
        const Vector3f p = SampleUnitBall(rand, m_MinEmitterRange, 1.0f).Scaled(m_Ellipsoid);
        particle.position += rotation.MultiplyVector3(p);
        // This assigns, so it must come before the random and tangent velocities, which are added
        // on top.
        particle.velocity = velocity;
        AddRandomVelocity(rand, particle, rotation);
        FinishParticle(rand, particle);
        // d1 is level and at right angles to p: for p = (0, 0, 2) it is (1, 0, 0), while d3,
        // straight out from the centre, is (0, 0, 1).
        const Vector3f d1 = TangentDirection(Vector3f(p.z, 0.0f, -p.x));
        const Vector3f d2 = TangentDirection(Vector3f(p.x, 0.0f, -p.y));
        const Vector3f d3 = TangentDirection(p);
        particle.velocity += rotation.MultiplyVector3(d1 * tangent.x) + rotation.MultiplyVector3(d2 * tangent.y) +
                             rotation.MultiplyVector3(d3 * tangent.z);
        GetInfo().ExtendBounds(particle.position);
    }
}

void RegisterEllipsoidParticleEmitterClass()
{
    RegisterClassImplementation<EllipsoidParticleEmitter>(&EllipsoidParticleEmitter::InitializeClass, nullptr,
                                                          &EllipsoidParticleEmitter::CleanupClass);
}
