#include "Runtime/Misc/PlayerSubsystems.h"

#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Misc/LevelLoading.h"
#include "Runtime/Misc/LevelState.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Scene/BehaviourManager.h"
#include "Runtime/Scene/DelayedCallManager.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Scene/PrimitiveObjects.h"

namespace
{
void Nothing() {}
void NothingWithInt(int) {}
void NothingWithBool(bool) {}
bool Yes() { return true; }
bool No() { return false; }
int Zero() { return 0; }
EngineString NoError() { return EngineString(); }


// Fills the built-in resource table and lets primitive creation find its meshes in it.
void InitializeBuiltinResourcesAndLookups()
{
    InitializeBuiltinResources();
    GetPrimitiveObjectServices().getBuiltinResource = &FindBuiltinResource;
}

void UpdateDelayedCalls(int mask)
{
    if (DelayedCallManager* manager = GetDelayedCallManagerPtr())
        manager->Update(mask);
}

void DestroyWithChecks(Object* object)
{
    DestroyObjectWithChecks(object, false);
}

void SendMouseEvents(bool mouseUsed)
{
    MonoManager* manager = GetMonoManagerPtr();
    if (manager == nullptr || manager->GetCommonClasses().doSendMouseEvents == nullptr)
        return;
    ScriptingInvocation invocation(manager->GetCommonClasses().doSendMouseEvents);
    invocation.arguments.AddInt(mouseUsed ? 1 : 0);
    invocation.arguments.AddInt(1);
    invocation.InvokeDefault();
}

// No graphics device yet: every frame is valid and ready, and nothing is drawn.
constexpr GraphicsSubsystem kNoGraphics = {
    .isGfxDevice = &No, .isValidState = &Yes, .isReadyToRender = &Yes, .handleInvalidState = &Yes,
    .isInsideFrame = &No, .beginFrame = &Nothing, .endFrame = &Nothing, .presentFrame = &Nothing,
    .resetFrameStats = &Nothing, .finishRendering = &Nothing, .checkGPUSupport = &NoError,
    .initializeRenderTexturePool = &Nothing, .cleanupRenderTexturePool = &Nothing,
    .releaseUnusedRenderTextures = &NothingWithInt, .releaseAllRenderTextures = &Nothing,
    .initializeScreenManager = &Nothing, .cleanupScreenManager = &Nothing, .getScreenWidth = &Zero,
    .getScreenHeight = &Zero, .setCursorInsideWindow = &NothingWithBool, .setIsFocused = &NothingWithBool,
    .setShowCursor = &NothingWithBool, .setLockCursor = &NothingWithBool, .applyRequestedResolution = &Nothing,
    .waitForScreenshotThread = &Nothing};

constexpr PlayerSubsystems kBuiltinSubsystems = {
    .graphics = kNoGraphics,
    .shaders = {.updateSubstanceGeneration = &Nothing, .initializeShaderScriptGlobals = &Nothing,
                .initializeShaders = &Nothing, .cleanupShaders = &Nothing, .resetShaderScriptState = &Nothing},
    .rendering = {.updateDirtyRenderers = &Nothing, .clearIntermediateRenderers = &Nothing,
                  .renderOffscreenCameras = &Nothing, .renderCameras = &Nothing, .flushTransformChanges = &Nothing,
                  .updateAllSkinnedMeshes = &Nothing},
    .gui = {.initializeGUIManager = &Nothing, .cleanupGUIManager = &Nothing, .processInputEvents = &Nothing,
            .repaint = &Nothing, .getMouseUsed = &No, .expireUnusedTextMeshes = &Nothing,
            .clearTextMeshCache = &Nothing, .resetDefaultFont = &Nothing},
    .particles = {.beginUpdateAll = &Nothing, .endUpdateAll = &Nothing, .syncJobs = &Nothing,
                  .updateLegacyParticleEmitters = &Nothing},
    .application = {.firePendingAppEvents = &Nothing, .drainSendMessageQueue = &Nothing,
                    .deliverGameCenterCallback = &Nothing, .resetTouchesAndSensors = &Nothing,
                    .sendHardwareStatistics = &Nothing, .releaseHardwareStatistics = &Nothing,
                    .applyTargetFrameRate = &NothingWithInt},
    .loading = {.initializeBuiltinResources = &InitializeBuiltinResourcesAndLookups, .updateWebStreams = &Nothing,
                .updatePreloading = &UpdatePreloadingStep, .stopPreloading = &StopPreloading,
                .destroyPreloadManager = &DestroyPreloadManager, .resetLevelState = &ResetLevelState,
                .loadLevelAndWait = &LoadLevelAndWait},
    .scene = {.updateDelayedCalls = &UpdateDelayedCalls,
              .sendMessageToAllActiveGameObjects = &SendMessageToAllActiveGameObjects,
              .destroyObjectWithChecks = &DestroyWithChecks},
    .behaviours = {.fixedUpdate = [] { GetFixedBehaviourManager().Update(); },
                   .update = [] { GetBehaviourManager().Update(); },
                   .lateUpdate = [] { GetLateBehaviourManager().Update(); },
                   .updateManagerUpdate = [] { GetUpdateManager().Update(); },
                   .sendMouseEvents = &SendMouseEvents},
};

constinit PlayerSubsystems s_Subsystems = kBuiltinSubsystems;
}

PlayerSubsystems& GetPlayerSubsystems()
{
    return s_Subsystems;
}

void ResetPlayerSubsystems()
{
    s_Subsystems = kBuiltinSubsystems;
}
