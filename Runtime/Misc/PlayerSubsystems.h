#pragma once

#include "Runtime/Utilities/EngineString.h"

class Object;
struct MessageData;
struct MessageIdentifier;

// What the player's start-up, frame and shutdown call in subsystems that live elsewhere, one
// group per owning subsystem. Every entry is set: an entry whose subsystem is not built does
// nothing (and answers as a missing subsystem would) until that subsystem installs its own
// function at start-up. Entries of subsystems that exist call them. Main thread only.

// The graphics device, the temporary render textures, the screen manager and screenshots.
struct GraphicsSubsystem
{
    bool (*isGfxDevice)();          // the device has been created
    bool (*isValidState)();
    bool (*isReadyToRender)();
    bool (*handleInvalidState)();   // true when the device could be brought back
    bool (*isInsideFrame)();
    void (*beginFrame)();
    void (*endFrame)();
    void (*presentFrame)();
    void (*resetFrameStats)();
    void (*finishRendering)();
    EngineString (*checkGPUSupport)();  // empty when the device meets the engine's needs
    void (*initializeRenderTexturePool)();
    void (*cleanupRenderTexturePool)();
    void (*releaseUnusedRenderTextures)(int maximumAge);
    void (*releaseAllRenderTextures)();  // nothing while there is no pool
    void (*initializeScreenManager)();
    void (*cleanupScreenManager)();
    int (*getScreenWidth)();
    int (*getScreenHeight)();
    void (*setCursorInsideWindow)(bool inside);
    void (*setIsFocused)(bool focused);
    void (*setShowCursor)(bool show);
    void (*setLockCursor)(bool lock);
    void (*applyRequestedResolution)();
    void (*waitForScreenshotThread)();
};

// Shaders and procedural materials.
struct ShaderSubsystem
{
    void (*updateSubstanceGeneration)();  // nothing while there is no procedural-material system
    void (*initializeShaderScriptGlobals)();
    void (*initializeShaders)();
    void (*cleanupShaders)();
    void (*resetShaderScriptState)();
};

// Renderers and cameras.
struct RenderingSubsystem
{
    void (*updateDirtyRenderers)();
    void (*clearIntermediateRenderers)();
    void (*renderOffscreenCameras)();
    void (*renderCameras)();
    void (*flushTransformChanges)();
    void (*updateAllSkinnedMeshes)();
};

// The GUI manager, text meshes and the default font.
struct GUISubsystem
{
    void (*initializeGUIManager)();
    void (*cleanupGUIManager)();
    void (*processInputEvents)();
    void (*repaint)();
    bool (*getMouseUsed)();
    void (*expireUnusedTextMeshes)();
    void (*clearTextMeshCache)();
    void (*resetDefaultFont)();
};

// Particle systems and legacy particles.
struct ParticleSubsystem
{
    void (*beginUpdateAll)();
    void (*endUpdateAll)();
    void (*syncJobs)();
    void (*updateLegacyParticleEmitters)();
};

// The application layer.
struct ApplicationSubsystem
{
    void (*firePendingAppEvents)();
    void (*drainSendMessageQueue)();
    void (*deliverGameCenterCallback)();
    void (*resetTouchesAndSensors)();
    void (*sendHardwareStatistics)();     // at most once per installation
    void (*releaseHardwareStatistics)();  // the request the previous call started, if any
    void (*applyTargetFrameRate)(int rate);
};

// Web streams, background loading, level switching and the built-in resources.
struct LoadingSubsystem
{
    void (*initializeBuiltinResources)();
    void (*updateWebStreams)();
    void (*updatePreloading)();
    void (*stopPreloading)();      // stops the loading thread when a preload manager exists
    void (*destroyPreloadManager)();
    void (*resetLevelState)(int levelIndex);
    // Queues the level's load operation of the kind, completes every queued operation and
    // releases it.
    void (*loadLevelAndWait)(const char* levelPath, const char* assetsPath, int levelIndex, int kind);
};

// Scene operations.
struct SceneSubsystem
{
    void (*updateDelayedCalls)(int mask);
    void (*sendMessageToAllActiveGameObjects)(const MessageIdentifier& message, MessageData& data);
    void (*destroyObjectWithChecks)(Object* object);
};

// The per-frame passes of the script behaviours.
struct BehaviourSubsystem
{
    void (*fixedUpdate)();
    void (*update)();
    void (*lateUpdate)();
    void (*updateManagerUpdate)();
    // The managed mouse-event dispatch, with the GUI's mouse-used flag, when the build uses it.
    void (*sendMouseEvents)(bool mouseUsed);
};

struct PlayerSubsystems
{
    GraphicsSubsystem graphics;
    ShaderSubsystem shaders;
    RenderingSubsystem rendering;
    GUISubsystem gui;
    ParticleSubsystem particles;
    ApplicationSubsystem application;
    LoadingSubsystem loading;
    SceneSubsystem scene;
    BehaviourSubsystem behaviours;
};

PlayerSubsystems& GetPlayerSubsystems();
// Every entry back to its built-in function.
void ResetPlayerSubsystems();
