#pragma once

#include "Runtime/BaseClasses/ModuleInterfaces.h"

class ModuleRegistry;

// The audio subsystem as the core reaches it: the core's IAudio, through which the player loop,
// the pause, level loading, the download classes and script components reach audio.
class AudioModule final : public IAudio
{
public:
    void SetPause(bool paused) override;
    void FixedUpdate() override;
    void Update() override;
    void StopVideoTextures() override;
    void UpdateVideoTextures() override;
    void OnLevelLoad() override;
    AudioClip* CreateAudioClipFromWWW(WWW& download, bool threeD, bool realtime, AudioKit::SoundType type) override;
    AudioClip* CreateAudioClipOGGFromWWW(WWW& download) override;
    bool IsFormatSupportedByPlatform(const char* extension) override;
    AudioKit::DSP* GetOrCreateDSPFromCustomFilter(AudioCustomFilter* filter) override;
    AudioCustomFilter* CreateAudioCustomFilter(MonoBehaviour& behaviour) override;
    AudioKit::DSP* GetDSPFromAudioCustomFilter(AudioCustomFilter* filter) override;
    void SetBypassOnDSP(AudioKit::DSP* dsp, bool bypass) override;
    void AwakeFromLoadAudioManager(AwakeFromLoadMode mode) override;
    void DestroyAudioCustomFilter(AudioCustomFilter* filter) override;
};

// Gives the engine class list the implementations of the audio classes built so far.
void SupplyAudioClassImplementations();
// Records the audio classes in the module's order: the classes built so far bring their
// implementations, the others join the class list at their places.
void RegisterAudioClasses(void* context);
// The core's static-module registration of audio: the module record, the module object as the
// core's IAudio, and the script components' audio filter entries.
void RegisterAudioModule(ModuleRegistry& registry);
// Gives the core RegisterAudioModule as its audio module's registration; before engine start-up.
void InstallAudioModule();
