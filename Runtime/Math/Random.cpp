/*
 * Implements the generator and the shapes drawn from it. Each function takes its draws in separate
 * statements, which fixes their order; reordering them would change the results for a given seed.
 * GetFloat stays within 0 and 1, so the square roots below never see a negative argument.
 */
#include "Runtime/Math/Random.h"

#include <bit>
#include <cmath>
#include <ctime>
#include <numbers>

namespace
{
constexpr uint32_t kSeedMultiplier = 1812433253u;
// 2 pi as a float.

Rand s_ScriptingRand(static_cast<uint32_t>(std::time(nullptr)));

float RandomAngle(Rand& rand)
{
    return (2.0F * std::numbers::pi_v<float>) * (1.0F - rand.GetFloat());
}

// Negating all four components leaves the rotation unchanged.
Quaternionf WithNonNegativeW(const Quaternionf& q)
{
    return q.w < 0.0F ? Quaternionf(-q.x, -q.y, -q.z, -q.w) : q;
}
}

void Rand::SetSeed(uint32_t seed)
{
    m_X = seed;
    // The added 1 keeps the state from being all zero, from which the generator could only return
    // 0: seed 0 gives 1 for this word.
    m_Y = m_X * kSeedMultiplier + 1u;
    m_Z = m_Y * kSeedMultiplier + 1u;
    m_W = m_Z * kSeedMultiplier + 1u;
}

void Rand::GetState(uint32_t state[4]) const
{
    state[0] = m_X;
    state[1] = m_Y;
    state[2] = m_Z;
    state[3] = m_W;
}

uint32_t Rand::Get()
{
    // The oldest word is mixed with the newest, and the others move down one place.
    const uint32_t t = m_X ^ (m_X << 11);
    m_X = m_Y;
    m_Y = m_Z;
    m_Z = m_W;
    m_W = m_W ^ (m_W >> 19) ^ t ^ (t >> 8);
    return m_W;
}

float Rand::ToFloat(uint32_t draw)
{
    // 1/8388607 as the float with bits 0x34000001: 0x7FFFFF gives exactly 1.
    constexpr float kUnitScale = std::bit_cast<float>(0x34000001u);
    return static_cast<float>(draw & 0x007FFFFFu) * kUnitScale;
}

float RangedRandom(Rand& rand, float min, float max)
{
    const float t = rand.GetFloat();
    // t weighs min, so a draw of 0 gives max and a draw of 1 gives min.
    return min * t + max * (1.0F - t);
}

int RangedRandom(Rand& rand, int min, int max)
{
    // Equal bounds would make the modulo below divide by zero.
    if (min == max)
        return min;
    const uint32_t low = static_cast<uint32_t>(min);
    const uint32_t high = static_cast<uint32_t>(max);
    // For -5 and 5 the unsigned difference wraps to 10, so results run from -5 to 4; for 5 and 2
    // the other branch gives 5, 4 or 3.
    if (min < max)
        return static_cast<int>(low + rand.Get() % (high - low));
    return static_cast<int>(low - rand.Get() % (low - high));
}

Vector3f RandomPointInsideUnitSphere(Rand& rand)
{
    const float z = 1.0F - 2.0F * rand.GetFloat();
    const float angle = RandomAngle(rand);
    // Volume grows with the cube of the radius, so the cube root spreads points evenly instead of
    // crowding the centre.
    const float radius = std::pow(rand.GetFloat(), 0.33333334F);
    const float s = std::sqrt(1.0F - z * z);
    return Vector3f(radius * (s * std::cos(angle)), radius * (s * std::sin(angle)), radius * z);
}

Vector3f RandomUnitVector(Rand& rand)
{
    const float z = 1.0F - 2.0F * rand.GetFloat();
    const float angle = RandomAngle(rand);
    const float s = std::sqrt(1.0F - z * z);
    return Vector3f(s * std::cos(angle), s * std::sin(angle), z);
}

Vector2f RandomPointInsideUnitCircle(Rand& rand)
{
    const float angle = RandomAngle(rand);
    // Area grows with the square of the radius, hence the square root.
    const float radius = std::sqrt(1.0F - rand.GetFloat());
    return Vector2f(radius * std::cos(angle), radius * std::sin(angle));
}

Quaternionf RandomQuaternion(Rand& rand)
{
    // The components fill a cube, so after normalizing, directions towards its corners are more
    // likely.
    float c[4];
    for (float& component : c)
        component = 1.0F - 2.0F * rand.GetFloat();
    const float length = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2] + c[3] * c[3]);
    if (length < 1e-5F)
        return Quaternionf(0.0F, 0.0F, 0.0F, 1.0F);
    return WithNonNegativeW(Quaternionf(c[0] / length, c[1] / length, c[2] / length, c[3] / length));
}

Quaternionf RandomQuaternionUniformDistribution(Rand& rand)
{
    const float s = 1.0F - rand.GetFloat();
    const float a1 = RandomAngle(rand);
    const float a2 = RandomAngle(rand);
    const float p = std::sqrt(1.0F - s);
    const float q = std::sqrt(s);
    return WithNonNegativeW(Quaternionf(p * std::sin(a1), p * std::cos(a1), q * std::sin(a2), q * std::cos(a2)));
}

Rand& GetScriptingRand()
{
    return s_ScriptingRand;
}
