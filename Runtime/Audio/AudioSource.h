#pragma once

#include <cstdint>
#include <optional>

#include "Platform/AudioKit/Channel.h"
#include "Runtime/Allocator/OwnedVector.h"
#include "Runtime/Audio/AudioBehaviour.h"
#include "Runtime/Audio/AudioEnums.h"
#include "Runtime/Audio/ListedAudioComponents.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"
#include "Runtime/Utilities/dynamic_array.h"

class AudioClip;
namespace AudioKit
{
class ChannelGroup;
class DSP;
}

// The component that plays sound in the scene (class 82). It owns at most one main playback (a
// clip, or a script filter played as a generator) and any number of one-shots, each on its own
// kit channel. Its channels sit in a private "Dry Group" that feeds a "Wet Group" holding the
// filter units of its game object, and the pair feeds one of the audio manager's four groups.
// It keeps every channel's 3D attributes, pan level and spread up to date, hands delayed and
// scheduled starts to the manager, and gives the kit its distance gain. Main thread only.
class AudioSource final : public AudioBehaviour, public ListedAudioSource
{
    TAMSO_OBJECT_CLASS(AudioSource, AudioBehaviour)
    DECLARE_OBJECT_SERIALIZE()

public:
    static constexpr int kTypeTreeVersion = 3;

    AudioSource(MemLabelId label, ObjectCreationMode mode);
    ~AudioSource() override;

    // Registers the "OnDidAddComponent" handler that joins a new filter to the chain.
    static void InitializeClass();
    static void CleanupClass() {}

    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;
    void Deactivate(DeactivateOperation operation) override;
    // Plays on awake; leaving stops every playback.
    void AddToManager() override;
    void RemoveFromManager() override;
    // Velocity-mode dispatch of the 3D updates.
    void Update() override;
    void FixedUpdate() override;

    // Playback. time 0 starts now, below 0 after -time seconds, above 0 at that DSP time.
    void Play(double time) override;
    void Stop(bool stopOneShots) override;
    void Pause() override;
    bool IsPlaying() override;
    void PlayOneShot(AudioClip& clip, float volumeScale);
    void SetScheduledStartTime(double time);
    void SetScheduledEndTime(double time);
    void ShiftScheduledTimes(uint64_t clocks) override;
    void PauseOneShots() override;
    void ApplyListenerPauseToOneShots() override;
    void ForgetChannel(AudioKit::Channel channel) override;
    void Cleanup() override;

    // Seconds and samples of the main playback, or where the next one starts.
    float GetTime() const;
    void SetTime(float seconds);
    unsigned int GetTimeSamples() const;
    void SetTimeSamples(unsigned int samples);

    // The kit's wave data and spectrum of the main channel; the output is left as it is without
    // one.
    void GetOutputData(float* samples, int count, int channel) const;
    void GetSpectrumData(float* samples, int count, int channel, AudioKit::SpectrumWindow window) const;

    AudioClip* GetAudioClip() const;
    void SetAudioClip(AudioClip* clip);

    // Linear gain, 1 the clip's own level.
    float GetVolume() const { return m_Volume; }
    void SetVolume(float volume);
    // A playback-rate factor, 1 the clip's own rate.
    float GetPitch() const { return m_Pitch; }
    void SetPitch(float pitch);
    int GetPriority() const { return m_Priority; }
    void SetPriority(int priority);
    // Metres from the listener.
    float GetMinDistance() const { return m_MinDistance; }
    void SetMinDistance(float distance);
    float GetMaxDistance() const { return m_MaxDistance; }
    void SetMaxDistance(float distance);
    // -1 left to 1 right.
    float GetPan() const { return m_Pan; }
    void SetPan(float pan);
    // A factor on the listener's Doppler shift, no unit.
    float GetDopplerLevel() const { return m_DopplerLevel; }
    void SetDopplerLevel(float level);
    bool GetLoop() const { return m_Loop; }
    void SetLoop(bool loop);
    bool GetMute() const { return m_Mute; }
    void SetMute(bool mute);
    AudioRolloffMode GetRolloffMode() const { return static_cast<AudioRolloffMode>(m_RolloffMode); }
    void SetRolloffMode(AudioRolloffMode mode) { m_RolloffMode = mode; }
    // 0 (2D) to 1 (3D), no unit.
    float GetPanLevel() const;
    void SetPanLevel(float level);
    // Degrees of the speaker spread, 0 to 360.
    float GetSpread() const;
    void SetSpread(float spread);
    bool GetBypassEffects() const { return m_BypassEffects; }
    void SetBypassEffects(bool bypass);
    bool GetBypassListenerEffects() const { return m_BypassListenerEffects; }
    void SetBypassListenerEffects(bool bypass);
    bool GetBypassReverbZones() const { return m_BypassReverbZones; }
    void SetBypassReverbZones(bool bypass);
    bool GetIgnoreListenerVolume() const { return m_IgnoreListenerVolume; }
    void SetIgnoreListenerVolume(bool ignore);
    bool GetIgnoreListenerPause() const override { return m_IgnoreListenerPause; }
    void SetIgnoreListenerPause(bool ignore) { m_IgnoreListenerPause = ignore; }
    bool GetPlayOnAwake() const { return m_PlayOnAwake; }
    void SetPlayOnAwake(bool playOnAwake) { m_PlayOnAwake = playOnAwake; }
    AudioVelocityUpdateMode GetVelocityUpdateMode() const { return m_VelocityUpdateMode; }
    void SetVelocityUpdateMode(AudioVelocityUpdateMode mode) { m_VelocityUpdateMode = mode; }

