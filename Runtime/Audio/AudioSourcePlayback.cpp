/*
 * Starts, pauses, schedules, moves and ends the sounds of a source. Play resumes a paused main
 * channel or makes a new one from the clip or the first script filter, while PlayOneShot adds an
 * independent record; both finish by setting the pause state and telling the manager which list
 * the source belongs in. From then on Update or FixedUpdate, depending on the velocity mode,
 * measures the source's placement once, passes it to the channels and drops those that have ended.
 * Stop, ForgetChannel and Cleanup undo the links to filters, manager lists and groups.
 */
#include <algorithm>

#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioEnums.h"
#include "Runtime/Audio/AudioFilterChain.h"
#include "Runtime/Audio/AudioLowPassFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/BaseClasses/ModuleInterfaces.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"
#include "Runtime/Utilities/Word.h"

// The source's playbacks: main channel and one-shots, pause and schedule, time, the 3D updates
// and the life cycle that starts and stops them.
namespace
{
// The awake modes in which the object may stand somewhere new. In others the stored position
// stays, so that movement since the last update still counts.
constexpr AwakeFromLoadMode kAwakeModesThatPlace = kDidLoadFromDisk | kInstantiateOrCreateFromCodeAwakeFromLoad | kActivateAwakeFromLoad;

// A channel that has already ended is stopped as far as the caller is concerned.
void StopChannel(AudioManager* manager, AudioKit::Channel channel)
{
    const AudioKit::Result result = channel.Stop();
    if (manager != nullptr && result != AudioKit::kResultInvalidHandle)
        manager->CheckResult(result, "");
}

AudioKit::Vector KitVector(const Vector3f& v)
{
    return {v.x, v.y, v.z};
}

// The curve's only key value, else the curve over its key range.
float EvaluateCurveAt(const AnimationCurve& curve, float t)
{
    // SetPanLevel and SetSpread leave curves of this kind, whose value is the same at any
    // distance.
    if (curve.GetKeyCount() == 1)
        return curve.GetKey(0).value;
    return curve.EvaluateClamped(t);
}
}

void AudioSource::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    const Tamso::GameObject* gameObject = GetGameObject();
    const bool active = gameObject != nullptr && gameObject->IsActive();
    if (active)
        AssignChannelGroups();
    ApplyProperties();
    // Without this the way from the old stored position would count as movement: a source
    // appearing 100 metres from it with a step of 0.02 seconds would report 5000 metres per second
    // and a huge Doppler shift.
    if (active && (awakeMode & kAwakeModesThatPlace) != 0)
    {
        if (const Transform* transform = gameObject->GetTransform())
            m_LastPosition = transform->GetPosition();
    }
    Super::AwakeAfterLoad(awakeMode);
}

void AudioSource::AddToManager()
{
    // A source that is already playing is not started again, so being added a second time does not
    // restart its clip.
    if (m_PlayOnAwake && !IsPlaying() && IsActiveAndEnabled())
        Play(0.0);
}

void AudioSource::RemoveFromManager()
{
    Stop(true);
}

// Each start and resume asks this before setting the pause state, so a sound begun while the
// listener is paused waits silently, unless the source ignores that pause.
bool AudioSource::ListenerHoldsPause() const
{
    const AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr && manager->GetPause() && !m_IgnoreListenerPause;
}

