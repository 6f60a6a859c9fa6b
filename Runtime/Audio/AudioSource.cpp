/*
 * Holds the settings of a sound-playing component, keeps them within limits and carries them to
 * its live kit channels. Setters such as SetVolume store the limited value and hand it on through
 * ForEachChannel, so a setting made while nothing plays is simply kept; ApplyProperties replays
 * the stored values through the same setters once a channel exists. AssignChannelGroups builds the
 * private groups and links them to the manager's, and it has to run before AssignFilters, which
 * needs the wet group. Pan level and spread live in curves and reach the channels with the 3D
 * updates instead.
 */
#include "Runtime/Audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/Sound.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioEnums.h"
#include "Runtime/Audio/AudioFilterChain.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/Transfer/SettingsMetaFlags.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/Log.h"

// The source's data: defaults and their limits, serialization, properties and routing.
namespace
{
// Keeps the maximum distance above zero even when both distances are read as 0, because distances
// are divided by it.
constexpr float kMinimumDistanceGap = 0.000001F;
constexpr int kReverbRoomOff = -10000;

void AssignFiltersOnAddComponent(Object* receiver, int, MessageData&)
{
    // The handler is registered under this class's own ID, so the receiver can be cast directly.
    static_cast<AudioSource*>(receiver)->AssignFilters();
}

// The curve as the single key (0, value), its caches cleared.
void SetSingleKey(AnimationCurve& curve, float value)
{
    const Keyframe key(0.0F, value);
    curve.AssignKeys(&key, &key + 1);
}

// A curve with one key keeps that key's value in [0, 1]; one without keys gets the defaults.
void KeepCurve(AnimationCurve& curve, std::initializer_list<Keyframe> defaults)
{
    if (curve.GetKeyCount() == 0)
    {
        for (const Keyframe& key : defaults)
            curve.AddKey(key);
    }
    else if (curve.GetKeyCount() == 1)
    {
        // The key is copied, changed and assigned back, which also clears the curve's caches.
        // Curves with two or more keys pass through KeepCurve unchanged.
        Keyframe key = curve.GetKey(0);
        key.value = std::clamp(key.value, 0.0F, 1.0F);
        curve.AssignKeys(&key, &key + 1);
    }
}

void ClampCurveWrap(AnimationCurve& curve)
{
    curve.SetStoredInfinity(kCurveWrapClamp, kCurveWrapClamp);
}
}

// Pan level starts as a constant 1 and spread as a constant 0. The rolloff curve stays without
// keys here; CheckConsistency gives it its two default keys.
AudioSource::AudioSource(MemLabelId label, ObjectCreationMode mode) : AudioBehaviour(label, mode)
{
    ClampCurveWrap(m_RolloffCustomCurve);
    ClampCurveWrap(m_PanLevelCustomCurve);
    ClampCurveWrap(m_SpreadCustomCurve);
    SetSingleKey(m_PanLevelCustomCurve, 1.0F);
    SetSingleKey(m_SpreadCustomCurve, 0.0F);
    // A source read on the loading thread leaves the audio system alone: its groups are made on
    // the main thread when it wakes.
    if (mode != kCreateObjectFromNonMainThread && GetAudioManagerPtr() != nullptr)
        ApplyProperties();
}

AudioSource::~AudioSource()
{
    // Leaving the scene stopped every playback; a source deleted while it still plays stops
    // now, so that no channel keeps naming it.
    m_Channel.Stop();
    for (const OwnedPtr<OneShot, kMemAudio>& oneShot : m_OneShots)
        oneShot->channel.Stop();
    m_OneShots.clear();
    // The groups go only after the channels routed through them have been stopped.
    ReleaseChannelGroups();
    // The manager's lists are linked through these nodes, which are destroyed with the source, so
    // it has to leave the lists first.
    m_ScheduleNode.RemoveFromList();
    m_ListNode.RemoveFromList();
}

void AudioSource::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnDidAddComponent, &AssignFiltersOnAddComponent);
}

