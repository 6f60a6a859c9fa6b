#pragma once

#include <cstdint>

#include "Runtime/Math/Random.h"

// Every per-particle random value comes from a generator seeded with the particle's seed plus a
// constant of the use (modulo 2^32): the same particle draws the same values each frame.
enum ParticleRandomStream : uint32_t
{
    kStartSpeedStream = 0x96AA4DE3u,
    kVelocityStream = 0xE0FBD834u,
    kForceStream = 0x12460F3Bu,
    kClampVelocityStream = 0x13371337u,
    kRotationStream = 0x6AED452Eu,
    kRotationBySpeedStream = 0xDEC4AEA1u,
    kSizeStream = 0x8D2C8431u,
    kSizeBySpeedStream = 0xF3857F6Fu,
    kColorStream = 0x591BC05Cu,
    kColorBySpeedStream = 0x40EB95E4u,
    kUVFrameStream = 0x13740583u,
    kUVRowStream = 0xAF502044u
};

inline Rand ParticleRandom(uint32_t seed, ParticleRandomStream stream)
{
    return Rand(seed + static_cast<uint32_t>(stream));
}

// The first value of a particle's stream, from 0 to 1.
inline float ParticleRandomValue(uint32_t seed, ParticleRandomStream stream)
{
    return ParticleRandom(seed, stream).GetFloat();
}

// The blend byte a random gradient takes: bits 15 to 22 of a draw.
inline uint32_t GradientRandomByte(uint32_t draw)
{
    return (draw >> 15) & 0xFFu;
}
