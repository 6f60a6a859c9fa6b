/*
 * Places a spherical reverb in the 3D world and keeps the kit's reverb object in step with the
 * zone's fields. Enabling creates or reactivates that object and lists the zone with the audio
 * manager; disabling only deactivates it, and the destructor releases it. Property changes go
 * through one path that stores, clamps and sends. GetReverbProperties decides what is sent, either
 * a preset's row or the fields. The reverb pointer may be null at any time, for instance without
 * an audio system, so the code that uses it checks first.
 */
#include "Runtime/Audio/AudioReverbZone.h"

#include <algorithm>

#include "Platform/AudioKit/AudioKitResult.h"
#include "Platform/AudioKit/Reverb.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/ReverbPresets.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// Falls back to the world origin when there is no game object or no transform, so callers can pass
// GetGameObject() unchecked.
AudioKit::Vector KitPosition(const Tamso::GameObject* gameObject)
{
    const Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    const Vector3f position = transform != nullptr ? transform->GetPosition() : Vector3f::zero;
    return {position.x, position.y, position.z};
}
}

AudioReverbZone::AudioReverbZone(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode)
{
    // The header starts most properties at zero, and a decay time of 0 is below the allowed 0.1.
    // Copying the initial preset's row replaces those placeholders.
    ApplyPresetToProperties();
}

AudioReverbZone::~AudioReverbZone()
{
    ReleaseReverb();
    // Unlinked so that no list is left pointing at a destroyed zone.
    m_ZoneNode.RemoveFromList();
}

template<class TransferFunction>
void AudioReverbZone::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_MinDistance, "m_MinDistance");
    transfer.Transfer(m_MaxDistance, "m_MaxDistance");
    transfer.Transfer(m_ReverbPreset, "m_ReverbPreset");
    transfer.Transfer(m_Room, "m_Room");
    transfer.Transfer(m_RoomHF, "m_RoomHF");
    transfer.Transfer(m_DecayTime, "m_DecayTime");
    transfer.Transfer(m_DecayHFRatio, "m_DecayHFRatio");
    transfer.Transfer(m_Reflections, "m_Reflections");
    transfer.Transfer(m_ReflectionsDelay, "m_ReflectionsDelay");
    transfer.Transfer(m_Reverb, "m_Reverb");
    transfer.Transfer(m_ReverbDelay, "m_ReverbDelay");
    transfer.Transfer(m_HFReference, "m_HFReference");
    transfer.Transfer(m_RoomRolloffFactor, "m_RoomRolloffFactor");
    transfer.Transfer(m_Diffusion, "m_Diffusion");
    transfer.Transfer(m_Density, "m_Density");
    transfer.Transfer(m_LFReference, "m_LFReference");
    transfer.Transfer(m_RoomLF, "m_RoomLF");
}

IMPLEMENT_OBJECT_SERIALIZE(AudioReverbZone)

void AudioReverbZone::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    // Loaded fields may disagree with the loaded preset. A table preset's row replaces them before
    // anything is sent, so getters and sound agree.
    ApplyPresetToProperties();
    UpdateReverb();
}

void AudioReverbZone::CheckConsistency()
{
    Super::CheckConsistency();
    ClampProperties();
}

void AudioReverbZone::Reset()
{
    Super::Reset();
    m_MinDistance = 10.0F;
    m_MaxDistance = 15.0F;
    m_ReverbPreset = kReverbPresetGeneric;
    // Must follow the preset assignment, since it reads m_ReverbPreset. The kit's reverb is not
    // told here; the next UpdateReverb does that.
    ApplyPresetToProperties();
}

void AudioReverbZone::Update()
{
    // Sends only position and distances, the part that changes as the object moves. The reverb
    // properties go out through UpdateReverb.
    if (m_ReverbObject == nullptr)
        return;
    const AudioKit::Vector position = KitPosition(GetGameObject());
    m_ReverbObject->Set3DAttributes(&position, m_MinDistance, m_MaxDistance);
}

void AudioReverbZone::AddToManager()
{
    // The zone is listed even if no reverb could be made; Update then returns early for it.
    CreateReverb();
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->AddAudioReverbZone(*this);
}

void AudioReverbZone::RemoveFromManager()
{
    // The reverb is silenced but kept, so enabling the zone again reuses it in CreateReverb
    // instead of making another.
    if (m_ReverbObject != nullptr)
        m_ReverbObject->SetActive(false);
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveAudioReverbZone(*this);
}

