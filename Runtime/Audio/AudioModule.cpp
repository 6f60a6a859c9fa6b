/*
 * Passes the core's audio requests on to the audio manager, clips, video textures and custom
 * filters, and registers the audio classes with the engine. The module object holds no data: the
 * pause, update and awake calls look the manager up each time and do nothing when there is none.
 * Start-up goes in steps: InstallAudioModule hands over a registration function, which when run
 * hands over the class registration and publishes the module object as the core's IAudio.
 */
#include "Runtime/Audio/AudioModule.h"

#include "Platform/AudioKit/DSP.h"
#include "Runtime/Audio/AudioBehaviour.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/WWW.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/BaseClasses/ModuleRegistry.h"
#include "Runtime/Textures/WebCamTexture.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
AudioModule s_Module;

// Resets the clip before a caller sees it, so both creation paths below start from the same state.
// Null is passed on when no object could be produced.
AudioClip* NewClip()
{
    AudioClip* clip = static_cast<AudioClip*>(Object::Produce(ClassID(AudioClip), 0, kMemBaseObject, kCreateObjectDefault));
    if (clip != nullptr)
        clip->Reset();
    return clip;
}

}

void AudioModule::SetPause(bool paused)
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->SetPause(paused);
}

void AudioModule::FixedUpdate()
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->FixedUpdate();
}

void AudioModule::Update()
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->Update();
}

void AudioModule::StopVideoTextures()
{
    BaseVideoTexture::StopAllVideoTextures();
}

void AudioModule::UpdateVideoTextures()
{
    BaseVideoTexture::UpdateAllVideoTextures();
}

void AudioModule::OnLevelLoad() {}

AudioClip* AudioModule::CreateAudioClipFromWWW(WWW& download, bool threeD, bool realtime, AudioKit::SoundType type)
{
    AudioClip* clip = NewClip();
    if (clip == nullptr)
        return nullptr;
    // Set before the stream is opened, so the flag is already in place when InitWWWStream runs.
    clip->Set3D(threeD);
    // The clip's types are the kit's sound-type numbers.
    if (!clip->InitWWWStream(download, realtime, static_cast<AudioClip::Type>(type)))
    {
        // The caller gets only null and could not free the clip, so a refused one is deleted here.
        DeleteObject(clip);
        return nullptr;
    }
    return clip;
}

AudioClip* AudioModule::CreateAudioClipOGGFromWWW(WWW& download)
{
    AudioClip* clip = NewClip();
    if (clip == nullptr)
        return nullptr;
    clip->SetName(GetLastPathNameComponent(download.GetUrl() != nullptr ? download.GetUrl() : "").c_str());
    const int size = download.GetSize();
    // The size is tested while still signed: -1 cast to unsigned would become 4294967295. The ||
    // chain stops at missing data or a size of 0, so InitFromMemory is not called for an empty
    // download.
    if (download.GetData() == nullptr || size <= 0 ||
        !clip->InitFromMemory({.bytes = download.GetData(),
                               .size = static_cast<unsigned int>(size),
                               .loadKind = AudioClip::kCompressedInMemory,
                               .type = AudioClip::kTypeOggVorbis,
                               .format = AudioKit::kSoundFormatPCM16}))
    {
        DeleteObject(clip);
        return nullptr;
    }
    return clip;
}

bool AudioModule::IsFormatSupportedByPlatform(const char* extension)
{
    return AudioClip::IsFormatSupported(extension);
}

AudioKit::DSP* AudioModule::GetOrCreateDSPFromCustomFilter(AudioCustomFilter* filter)
{
    return filter != nullptr ? filter->GetOrCreateDSP() : nullptr;
}

AudioCustomFilter* AudioModule::CreateAudioCustomFilter(MonoBehaviour& behaviour)
{
    return TAMSO_NEW(AudioCustomFilter, kMemAudio)(behaviour);
}

AudioKit::DSP* AudioModule::GetDSPFromAudioCustomFilter(AudioCustomFilter* filter)
{
    return filter != nullptr ? filter->GetDSP() : nullptr;
}

void AudioModule::SetBypassOnDSP(AudioKit::DSP* dsp, bool bypass)
{
    if (dsp != nullptr)
        dsp->SetBypass(bypass);
}

void AudioModule::DestroyAudioCustomFilter(AudioCustomFilter* filter)
{
    // The memory label has to match the one CreateAudioCustomFilter allocates with, kMemAudio.
    TAMSO_DELETE(filter, kMemAudio);
}

void AudioModule::AwakeFromLoadAudioManager(AwakeFromLoadMode mode)
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->AwakeAfterLoad(mode);
}

void SupplyAudioClassImplementations()
{
    RegisterAudioManagerClass();
    RegisterAudioClipClass();
    RegisterAudioBehaviourClass();
    RegisterAudioListenerClass();
    RegisterAudioSourceClass();
    RegisterAudioFilterClasses();
    RegisterAudioReverbZoneClass();
    RegisterWebCamTextureClass();
}

void RegisterAudioClasses(void*)
{
    // Implementations come first, so they are already supplied when the class list is recorded.
    SupplyAudioClassImplementations();
    RecordEngineClassList(kAudioClassList);
}

void RegisterAudioModule(ModuleRegistry& registry)
{
    registry.RegisterModule({&RegisterAudioClasses, [] {}});
    // The module object has static storage, so the published pointer needs no owner and no
    // deletion.
    Seams::Set<IAudio>(&s_Module);
}

void InstallAudioModule()
{
    SetBuiltinModuleRegistration(kAudioModule, &RegisterAudioModule);
}
