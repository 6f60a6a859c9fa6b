#pragma once

#include "Platform/AudioKit/AudioKitTypes.h"
#include "Runtime/Audio/ListedAudioComponents.h"
#include "Runtime/Audio/ReverbPresets.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"

namespace AudioKit
{
class Reverb;
}

// A sphere of room reverberation (class 167) on one 3D reverb of the kit: full inside the minimum
// distance, gone beyond the maximum. A table preset sends its row whatever the fields hold; the
// fields are refreshed from it at construction, reset, load and each preset change. Any other
// preset sends the fields. While enabled the audio manager lists the zone and moves its reverb
// every frame. Main thread only.
class AudioReverbZone final : public Behaviour, public ListedAudioReverbZone
{
    TAMSO_OBJECT_CLASS(AudioReverbZone, Behaviour)
    DECLARE_OBJECT_SERIALIZE()

public:
    AudioReverbZone(MemLabelId label, ObjectCreationMode mode);
    ~AudioReverbZone() override;

    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;
    // Moves the reverb to the transform's position with the two distances.
    void Update() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // Makes the reverb when there is none (logging a refusal), activates it and sends it all.
    void CreateReverb() override;
    void ReleaseReverb() override;

    // The row of a table preset, else the zone's own properties.
    AudioKit::ReverbProperties GetReverbProperties(AudioReverbPreset preset) const;
    // Copies the preset's properties into the fields and clears the room rolloff factor.
    void ApplyPresetToProperties();
    // Sends position, distances and properties; nothing without a reverb.
    void UpdateReverb();
    void ClampProperties();

    // Metres from the zone's position.
    float GetMinDistance() const { return m_MinDistance; }
    void SetMinDistance(float distance);
    float GetMaxDistance() const { return m_MaxDistance; }
    void SetMaxDistance(float distance);
    AudioReverbPreset GetReverbPreset() const { return static_cast<AudioReverbPreset>(m_ReverbPreset); }
    // Nothing when the preset is the stored one.
    void SetReverbPreset(AudioReverbPreset preset);

    int GetRoom() const { return m_Room; }
    void SetRoom(int millibels);
    int GetRoomHF() const { return m_RoomHF; }
    void SetRoomHF(int millibels);
    int GetRoomLF() const { return m_RoomLF; }
    void SetRoomLF(int millibels);
    float GetDecayTime() const { return m_DecayTime; }
    void SetDecayTime(float seconds);
    float GetDecayHFRatio() const { return m_DecayHFRatio; }
    void SetDecayHFRatio(float ratio);
    int GetReflections() const { return m_Reflections; }
    void SetReflections(int millibels);
    float GetReflectionsDelay() const { return m_ReflectionsDelay; }
    void SetReflectionsDelay(float seconds);
    int GetReverb() const { return m_Reverb; }
    void SetReverb(int millibels);
    float GetReverbDelay() const { return m_ReverbDelay; }
    void SetReverbDelay(float seconds);
    float GetHFReference() const { return m_HFReference; }
    void SetHFReference(float hertz);
    float GetLFReference() const { return m_LFReference; }
    void SetLFReference(float hertz);
    float GetRoomRolloffFactor() const { return m_RoomRolloffFactor; }
    void SetRoomRolloffFactor(float factor);
    float GetDiffusion() const { return m_Diffusion; }
    void SetDiffusion(float percent);
    float GetDensity() const { return m_Density; }
    void SetDensity(float percent);

    AudioKit::Reverb* GetReverbObject() const { return m_ReverbObject; }

private:
    template<class T>
    void SetProperty(T& field, T value);

    float m_MinDistance = 10.0F;  // metres
    float m_MaxDistance = 15.0F;  // metres
    int m_ReverbPreset = kReverbPresetGeneric;
    int m_Room = 0;
    int m_RoomHF = 0;
    int m_RoomLF = 0;
    float m_DecayTime = 0.0F;
    float m_DecayHFRatio = 0.0F;
    int m_Reflections = 0;
    float m_ReflectionsDelay = 0.0F;
    int m_Reverb = 0;
    float m_ReverbDelay = 0.0F;
    float m_HFReference = 0.0F;
    float m_LFReference = 0.0F;
    float m_RoomRolloffFactor = 0.0F;
    float m_Diffusion = 0.0F;
    float m_Density = 0.0F;
    AudioKit::Reverb* m_ReverbObject = nullptr;
};

void RegisterAudioReverbZoneClass();
