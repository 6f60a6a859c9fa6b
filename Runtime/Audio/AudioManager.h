#pragma once

#include <cstdint>

#include "Platform/AudioKit/Channel.h"
#include "Platform/AudioKit/AudioKitTypes.h"
#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Audio/AudioEnums.h"
#include "Runtime/Audio/ListedAudioComponents.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"
#include "Runtime/Utilities/EngineString.h"
#include <vector>

class AudioClip;
class ScriptBufferManager;
class WWW;
namespace Tamso
{
class GameObject;
}

// The global manager that owns the audio kit's system for the whole process (class 11,
// manager-context slot 3): the project's audio settings, the start, stop and restart of the kit,
// the fixed tree of channel groups every sound is mixed through, the lists of sources, listeners
// and reverb zones, the listener volume, the pause of all audio with the player, the paused-aware
// DSP clock behind scheduled starts, the audio updates, and the one place kit sounds are made and
// started. Without a kit system every operation that needs one does nothing, or gives null or 0.
// Main thread only.
class AudioManager : public GlobalGameManager
{
    TAMSO_OBJECT_CLASS(AudioManager, GlobalGameManager)
    DECLARE_OBJECT_SERIALIZE()

public:
    // The creation record's size field, as the kit checks it.
    static constexpr int kCreateSoundInfoSize = static_cast<int>(sizeof(AudioKit::CreateSoundInfo));
    static constexpr unsigned int kStreamFileBufferSize = 64000;
    static constexpr int kVirtualChannels = 100;

    AudioManager(MemLabelId label, ObjectCreationMode mode);
    ~AudioManager() override;

    // Registers the hook that makes the script buffers before the global managers are rebound.
    static void InitializeClass();
    static void CleanupClass();

    // Starts the kit when there is none (then clears the pause), restarts it for a changed
    // speaker mode, applies the volume and the 3D settings.
    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;

    // Any number is kept; the kit refuses one outside its modes at the restart, which then falls
    // back to stereo.
    void SetSpeakerMode(AudioKit::SpeakerMode mode);
    AudioKit::SpeakerMode GetSpeakerMode() const { return static_cast<AudioKit::SpeakerMode>(m_SpeakerMode); }
    AudioKit::SpeakerMode GetInitializedSpeakerMode() const { return m_InitializedSpeakerMode; }
    // Linear gain of everything the listener hears.
    void SetVolume(float volume);
    float GetVolume() const { return m_CurrentVolume; }
    void SetPause(bool paused);
    bool GetPause() const { return m_Paused; }
    void Update();
    void FixedUpdate();
    // Seconds of DSP clock played, without the time spent paused.
    double GetDSPTime() const;

    void AddAudioListener(ListedAudioListener& listener);
    void RemoveAudioListener(ListedAudioListener& listener);
    // The listener registered last, or null.
    ListedAudioListener* GetAudioListener() const;
    void AddAudioReverbZone(ListedAudioReverbZone& zone);
    void RemoveAudioReverbZone(ListedAudioReverbZone& zone);
    void MoveSourceToList(ListedAudioSource& source, bool paused);
    void RemoveAudioSource(ListedAudioSource& source);
    void ScheduleSource(ListedAudioSource& source, double time);

    // Kit sounds for clips; null after a failure, which leaves the kit's text and code here.
    AudioKit::Sound* CreateFMODSound(const void* nameOrData, AudioKit::CreateSoundInfo info, AudioKit::Mode mode, bool useHardware);
    // How a sound is made from the bytes of a download.
    struct DownloadSoundDesc
    {
        bool threeD = false;
        AudioKit::SoundType type = AudioKit::kSoundTypeUnknown;  // raw data is opened as raw samples
        AudioKit::SoundFormat format = AudioKit::kSoundFormatNone;
        int frequency = 0;            // samples per second of raw data
        int channels = 0;             // of raw data
        bool realtimeStream = false;  // true: a stream that plays while the bytes arrive
    };
    AudioKit::Sound* CreateSoundFromWWW(WWW& download, const DownloadSoundDesc& desc);
    // Starts the sound on a free kit channel, paused when asked or when the manager is paused.
    AudioKit::Channel GetFreeFMODChannel(AudioKit::Sound* sound, bool paused);
    // Position in metres, velocity in metres per second, up and forward unit vectors.
    void UpdateListener(const Vector3f& position, const Vector3f& velocity, const Vector3f& up, const Vector3f& forward);
    // 1 (fixed step) when the game object or an ancestor has a rigid body, else 2 (per frame).
    AudioVelocityUpdateMode GetAutomaticUpdateMode(const Tamso::GameObject& gameObject) const;

    // The shared script buffers, made on first use.
    ScriptBufferManager& GetScriptBuffers();
    void InitScriptBuffers();

    // 1 for a zero kit result; otherwise keeps the result's text and code, logs prefix and text
    // as an error and gives 0.
    int CheckResult(AudioKit::Result result, const char* prefix);
    const EngineString& GetLastError() const { return m_LastErrorText; }
    int GetLastErrorCode() const { return m_LastErrorCode; }

