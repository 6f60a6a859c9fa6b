#pragma once

#include <cstdint>

#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Serialize/ObjectSerialize.h"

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
    void SetDecayRatio(float value) { m_DecayRatio = value; }
    float GetDryMix() const { return m_DryMix; }
    void SetDryMix(float value) { m_DryMix = value; }
    float GetWetMix() const { return m_WetMix; }
    void SetWetMix(float value) { m_WetMix = value; }

private:
    uint32_t m_Delay = 500;
    float m_DecayRatio = 0.5F;
    float m_DryMix = 1.0F;
    float m_WetMix = 1.0F;
};