// The order of the fields and the Align calls after the runs of bools set the stored layout, so
// moving one shifts what follows it. The two listener-ignore flags, the velocity mode and the
// start offset are not stored and keep their in-memory values.
template<class TransferFunction>
void AudioSource::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kTypeTreeVersion);
    transfer.Transfer(m_AudioClip, "m_audioClip");
    transfer.Transfer(m_PlayOnAwake, "m_PlayOnAwake", kMetaFlagEditableSetting);
    transfer.Align();
    transfer.Transfer(m_Volume, "m_Volume");
    transfer.Transfer(m_Pitch, "m_Pitch");
    transfer.Transfer(m_Loop, "Loop");
    transfer.Transfer(m_Mute, "Mute");
    transfer.Align();
    transfer.Transfer(m_Priority, "Priority");
    transfer.Transfer(m_DopplerLevel, "DopplerLevel");
    transfer.Transfer(m_MinDistance, "MinDistance");
    transfer.Transfer(m_MaxDistance, "MaxDistance");
    transfer.Transfer(m_Pan, "Pan2D");
    transfer.Transfer(m_RolloffMode, "rolloffMode");
    transfer.Transfer(m_BypassEffects, "BypassEffects");
    transfer.Transfer(m_BypassListenerEffects, "BypassListenerEffects");
    transfer.Transfer(m_BypassReverbZones, "BypassReverbZones");
    transfer.Align();
    transfer.Transfer(m_RolloffCustomCurve, "rolloffCustomCurve");
    transfer.Transfer(m_PanLevelCustomCurve, "panLevelCustomCurve");
    transfer.Transfer(m_SpreadCustomCurve, "spreadCustomCurve");
}

IMPLEMENT_OBJECT_SERIALIZE(AudioSource)

void AudioSource::CheckConsistency()
{
    Super::CheckConsistency();
    m_Volume = std::clamp(m_Volume, 0.0F, 1.0F);
    m_Priority = std::clamp(m_Priority, 0, 255);
    // This range holds for values that pass through here; SetPitch itself accepts any finite
    // pitch.
    m_Pitch = std::clamp(m_Pitch, -3.0F, 3.0F);
    m_DopplerLevel = std::clamp(m_DopplerLevel, 0.0F, 5.0F);
    // The minimum is settled first because the maximum is measured against it: a stored pair of -2
    // and 0 becomes 0 and 0.000001.
    m_MinDistance = std::max(m_MinDistance, 0.0F);
    m_MaxDistance = std::max(m_MaxDistance, m_MinDistance + kMinimumDistanceGap);
    KeepCurve(m_RolloffCustomCurve, {Keyframe(0.0F, 1.0F), Keyframe(1.0F, 0.0F)});
    KeepCurve(m_PanLevelCustomCurve, {Keyframe(0.0F, 1.0F)});
    KeepCurve(m_SpreadCustomCurve, {Keyframe(0.0F, 0.0F)});
}

void AudioSource::Reset()
{
    Super::Reset();
    m_Pitch = 1.0F;
    m_Volume = 1.0F;
    m_Priority = 128;
    m_Loop = false;
    m_Pan = 0.0F;
    m_DopplerLevel = 1.0F;
    m_MinDistance = 1.0F;
    m_MaxDistance = 500.0F;
    m_RolloffMode = kRolloffLogarithmic;
    m_Mute = false;
    m_BypassEffects = false;
    m_BypassListenerEffects = false;
    m_BypassReverbZones = false;
    m_IgnoreListenerPause = false;
    m_PlayOnAwake = true;
    // Emptying the curves makes CheckConsistency refill them with the defaults: rolloff falling
    // from 1 to 0, pan level 1, spread 0. The fields are written directly, so live channels hear
    // nothing of a reset until ApplyProperties runs.
    for (AnimationCurve* curve : {&m_RolloffCustomCurve, &m_PanLevelCustomCurve, &m_SpreadCustomCurve})
        curve->RemoveKeys(0, curve->GetKeyCount());
    CheckConsistency();
}

// An operation that keeps state leaves both the base class and the groups alone. After any other
// one the groups are gone, and AssignChannelGroups makes new ones the next time it runs.
void AudioSource::Deactivate(DeactivateOperation operation)
{
    if (operation == kDeactivateKeepingState)
        return;
    Super::Deactivate(operation);
    ReleaseChannelGroups();
}

bool AudioSource::IsActiveAndEnabled() const
{
    const Tamso::GameObject* gameObject = GetGameObject();
    return GetEnabled() && gameObject != nullptr && gameObject->IsActive();
}

AudioClip* AudioSource::GetAudioClip() const
{
    return m_AudioClip;
}

