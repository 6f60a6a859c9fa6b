#pragma once

#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/ReverbPresets.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"

// A room reverberation (class 164) in the chain of a source or the listener, on the kit's SFX
// reverb unit. A table preset wins over the single properties: every push first copies its row
// in, so only dry level, room rolloff and reflections delay keep what is written. Any other
// preset, negative ones included, leaves the properties as set.
class AudioReverbFilter final : public AudioFilter
{
    TAMSO_OBJECT_CLASS(AudioReverbFilter, AudioFilter)
    DECLARE_OBJECT_SERIALIZE()

public:
    AudioReverbFilter(MemLabelId label, ObjectCreationMode mode);

    void CheckConsistency() override;
    void Reset() override;
    // Applies the preset, then sends parameters 0 to 13.
    void Update() override;

    // Copies the row of a table preset into the properties it supplies.
    void ApplyPreset();
    AudioReverbPreset GetReverbPreset() const { return static_cast<AudioReverbPreset>(m_ReverbPreset); }
    // Stores, applies and pushes, even when the preset is the stored one.
    void SetReverbPreset(AudioReverbPreset preset);

    float GetDryLevel() const { return m_DryLevel; }
    void SetDryLevel(float millibels) { m_DryLevel = millibels; }
    float GetRoom() const { return m_Room; }
    void SetRoom(float millibels) { m_Room = millibels; }
    float GetRoomHF() const { return m_RoomHF; }
    void SetRoomHF(float millibels) { m_RoomHF = millibels; }
    float GetRoomRolloff() const { return m_RoomRolloff; }
    void SetRoomRolloff(float factor) { m_RoomRolloff = factor; }
    float GetDecayTime() const { return m_DecayTime; }
    void SetDecayTime(float seconds) { m_DecayTime = seconds; }
    float GetDecayHFRatio() const { return m_DecayHFRatio; }
    void SetDecayHFRatio(float ratio) { m_DecayHFRatio = ratio; }
    float GetReflectionsLevel() const { return m_ReflectionsLevel; }
    void SetReflectionsLevel(float millibels) { m_ReflectionsLevel = millibels; }
    float GetReflectionsDelay() const { return m_ReflectionsDelay; }
    void SetReflectionsDelay(float seconds) { m_ReflectionsDelay = seconds; }
    float GetReverbLevel() const { return m_ReverbLevel; }
    void SetReverbLevel(float millibels) { m_ReverbLevel = millibels; }
    float GetReverbDelay() const { return m_ReverbDelay; }
    void SetReverbDelay(float seconds) { m_ReverbDelay = seconds; }
    float GetDiffusion() const { return m_Diffusion; }
    void SetDiffusion(float percent) { m_Diffusion = percent; }
    float GetDensity() const { return m_Density; }
    void SetDensity(float percent) { m_Density = percent; }
    float GetHFReference() const { return m_HFReference; }
    void SetHFReference(float hertz) { m_HFReference = hertz; }
    float GetRoomLF() const { return m_RoomLF; }
    void SetRoomLF(float millibels) { m_RoomLF = millibels; }
    float GetLFReference() const { return m_LFReference; }
    void SetLFReference(float hertz) { m_LFReference = hertz; }

private:
    float m_DryLevel = 0.0F;
    float m_Room = 0.0F;
    float m_RoomHF = 0.0F;
    float m_RoomRolloff = 10.0F;
    float m_DecayTime = 1.0F;
    float m_DecayHFRatio = 0.5F;
    float m_ReflectionsLevel = -10000.0F;
    float m_ReflectionsDelay = 0.0F;
    float m_ReverbLevel = 0.0F;
    float m_ReverbDelay = 0.04F;
    float m_Diffusion = 100.0F;
    float m_Density = 100.0F;
    float m_HFReference = 5000.0F;
    float m_RoomLF = 0.0F;
    float m_LFReference = 250.0F;
    int m_ReverbPreset = kReverbPresetUser;
};