// Can be called repeatedly: an existing reverb is kept, reactivated and sent its settings again.
// Without a manager or system it returns with nothing changed.
void AudioReverbZone::CreateReverb()
{
    AudioManager* manager = GetAudioManagerPtr();
    AudioKit::System* system = manager != nullptr ? manager->GetFMODSystem() : nullptr;
    if (system == nullptr)
        return;
    if (m_ReverbObject == nullptr)
    {
        const AudioKit::Result result = system->CreateReverb(&m_ReverbObject);
        if (result != AudioKit::kResultOK)
        {
            // Whatever the failed call left in the pointer is dropped, because the rest of the
            // class takes non-null to mean a usable reverb.
            m_ReverbObject = nullptr;
            ErrorString(AudioKit::ErrorText(result));
        }
    }
    if (m_ReverbObject != nullptr)
        m_ReverbObject->SetActive(true);
    UpdateReverb();
    system->Update();
}

void AudioReverbZone::ReleaseReverb()
{
    if (m_ReverbObject == nullptr)
        return;
    m_ReverbObject->Release();
    // Clearing the pointer makes a second call do nothing, as when the destructor runs after an
    // earlier release, and lets CreateReverb make a new one.
    m_ReverbObject = nullptr;
}

AudioKit::ReverbProperties AudioReverbZone::GetReverbProperties(AudioReverbPreset preset) const
{
    // For a table preset the zone's fields are not consulted at all, so edits to them do not
    // change what is sent.
    if (IsTableReverbPreset(preset))
        return GetReverbPresetProperties(preset);
    AudioKit::ReverbProperties properties;
    // Members without a matching field in the zone, such as this one, the modulation pair and the
    // flags, get fixed values.
    properties.instance = 0;
    properties.environment = -1;
    properties.environmentDiffusion = 1.0F;
    properties.room = m_Room;
    properties.roomHF = m_RoomHF;
    properties.roomLF = m_RoomLF;
    properties.decayTime = m_DecayTime;
    properties.decayHFRatio = m_DecayHFRatio;
    properties.decayLFRatio = 1.0F;
    properties.reflections = m_Reflections;
    properties.reflectionsDelay = m_ReflectionsDelay;
    properties.reverb = m_Reverb;
    properties.reverbDelay = m_ReverbDelay;
    properties.modulationTime = 0.25F;
    properties.modulationDepth = 0.0F;
    properties.hfReference = m_HFReference;
    properties.lfReference = m_LFReference;
    properties.diffusion = m_Diffusion;
    properties.density = m_Density;
    properties.flags = 0x33f;
    return properties;
}

void AudioReverbZone::ApplyPresetToProperties()
{
    // For a preset without a row this returns the fields themselves, so copying them back changes
    // none of them. Switching from a table preset to such a preset therefore keeps the old row's
    // values as the starting point for edits.
    const AudioKit::ReverbProperties properties = GetReverbProperties(GetReverbPreset());
    m_Room = properties.room;
    m_RoomHF = properties.roomHF;
    m_RoomLF = properties.roomLF;
    m_DecayTime = properties.decayTime;
    m_DecayHFRatio = properties.decayHFRatio;
    m_Reflections = properties.reflections;
    m_ReflectionsDelay = properties.reflectionsDelay;
    m_Reverb = properties.reverb;
    m_ReverbDelay = properties.reverbDelay;
    m_HFReference = properties.hfReference;
    m_LFReference = properties.lfReference;
    m_Diffusion = properties.diffusion;
    m_Density = properties.density;
    m_RoomRolloffFactor = 0.0F;
}

void AudioReverbZone::UpdateReverb()
{
    if (m_ReverbObject == nullptr)
        return;
    const AudioKit::Vector position = KitPosition(GetGameObject());
    m_ReverbObject->Set3DAttributes(&position, m_MinDistance, m_MaxDistance);
    // Asks again by preset rather than sending the fields, so a table preset still wins after a
    // property setter has changed one.
    m_ReverbObject->SetProperties(GetReverbProperties(GetReverbPreset()));
}

