#pragma once

#include <cstdint>

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"

// One particle as scripts read, write and emit it: 21 little-endian words. It is also the
// largest number of bytes one particle takes over all of its arrays, so a temporary block for n
// particles is n records long.
struct ScriptParticle
{
    Vector3f position;
    Vector3f velocity;
    Vector3f moduleVelocity;
    Vector3f rotationAxis;
    float rotation;         // radians
    float angularVelocity;  // radians per second
    float size;
    ColorRGBA32 color;
    uint32_t seed;
    float lifetime;         // seconds of life remaining
    float startLifetime;    // seconds
    float birthAccumulator[2];
};

static_assert(sizeof(ScriptParticle) == 84, "the script particle record is 21 words");

// A script particle's lifetime cut to its start lifetime, as std::fmin would (a NaN lifetime
// takes the start lifetime, a NaN start lifetime keeps the lifetime), written so that loops over
// many records compile to plain comparisons.
inline float LifetimeWithinStart(float lifetime, float startLifetime)
{
    return lifetime > startLifetime || lifetime != lifetime ? startLifetime : lifetime;
}

// A particle's hit of a collider, as the collision pass records it.
struct ParticleCollisionEvent
{
    Vector3f intersection;
    Vector3f normal;
    Vector3f velocity;
    int colliderInstanceID;   // the collider the scripts see
    int receiverInstanceID;   // the body the collider belongs to; its game object is told
};

// What scripts receive of an event: its first ten words.
struct ScriptCollisionEvent
{
    Vector3f intersection;
    Vector3f normal;
    Vector3f velocity;
    int colliderInstanceID;
};

static_assert(sizeof(ScriptCollisionEvent) == 40, "a script collision event is ten words");
static_assert(sizeof(ParticleCollisionEvent) == 44, "an event is the script record and its receiver");
