#pragma once

#include "Runtime/Math/BitField.h"
#include "Runtime/Particles/Legacy/LegacyParticles.h"
#include "Runtime/Scene/Component.h"

// The companion of a legacy emitter that bounces its particles off the physics world: one ray
// per moving particle along its step; a hit reflects and damps the velocity, puts the particle
// just above the surface, takes energy and may kill it, and can tell both game objects with
// "OnParticleCollision" (sent once the emitters' walk is over). Main thread only.
class WorldParticleCollider : public Tamso::Component
{
    TAMSO_OBJECT_CLASS(WorldParticleCollider, Tamso::Component)
    DECLARE_OBJECT_SERIALIZE()

public:
    WorldParticleCollider(MemLabelId label, ObjectCreationMode mode);
    ~WorldParticleCollider() override;

    void Reset() override;

    void CollideParticles(ParticleArray& particles, LegacyParticleInfo& info, float deltaTime);

    float minKillVelocity = 0.0f;       // units per second
    float bounceFactor = 0.5f;          // share of the velocity kept
    float collisionEnergyLoss = 0.0f;   // seconds of life per bounce
    BitField collidesWith = BitField(~0u);
    bool sendCollisionMessage = false;
};

void RegisterWorldParticleColliderClass();
