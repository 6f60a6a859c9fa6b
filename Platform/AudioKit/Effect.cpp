/*
 * Keeps effect parameters within their ranges and lets a derived effect recompute what depends on
 * them lazily, at the first block after a change.
 */
#include "Platform/AudioKit/Effect.h"

#include <cmath>

namespace AudioKit
{
Effect::Effect(const EffectParameter* parameters, int count) : m_Parameters(parameters), m_Count(count)
{
    for (int i = 0; i < count; ++i)
        m_Values[i] = parameters[i].defaultValue;
}

void Effect::SetParameter(int index, float value)
{
    const EffectParameter& info = m_Parameters[index];
    // Negated so that a NaN, which fails every ordered comparison, becomes the minimum too.
    if (!(value >= info.minimum))
        value = info.minimum;
    if (value > info.maximum)
        value = info.maximum;
    m_Values[index] = value;
    m_Dirty = true;
}

bool Effect::Prepare(int channels, int rate)
{
    if (channels <= 0 || rate <= 0)
        return false;
    if (m_Dirty || channels != m_Channels || rate != m_Rate)
    {
        m_Channels = channels;
        m_Rate = rate;
        m_Dirty = false;
        Configure(channels, rate);
    }
    return true;
}

float MillibelsToGain(float millibels)
{
    // -2000 gives 0.1; -10000 and below give exact silence.
    return millibels <= -10000.0F ? 0.0F : std::pow(10.0F, millibels / 2000.0F);
}
}
