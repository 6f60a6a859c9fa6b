#pragma once

#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"

// A chorus (class 166) on the kit's chorus unit: the dry signal and three delayed taps. The
// unit's feedback is never set and keeps the kit's default.
class AudioChorusFilter final : public AudioFilter
{
    TAMSO_OBJECT_CLASS(AudioChorusFilter, AudioFilter)
    DECLARE_OBJECT_SERIALIZE()

public:
    AudioChorusFilter(MemLabelId label, ObjectCreationMode mode);

    void CheckConsistency() override;
    void Reset() override;
    // Sends parameters 0 to 6, dry mix to depth.
    void Update() override;

    float GetDryMix() const { return m_DryMix; }
    void SetDryMix(float gain) { m_DryMix = gain; }
    float GetWetMix1() const { return m_WetMix1; }
    void SetWetMix1(float gain) { m_WetMix1 = gain; }
    float GetWetMix2() const { return m_WetMix2; }
    void SetWetMix2(float gain) { m_WetMix2 = gain; }
    float GetWetMix3() const { return m_WetMix3; }
    void SetWetMix3(float gain) { m_WetMix3 = gain; }
    float GetDelay() const { return m_Delay; }
    void SetDelay(float milliseconds) { m_Delay = milliseconds; }
    float GetRate() const { return m_Rate; }
    void SetRate(float hertz) { m_Rate = hertz; }
    float GetDepth() const { return m_Depth; }
    void SetDepth(float fraction) { m_Depth = fraction; }

private:
    float m_DryMix = 0.5F;   // linear gain, 0 to 1
    float m_WetMix1 = 0.5F;  // linear gain of the first tap, 0 to 1
    float m_WetMix2 = 0.5F;
    float m_WetMix3 = 0.5F;
    float m_Delay = 40.0F;   // milliseconds, 0.1 to 100
    float m_Rate = 0.8F;     // Hz of the modulation, 0 to 20
    float m_Depth = 0.03F;   // of the modulation, a fraction 0 to 1
};