    // Microphones: the kit's record drivers under names made unique with " 1", " 2", ... in
    // driver order. A name that is empty or not listed stands for driver 0. The callers check the
    // user's microphone permission first.
    const std::vector<EngineString>& GetRecordDevices();
    int GetMicrophoneDeviceIDFromName(const char* name);
    // A new clip "Microphone" recording from the device, or null (errors logged).
    // lengthSec in seconds, frequency in Hz.
    AudioClip* StartRecord(int deviceID, bool loop, int lengthSec, int frequency);
    bool EndRecord(int deviceID);
    bool IsRecording(int deviceID) const;
    // In samples; the frequencies in Hz.
    unsigned int GetRecordPosition(int deviceID) const;
    void GetDeviceCaps(int deviceID, int* minFrequency, int* maxFrequency);

    bool InitAudioSystem();
    void CloseAudioSystem();
    void ReloadAudioSystem();

    AudioKit::System* GetFMODSystem() const { return m_System; }
    AudioKit::ChannelGroup* GetChannelGroupFXIgnoreVolume() const { return m_FXIgnoreVolume; }
    AudioKit::ChannelGroup* GetChannelGroupFXUseVolume() const { return m_FXUseVolume; }
    AudioKit::ChannelGroup* GetChannelGroupNoFXIgnoreVolume() const { return m_NoFXIgnoreVolume; }
    AudioKit::ChannelGroup* GetChannelGroupNoFXUseVolume() const { return m_NoFXUseVolume; }
    // Factors, no unit.
    float GetRolloffScale() const { return m_RolloffScale; }
    float GetDopplerFactor() const { return m_DopplerFactor; }
    // Metres per second.
    float GetSpeedOfSound() const { return m_SpeedOfSound; }
    // Samples per mixing block.
    int GetDSPBufferSize() const { return m_DSPBufferSize; }
    bool IsAudioDisabled() const { return m_DisableAudio; }
    int GetDriverCaps() const { return m_DriverCaps; }
    AudioKit::SpeakerMode GetDriverSpeakerMode() const { return m_DriverSpeakerMode; }
    uint64_t GetPausedClockTotal() const { return m_PausedClockTotal; }

private:
    bool InitOutput();
    void ProcessScheduledSources();
    uint64_t ReadDSPClock() const;
    AudioKit::Sound* CreateRecordSound(int deviceID, int lengthSec, int frequency);
    // Logs "message. result=code (text)".
    void LogKitError(const char* message, AudioKit::Result result);

    float m_Volume = 1.0F;
    float m_CurrentVolume = 1.0F;
    float m_RolloffScale = 1.0F;
    bool m_Paused = false;
    List<ListedAudioSource> m_ActiveSources;
    List<ListedAudioSource> m_PausedSources;
    List<ListedAudioListener> m_Listeners;
    List<ListedAudioSource> m_ScheduledSources;
    float m_SpeedOfSound = 347.0F;
    float m_DopplerFactor = 1.0F;
    List<ListedAudioReverbZone> m_ReverbZones;
    AudioKit::System* m_System = nullptr;
    AudioKit::ChannelGroup* m_MasterGroup = nullptr;
    AudioKit::ChannelGroup* m_FXIgnoreVolume = nullptr;
    AudioKit::ChannelGroup* m_FXUseVolume = nullptr;
    AudioKit::ChannelGroup* m_NoFXIgnoreVolume = nullptr;
    AudioKit::ChannelGroup* m_NoFXUseVolume = nullptr;
    int m_SpeakerMode = AudioKit::kSpeakerModeStereo;
    AudioKit::SpeakerMode m_InitializedSpeakerMode = AudioKit::kSpeakerModeStereo;
    int m_DriverCaps = 0;
    AudioKit::SpeakerMode m_DriverSpeakerMode = AudioKit::kSpeakerModeStereo;
    int m_DSPBufferSize = 0;
    EngineString m_LastErrorText;
    int m_LastErrorCode = 0;
    OwnedPtr<ScriptBufferManager, kMemAudio> m_ScriptBuffers;
    uint64_t m_PausedClockTotal = 0;
    uint64_t m_PauseClock = 0;
    bool m_DisableAudio = false;
    std::vector<EngineString> m_MicrophoneDevices;
};

AudioManager& GetAudioManager();
// Null when no audio manager is loaded.
AudioManager* GetAudioManagerPtr();
void RegisterAudioManagerClass();

// The kit's memory hooks: 16-byte aligned blocks of the engine allocator, label "FMOD".
void* FMODMemoryAlloc(unsigned int size, uint32_t type);
void* FMODMemoryRealloc(void* pointer, unsigned int size, uint32_t type);
void FMODMemoryFree(void* pointer, uint32_t type);
// Device-list changes select driver 0 again.
AudioKit::Result FMODSystemCallback(AudioKit::System* system, AudioKit::SystemCallbackType type, void* data1, void* data2);
// The distance gain of a channel's owning source; 0 for a channel without one.
float AudioRolloffCallback(AudioKit::Channel channel, float distance);
// An audio component's velocity update mode as its updates use it: Auto becomes the game object's
// automatic mode once there are a manager and a game object; any other mode stays.
AudioVelocityUpdateMode ResolveVelocityUpdateMode(AudioVelocityUpdateMode mode, const Tamso::GameObject* gameObject);
