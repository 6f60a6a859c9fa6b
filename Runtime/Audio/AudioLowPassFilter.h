#pragma once

#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"

// A low-pass filter (class 169) on the kit's low-pass unit. Its curve maps the distance to the
// listener, as a fraction of the source's maximum distance, to a level that its audio source
// turns into the cutoff while it plays: 22000 Hz at level 0, 10 Hz at level 1. A curve of fewer
// than two keys leaves the cutoff as set.
class AudioLowPassFilter final : public AudioFilter
{
    TAMSO_OBJECT_CLASS(AudioLowPassFilter, AudioFilter)
    DECLARE_OBJECT_SERIALIZE()

public:
    static constexpr int kTypeTreeVersion = 3;

    AudioLowPassFilter(MemLabelId label, ObjectCreationMode mode);

    // Clamps the fields; a curve without keys gets the key (0, 1 - cutoff / 22000).
    void CheckConsistency() override;
    void Reset() override;
    // Sends cutoff and resonance.
    void Update() override;

    // Sets the cutoff from the curve at the distance fraction (clamped to the curve's time range)
    // and pushes it; nothing with a curve of fewer than two keys.
    void DriveCutoff(float distanceFraction);

    // Hz.
    float GetCutoffFrequency() const { return m_CutoffFrequency; }
    void SetCutoffFrequency(float hertz) { m_CutoffFrequency = hertz; }
    float GetLowpassResonanceQ() const { return m_LowpassResonanceQ; }
    void SetLowpassResonanceQ(float value) { m_LowpassResonanceQ = value; }
    const AnimationCurve& GetCustomLowpassLevelCurve() const { return m_LowpassLevelCustomCurve; }
    AnimationCurve& GetCustomLowpassLevelCurve() { return m_LowpassLevelCustomCurve; }

private:
    float m_CutoffFrequency = 5000.0F;  // Hz
    float m_LowpassResonanceQ = 1.0F;  // the Q factor, no unit, 1 to 10
    AnimationCurve m_LowpassLevelCustomCurve{kMemAudio};
};
