#include "Runtime/Audio/AudioManager.h"

#include <type_traits>

#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/Sound.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/AudioEnums.h"
#include "Runtime/Audio/ScriptBufferManager.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/GlobalCallbacks.h"
#include "Runtime/Serialize/Transfer/SettingsMetaFlags.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/UnicodeConversion.h"

namespace
{
// Writer targets that keep only the listener volume, the rolloff scale and the disable switch.
bool LeavesOutMiddleSettings(int target)
{
    return target == 18 || target == 20;
}

constexpr int kRigidbodyClassID = 54;

void EnsureScriptBuffersHook()
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->GetScriptBuffers();
}
}

AudioManager::AudioManager(MemLabelId label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

AudioManager::~AudioManager()
{
    CloseAudioSystem();
    if (m_System != nullptr)
    {
        m_System->Release();
        m_System = nullptr;
    }
}

void AudioManager::InitializeClass()
{
    GetGlobalCallbacks().willRebindGlobalManagers.Register(&EnsureScriptBuffersHook);
}

void AudioManager::CleanupClass()
{
    GetGlobalCallbacks().willRebindGlobalManagers.Unregister(&EnsureScriptBuffersHook);
}

template<class TransferFunction>
void AudioManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Volume, "m_Volume", kMetaFlagEditableSetting);
    transfer.Transfer(m_RolloffScale, "Rolloff Scale");
    bool middle = true;
    if constexpr (std::is_same_v<TransferFunction, StreamedBinaryWrite>)
        middle = !LeavesOutMiddleSettings(transfer.GetTargetPlatform());
    if (middle)
    {
        transfer.Transfer(m_SpeedOfSound, "m_SpeedOfSound");
        transfer.Transfer(m_DopplerFactor, "Doppler Factor");
        transfer.Transfer(m_SpeakerMode, "Default Speaker Mode");
        transfer.Transfer(m_DSPBufferSize, "m_DSPBufferSize");
    }
    transfer.Transfer(m_DisableAudio, "m_DisableAudio");
}

IMPLEMENT_OBJECT_SERIALIZE(AudioManager)

void AudioManager::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    if (m_System == nullptr)
    {
        InitAudioSystem();
        m_Paused = false;
    }
    else if (m_SpeakerMode != m_InitializedSpeakerMode)
        ReloadAudioSystem();
    m_CurrentVolume = m_Volume;
    if (m_FXUseVolume != nullptr)
        m_FXUseVolume->SetVolume(m_CurrentVolume);
    if (m_NoFXUseVolume != nullptr)
        m_NoFXUseVolume->SetVolume(m_CurrentVolume);
    if (m_System != nullptr)
        m_System->Set3DSettings(m_DopplerFactor, 1.0F, m_RolloffScale);
}

void AudioManager::SetSpeakerMode(AudioKit::SpeakerMode mode)
{
    m_SpeakerMode = mode;
    if (m_SpeakerMode != m_InitializedSpeakerMode)
        ReloadAudioSystem();
}

void AudioManager::SetVolume(float volume)
{
    if (m_System == nullptr)
        return;
    if (m_FXUseVolume != nullptr)
        m_FXUseVolume->SetVolume(volume);
    if (m_NoFXUseVolume != nullptr)
        m_NoFXUseVolume->SetVolume(volume);
    m_CurrentVolume = volume;
}

uint64_t AudioManager::ReadDSPClock() const
{
    uint64_t clock = 0;
    if (m_System != nullptr)
        m_System->GetDSPClock(&clock);
    return clock;
}

void AudioManager::SetPause(bool paused)
{
    if (paused == m_Paused)
        return;
    m_Paused = paused;
    const uint64_t now = ReadDSPClock();
    if (paused)
    {
        m_PauseClock = now;
        ForEachListed(m_ActiveSources, [this](ListedAudioSource& source) {
            if (source.IsPlaying())
            {
                source.Pause();
                MoveSourceToList(source, true);
            }
            source.PauseOneShots();
        });
        return;
    }
    const uint64_t pausedFor = now - m_PauseClock;
    m_PausedClockTotal += pausedFor;
    ForEachListed(m_PausedSources, [pausedFor](ListedAudioSource& source) {
        source.Play(0.0);
        if (source.m_HasScheduledStart || source.m_HasScheduledEnd)
            source.ShiftScheduledTimes(pausedFor);
    });
    ForEachListed(m_ActiveSources, [](ListedAudioSource& source) { source.ApplyListenerPauseToOneShots(); });
}

