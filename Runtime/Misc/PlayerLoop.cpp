/*
 * Drives one frame by calling the subsystems in a fixed order, then draws and presents the result.
 * PlayerLoop sets a guard flag, runs the time, loading, input, fixed-step, update and late-update
 * stages, and hands drawing to PlayerRender and presentation to PresentFrameIfNeeded. Optional
 * subsystems come in through a table of hooks; the others are mostly reached through
 * GetPlayerSubsystems. The flags kept here carry state between these functions and from one frame
 * to the next: a drawn frame stays pending until it is presented.
 */
#include "Runtime/Misc/PlayerLoop.h"

#include <cmath>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/BaseClasses/ModuleInterfaces.h"
#include "Runtime/Misc/PlayerSubsystems.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// Delayed-call passes of a frame.
enum
{
    kFixedStepCalls = 1,
    kAfterUpdateCalls = 2,
    kFrameStartCalls = 4,
    kEndOfFrameCalls = 0x20
};
constexpr int kRenderTextureMaximumAge = 15;
constexpr int kMaxDeviceRecoveriesPerFrame = 8;

constinit PlayerLoopHooks s_Hooks = {};
constinit PlayerLoopFlags s_Flags = {};
constinit uint32_t s_FrameCounter = 0;

void CallHook(PlayerLoopHook hook)
{
    if (hook != nullptr)
        hook();
}

void NetworkUpdate()
{
    for (const int slot : {kNetworkManagerSlot, kMasterServerInterfaceSlot})
    {
        if (Object* manager = GetManagerPtrFromContext(slot))
            static_cast<GameManager*>(manager)->NetworkUpdate();
    }
}

void RunFixedSteps(TimeManager& time, const PlayerSubsystems& subsystems)
{
    // The interpolation resets belong to the first step: a frame with three steps runs them once,
    // and a frame in which no step is due skips them.
    bool firstStep = true;
    while (time.StepFixedTime())
    {
        if (firstStep)
        {
            CallHook(s_Hooks.physicsResetInterpolations);
            CallHook(s_Hooks.physics2DResetInterpolations);
            firstStep = false;
        }
        if (IAudio* audio = GetIAudio())
            audio->FixedUpdate();
        subsystems.behaviours.fixedUpdate();
        CallHook(s_Hooks.animatorFixedPass1);
        CallHook(s_Hooks.legacyAnimationUpdate);
        CallHook(s_Hooks.physicsFixedUpdate);
        CallHook(s_Hooks.physics2DFixedUpdate);
        CallHook(s_Hooks.animatorFixedPass2);
        subsystems.scene.updateDelayedCalls(kFixedStepCalls);
    }
}

// Clears the recursion guard when the frame ends, whichever way it ends.
class PlayerLoopGuard
{
public:
    PlayerLoopGuard() { s_Flags.inPlayerLoop = true; }
    ~PlayerLoopGuard() { s_Flags.inPlayerLoop = false; }
    PlayerLoopGuard(const PlayerLoopGuard&) = delete;
    PlayerLoopGuard& operator=(const PlayerLoopGuard&) = delete;
};
}

PlayerLoopHooks& GetPlayerLoopHooks()
{
    return s_Hooks;
}

uint32_t GetPlayerFrameCounter()
{
    return s_FrameCounter;
}

PlayerLoopFlags& GetPlayerLoopFlags()
{
    return s_Flags;
}

