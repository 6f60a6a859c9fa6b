#pragma once

#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/ModuleInterfaces.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Scene/DelayedCallManager.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/TimeManager.h"
#include "SettingsTestHelpers.h"

// The calls the player made into the recording subsystems and what the recording scene objects
// saw, in order.
std::vector<std::string>& RecordedCalls();
void Record(const std::string& call);
// Where the entries of test scripts come from: they join the record in the order they were
// made, since each new entry and each read of the record takes them first. Null for none.
void SetScriptEntrySource(std::vector<std::string> (*takeEntries)());

// A ready GLES2 device on recorded GL calls, a 100 x 100 screen manager and application-layer
// services that record every call the player makes; every player-loop hook records its name
// too. Uninstalling puts the engine's own back.
void InstallRecordingSubsystems();
void UninstallRecordingSubsystems();

// The recording device's answers while installed: null functions answer true.
struct RecordingDeviceState
{
    bool (*isValidState)() = nullptr;
    bool (*isReadyToRender)() = nullptr;
    bool (*handleInvalidState)() = nullptr;
};
RecordingDeviceState& GetRecordingDeviceState();

class RecordingAudio : public IAudio
{
public:
    void SetPause(bool pause) override { Record(pause ? "audio.SetPause(true)" : "audio.SetPause(false)"); }
    void FixedUpdate() override { Record("audio.FixedUpdate"); }
    void Update() override { Record("audio.Update"); }
    void StopVideoTextures() override { Record("audio.StopVideoTextures"); }
    void UpdateVideoTextures() override { Record("audio.UpdateVideoTextures"); }
    void OnLevelLoad() override { Record("audio.OnLevelLoad"); }
    AudioClip* CreateAudioClipFromWWW(WWW&, bool, bool, AudioKit::SoundType) override { return nullptr; }
    AudioClip* CreateAudioClipOGGFromWWW(WWW&) override { return nullptr; }
    bool IsFormatSupportedByPlatform(const char*) override { return false; }
    AudioKit::DSP* GetOrCreateDSPFromCustomFilter(AudioCustomFilter*) override { return nullptr; }
    AudioCustomFilter* CreateAudioCustomFilter(MonoBehaviour&) override { return nullptr; }
    AudioKit::DSP* GetDSPFromAudioCustomFilter(AudioCustomFilter*) override { return nullptr; }
    void SetBypassOnDSP(AudioKit::DSP*, bool) override {}
    void AwakeFromLoadAudioManager(AwakeFromLoadMode) override {}
    void DestroyAudioCustomFilter(AudioCustomFilter*) override {}
};

// Stands in a manager-context slot of the networking managers.
class RecordingNetworkManager : public GlobalGameManager
{
public:
    RecordingNetworkManager(const char* name) : GlobalGameManager(kMemBaseObject, kCreateObjectDefault), m_Name(name) {}
    void NetworkUpdate() override { Record(m_Name + ".NetworkUpdate"); }
    void NetworkShutdown() override { Record(m_Name + ".NetworkShutdown"); }

private:
    std::string m_Name;
};

// Puts a manager into a context slot for the test's lifetime and restores the slot after.
class ScopedManagerSlot
{
public:
    ScopedManagerSlot(int slot, Object* manager);
    ~ScopedManagerSlot();
    ScopedManagerSlot(const ScopedManagerSlot&) = delete;
    ScopedManagerSlot& operator=(const ScopedManagerSlot&) = delete;

private:
    int m_Slot;
    Object* m_Previous;
};

// The managers a frame reads, each in its context slot while the holder lives: a time manager,
// an input manager, build settings (which use mouse events), a delayed-call manager and two
// recording network managers.
struct PlayerManagersInContext
{
    TimeManager time{kMemBaseObject, kCreateObjectDefault};
    DelayedCallManager delayedCalls{kMemBaseObject, kCreateObjectDefault};
    InputManager input{kMemBaseObject, kCreateObjectDefault};
    BuildSettings buildSettings{kMemBaseObject, kCreateObjectDefault};
    RecordingNetworkManager network{"network"};
    RecordingNetworkManager masterServer{"masterServer"};
    ScopedManagerSlot timeSlot{kTimeManagerSlot, &time};
    ScopedManagerSlot inputSlot{kInputManagerSlot, &input};
    ScopedManagerSlot buildSlot{kBuildSettingsSlot, &buildSettings};
    ScopedManagerSlot delayedCallSlot{kDelayedCallManagerSlot, &delayedCalls};
    ScopedManagerSlot networkSlot{kNetworkManagerSlot, &network};
    ScopedManagerSlot masterServerSlot{kMasterServerInterfaceSlot, &masterServer};
};
