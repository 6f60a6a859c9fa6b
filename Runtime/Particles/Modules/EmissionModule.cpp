/*
 * Works out how many particles a step emits: the rate's share goes through an accumulator in
 * EmissionState that carries fractions between steps, and time-based emission adds the bursts that
 * fall within the step.
 */
#include "Runtime/Particles/Modules/EmissionModule.h"

#include <cmath>

#include "Runtime/Particles/Data/ParticleConsistency.h"
#include "Runtime/Particles/Data/ParticleSystemState.h"

namespace
{
// Bursts at the loop's end still fire in the step that wraps past it.
constexpr float kBurstEndTolerance = 0.0001f;

// The whole particles of the accumulator, which keeps the fraction; counts saturate.
int TakeWholeParticles(EmissionState& state, float owed)
{
    // The part of the step between two particles: 4 owed gives 0.25. Tiny amounts use 1, which
    // avoids dividing by nearly zero.
    state.interval = owed >= 0.0001f ? 1.0f / owed : 1.0f;
    state.accumulator += owed;
    const float whole = std::floor(state.accumulator);
    // With 0.6 carried over and 2.7 owed, 3 come out and 0.3 stays. The cap keeps the conversion
    // within the range of int.
    const int count = whole > 0.0f ? (whole < 1.0e9f ? static_cast<int>(whole) : 1000000000) : 0;
    state.accumulator -= static_cast<float>(count);
    return count;
}

int BurstsIn(const EmissionModule& emission, float from, float to)
{
    int count = 0;
    for (int i = 0; i < emission.GetBurstCount(); ++i)
    {
        // The end is excluded, so a burst at 1.0 fires in the step from 1.0 and not also in the
        // one ending there.
        if (from <= emission.burstTimes[i] && emission.burstTimes[i] < to)
            count += emission.burstCounts[i];
    }
    return count;
}
}

EmissionModule::EmissionModule() : ParticleSystemModule(true)
{
    for (uint16_t& count : burstCounts)
        count = 30;
}

void EmissionModule::CheckConsistency()
{
    rate.StoreScalar(AtLeastSetting(rate.GetScalar(), 0.0f));
    for (int i = 0; i < GetBurstCount(); ++i)
        burstTimes[i] = AtLeastSetting(burstTimes[i], 0.0f);
}

int EmitCount(EmissionState& state, int& rateCount, const EmissionModule& emission, const Vector3f& emitterVelocity, float t0,
              float t1, float dt, float length)
{
    const auto rateAt = [&emission, length](float time) { return std::fmax(emission.rate.Evaluate(time / length, 1.0f), 0.0f); };
    if (emission.m_Type == EmissionModule::Type::kDistance)
    {
        // Speed times dt is the distance travelled: rate 2, speed 3 and dt 0.5 owe 3 particles.
        // This path returns before any bursts are counted.
        const float owed = rateAt(t1) * dt * Magnitude(emitterVelocity);
        rateCount = TakeWholeParticles(state, owed);
        return rateCount;
    }

    const float a = std::fmax(t0, 0.0f);
    const float b = std::fmax(t1, 0.0f);
    const bool wrapped = b < a;
    // For a loop of 5, a step from 4.9 to 0.1 owes 0.1 s at the rate for 0.1 plus 0.1 s at the
    // rate for 5.
    float owed = wrapped ? rateAt(b) * b : 0.0f;
    const float end = wrapped ? length : b;
    owed += rateAt(end) * (end - a);
    rateCount = TakeWholeParticles(state, owed);
    int count = rateCount;
    if (wrapped)
        count += BurstsIn(emission, 0.0f, b) + BurstsIn(emission, a, length + kBurstEndTolerance);
    else
        count += BurstsIn(emission, a, b);
    return count;
}