    const AnimationCurve& GetRolloffCurve() const { return m_RolloffCustomCurve; }
    AnimationCurve& GetRolloffCurve() { return m_RolloffCustomCurve; }
    const AnimationCurve& GetPanLevelCurve() const { return m_PanLevelCustomCurve; }
    AnimationCurve& GetPanLevelCurve() { return m_PanLevelCustomCurve; }
    const AnimationCurve& GetSpreadCurve() const { return m_SpreadCustomCurve; }
    AnimationCurve& GetSpreadCurve() { return m_SpreadCustomCurve; }

    AudioKit::Channel GetMainChannel() const override { return m_Channel; }
    bool IsPausedFlagSet() const override { return m_Paused; }
    OwnedVectorView<OneShot, kMemAudio> GetOneShots() const { return OwnedVectorView<OneShot, kMemAudio>(m_OneShots); }
    AudioKit::ChannelGroup* GetDryGroup() const { return m_DryGroup; }
    AudioKit::ChannelGroup* GetWetGroup() const { return m_WetGroup; }

    float GetRolloffAttenuation(float distance) const override;

    // Routing and properties, applied to every channel.
    void AssignChannelGroups();
    void ApplyProperties();
    // Puts the filter units of the game object, in component order, into the wet group.
    void AssignFilters();

private:
    template<class Apply>
    void ForEachChannel(Apply apply) const;
    bool IsActiveAndEnabled() const;
    bool CreateMainChannel(AudioClip* clip);
    void StopOneShots();
    // Takes the script filter unit played as the main channel out of the network.
    void ReleasePlayingDSP();
    void RemoveFromManagerLists();
    void ReleaseChannelGroups();
    // Where the source stands in one 3D update, measured once for all its channels, which sit at
    // its game object.
    struct Placement
    {
        Vector3f position = Vector3f::zero;
        // The rigid body's velocity; without one the displacement since the last stored position
        // over the step, when there is a clock.
        std::optional<Vector3f> bodyVelocity;
        std::optional<float> inverseDeltaTime;
        // At the listener's distance; none without a listener, and no spread without a clip.
        std::optional<float> panLevel;
        std::optional<float> spreadDegrees;
        // The listener's distance over the maximum distance.
        std::optional<float> distanceFraction;
    };

    void UpdateChannels();
    // None without a transform.
    std::optional<Placement> MeasurePlacement() const;
    // A low-pass filter on the game object sets its cutoff from its curve at the listener's distance.
    void DriveLowPassCutoff(const std::optional<Placement>& placement) const;
    // False for a null or an ended channel.
    bool Update3DAttributes(AudioKit::Channel channel, const std::optional<Placement>& placement);
    void ApplyPitch(AudioKit::Channel channel, bool hasClip) const;
    bool ListenerHoldsPause() const;
    void SetScheduledTime(AudioKit::DelayType type, double time, bool& flag);

    PPtr<AudioClip> m_AudioClip;
    bool m_PlayOnAwake = true;
    float m_Volume = 1.0F;
    float m_Pitch = 1.0F;
    bool m_Loop = false;
    bool m_Mute = false;
    int m_Priority = 128;
    float m_DopplerLevel = 1.0F;
    float m_MinDistance = 1.0F;    // metres
    float m_MaxDistance = 500.0F;  // metres
    float m_Pan = 0.0F;
    int m_RolloffMode = 0;
    bool m_BypassEffects = false;
    bool m_BypassListenerEffects = false;
    bool m_BypassReverbZones = false;
    AnimationCurve m_RolloffCustomCurve{kMemAudio};
    AnimationCurve m_PanLevelCustomCurve{kMemAudio};
    AnimationCurve m_SpreadCustomCurve{kMemAudio};

    AudioKit::Channel m_Channel;
    OwnedVector<OneShot, kMemAudio> m_OneShots;
    AudioKit::ChannelGroup* m_DryGroup = nullptr;
    AudioKit::ChannelGroup* m_WetGroup = nullptr;
    bool m_IgnoreListenerVolume = false;
    bool m_IgnoreListenerPause = false;
    AudioVelocityUpdateMode m_VelocityUpdateMode = kVelocityUpdateModeAuto;
    Vector3f m_LastPosition = Vector3f::zero;
    uint32_t m_SamplePosition = 0;
    bool m_Paused = true;
    AudioKit::DSP* m_PlayingDSP = nullptr;
};

// The distance gain of a source: its rolloff mode over its distances and rolloff curve, and the
// audio manager's rolloff scale; 0 .. 1.
float CalculateRolloffAttenuation(const AudioSource& source, float distance);

void RegisterAudioSourceClass();
