#pragma once

#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"

// A distortion (class 170) on the kit's distortion unit.
class AudioDistortionFilter final : public AudioFilter
{
    TAMSO_OBJECT_CLASS(AudioDistortionFilter, AudioFilter)
    DECLARE_OBJECT_SERIALIZE()

public:
    AudioDistortionFilter(MemLabelId label, ObjectCreationMode mode);

    void CheckConsistency() override;
    void Reset() override;
    // Sends the level.
    void Update() override;

    float GetDistortionLevel() const { return m_DistortionLevel; }
    void SetDistortionLevel(float value) { m_DistortionLevel = value; }

private:
    float m_DistortionLevel = 0.5F;  // no unit, 0 (none) to 1
};
