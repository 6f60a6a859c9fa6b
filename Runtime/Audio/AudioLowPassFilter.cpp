#include "Runtime/Audio/AudioLowPassFilter.h"

#include <algorithm>

#include "Runtime/Serialize/TransferFunctions.h"

namespace
{
constexpr float kMaximumCutoff = 22000.0F;
constexpr float kCutoffSpan = 21990.0F;
}

AudioLowPassFilter::AudioLowPassFilter(MemLabelId label, ObjectCreationMode mode)
    : AudioFilter(label, mode, AudioKit::kDSPTypeLowPass)
{
    m_LowpassLevelCustomCurve.SetStoredInfinity(kCurveWrapClamp, kCurveWrapClamp);
}

template<class TransferFunction>
void AudioLowPassFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kTypeTreeVersion);
    transfer.Transfer(m_CutoffFrequency, "m_CutoffFrequency");
    transfer.Transfer(m_LowpassResonanceQ, "m_LowpassResonanceQ");
    transfer.Transfer(m_LowpassLevelCustomCurve, "lowpassLevelCustomCurve");
}

IMPLEMENT_OBJECT_SERIALIZE(AudioLowPassFilter)

void AudioLowPassFilter::CheckConsistency()
{
    Super::CheckConsistency();
    m_CutoffFrequency = std::clamp(m_CutoffFrequency, 10.0F, kMaximumCutoff);
    m_LowpassResonanceQ = std::clamp(m_LowpassResonanceQ, 1.0F, 10.0F);
    if (m_LowpassLevelCustomCurve.GetKeyCount() <= 0)
        m_LowpassLevelCustomCurve.AddKey(Keyframe(0.0F, 1.0F - m_CutoffFrequency / kMaximumCutoff));
}

void AudioLowPassFilter::Reset()
{
    Super::Reset();
    m_CutoffFrequency = 5000.0F;
    m_LowpassResonanceQ = 1.0F;
    m_LowpassLevelCustomCurve.RemoveKeys(0, m_LowpassLevelCustomCurve.GetKeyCount());
    CheckConsistency();
}

void AudioLowPassFilter::Update()
{
    SetParameter(0, m_CutoffFrequency);
    SetParameter(1, m_LowpassResonanceQ);
}

void AudioLowPassFilter::DriveCutoff(float distanceFraction)
{
    if (m_LowpassLevelCustomCurve.GetKeyCount() < 2)
        return;
    const std::pair<float, float> range = m_LowpassLevelCustomCurve.GetRange();
    const float level = m_LowpassLevelCustomCurve.Evaluate(std::clamp(distanceFraction, range.first, range.second));
    m_CutoffFrequency = kMaximumCutoff - level * kCutoffSpan;
    Update();
}