void AudioSource::Play(double time)
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->IsAudioDisabled())
        return;
    if (!IsActiveAndEnabled())
    {
        TAMSO_LOG_ENTRY("Can not play a disabled audio source", kScriptingWarning, GetInstanceID());
        return;
    }
    AssignChannelGroups();
    AudioClip* clip = GetAudioClip();
    // A clip that is not ready starts nothing, and a playback already under way goes on
    // undisturbed.
    if (clip != nullptr && !clip->ReadyToPlay())
        return;

    // A channel that has ended since the last frame is only stopped: the clip starts afresh.
    const AudioKit::Result grouped = m_Channel.IsNull() ? AudioKit::kResultInvalidHandle : m_Channel.SetChannelGroup(m_DryGroup);
    // An invalid handle only says that the channel has ended, which is expected here, so it is not
    // passed on as an error.
    if (grouped != AudioKit::kResultInvalidHandle)
        manager->CheckResult(grouped, "");
    if (!m_Channel.IsNull())
    {
        bool paused = false;
        // A paused channel goes on from where it stood: neither the time argument nor the stored
        // start offset is used. The settings are applied again before it sounds.
        if (grouped == AudioKit::kResultOK && m_Channel.GetPaused(&paused) == AudioKit::kResultOK && paused)
        {
            ApplyProperties();
            const bool hold = ListenerHoldsPause();
            manager->CheckResult(m_Channel.SetPaused(hold), "");
            manager->MoveSourceToList(*this, hold);
            return;
        }
        // A main channel that is still sounding, or has ended, makes way for a new one. The
        // one-shots play on.
        Stop(false);
    }

    if (!CreateMainChannel(clip))
        return;
    manager->CheckResult(m_Channel.SetChannelGroup(m_DryGroup), "");
    // Has to follow CreateMainChannel, which sets m_PlayingDSP; before that the generator unit
    // would be treated as an ordinary effect and put into the wet group.
    AssignFilters();
    manager->CheckResult(m_Channel.SetUserData(ChannelUserDataForSource(this)), "");
    ApplyProperties();
    // Position, pan level and spread are set before the channel is released, so the first samples
    // are already heard from the right place.
    Update3DAttributes(m_Channel, MeasurePlacement());
    // The offset set by SetTime or SetTimeSamples survives Stop, so each new start begins there
    // until another one is set.
    manager->CheckResult(m_Channel.SetPosition(m_SamplePosition, AudioKit::kTimeUnitPCM), "");
    manager->ScheduleSource(*this, time);
    // From here IsPlaying answers true even if the listener's pause holds the channel back, since
    // the source itself was not paused.
    m_Paused = false;
    const bool hold = ListenerHoldsPause();
    // The pause state comes last, once routing, filters, position, offset and schedule are in
    // place.
    manager->CheckResult(m_Channel.SetPaused(hold), "");
    manager->MoveSourceToList(*this, hold);
}

bool AudioSource::CreateMainChannel(AudioClip* clip)
{
    if (clip != nullptr)
    {
        m_Channel = clip->CreateChannel();
        return !m_Channel.IsNull();
    }
    const Tamso::GameObject* gameObject = GetGameObject();
    AudioManager& manager = GetAudioManager();
    dynamic_array<FilterUnit> units(kMemTempAlloc);
    if (gameObject != nullptr)
        CollectFilterUnits(*gameObject, true, units);
    if (units.empty())
        return false;
    // Only the first collected unit can be the generator. If a built-in filter comes before the
    // script filter, the call warns and makes no channel. The list is filled only when there is a
    // game object, so its name can be read here.
    const FilterUnit& first = units[0];
    if (first.scriptFilter == nullptr)
    {
        WarningString(FormatString("Only custom filters can be played. Please add a custom filter or an audioclip to the audiosource (%s).",
                                   gameObject->GetName())
                          .c_str());
        return false;
    }
    // Ties the filter to this source for as long as it generates the sound; ReleasePlayingDSP
    // undoes it.
    first.scriptFilter->SetPlayingSource(this);
    m_PlayingDSP = first.dsp;
    // The unit may still sit in the wet group as an effect from an earlier playback, so it is
    // taken out before it gets a channel of its own.
    manager.CheckResult(m_PlayingDSP->Remove(), "");
    AudioKit::Channel channel;
    if (manager.CheckResult(manager.GetFMODSystem()->PlayDSP(AudioKit::kChannelFree, m_PlayingDSP, true, &channel), ""))
    {
        m_Channel = channel;
        // There is no clip to say whether the sound is 2D or 3D, so a generator is played as 3D.
        m_Channel.SetMode(AudioKit::kMode3D);
    }
    return !m_Channel.IsNull();
}

