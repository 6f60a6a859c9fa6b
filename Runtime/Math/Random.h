#pragma once

#include <cstdint>

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"

// The xorshift generator of 128 bits (shifts 11, 8, 19) that draws the scripts' random numbers.
// Not thread-safe: one generator belongs to one thread.
class Rand
{
public:
    explicit Rand(uint32_t seed = 0) { SetSeed(seed); }

    // x := seed, and every following word := previous * 1812433253 + 1.
    void SetSeed(uint32_t seed);
    // The first state word: the seed just after seeding.
    uint32_t GetSeed() const { return m_X; }
    void GetState(uint32_t state[4]) const;

    // One draw: the next 32 bits.
    uint32_t Get();
    // One draw as a float from 0 to 1, both included.
    float GetFloat() { return ToFloat(Get()); }
    // The low 23 bits of a draw times 1/8388607.
    static float ToFloat(uint32_t draw);

private:
    uint32_t m_X, m_Y, m_Z, m_W;
};

// min * t + max * (1 - t) for one unit float t: both bounds can come out, min may exceed max.
float RangedRandom(Rand& rand, float min, float max);
// From min towards max, max itself excluded; min when they are equal, without a draw. The range
// is taken as the unsigned difference, so it never overflows.
int RangedRandom(Rand& rand, int min, int max);

// Points and rotations, from the draws in the order given.
// z, angle, radius: three draws.
Vector3f RandomPointInsideUnitSphere(Rand& rand);
// z, angle: two draws.
Vector3f RandomUnitVector(Rand& rand);
// angle, radius: two draws.
Vector2f RandomPointInsideUnitCircle(Rand& rand);
// Four components from four draws, normalized (the identity below length 1e-5), w >= 0.
Quaternionf RandomQuaternion(Rand& rand);
// Uniform over the rotations, from three draws; w >= 0.
Quaternionf RandomQuaternionUniformDistribution(Rand& rand);

// The generator of the scripts, seeded with the wall clock's whole seconds at program start.
// Main thread only.
Rand& GetScriptingRand();
