#pragma once

// The interfaces of the optional subsystems as the core sees them: one global pointer each, set
// by the owning subsystem when its manager is created and cleared when it is destroyed. Null means
// the subsystem is absent, and every core caller skips the call. Each owner adds the operations
// its interface offers; the core calls only those declared here.

class AudioClip;
class AudioCustomFilter;
class MonoBehaviour;
class WWW;
namespace AudioKit
{
class DSP;
}

// The audio module: the player loop's audio and video-texture steps, clips from downloads and
// the script filters of script components. Installed by the audio module's registration.
class IAudio
{
public:
    virtual void SetPause(bool paused) = 0;
    virtual void FixedUpdate() = 0;
    virtual void Update() = 0;
    virtual void StopVideoTextures() = 0;
    virtual void UpdateVideoTextures() = 0;
    virtual void OnLevelLoad() = 0;
    // A new clip bound to the download, or null when the download cannot be played that way.
    virtual AudioClip* CreateAudioClipFromWWW(WWW& download, bool threeD, bool realtime, int type) = 0;
    virtual AudioClip* CreateAudioClipOGGFromWWW(WWW& download) = 0;
    virtual bool IsFormatSupportedByPlatform(const char* extension) = 0;
    virtual AudioKit::DSP* GetOrCreateDSPFromCustomFilter(AudioCustomFilter* filter) = 0;
    // The caller owns the filter.
    virtual AudioCustomFilter* CreateAudioCustomFilter(MonoBehaviour& behaviour) = 0;
    virtual AudioKit::DSP* GetDSPFromAudioCustomFilter(AudioCustomFilter* filter) = 0;
    virtual void SetBypassOnDSP(AudioKit::DSP* dsp, bool bypass) = 0;
    virtual void AwakeFromLoadAudioManager(int mode) = 0;

protected:
    ~IAudio() = default;
};

class IPhysics
{
public:
    virtual ~IPhysics() = default;
};

class IPhysics2D
{
public:
    virtual ~IPhysics2D() = default;
};

class IRaycast
{
public:
    virtual ~IRaycast() = default;
};

class IAnimation
{
public:
    virtual ~IAnimation() = default;
};

class ITerrainManager
{
public:
    virtual ~ITerrainManager() = default;
};

class IAnimationStateNetworkProvider
{
public:
    virtual ~IAnimationStateNetworkProvider() = default;
};

IAudio* GetIAudio();
void SetIAudio(IAudio* audio);
IPhysics* GetIPhysics();
void SetIPhysics(IPhysics* physics);
// Stored only: no core code reads it.
void SetIPhysics2D(IPhysics2D* physics);
IRaycast* GetIRaycast();
void SetIRaycast(IRaycast* raycast);
IAnimation* GetIAnimation();
void SetIAnimation(IAnimation* animation);
ITerrainManager* GetITerrainManager();
void SetITerrainManager(ITerrainManager* terrain);
IAnimationStateNetworkProvider* GetIAnimationStateNetworkProvider();
void SetIAnimationStateNetworkProvider(IAnimationStateNetworkProvider* provider);