void AudioSource::SetAudioClip(AudioClip* clip)
{
    // Comparing instance IDs, with 0 for no clip, lets the same clip be assigned again without
    // cutting off its playback. A different clip stops the main channel and the one-shots, and
    // does not start by itself.
    const int instanceID = clip != nullptr ? clip->GetInstanceID() : 0;
    if (m_AudioClip.GetInstanceID() == instanceID)
        return;
    Stop(true);
    m_AudioClip = clip;
}

// Every setter stores, then applies to the main channel and to each one-shot channel; apply
// gets the channel and its one-shot record (null for the main channel).
template<class Apply>
void AudioSource::ForEachChannel(Apply apply) const
{
    // The main channel is null while nothing plays and is skipped. One-shots need no such test,
    // since PlayOneShot lists a record only once its channel exists.
    if (!m_Channel.IsNull())
        apply(m_Channel, static_cast<const OneShot*>(nullptr));
    for (const OwnedPtr<OneShot, kMemAudio>& oneShot : m_OneShots)
        apply(oneShot->channel, oneShot.get());
}

void AudioSource::SetVolume(float volume)
{
    m_Volume = std::clamp(volume, 0.0F, 1.0F);
    // A one-shot keeps its own scale below the source volume: volume 0.5 and scale 0.4 set its
    // channel to 0.2, and a later change of volume keeps that proportion.
    ForEachChannel([this](AudioKit::Channel channel, const OneShot* oneShot) {
        channel.SetVolume(oneShot != nullptr ? m_Volume * oneShot->volumeScale : m_Volume);
    });
}

// Works from the sound's default frequency and not from the channel's current one, so repeated
// calls do not add up: pitch 2 on a 44100 Hz sound gives 88200 Hz however often it is applied. If
// the sound or its defaults can't be read, the channel keeps its rate.
void AudioSource::ApplyPitch(AudioKit::Channel channel, bool hasClip) const
{
    if (!hasClip)
        return;
    AudioKit::Sound* sound = nullptr;
    float frequency = 0.0F;
    if (channel.GetCurrentSound(&sound) != AudioKit::kResultOK || sound == nullptr ||
        sound->GetDefaults(&frequency, nullptr) != AudioKit::kResultOK)
        return;
    channel.SetFrequency(m_Pitch * frequency);
}

void AudioSource::SetPitch(float pitch)
{
    // An infinite pitch or a NaN is logged and dropped before anything is stored, so the previous
    // pitch stays in force on the source and its channels.
    if (std::isinf(pitch))
    {
        ErrorString("Attempt to set pitch to infinite value in AudioSource::SetPitch ignored!");
        return;
    }
    if (std::isnan(pitch))
    {
        ErrorString("Attempt to set pitch to NaN value in AudioSource::SetPitch ignored!");
        return;
    }
    m_Pitch = pitch;
    const bool hasClip = GetAudioClip() != nullptr;
    // One-shots come from a clip in any case. The main channel may be playing a script filter,
    // which has no clip rate to scale, so there the source's own clip decides.
    ForEachChannel([this, hasClip](AudioKit::Channel channel, const OneShot* oneShot) {
        ApplyPitch(channel, oneShot != nullptr || hasClip);
    });
}

void AudioSource::SetPriority(int priority)
{
    m_Priority = std::clamp(priority, 0, 255);
    ForEachChannel([this](AudioKit::Channel channel, const OneShot*) { channel.SetPriority(m_Priority); });
}

void AudioSource::SetMinDistance(float distance)
{
    m_MinDistance = std::max(distance, 0.0F);
    ForEachChannel([this](AudioKit::Channel channel, const OneShot*) { channel.Set3DMinMaxDistance(m_MinDistance, m_MaxDistance); });
}

void AudioSource::SetMaxDistance(float distance)
{
    // A maximum below the minimum is raised to it: asking for 5 with a minimum of 10 stores 10.
    m_MaxDistance = std::max(distance, m_MinDistance);
    ForEachChannel([this](AudioKit::Channel channel, const OneShot*) { channel.Set3DMinMaxDistance(m_MinDistance, m_MaxDistance); });
}

void AudioSource::SetPan(float pan)
{
    m_Pan = std::clamp(pan, -1.0F, 1.0F);
    ForEachChannel([this](AudioKit::Channel channel, const OneShot*) { channel.SetPan(m_Pan); });
}

