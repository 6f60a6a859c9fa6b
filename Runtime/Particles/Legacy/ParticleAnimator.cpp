/*
 * Ages the particles of an emitter by one step and applies colour, damping, forces, turning,
 * movement and growth to them. The emitter calls AnimateParticles after adding the frame's new
 * particles; it handles the empty array, including self-destruction, and otherwise lets
 * StepParticles rebuild the bounds while it moves the survivors. The autodestruct state goes from
 * armed to had-particles at the first non-empty call, and IsReadyToDestroy reads it together with
 * the emission flags the emitter wrote into the info.
 */
#include "Runtime/Particles/Legacy/ParticleAnimator.h"

#include <cmath>

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/GlobalCallbacks.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Random.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/Transfer/SettingsMetaFlags.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace
{
constexpr uint32_t kAnimatorSeed = 2;
// A spent emitter's game object goes at once.
constexpr float kDestroyDelay = -100.0f;
// Just below 4, so the whole part of a key position is at most 3 and the key indices 4 - k and 3 -
// k stay within 0 to 4.
constexpr float kMaxKeyPosition = 4.0f - 0.00001f;
const char* const kColorKeyNames[ParticleAnimator::kColorKeys] = {"colorAnimation[0]", "colorAnimation[1]", "colorAnimation[2]",
                                                                  "colorAnimation[3]", "colorAnimation[4]"};

Rand& AnimatorRand()
{
    static Rand rand(kAnimatorSeed);
    return rand;
}
}

ColorRGBA32 BlendPackedColor(ColorRGBA32 c0, ColorRGBA32 c1, uint32_t w)
{
    const uint32_t a = c0.GetUInt32();
    const uint32_t b = c1.GetUInt32();
    // The channels are split into two pairs with a free byte above each, so one multiplication
    // serves two channels. Differences wrap modulo 2^32; a falling channel borrows from its
    // neighbour, and adding the start value pays that back. Going from 10 to 180 with w = 128
    // gives 10 + (170 * 128 >> 8) = 95.
    const uint32_t rb0 = a & 0x00FF00FFu;
    const uint32_t ga0 = a & 0xFF00FF00u;
    const uint32_t drb = (b & 0x00FF00FFu) - rb0;
    const uint32_t dga = ((b >> 8) & 0x00FF00FFu) - (ga0 >> 8);
    // The second pair's differences were shifted down by 8 beforehand, so the product with w
    // already lies in the right bytes and needs no shift. The masks drop the fractions.
    return ColorRGBA32(((rb0 + ((w * drb) >> 8)) & 0x00FF00FFu) | ((ga0 + w * dga) & 0xFF00FF00u));
}

ParticleAnimator::ParticleAnimator(MemLabelId label, ObjectCreationMode mode)
    : Super(label, mode),
      m_ColorAnimation{ColorRGBA32(255, 255, 255, 10), ColorRGBA32(255, 255, 255, 180), ColorRGBA32(255, 255, 255, 255),
                       ColorRGBA32(255, 255, 255, 180), ColorRGBA32(255, 255, 255, 10)}
{
}

ParticleAnimator::~ParticleAnimator() = default;

template<class TransferFunction>
void ParticleAnimator::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(doesAnimateColor, "Does Animate Color?");
    transfer.Align();
    for (int i = 0; i < kColorKeys; ++i)
        transfer.Transfer(m_ColorAnimation[i], kColorKeyNames[i], kMetaFlagEditableSetting);
    transfer.Transfer(worldRotationAxis, "worldRotationAxis");
    transfer.Transfer(localRotationAxis, "localRotationAxis");
    transfer.Transfer(sizeGrow, "sizeGrow", kMetaFlagEditableSetting);
    transfer.Transfer(rndForce, "rndForce", kMetaFlagEditableSetting);
    transfer.Transfer(force, "force", kMetaFlagEditableSetting);
    transfer.Transfer(damping, "damping", kMetaFlagEditableSetting);
    transfer.Transfer(stopSimulation, "stopSimulation", kMetaFlagHidden);
    // Only on or off is stored. Reading "on" arms an animator that was off but keeps the
    // had-particles state of one that has already seen particles.
    bool autodestruct = m_Autodestruct != kAutodestructOff;
    transfer.Transfer(autodestruct, "autodestruct");
    if (transfer.IsReading())
        m_Autodestruct = !autodestruct ? kAutodestructOff : (m_Autodestruct == kAutodestructOff ? kAutodestructArmed : m_Autodestruct);
    damping = damping < 0.0f ? 0.0f : (damping > 1.0f ? 1.0f : damping);
}

IMPLEMENT_OBJECT_SERIALIZE(ParticleAnimator)

void ParticleAnimator::InitializeClass()
{
    GetGlobalCallbacks().didLoadLevel.Register(&ParticleAnimator::ResetRandom);
}

void ParticleAnimator::CleanupClass()
{
    GetGlobalCallbacks().didLoadLevel.Unregister(&ParticleAnimator::ResetRandom);
}

void ParticleAnimator::ResetRandom()
{
    AnimatorRand().SetSeed(kAnimatorSeed);
}