void AudioSource::PlayOneShot(AudioClip& clip, float volumeScale)
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->IsAudioDisabled())
        return;
    if (!IsActiveAndEnabled())
    {
        TAMSO_LOG_ENTRY("Can not play a disabled audio source", kScriptingWarning, GetInstanceID());
        return;
    }
    AssignChannelGroups();
    // The local owner frees the record if no channel can be made and the method returns early.
    OwnedPtr<OneShot, kMemAudio> owned = TAMSO_NEW_OWNED(OneShot, kMemAudio)();
    OneShot* const oneShot = owned.get();
    oneShot->channel = clip.CreateChannel();
    AssignFilters();
    if (oneShot->channel.IsNull())
        return;
    // The channel keeps a pointer to the record itself. That holds while the list grows or
    // shrinks, because the list moves owning pointers and not the records.
    oneShot->channel.SetUserData(ChannelUserDataForOneShot(oneShot));
    oneShot->clip = &clip;
    oneShot->volumeScale = volumeScale;
    oneShot->source = this;

    if (m_DryGroup != nullptr)
        manager->CheckResult(oneShot->channel.SetChannelGroup(m_DryGroup), "");
    const Transform* transform = GetGameObject()->GetTransform();
    // The one-shot starts at the object's place with zero velocity; the next 3D update brings the
    // measured one.
    const AudioKit::Vector position = KitVector(transform != nullptr ? transform->GetPosition() : Vector3f::zero);
    const AudioKit::Vector still = KitVector(Vector3f::zero);
    oneShot->channel.Set3DAttributes(&position, &still);
    // The record is listed before ApplyProperties runs, as ForEachChannel reaches only listed
    // one-shots. Otherwise it would miss its scaled volume, pitch, distances and reverb setting.
    m_OneShots.push_back(std::move(owned));
    ApplyProperties();
    const bool hold = ListenerHoldsPause();
    manager->CheckResult(oneShot->channel.SetPaused(hold), "");
    manager->MoveSourceToList(*this, hold);
}

// With stopOneShots false the one-shots keep sounding, and RemoveFromManagerLists then leaves
// their filters and the source's list places alone. That is why it runs last, after the one-shots
// may have been cleared.
void AudioSource::Stop(bool stopOneShots)
{
    AudioManager* manager = GetAudioManagerPtr();
    m_HasScheduledStart = false;
    m_HasScheduledEnd = false;
    if (!m_Channel.IsNull())
        StopChannel(manager, m_Channel);
    // An empty handle marks the source as having no main playback; the time methods then fall back
    // on the stored offset.
    m_Channel = AudioKit::Channel();
    if (stopOneShots)
        StopOneShots();
    ReleasePlayingDSP();
    RemoveFromManagerLists();
}

// The unit is unlinked but not destroyed. Once m_PlayingDSP is null, the next AssignFilters treats
// the unit as an ordinary effect again.
void AudioSource::ReleasePlayingDSP()
{
    if (m_PlayingDSP == nullptr)
        return;
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->CheckResult(m_PlayingDSP->Remove(), "");
    // The unit's user data is the script filter that owns it, so the filter can be told that no
    // source plays it any more.
    void* filter = nullptr;
    m_PlayingDSP->GetUserData(&filter);
    if (filter != nullptr)
        static_cast<AudioCustomFilter*>(filter)->SetPlayingSource(nullptr);
    m_PlayingDSP = nullptr;
}

void AudioSource::StopOneShots()
{
    AudioManager* manager = GetAudioManagerPtr();
    for (const OwnedPtr<OneShot, kMemAudio>& oneShot : m_OneShots)
        StopChannel(manager, oneShot->channel);
    m_OneShots.clear();
}

void AudioSource::RemoveFromManagerLists()
{
    // One-shots run through the same wet group, so while one is left the filter units must stay
    // linked and the source must stay in its lists.
    if (!m_OneShots.empty())
        return;
    AudioManager* manager = GetAudioManagerPtr();
    const Tamso::GameObject* gameObject = GetGameObject();
    if (gameObject != nullptr && manager != nullptr)
    {
        // The units only leave the network here; AssignFilters links them again at the next start.
        dynamic_array<FilterUnit> units(kMemTempAlloc);
        CollectFilterUnits(*gameObject, false, units);
        for (const FilterUnit& unit : units)
            manager->CheckResult(unit.dsp->Remove(), "");
    }
    m_ScheduleNode.RemoveFromList();
    m_ListNode.RemoveFromList();
}

void AudioSource::ForgetChannel(AudioKit::Channel channel)
{
    // A null channel would compare equal to an empty main channel and end up in the wrong branch.
    if (channel.IsNull())
        return;
    // Ends the main playback much as Stop(false) does, with the schedule flags cleared and a
    // generator unit released.
    if (channel == m_Channel)
    {
        m_HasScheduledStart = false;
        m_HasScheduledEnd = false;
        StopChannel(GetAudioManagerPtr(), m_Channel);
        m_Channel = AudioKit::Channel();
        ReleasePlayingDSP();
    }
    else
    {
        auto found = std::find_if(m_OneShots.begin(), m_OneShots.end(),
                                  [&channel](const OwnedPtr<OneShot, kMemAudio>& oneShot) { return oneShot->channel == channel; });
        if (found == m_OneShots.end())
            return;
        // The record is moved out before its slot is erased, which keeps it alive until its
        // channel has been stopped. A channel that belongs to neither kind of playback changes
        // nothing.
        const OwnedPtr<OneShot, kMemAudio> oneShot = std::move(*found);
        m_OneShots.erase(found);
        StopChannel(GetAudioManagerPtr(), oneShot->channel);
    }
    RemoveFromManagerLists();
}