void AudioSource::SetDopplerLevel(float level)
{
    m_DopplerLevel = std::clamp(level, 0.0F, 5.0F);
    ForEachChannel([this](AudioKit::Channel channel, const OneShot*) { channel.Set3DDopplerLevel(m_DopplerLevel); });
}

void AudioSource::SetLoop(bool loop)
{
    // Only the main channel may loop. A looping one-shot would not end by itself, and
    // UpdateChannels would have no reason to drop its record.
    ForEachChannel([loop](AudioKit::Channel channel, const OneShot* oneShot) {
        channel.SetMode(oneShot == nullptr && loop ? AudioKit::kModeLoopNormal : AudioKit::kModeLoopOff);
    });
    m_Loop = loop;
}

void AudioSource::SetMute(bool mute)
{
    m_Mute = mute;
    ForEachChannel([mute](AudioKit::Channel channel, const OneShot*) { channel.SetMute(mute); });
}

// For a curve with several keys this is the value at its first key only, not the level heard at
// the current distance.
float AudioSource::GetPanLevel() const
{
    return m_PanLevelCustomCurve.GetKeyCount() > 0 ? m_PanLevelCustomCurve.GetKey(0).value : 0.0F;
}

void AudioSource::SetPanLevel(float level)
{
    // Replaces the whole curve, so keys set through GetPanLevelCurve are lost. Channels pick up
    // the new level in their next 3D update.
    SetSingleKey(m_PanLevelCustomCurve, std::clamp(level, 0.0F, 1.0F));
}

float AudioSource::GetSpread() const
{
    // The curve stores spread as a fraction of the full circle, so a key of 0.25 reads as 90
    // degrees.
    return m_SpreadCustomCurve.GetKeyCount() > 0 ? m_SpreadCustomCurve.GetKey(0).value * 360.0F : 0.0F;
}

void AudioSource::SetSpread(float spread)
{
    // The reverse of GetSpread: 90 degrees is stored as 0.25, and 400 is cut to 360 and stored as
    // 1.
    SetSingleKey(m_SpreadCustomCurve, std::clamp(spread, 0.0F, 360.0F) / 360.0F);
}

void AudioSource::SetBypassEffects(bool bypass)
{
    m_BypassEffects = bypass;
    AssignChannelGroups();
}

void AudioSource::SetBypassListenerEffects(bool bypass)
{
    m_BypassListenerEffects = bypass;
    AssignChannelGroups();
}

void AudioSource::SetBypassReverbZones(bool bypass)
{
    m_BypassReverbZones = bypass;
    AssignChannelGroups();
}

void AudioSource::SetIgnoreListenerVolume(bool ignore)
{
    if (ignore == m_IgnoreListenerVolume)
        return;
    m_IgnoreListenerVolume = ignore;
    AssignChannelGroups();
}

// Brings a newly made channel in line with the source. It also touches the channels already
// playing, which does no harm because the setters write absolute values.
void AudioSource::ApplyProperties()
{
    AssignChannelGroups();
    SetDopplerLevel(m_DopplerLevel);
    SetPitch(m_Pitch);
    SetPriority(m_Priority);
    // The minimum goes before the maximum, so that SetMaxDistance can lift a maximum that has
    // fallen below the new minimum.
    SetMinDistance(m_MinDistance);
    SetMaxDistance(m_MaxDistance);
    SetPan(m_Pan);
    SetVolume(m_Volume);
    SetLoop(m_Loop);
    SetMute(m_Mute);
    const AudioClip* clip = GetAudioClip();
    // A script filter played as a generator has no clip to ask and keeps the 3D mode that
    // CreateMainChannel gave it.
    if (clip != nullptr && !m_Channel.IsNull())
        m_Channel.SetMode(clip->Is3D() ? AudioKit::kMode3D : AudioKit::kMode2D);
}

