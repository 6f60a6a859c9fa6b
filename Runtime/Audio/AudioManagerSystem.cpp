/*
 * Brings the kit up, takes it down and rebuilds everything that depends on it. InitAudioSystem
 * creates the system once, lets InitOutput configure and initialise it, then installs callbacks
 * and builds the channel groups. CloseAudioSystem closes the system but keeps the object in
 * m_System, so a later start reuses it. ReloadAudioSystem runs both and then recreates kit objects
 * in order of dependency. The free functions at the end are called by the kit itself, for its
 * memory and for device changes.
 */
#include <cstdlib>

#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/KitMemory.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/ScriptBufferManager.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Serialize/Files/PersistentManager.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

// The audio manager's start, close and restart of the kit, and the callbacks it gives the kit.
namespace
{
constexpr int kSessionPlayAndRecord = 4;
constexpr int kSessionSoloAmbient = 2;
constexpr int kSessionAmbient = 1;
constexpr int kDSPBufferCount = 4;

const char* const kInitializeFailed = "FMOD failed to initialize ... ";

// Visits loaded objects of a class, whether or not they are in the manager's lists. The pointers
// are gathered beforehand, so a visitor must not destroy other objects that are still to be
// visited.
template<class T, class Visit>
void ForEachLoaded(int classID, Visit visit)
{
    dynamic_array<Object*> objects(kMemTempAlloc);
    Object::FindAllDerivedObjectPointers(classID, &objects, 1);
    for (Object* object : objects)
    {
        if (T* typed = dynamic_cast<T*>(object))
            visit(*typed);
    }
}
}

// Stops at the first failing step and returns false. What was made until then stays in the
// members, where CloseAudioSystem can clean it up.
bool AudioManager::InitAudioSystem()
{
    const EngineString debugLevel = GetFirstCommandLineValue("fmoddebuglevel");
    AudioKit::SetDebugLevel(static_cast<unsigned int>(std::atoi(debugLevel.c_str())));

    if (m_System == nullptr)
    {
        // The kit takes its memory hooks only before its first system exists, so this must precede
        // Create and is skipped when a closed system is reused.
        AudioKit::SetMemoryHooks(nullptr, 0, &FMODMemoryAlloc, &FMODMemoryRealloc, &FMODMemoryFree, AudioKit::kMemoryAll);
        AudioKit::System* system = nullptr;
        if (!CheckResult(AudioKit::System::Create(&system), kInitializeFailed))
            return false;
        m_System = system;
    }
    if (!InitOutput())
        return false;
    if (!CheckResult(m_System->SetStreamBufferSize(kStreamFileBufferSize, AudioKit::kTimeUnitPCMBytes), kInitializeFailed))
        return false;
    if (!CheckResult(m_System->SetCallback(&FMODSystemCallback), "FMOD failed to setup system callbacks ... "))
        return false;
    if (!CheckResult(m_System->Set3DRolloffCallback(&AudioRolloffCallback), "FMOD failed to setup channel callbacks ... "))
        return false;

    const char* const groupsFailed = "FMOD failed to setup channel groups ... ";
    // Builds two branches under the master group: FX_IgnoreVol holding FX_UseVol, and
    // NoFX_IgnoreVol holding NoFX_UseVol. A setting on an outer group thus also affects the group
    // nested in it, while one on a UseVol group leaves the outer group alone. The chain stops at
    // the first failure, so no group is attached before all four exist.
    if (!CheckResult(m_System->GetMasterChannelGroup(&m_MasterGroup), groupsFailed) ||
        !CheckResult(m_System->CreateChannelGroup("FX_IgnoreVol", &m_FXIgnoreVolume), groupsFailed) ||
        !CheckResult(m_System->CreateChannelGroup("FX_UseVol", &m_FXUseVolume), groupsFailed) ||
        !CheckResult(m_System->CreateChannelGroup("NoFX_IgnoreVol", &m_NoFXIgnoreVolume), groupsFailed) ||
        !CheckResult(m_System->CreateChannelGroup("NoFX_UseVol", &m_NoFXUseVolume), groupsFailed) ||
        !CheckResult(m_MasterGroup->AddGroup(m_FXIgnoreVolume), groupsFailed) ||
        !CheckResult(m_FXIgnoreVolume->AddGroup(m_FXUseVolume), groupsFailed) ||
        !CheckResult(m_MasterGroup->AddGroup(m_NoFXIgnoreVolume), groupsFailed) ||
        !CheckResult(m_NoFXIgnoreVolume->AddGroup(m_NoFXUseVolume), groupsFailed))
        return false;
    // Records the mode that was asked for, even if InitOutput had to settle for another one.
    m_InitializedSpeakerMode = GetSpeakerMode();
    return true;
}