// Pauses the main channel only and keeps it, so that Play can resume it at the same position.
// One-shots have their own call.
void AudioSource::Pause()
{
    m_Paused = true;
    if (!m_Channel.IsNull())
        m_Channel.SetPaused(true);
}

bool AudioSource::IsPlaying()
{
    if (m_Channel.IsNull())
        return false;
    bool playing = false;
    m_Channel.IsPlaying(&playing);
    bool paused = false;
    // A failed query means that the handle no longer names a live channel, so the playback is
    // over.
    if (m_Channel.GetPaused(&paused) != AudioKit::kResultOK)
        return false;
    // A live channel that the source did not pause counts as playing even if it is silent, be it
    // held by the listener's pause or waiting for a delayed start.
    if (!m_Paused)
        return true;
    return playing && !paused;
}

void AudioSource::PauseOneShots()
{
    for (const OwnedPtr<OneShot, kMemAudio>& oneShot : m_OneShots)
        oneShot->channel.SetPaused(true);
}

void AudioSource::ApplyListenerPauseToOneShots()
{
    const bool hold = ListenerHoldsPause();
    for (const OwnedPtr<OneShot, kMemAudio>& oneShot : m_OneShots)
        oneShot->channel.SetPaused(hold);
}

// The flag passed in is the start or the end flag and records that this time was really set, which
// ShiftScheduledTimes relies on. Without a main channel the request is dropped and the flag stays
// as it was.
void AudioSource::SetScheduledTime(AudioKit::DelayType type, double time, bool& flag)
{
    AudioManager* manager = GetAudioManagerPtr();
    if (m_Channel.IsNull() || manager == nullptr || manager->GetFMODSystem() == nullptr)
        return;
    flag = true;
    int rate = 0;
    manager->GetFMODSystem()->GetSoftwareFormat(&rate, nullptr, nullptr, nullptr);
    // Seconds become samples on the kit's clock, moved on by the manager's paused total: 2 seconds
    // at 48000 Hz with a total of 24000 give 120000.
    m_Channel.SetDelay(type, static_cast<uint64_t>(time * rate) + manager->GetPausedClockTotal());
}

void AudioSource::SetScheduledStartTime(double time)
{
    SetScheduledTime(AudioKit::kDelayDSPClockStart, time, m_HasScheduledStart);
}

void AudioSource::SetScheduledEndTime(double time)
{
    SetScheduledTime(AudioKit::kDelayDSPClockEnd, time, m_HasScheduledEnd);
}

void AudioSource::ShiftScheduledTimes(uint64_t clocks)
{
    if (m_Channel.IsNull())
        return;
    // Only times that were set are moved, for example from 120000 to 168000 for a shift of 48000.
    // Writing a delay for the other kind would schedule a start or an end nobody asked for.
    for (const auto& [type, scheduled] : {std::pair{AudioKit::kDelayDSPClockStart, m_HasScheduledStart},
                                          std::pair{AudioKit::kDelayDSPClockEnd, m_HasScheduledEnd}})
    {
        uint64_t clock = 0;
        if (scheduled && m_Channel.GetDelay(type, &clock) == AudioKit::kResultOK)
            m_Channel.SetDelay(type, clock + clocks);
    }
}

// The order matters: stopping first takes the filter units out of the network, then the units are
// given up, and the groups that held them go last.
void AudioSource::Cleanup()
{
    Stop(true);
    if (const Tamso::GameObject* gameObject = GetGameObject())
    {
        dynamic_array<FilterUnit> units(kMemTempAlloc);
        CollectFilterUnits(*gameObject, false, units);
        for (const FilterUnit& unit : units)
        {
            if (unit.scriptFilter != nullptr)
                unit.scriptFilter->Cleanup();
        }
        ReleaseBuiltinFilterUnits(*gameObject);
    }
    ReleaseChannelGroups();
}