void AudioReverbZone::ClampProperties()
{
    // The minimum is settled first because the maximum is then raised to it: 20 and 15 become 20
    // and 20, while -5 and -3 become 0 and 0.
    m_MinDistance = std::max(m_MinDistance, 0.0F);
    m_MaxDistance = std::max(m_MaxDistance, m_MinDistance);
    m_Room = std::clamp(m_Room, -10000, 0);
    m_RoomHF = std::clamp(m_RoomHF, -10000, 0);
    m_RoomLF = std::clamp(m_RoomLF, -10000, 0);
    m_DecayTime = std::clamp(m_DecayTime, 0.1F, 20.0F);
    m_DecayHFRatio = std::clamp(m_DecayHFRatio, 0.1F, 2.0F);
    m_Reflections = std::clamp(m_Reflections, -10000, 1000);
    m_ReflectionsDelay = std::clamp(m_ReflectionsDelay, 0.0F, 0.3F);
    m_Reverb = std::clamp(m_Reverb, -10000, 2000);
    m_ReverbDelay = std::clamp(m_ReverbDelay, 0.0F, 0.1F);
    // This range starts at 1000, where the low-frequency one below ends, so the low reference can
    // never exceed the high one.
    m_HFReference = std::clamp(m_HFReference, 1000.0F, 20000.0F);
    m_LFReference = std::clamp(m_LFReference, 20.0F, 1000.0F);
    m_RoomRolloffFactor = std::clamp(m_RoomRolloffFactor, 0.0F, 10.0F);
    m_Diffusion = std::clamp(m_Diffusion, 0.0F, 100.0F);
    m_Density = std::clamp(m_Density, 0.0F, 100.0F);
}

// Common path of the property setters; field must be a member of this zone, or the clamp would not
// cover it. All properties are clamped, not just the changed one, because the distances depend on
// each other. T is deduced from both arguments, so a setter's parameter needs exactly its field's
// type.
template<class T>
void AudioReverbZone::SetProperty(T& field, T value)
{
    field = value;
    ClampProperties();
    UpdateReverb();
}

// Raising the minimum can move the maximum for good: from 10 and 15, setting 20 gives 20 and 20,
// and going back to 10 leaves 10 and 20.
void AudioReverbZone::SetMinDistance(float distance) { SetProperty(m_MinDistance, distance); }
// A value below the minimum is raised to it: with a minimum of 10, setting 5 stores 10.
void AudioReverbZone::SetMaxDistance(float distance) { SetProperty(m_MaxDistance, distance); }
void AudioReverbZone::SetRoom(int millibels) { SetProperty(m_Room, millibels); }
void AudioReverbZone::SetRoomHF(int millibels) { SetProperty(m_RoomHF, millibels); }
void AudioReverbZone::SetRoomLF(int millibels) { SetProperty(m_RoomLF, millibels); }
void AudioReverbZone::SetDecayTime(float seconds) { SetProperty(m_DecayTime, seconds); }
void AudioReverbZone::SetDecayHFRatio(float ratio) { SetProperty(m_DecayHFRatio, ratio); }
void AudioReverbZone::SetReflections(int millibels) { SetProperty(m_Reflections, millibels); }
void AudioReverbZone::SetReflectionsDelay(float seconds) { SetProperty(m_ReflectionsDelay, seconds); }
void AudioReverbZone::SetReverb(int millibels) { SetProperty(m_Reverb, millibels); }
void AudioReverbZone::SetReverbDelay(float seconds) { SetProperty(m_ReverbDelay, seconds); }
void AudioReverbZone::SetHFReference(float hertz) { SetProperty(m_HFReference, hertz); }
void AudioReverbZone::SetLFReference(float hertz) { SetProperty(m_LFReference, hertz); }
void AudioReverbZone::SetRoomRolloffFactor(float factor) { SetProperty(m_RoomRolloffFactor, factor); }
void AudioReverbZone::SetDiffusion(float percent) { SetProperty(m_Diffusion, percent); }
void AudioReverbZone::SetDensity(float percent) { SetProperty(m_Density, percent); }

void AudioReverbZone::SetReverbPreset(AudioReverbPreset preset)
{
    // Choosing the stored preset again neither copies its row nor sends anything, so it does not
    // undo field edits made since.
    if (preset == m_ReverbPreset)
        return;
    m_ReverbPreset = preset;
    // Has to come after the new preset is stored and before the send, so that the fields already
    // match when UpdateReverb runs.
    ApplyPresetToProperties();
    UpdateReverb();
}

void RegisterAudioReverbZoneClass()
{
    RegisterClassImplementation<AudioReverbZone>();
}