double AudioManager::GetDSPTime() const
{
    if (m_System == nullptr)
        return 0.0;
    const uint64_t clock = m_Paused ? m_PauseClock : ReadDSPClock();
    int rate = 0;
    m_System->GetSoftwareFormat(&rate, nullptr, nullptr, nullptr);
    return rate > 0 ? static_cast<double>(clock - m_PausedClockTotal) / rate : 0.0;
}

void AudioManager::ProcessScheduledSources()
{
    const uint64_t now = ReadDSPClock();
    int rate = 0;
    m_System->GetSoftwareFormat(&rate, nullptr, nullptr, nullptr);
    ForEachListed(m_ScheduledSources, [this, now, rate](ListedAudioSource& source) {
        AudioKit::Channel channel = source.GetMainChannel();
        const double time = source.m_ScheduledTime;
        if (time != 0.0)
        {
            const uint64_t start = time > 0.0 ? static_cast<uint64_t>(time * rate) + m_PausedClockTotal
                                              : static_cast<uint64_t>(-time * rate) + now;
            channel.SetDelay(AudioKit::kDelayDSPClockStart, start);
            source.m_HasScheduledStart = true;
        }
        const bool paused = source.IsPausedFlagSet() || (m_Paused && !source.GetIgnoreListenerPause());
        channel.SetPaused(paused);
        MoveSourceToList(source, paused);
    });
    m_ScheduledSources.Clear();
}

void AudioManager::Update()
{
    if (m_System == nullptr)
        return;
    ProcessScheduledSources();
    ForEachListed(m_Listeners, [](ListedAudioListener& listener) { listener.Update(); });
    ForEachListed(m_ActiveSources, [](ListedAudioSource& source) { source.Update(); });
    ForEachListed(m_ReverbZones, [](ListedAudioReverbZone& zone) { zone.Update(); });
    m_System->Update();
}

void AudioManager::FixedUpdate()
{
    if (m_System == nullptr)
        return;
    ForEachListed(m_Listeners, [](ListedAudioListener& listener) { listener.FixedUpdate(); });
    ForEachListed(m_ActiveSources, [](ListedAudioSource& source) { source.FixedUpdate(); });
}

void AudioManager::AddAudioListener(ListedAudioListener& listener)
{
    m_Listeners.PushBack(listener.m_ListenerNode);
}

void AudioManager::RemoveAudioListener(ListedAudioListener& listener)
{
    listener.m_ListenerNode.RemoveFromList();
}

ListedAudioListener* AudioManager::GetAudioListener() const
{
    return m_Listeners.Empty() ? nullptr : m_Listeners.End()->GetPrev()->GetOwner();
}

void AudioManager::AddAudioReverbZone(ListedAudioReverbZone& zone)
{
    m_ReverbZones.PushBack(zone.m_ZoneNode);
}

void AudioManager::RemoveAudioReverbZone(ListedAudioReverbZone& zone)
{
    zone.m_ZoneNode.RemoveFromList();
}

void AudioManager::MoveSourceToList(ListedAudioSource& source, bool paused)
{
    (paused ? m_PausedSources : m_ActiveSources).PushBack(source.m_ListNode);
}

void AudioManager::RemoveAudioSource(ListedAudioSource& source)
{
    source.m_ScheduleNode.RemoveFromList();
    source.m_ListNode.RemoveFromList();
}

void AudioManager::ScheduleSource(ListedAudioSource& source, double time)
{
    source.m_ScheduledTime = time;
    m_ScheduledSources.PushBack(source.m_ScheduleNode);
}

AudioKit::Sound* AudioManager::CreateFMODSound(const void* nameOrData, AudioKit::CreateSoundInfo info, AudioKit::Mode mode,
                                               bool useHardware)
{
    if (m_System == nullptr)
        return nullptr;
    info.size = kCreateSoundInfoSize;
    const char* name = static_cast<const char*>(nameOrData);
    dynamic_array<uint16_t> widePath(kMemAudio);
    constexpr AudioKit::Mode kNotAPath =
        AudioKit::kModeOpenUser | AudioKit::kModeOpenMemory | AudioKit::kModeOpenMemoryPoint | AudioKit::kModeUnicode;
    if ((mode & kNotAPath) == 0 && name != nullptr)
    {
        ConvertUTF8StringToUTF16(name, widePath);
        widePath.push_back(0);
        name = reinterpret_cast<const char*>(widePath.data());
        mode |= AudioKit::kModeUnicode;
    }
    if ((mode & AudioKit::kModeCreateStream) != 0)
    {
        if (info.suggestedSoundType == AudioKit::kSoundTypeMPEG)
            info.suggestedSoundType = AudioKit::kSoundTypePlatformDecoder;
        info.decoderPolicy = useHardware ? 0 : 1;
    }
    AudioKit::Sound* sound = nullptr;
    AudioKit::Result result = m_System->CreateSound(name, mode, &info, &sound);
    if (result == AudioKit::kResultFormat)
    {
        info.suggestedSoundType = AudioKit::kSoundTypeMPEG;
        result = m_System->CreateSound(name, mode, &info, &sound);
    }
    if (result != AudioKit::kResultOK)
    {
        m_LastErrorText = AudioKit::ErrorText(result);
        m_LastErrorCode = result;
        return nullptr;
    }
    sound->SetMode(AudioKit::kModeLoopOff);
    return sound;
}