bool PlayerLoop(bool batchMode, bool performRendering, PlayerLoopHookEvent* hookEvent)
{
    // Tested before the guard is built, because the guard's destructor would otherwise clear the
    // outer frame's flag when the nested call returns.
    if (s_Flags.inPlayerLoop)
    {
        ErrorString("PlayerLoop called recursively!");
        return true;
    }
    const PlayerLoopGuard guard;
    const PlayerSubsystems& subsystems = GetPlayerSubsystems();
    const GraphicsSubsystem& gfx = subsystems.graphics;

    // A successful recovery lets the frame go on without a second readiness test, so later stages
    // that need the device ask isReadyToRender again. A skipped frame leaves time and the frame
    // counter untouched.
    if (!gfx.isReadyToRender() && !gfx.handleInvalidState())
    {
        LogString("Skipped frame because GfxDevice is in invalid state (device lost)");
        return false;
    }

    subsystems.shaders.updateSubstanceGeneration();
    if (!batchMode)
        UpdateMouseInsideWindow();

    // Sampled once and reused at the end: the statistics are reset here when the state is invalid
    // and after rendering when it is valid, so a completed frame resets them in one place or the
    // other.
    const bool deviceValid = gfx.isValidState();
    if (!deviceValid)
    {
        // A frame is still pending when PresentFrameIfNeeded declined it: with argument 0 and
        // presentedOnce already set, framePending stays true.
        if (!batchMode && s_Flags.framePending)
            PlayerPresentFrame();
        gfx.resetFrameStats();
    }

    TimeManager& time = GetTimeManager();
    time.Update();
    subsystems.loading.updateWebStreams();
    subsystems.loading.updatePreloading();
    if (performRendering)
        subsystems.rendering.updateDirtyRenderers();
    gfx.releaseUnusedRenderTextures(kRenderTextureMaximumAge);
    subsystems.gui.expireUnusedTextMeshes();
    // This pointer is used until the end of the frame, so the manager must not be destroyed in
    // between.
    InputManager* input = GetInputManagerPtr();
    if (input != nullptr)
        input->ProcessJoystickAxes();
    subsystems.scene.updateDelayedCalls(kFrameStartCalls);
    // The tolerance covers tiny scales of either sign: 0 and -0.0000005 count as paused, 0.01 does
    // not.
    if (std::fabs(time.GetTimeScale()) < 0.000001F)
        CallHook(s_Hooks.physicsSimulatePaused);
    subsystems.application.firePendingAppEvents();

    RunFixedSteps(time, subsystems);
    CallHook(s_Hooks.physicsInterpolate);
    CallHook(s_Hooks.physics2DInterpolate);

    // Remembered before the GUI events so that a switch during the frame shows: false here and
    // true at the end calls ResetInput, true at both points does not.
    const bool textFieldInputBeforeGUI = input != nullptr && input->GetTextFieldInput();
    subsystems.gui.processInputEvents();
    const BuildSettings* buildSettings = GetBuildSettingsPtr();
    if (buildSettings != nullptr && buildSettings->usesOnMouseEvents)
        subsystems.behaviours.sendMouseEvents(subsystems.gui.getMouseUsed());
    CallHook(s_Hooks.navMeshUpdate);
    subsystems.behaviours.update();
    subsystems.scene.updateDelayedCalls(kAfterUpdateCalls);
    CallHook(s_Hooks.animatorUpdatePass1);
    CallHook(s_Hooks.legacyAnimationUpdate);
    CallHook(s_Hooks.animatorUpdatePass2);
    NetworkUpdate();
    subsystems.particles.beginUpdateAll();
    subsystems.behaviours.lateUpdate();
    subsystems.scene.updateDelayedCalls(kAfterUpdateCalls);
    if (IAudio* audio = GetIAudio())
        audio->Update();
    subsystems.particles.updateLegacyParticleEmitters();
    if (performRendering && gfx.isReadyToRender())
        CallHook(s_Hooks.clothUpdate);
    subsystems.particles.endUpdateAll();
    subsystems.particles.syncJobs();
    subsystems.rendering.flushTransformChanges();
    if (hookEvent != nullptr)
        hookEvent->Execute();
    if (performRendering && gfx.isReadyToRender())
        subsystems.rendering.updateAllSkinnedMeshes();
    subsystems.application.drainSendMessageQueue();
    subsystems.behaviours.updateManagerUpdate();
    if (hookEvent != nullptr)
        hookEvent->Execute();

    if (performRendering)
    {
        if (gfx.isReadyToRender())
        {
            if (IAudio* audio = GetIAudio())
                audio->UpdateVideoTextures();
        }
        // End-of-frame calls run after drawing but before endFrame and presentation. Batch mode
        // runs them with nothing drawn.
        if (!batchMode)
        {
            PlayerRender(false);
            subsystems.scene.updateDelayedCalls(kEndOfFrameCalls);
            gfx.endFrame();
            PresentFrameIfNeeded(deviceValid ? 1 : 0);
        }
        else
        {
            subsystems.scene.updateDelayedCalls(kEndOfFrameCalls);
        }
    }

    subsystems.rendering.clearIntermediateRenderers();
    gfx.applyRequestedResolution();
    if (input != nullptr)
        input->EndFrame();
    ++s_FrameCounter;
    if (input != nullptr && !textFieldInputBeforeGUI && input->GetTextFieldInput())
        input->ResetInput();
    GetMemoryManager().FrameMaintenance(false);
    subsystems.application.deliverGameCenterCallback();
    if (deviceValid)
        gfx.resetFrameStats();
    return true;
}

void PlayerRender(bool presentNow)
{
    const PlayerSubsystems& subsystems = GetPlayerSubsystems();
    const GraphicsSubsystem& gfx = subsystems.graphics;
    // The count is compared before handleInvalidState is called, so a device that never becomes
    // ready gets eight recoveries and nine readiness tests (recoveries 0 to 8). The frame is begun
    // again only if a recovery left the device outside one.
    for (int recoveries = 0;; ++recoveries)
    {
        if (!gfx.isInsideFrame())
            gfx.beginFrame();
        if (gfx.isReadyToRender())
            break;
        // A device that keeps reporting a recovery without ever becoming ready skips the frame.
        if (recoveries == kMaxDeviceRecoveriesPerFrame || !gfx.handleInvalidState())
        {
            LogString("Skipped rendering frame because GfxDevice is in invalid state (device lost)");
            return;
        }
    }
    subsystems.rendering.renderOffscreenCameras();
    subsystems.rendering.renderCameras();
    subsystems.gui.repaint();
    s_Flags.framePending = true;
    if (presentNow)
    {
        gfx.endFrame();
        gfx.presentFrame();
        s_Flags.framePending = false;
    }
}

void PresentFrameIfNeeded(int deviceValid)
{
    // Since the flag below is set whether or not anything was presented, an argument of 0 presents
    // only on the first call; values other than 0 and 1 never present.
    if (deviceValid == 1 || (deviceValid == 0 && !s_Flags.presentedOnce))
        PlayerPresentFrame();
    s_Flags.presentedOnce = true;
}

void PlayerPresentFrame()
{
    GetPlayerSubsystems().graphics.presentFrame();
    s_Flags.framePending = false;
}

void UpdateMouseInsideWindow()
{
    const InputManager* input = GetInputManagerPtr();
    if (input == nullptr)
        return;
    const GraphicsSubsystem& gfx = GetPlayerSubsystems().graphics;
    const float x = input->m_MousePosition.x;
    const float y = input->m_MousePosition.y;
    // Both edges count as inside: on a screen 800 wide, x = 800 is inside and x = 800.5 is not.
    const bool inside = x >= 0.0F && x <= static_cast<float>(gfx.getScreenWidth()) && y >= 0.0F &&
                        y <= static_cast<float>(gfx.getScreenHeight());
    gfx.setCursorInsideWindow(inside);
}