// Can be called at any time and as often as needed: it creates only the groups that are missing
// and then sets the links for the current flags. Bypassing listener effects while still obeying
// the listener volume, for example, picks the manager's NoFXUseVolume group.
void AudioSource::AssignChannelGroups()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->GetFMODSystem() == nullptr)
        return;
    AudioKit::ChannelGroup* target = nullptr;
    if (m_BypassListenerEffects)
        target = m_IgnoreListenerVolume ? manager->GetChannelGroupNoFXIgnoreVolume() : manager->GetChannelGroupNoFXUseVolume();
    else
        target = m_IgnoreListenerVolume ? manager->GetChannelGroupFXIgnoreVolume() : manager->GetChannelGroupFXUseVolume();
    // An audio system that did not start has no groups to route into.
    if (target == nullptr)
        return;
    AudioKit::System& system = *manager->GetFMODSystem();
    if (m_DryGroup == nullptr)
        manager->CheckResult(system.CreateChannelGroup("Dry Group", &m_DryGroup), "");
    if (m_WetGroup == nullptr)
        manager->CheckResult(system.CreateChannelGroup("Wet Group", &m_WetGroup), "");
    // With one group missing there is no complete route, so the links stay as they are; a later
    // call tries again to create the missing one.
    if (m_DryGroup == nullptr || m_WetGroup == nullptr)
        return;

    // Stays null for a group without a parent, which then differs from both candidates below and
    // gets linked.
    AudioKit::ChannelGroup* dryParent = nullptr;
    m_DryGroup->GetParentGroup(&dryParent);
    // With effects bypassed the dry group feeds the manager's group directly and the filters in
    // the wet group are passed by. Otherwise the sound runs dry, wet, manager's group.
    if (m_BypassEffects)
    {
        if (dryParent != target)
            manager->CheckResult(target->AddGroup(m_DryGroup), "");
        AudioKit::DSP* head = nullptr;
        if (manager->CheckResult(m_WetGroup->GetDSPHead(&head), ""))
            manager->CheckResult(head->DisconnectAll(false, true), "");
    }
    else
    {
        if (dryParent != m_WetGroup)
            manager->CheckResult(m_WetGroup->AddGroup(m_DryGroup), "");
        // Not guarded by a parent check as the dry group is: the bypass branch cuts the wet group
        // at its DSP head, and this call links it again.
        manager->CheckResult(target->AddGroup(m_WetGroup), "");
    }

    // Reverb is set per channel, so it reaches only channels that exist by now. Play and
    // PlayOneShot call this method before making their channel, and again through ApplyProperties
    // afterwards.
    AudioKit::ChannelReverbProperties reverb;
    reverb.room = m_BypassReverbZones ? kReverbRoomOff : 0;
    ForEachChannel([&reverb](AudioKit::Channel channel, const OneShot*) { channel.SetReverbProperties(reverb); });
}

void AudioSource::ReleaseChannelGroups()
{
    AudioManager* manager = GetAudioManagerPtr();
    // The dry group goes first, as it may be a child of the wet one. Each pointer is cleared
    // whatever the result, so a group is not released twice and AssignChannelGroups can see that
    // it has to make a new one.
    for (AudioKit::ChannelGroup** group : {&m_DryGroup, &m_WetGroup})
    {
        if (*group == nullptr)
            continue;
        const AudioKit::Result result = (*group)->Release();
        if (manager != nullptr)
            manager->CheckResult(result, "");
        *group = nullptr;
    }
}

void AudioSource::AssignFilters()
{
    AudioManager* manager = GetAudioManagerPtr();
    const Tamso::GameObject* gameObject = GetGameObject();
    // Without a wet group there is nowhere to put the units, which is why the play methods call
    // AssignChannelGroups first.
    if (m_WetGroup == nullptr || manager == nullptr || gameObject == nullptr)
        return;
    dynamic_array<FilterUnit> units(kMemTempAlloc);
    CollectFilterUnits(*gameObject, true, units);
    for (const FilterUnit& unit : units)
    {
        // The unit being played as the main channel is the sound's origin, not an effect on it;
        // moving it into the wet group would pull it out of its own playback.
        if (unit.dsp == m_PlayingDSP)
            continue;
        // Taking each unit out before adding it again rebuilds the chain in collection order, so a
        // filter added later lands in its proper place and none is linked twice.
        manager->CheckResult(unit.dsp->Remove(), "");
        manager->CheckResult(m_WetGroup->AddDSP(unit.dsp), "");
    }
}

void RegisterAudioSourceClass()
{
    RegisterClassImplementation<AudioSource>(&AudioSource::InitializeClass, nullptr, &AudioSource::CleanupClass);
}
