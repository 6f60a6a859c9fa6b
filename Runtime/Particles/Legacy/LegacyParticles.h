#pragma once

#include <cstddef>

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

// The particles of the older emitter components (an emitter, its animator, collider and
// renderer on one game object), which share nothing with the particle systems.

// One particle: in world space when its emitter simulates in world space, else in the emitter's
// space (its position and rotation, without scale).
struct Particle
{
    Vector3f position;         // units
    Vector3f velocity;         // units per second
    float size;                // units, the drawn quad's edge
    float rotation;            // radians
    float angularVelocity;     // radians per second
    float energy;              // seconds of life left; at 0 or below the particle is removed
    float startEnergy;         // seconds of life at birth
    ColorRGBA32 color;
};

typedef dynamic_array<Particle> ParticleArray;

// What an emitter tells its animator, collider and renderer.
struct LegacyParticleInfo
{
    // The particles' box, in their space; empty is min +inf, max -inf.
    Vector3f boundsMin;
    Vector3f boundsMax;
    float maxEmitterParticleSize = 0.0f;  // units, the largest size a new particle gets
    float maxParticleSize = 0.0f;         // units, the largest size animation lets a particle reach
    float maxEnergy = 0.0f;               // seconds, 0..1e20
    bool useWorldSpace = false;
    bool hadEverEmitted = false;          // an update ran with emission on since activation
    bool isEmitting = false;              // emission was on at the last update

    LegacyParticleInfo() { ResetBounds(); }
    void ResetBounds();
    void ExtendBounds(const Vector3f& position);
};

// A particle as scripts see it: 15 words, angles in degrees, the colour as floats 0..1.
struct ScriptLegacyParticle
{
    Vector3f position;
    Vector3f velocity;
    float size;
    float rotation;          // degrees
    float angularVelocity;   // degrees per second
    float energy;
    float startEnergy;
    ColorRGBAf color;
};
static_assert(sizeof(ScriptLegacyParticle) == 60, "a script particle is fifteen words");

// The arguments of a script's emission of one particle: 14 words.
struct LegacyEmitArguments
{
    Vector3f position;
    Vector3f velocity;
    float size;
    float energy;
    ColorRGBAf color;
    float rotation;          // degrees
    float angularVelocity;   // degrees per second
};
static_assert(sizeof(LegacyEmitArguments) == 56, "the emission arguments are fourteen words");

// Degrees to radians and back as the legacy components convert them (pi in single precision).
inline float LegacyDegreesToRadians(float degrees)
{
    return degrees / 360.0f * 2.0f * 3.1415927f;
}
inline float LegacyRadiansToDegrees(float radians)
{
    return radians * 0.5f / 3.1415927f * 360.0f;
}
// A colour channel of 0..1 as a byte, rounded; below 0 and NaN give 0, above 1 gives 255.
unsigned char LegacyColorByte(float channel);