// A live channel reports milliseconds, so 1500 reads as 1.5 seconds. Without one the stored offset
// is converted with the clip's rate: 22050 samples at 44100 Hz are 0.5 seconds. With no clip
// either, the answer is 0.
float AudioSource::GetTime() const
{
    const AudioClip* clip = GetAudioClip();
    unsigned int milliseconds = 0;
    if (!m_Channel.IsNull())
    {
        m_Channel.GetPosition(&milliseconds, AudioKit::kTimeUnitMilliseconds);
        return static_cast<float>(milliseconds) / 1000.0F;
    }
    if (clip != nullptr && clip->GetFrequency() > 0)
        return static_cast<float>(m_SamplePosition) / static_cast<float>(clip->GetFrequency());
    return 0.0F;
}

// Moves the live channel and also stores where the next start begins: 1.5 seconds is 1500
// milliseconds for the channel and 66150 samples at 44100 Hz for the offset. Without a clip there
// is no rate to convert with, and the offset becomes 0.
void AudioSource::SetTime(float seconds)
{
    if (!m_Channel.IsNull())
        m_Channel.SetPosition(static_cast<unsigned int>(seconds * 1000.0F), AudioKit::kTimeUnitMilliseconds);
    const AudioClip* clip = GetAudioClip();
    m_SamplePosition = clip != nullptr ? static_cast<uint32_t>(seconds * static_cast<float>(clip->GetFrequency())) : 0;
}

unsigned int AudioSource::GetTimeSamples() const
{
    unsigned int samples = 0;
    // If the channel can't give its position, the stored offset answers in its place.
    if (!m_Channel.IsNull() && m_Channel.GetPosition(&samples, AudioKit::kTimeUnitPCM) == AudioKit::kResultOK)
        return samples;
    return m_SamplePosition;
}

void AudioSource::SetTimeSamples(unsigned int samples)
{
    if (!m_Channel.IsNull())
        m_Channel.SetPosition(samples, AudioKit::kTimeUnitPCM);
    m_SamplePosition = samples;
}

void AudioSource::GetOutputData(float* samples, int count, int channel) const
{
    if (!m_Channel.IsNull())
        m_Channel.GetWaveData(samples, count, channel);
}

void AudioSource::GetSpectrumData(float* samples, int count, int channel, AudioKit::SpectrumWindow window) const
{
    if (!m_Channel.IsNull())
        m_Channel.GetSpectrum(samples, count, channel, window);
}

void AudioSource::Update()
{
    // The mode is resolved the same way here and in FixedUpdate, and each acts on a different
    // result. A source in one mode therefore gets one kind of pass, and its displacement is not
    // split between the two.
    m_VelocityUpdateMode = ResolveVelocityUpdateMode(m_VelocityUpdateMode, GetGameObject());
    if (m_VelocityUpdateMode == kVelocityUpdateModeDynamic)
        UpdateChannels();
}

void AudioSource::FixedUpdate()
{
    m_VelocityUpdateMode = ResolveVelocityUpdateMode(m_VelocityUpdateMode, GetGameObject());
    if (m_VelocityUpdateMode == kVelocityUpdateModeFixed)
        UpdateChannels();
}

void AudioSource::UpdateChannels()
{
    if (!IsActiveAndEnabled())
        return;
    AudioManager* manager = GetAudioManagerPtr();
    // Measured once for all channels, and not at all for a source without any.
    const std::optional<Placement> placement = m_Channel.IsNull() && m_OneShots.empty() ? std::nullopt : MeasurePlacement();
    for (size_t i = 0; i < m_OneShots.size();)
    {
        OneShot* const oneShot = m_OneShots[i].get();
        bool playing = true;
        // A failed query is no proof that the one-shot has ended. It counts as playing, and
        // Update3DAttributes then finds out whether the handle is still valid.
        if (oneShot->channel.IsPlaying(&playing) != AudioKit::kResultOK)
            playing = true;
        // The index moves on only when the record stays; after an erase the next record has slid
        // into the same slot.
        if (playing && Update3DAttributes(oneShot->channel, placement))
        {
            ++i;
            continue;
        }
        StopChannel(manager, oneShot->channel);
        m_OneShots.erase(m_OneShots.begin() + static_cast<std::ptrdiff_t>(i));
    }
    bool paused = false;
    const AudioKit::Result result = m_Channel.IsNull() ? AudioKit::kResultInvalidHandle : m_Channel.GetPaused(&paused);
    // The main clip has ended or there was none. Clearing the handle and the flags keeps later
    // calls from acting on a dead channel. A paused channel is kept but gets no 3D update.
    if (result == AudioKit::kResultInvalidHandle)
    {
        m_Channel = AudioKit::Channel();
        m_HasScheduledStart = false;
        m_HasScheduledEnd = false;
    }
    else if (result == AudioKit::kResultOK && !paused)
        Update3DAttributes(m_Channel, placement);
}