// Output, speaker mode and mixing buffer have to be chosen before the kit's Init, which is why
// Init is the last call here.
bool AudioManager::InitOutput()
{
    int drivers = 0;
    if (!CheckResult(m_System->GetNumDrivers(&drivers), "FMOD failed to get number of drivers ... "))
        return false;
    // With no device, or with audio disabled, the kit still runs but sends its mix nowhere, so the
    // rest of the engine can use it as usual.
    if (drivers == 0 || m_DisableAudio)
    {
        if (!CheckResult(m_System->SetOutput(AudioKit::kOutputNoSound), "FMOD failed to initialize nosound device ... "))
            return false;
    }

    const char* const capsFailed = "FMOD failed to get driver capabilities ... ";
    int driver = 0;
    uint32_t caps = 0;
    AudioKit::SpeakerMode driverMode = AudioKit::kSpeakerModeStereo;
    if (!CheckResult(m_System->GetDriver(&driver), capsFailed) ||
        !CheckResult(m_System->GetDriverCaps(driver, &caps, nullptr, nullptr, &driverMode), capsFailed))
        return false;
    m_DriverCaps = static_cast<int>(caps);
    m_DriverSpeakerMode = driverMode;

    // Works on a copy, so the project setting survives. A mode ranked above the driver's is
    // lowered to the driver's; Prologic is exempt because it is carried over a stereo signal.
    int mode = m_SpeakerMode;
    if (driverMode < mode && mode != AudioKit::kSpeakerModePrologic)
        mode = driverMode;
    AudioKit::Result result = m_System->SetSpeakerMode(static_cast<AudioKit::SpeakerMode>(mode));
    // Stereo is tried only if it wasn't the mode just refused. The second result replaces the
    // first, so the check below fails only when the fallback fails too.
    if (result != AudioKit::kResultOK && mode != AudioKit::kSpeakerModeStereo)
    {
        WarningString("FMOD could not set speaker mode to the one specified in the project settings. Falling back to stereo.");
        result = m_System->SetSpeakerMode(AudioKit::kSpeakerModeStereo);
    }
    if (!CheckResult(result, "FMOD failed to set speaker mode ... "))
        return false;

    const uint32_t flags = HasCommandLineSwitch("fmodprofiler") ? AudioKit::kInitEnableProfile : AudioKit::kInitNormal;

    const PlayerSettings* settings = GetPlayerSettingsPtr();
    const bool recording = settings != nullptr && settings->prepareIOSForRecording;
    const bool overrideMusic = settings != nullptr && settings->overrideIPodMusic;
    AudioKit::DriverData driverData;
    // Recording takes precedence for the category, but mixing depends on the music setting alone:
    // with both set, the session is play-and-record without mixing. Without player settings it is
    // ambient with mixing.
    driverData.sessionCategory = recording ? kSessionPlayAndRecord : overrideMusic ? kSessionSoloAmbient : kSessionAmbient;
    driverData.forceSpeakerOutput = false;
    driverData.mixWithOthers = !overrideMusic;

    // Zero keeps the kit's own buffer size. A value of 1024 asks for 4 blocks of 1024 samples,
    // 4096 in total.
    if (m_DSPBufferSize != 0 &&
        !CheckResult(m_System->SetDSPBufferSize(static_cast<unsigned int>(m_DSPBufferSize), kDSPBufferCount),
                     "FMOD failed to set DSP Buffer size ... "))
        return false;
    return CheckResult(m_System->Init(kVirtualChannels, flags, &driverData), kInitializeFailed) != 0;
}