AudioKit::Channel AudioManager::GetFreeFMODChannel(AudioKit::Sound* sound, bool paused)
{
    AudioKit::Channel channel;
    if (m_System == nullptr || sound == nullptr)
        return channel;
    const AudioKit::Result result = m_System->PlaySound(AudioKit::kChannelFree, sound, paused || m_Paused, &channel);
    if (result != AudioKit::kResultOK)
    {
        m_LastErrorText = AudioKit::ErrorText(result);
        m_LastErrorCode = result;
        return AudioKit::Channel();
    }
    return channel;
}

void AudioManager::UpdateListener(const Vector3f& position, const Vector3f& velocity, const Vector3f& up, const Vector3f& forward)
{
    if (m_System == nullptr)
        return;
    const AudioKit::Vector kitPosition{position.x, position.y, position.z};
    const AudioKit::Vector kitVelocity{velocity.x, velocity.y, velocity.z};
    const AudioKit::Vector kitForward{forward.x, forward.y, forward.z};
    const AudioKit::Vector kitUp{up.x, up.y, up.z};
    m_System->Set3DListenerAttributes(0, &kitPosition, &kitVelocity, &kitForward, &kitUp);
}

AudioVelocityUpdateMode AudioManager::GetAutomaticUpdateMode(const Tamso::GameObject& gameObject) const
{
    for (const Transform* transform = gameObject.GetTransform(); transform != nullptr; transform = transform->GetParent())
    {
        const Tamso::GameObject* owner = transform->GetGameObject();
        if (owner != nullptr && owner->QueryComponentDerivedFrom(kRigidbodyClassID) != nullptr)
            return kVelocityUpdateModeFixed;
    }
    return kVelocityUpdateModeDynamic;
}

AudioVelocityUpdateMode ResolveVelocityUpdateMode(AudioVelocityUpdateMode mode, const Tamso::GameObject* gameObject)
{
    const AudioManager* manager = GetAudioManagerPtr();
    if (mode != kVelocityUpdateModeAuto || manager == nullptr || gameObject == nullptr)
        return mode;
    return manager->GetAutomaticUpdateMode(*gameObject);
}

ScriptBufferManager& AudioManager::GetScriptBuffers()
{
    if (m_ScriptBuffers == nullptr)
        InitScriptBuffers();
    return *m_ScriptBuffers;
}

void AudioManager::InitScriptBuffers()
{
    unsigned int blockLength = 0;
    int outputChannels = 0;
    int inputChannels = 0;
    if (m_System != nullptr)
    {
        m_System->GetDSPBufferSize(&blockLength, nullptr);
        m_System->GetSoftwareFormat(nullptr, nullptr, &outputChannels, &inputChannels);
    }
    const int channels = outputChannels > inputChannels ? outputChannels : inputChannels;
    m_ScriptBuffers.reset();
    m_ScriptBuffers = TAMSO_NEW_OWNED(ScriptBufferManager, kMemAudio)(static_cast<int>(blockLength) * channels);
}

int AudioManager::CheckResult(AudioKit::Result result, const char* prefix)
{
    if (result == AudioKit::kResultOK)
        return 1;
    m_LastErrorText = AudioKit::ErrorText(result);
    m_LastErrorCode = result;
    ErrorString((EngineString(prefix) + m_LastErrorText).c_str());
    return 0;
}

AudioManager& GetAudioManager()
{
    return *static_cast<AudioManager*>(GetManagerFromContext(kAudioManagerSlot));
}

AudioManager* GetAudioManagerPtr()
{
    return static_cast<AudioManager*>(GetManagerPtrFromContext(kAudioManagerSlot));
}

void RegisterAudioManagerClass()
{
    RegisterClassImplementation<AudioManager>(&AudioManager::InitializeClass, nullptr, &AudioManager::CleanupClass);
}