void AudioSource::DriveLowPassCutoff(const std::optional<Placement>& placement) const
{
    const Tamso::GameObject* gameObject = GetGameObject();
    // Without a listener there is no distance to drive the cutoff with, so the filter keeps its
    // last one.
    if (!placement.has_value() || !placement->distanceFraction.has_value() || gameObject == nullptr)
        return;
    if (Tamso::Component* filter = gameObject->QueryComponentDerivedFrom(ClassID_AudioLowPassFilter))
        static_cast<AudioLowPassFilter*>(filter)->DriveCutoff(*placement->distanceFraction);
}

std::optional<AudioSource::Placement> AudioSource::MeasurePlacement() const
{
    const Tamso::GameObject* gameObject = GetGameObject();
    const Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    // With no placement the channels keep their last 3D attributes and are not taken for ended.
    if (transform == nullptr)
        return std::nullopt;
    Placement placement;
    placement.position = transform->GetPosition();
    const Tamso::Component* body = gameObject->QueryComponentDerivedFrom(ClassID_Rigidbody);
    // A body's own velocity is used when the physics module is there to give it; otherwise the
    // step's inverse length lets Update3DAttributes work the velocity out from the displacement.
    if (IPhysics* physics = Seams::Get<IPhysics>(); body != nullptr && physics != nullptr)
        placement.bodyVelocity = physics->GetRigidbodyVelocity(*body);
    else if (const TimeManager* time = GetTimeManagerPtr())
        placement.inverseDeltaTime = time->GetInvDeltaTime();

    const AudioManager* manager = GetAudioManagerPtr();
    if (const ListedAudioListener* listener = manager != nullptr ? manager->GetAudioListener() : nullptr)
    {
        // A listener 250 metres away with a maximum of 500 gives 0.5. Beyond the maximum the
        // fraction passes 1, where EvaluateClamped keeps to the curve's key range.
        const float t = Magnitude(placement.position - listener->GetLastPosition()) / m_MaxDistance;
        placement.distanceFraction = t;
        placement.panLevel = EvaluateCurveAt(m_PanLevelCustomCurve, t);
        if (GetAudioClip() != nullptr)
            placement.spreadDegrees = EvaluateCurveAt(m_SpreadCustomCurve, t) * 360.0F;
    }
    return placement;
}

bool AudioSource::Update3DAttributes(AudioKit::Channel channel, const std::optional<Placement>& placement)
{
    // A live channel without a placement reports true, so that UpdateChannels does not drop a
    // one-shot that is still playing.
    if (channel.IsNull() || !placement.has_value())
        return !channel.IsNull();
    // The stored position serves every channel: after the first one updated, the displacement of
    // this pass is spent.
    Vector3f velocity = Vector3f::zero;
    // Without a body the velocity is displacement times inverse step: 0.1 metres at 50 steps a
    // second make 5 metres per second. With neither source of motion it stays zero.
    if (placement->bodyVelocity.has_value())
        velocity = *placement->bodyVelocity;
    else if (placement->inverseDeltaTime.has_value())
        velocity = (placement->position - m_LastPosition) * *placement->inverseDeltaTime;
    const AudioKit::Vector kitPosition = KitVector(placement->position);
    const AudioKit::Vector kitVelocity = KitVector(velocity);
    // This is how an ended channel is noticed; the false return makes UpdateChannels erase the
    // one-shot.
    if (channel.Set3DAttributes(&kitPosition, &kitVelocity) == AudioKit::kResultInvalidHandle)
        return false;
    if (placement->panLevel.has_value())
        channel.Set3DPanLevel(*placement->panLevel);
    if (placement->spreadDegrees.has_value())
        channel.Set3DSpread(*placement->spreadDegrees);
    DriveLowPassCutoff(placement);
    // Stored only after the velocity has been taken from the old value. It is kept up to date for
    // sources with a rigid body too, so the displacement starts from a recent place if the body
    // goes away.
    m_LastPosition = placement->position;
    return true;
}
