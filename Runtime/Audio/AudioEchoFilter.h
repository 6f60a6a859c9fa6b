#pragma once

#include <cstdint>

#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"

// An echo (class 168) on the kit's echo unit. The delay is whole milliseconds; the wet mix is
// serialized before the dry mix.
class AudioEchoFilter final : public AudioFilter
{
    TAMSO_OBJECT_CLASS(AudioEchoFilter, AudioFilter)
    DECLARE_OBJECT_SERIALIZE()

public:
    AudioEchoFilter(MemLabelId label, ObjectCreationMode mode);

    // The delay is clamped as a signed number, so a stored 4294967295 becomes the lower bound.
    void CheckConsistency() override;
    void Reset() override;
    // Sends delay (as a float), decay ratio, dry mix and wet mix.
    void Update() override;

    uint32_t GetDelay() const { return m_Delay; }
    void SetDelay(uint32_t milliseconds) { m_Delay = milliseconds; }
    float GetDecayRatio() const { return m_DecayRatio; }
    void SetDecayRatio(float ratio) { m_DecayRatio = ratio; }
    float GetDryMix() const { return m_DryMix; }
    void SetDryMix(float gain) { m_DryMix = gain; }
    float GetWetMix() const { return m_WetMix; }
    void SetWetMix(float gain) { m_WetMix = gain; }

private:
    uint32_t m_Delay = 500;     // milliseconds, 10 to 5000
    float m_DecayRatio = 0.5F;  // linear gain of each echo against the one before, 0 to 1
    float m_DryMix = 1.0F;      // linear gain, 0 to 1
    float m_WetMix = 1.0F;      // linear gain, 0 to 1
};
