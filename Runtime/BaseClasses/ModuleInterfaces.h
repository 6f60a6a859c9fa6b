#pragma once

// The interfaces of the optional subsystems as the core sees them: one global pointer each, set
// by the owning subsystem when its manager is created and cleared when it is destroyed. Null means
// the subsystem is absent, and every core caller skips the call. Each owner adds the operations
// its interface offers; the core calls only those declared here.

class IAudio
{
public:
    virtual ~IAudio() = default;
    virtual void SetPause(bool pause) = 0;
    virtual void FixedUpdate() = 0;
    virtual void Update() = 0;
    virtual void StopVideoTextures() = 0;
    virtual void UpdateVideoTextures() = 0;
    virtual void PauseVideoTextures() = 0;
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

