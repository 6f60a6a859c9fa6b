#pragma once

#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"

// A high-pass filter (class 165) on the kit's high-pass unit.
class AudioHighPassFilter final : public AudioFilter
{
    TAMSO_OBJECT_CLASS(AudioHighPassFilter, AudioFilter)
    DECLARE_OBJECT_SERIALIZE()

public:
    AudioHighPassFilter(MemLabelId label, ObjectCreationMode mode);

    void CheckConsistency() override;
    void Reset() override;
    // Sends cutoff and resonance.
    void Update() override;

    // Hz.
    float GetCutoffFrequency() const { return m_CutoffFrequency; }
    void SetCutoffFrequency(float hertz) { m_CutoffFrequency = hertz; }
    float GetHighpassResonanceQ() const { return m_HighpassResonanceQ; }
    void SetHighpassResonanceQ(float value) { m_HighpassResonanceQ = value; }

private:
    float m_CutoffFrequency = 5000.0F;  // Hz, 10 to 22000
    float m_HighpassResonanceQ = 1.0F;  // the Q factor, no unit, 1 to 10
};
