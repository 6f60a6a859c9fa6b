/*
 * Keeps the settings of a reverb effect and sends them to its DSP unit. The plain property setters
 * only store a value, which reaches the unit at the next Update. Update first lets a table preset
 * overwrite the fields it supplies, then sends the fields by parameter number. SetReverbPreset is
 * the one setter that sends at once.
 */
#include "Runtime/Audio/AudioReverbFilter.h"

#include <algorithm>

#include "Runtime/Serialize/TransferFunctions.h"

AudioReverbFilter::AudioReverbFilter(MemLabelId label, ObjectCreationMode mode)
    : AudioFilter(label, mode, AudioKit::kDSPTypeSFXReverb)
{
}

template<class TransferFunction>
void AudioReverbFilter::Transfer(TransferFunction& transfer)
{
    // The strings name the values in the serialized data, so a renamed member should keep its
    // string or data already saved will no longer match.
    Super::Transfer(transfer);
    transfer.Transfer(m_DryLevel, "m_DryLevel");
    transfer.Transfer(m_Room, "m_Room");
    transfer.Transfer(m_RoomHF, "m_RoomHF");
    transfer.Transfer(m_RoomRolloff, "m_RoomRolloff");
    transfer.Transfer(m_DecayTime, "m_DecayTime");
    transfer.Transfer(m_DecayHFRatio, "m_DecayHFRatio");
    transfer.Transfer(m_ReflectionsLevel, "m_ReflectionsLevel");
    transfer.Transfer(m_ReverbLevel, "m_ReverbLevel");
    transfer.Transfer(m_ReverbDelay, "m_ReverbDelay");
    transfer.Transfer(m_Diffusion, "m_Diffusion");
    transfer.Transfer(m_Density, "m_Density");
    transfer.Transfer(m_HFReference, "m_HFReference");
    transfer.Transfer(m_RoomLF, "m_RoomLF");
    transfer.Transfer(m_LFReference, "m_LFReference");
    transfer.Transfer(m_ReflectionsDelay, "m_ReflectionsDelay");
    transfer.Transfer(m_ReverbPreset, "m_ReverbPreset");
}

IMPLEMENT_OBJECT_SERIALIZE(AudioReverbFilter)

void AudioReverbFilter::CheckConsistency()
{
    Super::CheckConsistency();
    // The property setters do not limit their values; these ranges are applied here. A decay time
    // of 50, for example, stays 50 when set and becomes 20 in this call.
    m_DryLevel = std::clamp(m_DryLevel, -10000.0F, 0.0F);
    m_Room = std::clamp(m_Room, -10000.0F, 0.0F);
    m_RoomHF = std::clamp(m_RoomHF, -10000.0F, 0.0F);
    m_RoomRolloff = std::clamp(m_RoomRolloff, 0.0F, 10.0F);
    m_DecayTime = std::clamp(m_DecayTime, 0.1F, 20.0F);
    m_DecayHFRatio = std::clamp(m_DecayHFRatio, 0.1F, 2.0F);
    m_ReflectionsLevel = std::clamp(m_ReflectionsLevel, -10000.0F, 1000.0F);
    m_ReverbLevel = std::clamp(m_ReverbLevel, -10000.0F, 2000.0F);
    m_ReverbDelay = std::clamp(m_ReverbDelay, 0.0F, 0.1F);
    m_Diffusion = std::clamp(m_Diffusion, 0.0F, 100.0F);
    m_Density = std::clamp(m_Density, 0.0F, 100.0F);
    m_HFReference = std::clamp(m_HFReference, 20.0F, 20000.0F);
    m_RoomLF = std::clamp(m_RoomLF, -10000.0F, 0.0F);
    m_LFReference = std::clamp(m_LFReference, 20.0F, 10000.0F);
}

void AudioReverbFilter::Reset()
{
    // These defaults repeat the member initialisers in the header, so a change to one belongs in
    // the other too. The new values are only stored here, not sent with SetParameter.
    Super::Reset();
    m_DryLevel = 0.0F;
    m_Room = 0.0F;
    m_RoomHF = 0.0F;
    m_RoomRolloff = 10.0F;
    m_DecayTime = 1.0F;
    m_DecayHFRatio = 0.5F;
    m_ReflectionsLevel = -10000.0F;
    m_ReflectionsDelay = 0.0F;
    m_ReverbLevel = 0.0F;
    m_ReverbDelay = 0.04F;
    m_Diffusion = 100.0F;
    m_Density = 100.0F;
    m_HFReference = 5000.0F;
    m_RoomLF = 0.0F;
    m_LFReference = 250.0F;
    m_ReverbPreset = kReverbPresetUser;
}

void AudioReverbFilter::ApplyPreset()
{
    // The row lookup is reached only for a preset that has a row; for others the fields stay
    // untouched.
    if (!IsTableReverbPreset(GetReverbPreset()))
        return;
    const AudioKit::ReverbProperties& row = GetReverbPresetProperties(GetReverbPreset());
    m_Room = static_cast<float>(row.room);
    m_RoomHF = static_cast<float>(row.roomHF);
    m_DecayTime = row.decayTime;
    m_DecayHFRatio = row.decayHFRatio;
    m_ReflectionsLevel = static_cast<float>(row.reflections);
    m_ReverbLevel = static_cast<float>(row.reverb);
    m_ReverbDelay = row.reverbDelay;
    m_Diffusion = row.diffusion;
    m_Density = row.density;
    m_HFReference = row.hfReference;
    m_RoomLF = static_cast<float>(row.roomLF);
    m_LFReference = row.lfReference;
}

void AudioReverbFilter::SetReverbPreset(AudioReverbPreset preset)
{
    m_ReverbPreset = preset;
    ApplyPreset();
    Update();
}

void AudioReverbFilter::Update()
{
    // Repeated on each push because a setter may have changed a field since the preset was chosen.
    // With a table preset, SetRoom(-500) lasts only until this call puts the row's room value
    // back.
    ApplyPreset();
    // The first argument is the unit's parameter number, which does not follow the order in
    // Transfer: reflections delay is 6 here but next to last there. Moving a line is harmless,
    // changing its number is not.
    SetParameter(0, m_DryLevel);
    SetParameter(1, m_Room);
    SetParameter(2, m_RoomHF);
    SetParameter(3, m_DecayTime);
    SetParameter(4, m_DecayHFRatio);
    SetParameter(5, m_ReflectionsLevel);
    SetParameter(6, m_ReflectionsDelay);
    SetParameter(7, m_ReverbLevel);
    SetParameter(8, m_ReverbDelay);
    SetParameter(9, m_Diffusion);
    SetParameter(10, m_Density);
    SetParameter(11, m_HFReference);
    SetParameter(12, m_RoomLF);
    SetParameter(13, m_LFReference);
}
