#pragma once

#include <cstdint>

#include "Platform/AudioKit/Channel.h"
#include "Runtime/BaseClasses/AwakeFromLoadMode.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scene/IntrusiveList.h"

class AudioClip;

// What the audio manager drives in the components it lists. The audio source, the listener and
// the reverb zone implement these beside their Behaviour part; the manager's list nodes live in
// the components, so listing never allocates. Main thread only.

class ListedAudioSource
{
public:
    // The active or the paused list, and the schedule queue.
    ListNode<ListedAudioSource> m_ListNode{this};
    ListNode<ListedAudioSource> m_ScheduleNode{this};
    // The start handed to the schedule: 0 now, below 0 a delay, above 0 an absolute DSP time.
    double m_ScheduledTime = 0.0;
    bool m_HasScheduledStart = false;
    bool m_HasScheduledEnd = false;

    // The main playback's channel, null when there is none.
    virtual AudioKit::Channel GetMainChannel() const = 0;
    // The source's own paused flag, and whether it plays on while the listener is paused.
    virtual bool IsPausedFlagSet() const = 0;
    virtual bool GetIgnoreListenerPause() const = 0;

    virtual bool IsPlaying() = 0;
    virtual void Pause() = 0;
    virtual void Stop(bool stopOneShots) = 0;
    virtual void Play(double time) = 0;
    virtual void PauseOneShots() = 0;
    virtual void ApplyListenerPauseToOneShots() = 0;
    // Moves the main channel's scheduled start and end later by a count of DSP clocks.
    virtual void ShiftScheduledTimes(uint64_t clocks) = 0;
    // A clip took back a stream channel the source had.
    virtual void ForgetChannel(AudioKit::Channel channel) = 0;
    // The distance gain of the source's rolloff, 0 .. 1.
    virtual float GetRolloffAttenuation(float distance) const = 0;
    // Stops and releases every kit object before the kit closes.
    virtual void Cleanup() = 0;
    // The per-frame and fixed-step updates and the awake of the source's Behaviour part.
    virtual void Update() = 0;
    virtual void FixedUpdate() = 0;
    virtual void AwakeAfterLoad(AwakeFromLoadMode mode) = 0;

protected:
    ~ListedAudioSource() = default;
};

class ListedAudioListener
{
public:
    ListNode<ListedAudioListener> m_ListenerNode{this};

    // The world position sent at the listener's last update; sources measure distance from it.
    virtual const Vector3f& GetLastPosition() const = 0;
    // Puts the filter units of the listener's game object into the listener effects group.
    virtual void ApplyFilters() = 0;
    virtual void Cleanup() = 0;
    virtual void Update() = 0;
    virtual void FixedUpdate() = 0;

protected:
    ~ListedAudioListener() = default;
};

class ListedAudioReverbZone
{
public:
    ListNode<ListedAudioReverbZone> m_ZoneNode{this};

    virtual void CreateReverb() = 0;
    virtual void ReleaseReverb() = 0;
    virtual void Update() = 0;

protected:
    ~ListedAudioReverbZone() = default;
};

// A one-shot playback of a source: the record its channel's user data names.
struct OneShot
{
    AudioKit::Channel channel;
    AudioClip* clip = nullptr;
    float volumeScale = 1.0F;
    ListedAudioSource* source = nullptr;
};

// A channel's user data: the owning source itself for its main playback, the one-shot record
// with the low bit set for a one-shot.
void* ChannelUserDataForSource(ListedAudioSource* source);
void* ChannelUserDataForOneShot(OneShot* oneShot);
// The source that owns a channel, through either kind of user data; null for none.
ListedAudioSource* GetSourceFromChannel(AudioKit::Channel channel);

// Visits every member of a list whose members may leave it while they are visited.
template<class T, class Visit>
void ForEachListed(List<T>& list, Visit visit)
{
    for (ListNode<T>* node = list.Begin(); node != list.End();)
    {
        ListNode<T>* next = node->GetNext();
        visit(*node->GetOwner());
        node = next;
    }
}