// Takes down users before what they use: sources, listeners and zones, then groups, then the
// clips' sounds, and the system last. The script buffers go even when there is no system.
void AudioManager::CloseAudioSystem()
{
    if (m_System != nullptr)
    {
        ForEachLoaded<ListedAudioSource>(ClassID_AudioSource, [](ListedAudioSource& source) { source.Cleanup(); });
        ForEachLoaded<ListedAudioListener>(ClassID_AudioListener, [](ListedAudioListener& listener) { listener.Cleanup(); });
        ForEachLoaded<ListedAudioReverbZone>(ClassID_AudioReverbZone, [](ListedAudioReverbZone& zone) { zone.ReleaseReverb(); });
        // Each pointer is cleared after its release, so a second close does not release a group
        // twice.
        for (AudioKit::ChannelGroup** group : {&m_FXIgnoreVolume, &m_NoFXIgnoreVolume, &m_FXUseVolume, &m_NoFXUseVolume})
        {
            if (*group != nullptr)
                (*group)->Release();
            *group = nullptr;
        }
        // The master group belongs to the kit and was only looked up, so it is forgotten rather
        // than released.
        m_MasterGroup = nullptr;
        ForEachLoaded<AudioClip>(ClassID_AudioClip, [](AudioClip& clip) { clip.CleanupSounds(); });
        m_System->Close();
    }
    m_ScriptBuffers.reset();
}

// Clips get their sounds back before the sources wake, because a waking source may need its clip.
// Script filters are also remade before that.
void AudioManager::ReloadAudioSystem()
{
    CloseAudioSystem();
    InitAudioSystem();
    InitScriptBuffers();
    ForEachLoaded<AudioClip>(ClassID_AudioClip, [](AudioClip& clip) { clip.ReloadAfterRestart(); });
    ForEachLoaded<MonoBehaviour>(ClassID_MonoBehaviour, [](MonoBehaviour& behaviour) {
        // Null means the behaviour has no filter. A disabled behaviour's filter is bypassed, so
        // sound passes through it unchanged.
        if (AudioKit::DSP* dsp = static_cast<AudioKit::DSP*>(behaviour.GetOrCreateFilterDSP()))
            dsp->SetBypass(!behaviour.GetEnabled());
    });
    ForEachLoaded<ListedAudioSource>(ClassID_AudioSource, [](ListedAudioSource& source) { source.AwakeAfterLoad(kDefaultAwakeFromLoad); });
    // Unlike the close, which visits all loaded listeners and zones, this restores only those
    // registered with the manager.
    ForEachListed(m_Listeners, [](ListedAudioListener& listener) { listener.ApplyFilters(); });
    ForEachListed(m_ReverbZones, [](ListedAudioReverbZone& zone) { zone.CreateReverb(); });
}

// The three memory hooks must agree on the kMemFMOD label, and a reallocation has to repeat the
// 16-byte alignment to keep it.
void* FMODMemoryAlloc(unsigned int size, uint32_t)
{
    return TAMSO_MALLOC_ALIGNED(kMemFMOD, size, 16);
}

void* FMODMemoryRealloc(void* pointer, unsigned int size, uint32_t)
{
    return TAMSO_REALLOC_ALIGNED(kMemFMOD, pointer, size, 16);
}

void FMODMemoryFree(void* pointer, uint32_t)
{
    TAMSO_FREE(kMemFMOD, pointer);
}

AudioKit::Result FMODSystemCallback(AudioKit::System* system, AudioKit::SystemCallbackType type, void*, void*)
{
    if (type != AudioKit::kSystemCallbackDeviceListChanged)
        return AudioKit::kResultOK;
    int drivers = 0;
    AudioKit::Result result = system->GetNumDrivers(&drivers);
    // With no driver left there is nothing to select, so the query's result is returned as it is.
    if (result != AudioKit::kResultOK || drivers < 1)
        return result;
    result = system->SetDriver(0);
    if (result != AudioKit::kResultOK)
    {
        ErrorString(FormatString("Default audio device was changed, but the audio system failed to initialize it (%s). This may be "
                                 "because the audio device that Tamso was started on and the device switched to have different "
                                 "sampling rates or speaker configurations. To get sound back you can either adjust the sampling "
                                 "rate on the new device (on Windows using the control panel, on Mac via the Audio MIDI Setup "
                                 "application), switch back to the old device or restart Tamso.",
                                 AudioKit::ErrorText(result))
                        .c_str());
    }
    return result;
}