void ParticleAnimator::GetColorKeys(ColorRGBAf keys[kColorKeys]) const
{
    for (int i = 0; i < kColorKeys; ++i)
    {
        const ColorRGBA32 c = m_ColorAnimation[i];
        keys[i] = ColorRGBAf(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
    }
}

// Keys read with GetColorKeys come back as the same bytes: 10 becomes 10/255, and 10/255 * 255 +
// 0.5 is cut to 10.
void ParticleAnimator::SetColorKeys(const ColorRGBAf keys[kColorKeys])
{
    for (int i = 0; i < kColorKeys; ++i)
        m_ColorAnimation[i] = ColorRGBA32(LegacyColorByte(keys[i].r), LegacyColorByte(keys[i].g), LegacyColorByte(keys[i].b),
                                          LegacyColorByte(keys[i].a));
}

bool ParticleAnimator::IsReadyToDestroy(const LegacyParticleInfo& info) const
{
    // Does not look at the particles; both callers ask only when the array is empty. An emitter
    // that is still emitting qualifies only once particles have been seen, which is how a one-shot
    // burst ends.
    return m_Autodestruct != kAutodestructOff && IsGameWorldPlaying() &&
           (m_Autodestruct == kAutodestructHadParticles || (info.hadEverEmitted && !info.isEmitting));
}

void ParticleAnimator::AnimateParticles(ParticleArray& particles, LegacyParticleInfo& info, float deltaTime)
{
    if (particles.empty())
    {
        if (IsReadyToDestroy(info))
            DestroyObjectDelayed(GetGameObject(), kDestroyDelay);
        return;
    }
    // Comes before the stopSimulation test, so particles count as seen even while the simulation
    // is stopped.
    if (m_Autodestruct == kAutodestructArmed)
        m_Autodestruct = kAutodestructHadParticles;
    if (stopSimulation)
        return;
    info.ResetBounds();
    StepParticles(particles, info, deltaTime);
    // The largest size after a full life of growth: 2 units with a growth of 0.5 over 3 seconds
    // give 2 * 1.5^3 = 6.75. With negative growth the size at birth is already the largest.
    float bound = info.maxEmitterParticleSize;
    if (sizeGrow >= 0.0f)
        bound *= std::pow(sizeGrow + 1.0f, info.maxEnergy);
    info.maxParticleSize = bound;
}

void ParticleAnimator::StepParticles(ParticleArray& particles, LegacyParticleInfo& info, float dt)
{
    const Vector3f forceStep = force * dt;
    const Transform* const transform = GetGameObject() != nullptr ? GetGameObject()->GetTransform() : nullptr;
    const Quaternionf rotation = transform != nullptr ? transform->GetRotation() : Quaternionf::identity();
    // Both axes are brought into the space the particles live in: the local one is turned to world
    // space, or the world one back into the emitter's space.
    const Vector3f axis = info.useWorldSpace ? worldRotationAxis + RotateVectorByQuat(rotation, localRotationAxis)
                                             : localRotationAxis + RotateVectorByQuat(Conjugate(rotation), worldRotationAxis);
    const Vector3f a = axis * dt;
    // Scripts store damping unchanged, and a size growth below -1 can come from a script or a file;
    // a negative base would give NaN for a fractional step, so both bottom out at "nothing kept".
    const float keep = std::pow(std::fmax(damping, 0.0f), dt);
    const Vector3f rf = rndForce * dt;
    const float grow = std::pow(std::fmax(sizeGrow + 1.0f, 0.0f), dt);
    Rand& rand = AnimatorRand();
    for (size_t i = 0; i < particles.size();)
    {
        Particle& p = particles[i];
        p.energy -= dt;
        if (p.energy <= 0.0f)
        {
            // The last particle fills the gap, so the order is not kept. The index stays, because
            // the particle moved in has not been stepped yet.
            p = particles.back();
            particles.pop_back();
            continue;
        }
        if (doesAnimateColor)
        {
            // Remaining life in quarters, 4 at birth and 0 at death. With 2.5 of 4 seconds left, s
            // is 2.5, k is 2 and w is 128, halfway between keys 2 and 1. The cap is needed because
            // new particles carry slightly more energy than startEnergy.
            const float s = std::fmin(4.0f * p.energy / p.startEnergy, kMaxKeyPosition);
            const unsigned k = s > 0.0f ? static_cast<unsigned>(s) : 0u;
            const float f = s - static_cast<float>(k);
            const uint32_t w = static_cast<uint32_t>(f * 255.0f + 0.5f);
            p.color = BlendPackedColor(m_ColorAnimation[4 - k], m_ColorAnimation[3 - k], w);
        }
        // Damping is a power of the step, so the loss does not depend on the frame rate: 0.25 per
        // second over two half-second steps keeps 0.5 each time.
        p.velocity = p.velocity * keep + forceStep;
        p.velocity.x += RangedRandom(rand, -rf.x, rf.x);
        p.velocity.y += RangedRandom(rand, -rf.y, rf.y);
        p.velocity.z += RangedRandom(rand, -rf.z, rf.z);
        // Adds the sideways part of a small turn: an angle of 0.02 radians adds up to 2 percent of
        // the speed. The position then moves with the new velocity.
        p.velocity += Cross(a, p.velocity);
        p.position += p.velocity * dt;
        p.size *= grow;
        info.ExtendBounds(p.position);
        p.rotation += p.angularVelocity * dt;
        ++i;
    }
}

void RegisterParticleAnimatorClass()
{
    RegisterClassImplementation<ParticleAnimator>(&ParticleAnimator::InitializeClass, nullptr, &ParticleAnimator::CleanupClass);
}
