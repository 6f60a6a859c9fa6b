/*
 * Runs one engine frame, from the device check to presentation, in a fixed order. PlayerLoop goes
 * through a frame start that includes the fixed steps, then scripts and animation, then drawing
 * when asked, then the frame end, so Update sees physics that has already advanced and drawing
 * sees the final poses. Optional managers and hooks may be null, and their steps are then skipped.
 * The flags in s_Flags outlive a single call: one blocks recursion, the others carry what was
 * drawn or presented into later frames. Drawing and presenting are separate steps, so a drawn
 * frame can be presented later.
 */
#include "Runtime/Player/PlayerLoop.h"

#include <cmath>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/ModuleInterfaces.h"
#include "Runtime/BaseClasses/WWW.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Culling/RendererScene.h"
#include "Runtime/Filters/SkinnedMeshRenderer.h"
#include "Runtime/GfxDevice/ScreenManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Loading/Services/ApplicationLayerServices.h"
#include "Runtime/Player/PlayerDevice.h"
#include "Runtime/Player/PlayerSubsystems.h"
#include "Runtime/Loading/PreloadManager.h"
#include "Runtime/Shaders/ComputeBuffer.h"
#include "Runtime/Shaders/Procedural/SubstanceSystem.h"
#include "Runtime/Mono/Host/MonoManager.h"
#include "Runtime/Mono/Invocation/ScriptingInvocation.h"
#include "Runtime/Particles/Legacy/ParticleEmitter.h"
#include "Runtime/Particles/System/ParticleSystem.h"
#include "Runtime/Particles/System/ParticleSystemDriver.h"
#include "Runtime/Scene/BehaviourManager.h"
#include "Runtime/Scene/DelayedCallManager.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Streaming/WebStream.h"
#include "Runtime/Textures/TempBufferManager.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
// PlayerRender attempts up to eight recoveries, counted 0 to 7. If the device is still not ready
// on the ninth pass, the frame is given up.
constexpr int kMaxDeviceRecoveriesPerFrame = 8;
// Frames a free temporary render texture waits in its pool before it is destroyed.
constexpr int kTempBufferMaxAge = 15;

constinit PlayerLoopFlags s_Flags = {};

// A null hook stands for a subsystem that is not there, so the frame order stays the same without
// it.
void CallHook(PlayerLoopHook hook)
{
    if (hook != nullptr)
        hook();
}

void UpdateDelayedCalls(int mask)
{
    if (DelayedCallManager* manager = GetDelayedCallManagerPtr())
        manager->Update(mask);
}

// The managed mouse-event dispatch, with the GUI's mouse-used flag, when the scripts have one.
void SendMouseEvents(bool mouseUsed)
{
    MonoManager* manager = GetMonoManagerPtr();
    if (manager == nullptr || manager->GetCommonClasses().doSendMouseEvents == nullptr)
        return;
    ScriptingInvocation invocation(manager->GetCommonClasses().doSendMouseEvents);
    // The arguments must follow the managed method's parameter order. The flag is passed as 1 or
    // 0.
    invocation.arguments.AddInt(mouseUsed ? 1 : 0);
    invocation.arguments.AddInt(1);
    invocation.InvokeDefault();
}

void NetworkUpdate()
{
    for (const int slot : {kNetworkManagerSlot, kMasterServerInterfaceSlot})
    {
        if (Object* manager = GetManagerPtrFromContext(slot))
            static_cast<GameManager*>(manager)->NetworkUpdate();
    }
}

// Runs as many fixed steps as the time manager finds due: none in a short frame, several after a
// long one. Each step runs scripts, animation, physics and delayed calls in the same order.
void RunFixedSteps(TimeManager& time, const PlayerLoopHooks& hooks)
{
    bool firstStep = true;
    while (time.StepFixedTime())
    {
        // Interpolated poses are for display only. Before the first step they are reset so that
        // physics continues from its simulated poses. A frame without a step keeps interpolating,
        // and later steps in the same frame have nothing to reset.
        if (firstStep)
        {
            CallHook(hooks.physicsResetInterpolations);
            CallHook(hooks.physics2DResetInterpolations);
            firstStep = false;
        }
        if (IAudio* audio = Seams::Get<IAudio>())
            audio->FixedUpdate();
        // Scripts run before physics, so forces they apply take effect in this same step.
        GetFixedBehaviourManager().Update();
        CallHook(hooks.animatorFixedPass1);
        CallHook(hooks.legacyAnimationUpdate);
        CallHook(hooks.physicsFixedUpdate);
        CallHook(hooks.physics2DFixedUpdate);
        // The animator's two passes enclose the physics step, so the second works with what
        // physics has just produced.
        CallHook(hooks.animatorFixedPass2);
        UpdateDelayedCalls(kDelayedCallFixedStep);
    }
}

// Clears the recursion guard when the frame ends, whichever way it ends.
class PlayerLoopGuard
{
public:
    PlayerLoopGuard() { s_Flags.inPlayerLoop = true; }
    ~PlayerLoopGuard() { s_Flags.inPlayerLoop = false; }
    // Not copyable, since a copy's destructor would clear the flag while the frame is still
    // running.
    PlayerLoopGuard(const PlayerLoopGuard&) = delete;
    PlayerLoopGuard& operator=(const PlayerLoopGuard&) = delete;
};
}

PlayerLoopFlags& GetPlayerLoopFlags()
{
    return s_Flags;
}

namespace
{
// Time, streams, preloading, the renderers' visibility of a drawn frame, input axes, the
// frame-start calls, the app events and the fixed steps of physics with its interpolation.
void UpdateFrameStart(InputManager* input, bool performRendering)
{
    const PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    TimeManager& time = GetTimeManager();
    // Goes first, so that everything after it in the frame reads the new time.
    time.Update();
    UpdateWebStreams();
    GetPreloadManager().UpdatePreloading();
    // Only a frame that draws tells which renderers are seen, so only such a frame ages what
    // the last one saw.
    if (RendererScene* scene = GetRendererScenePtr(); scene != nullptr && performRendering)
        scene->UpdateDirtyRenderers();
    if (TempBufferManager* const pool = GetTempBufferManagerPtr())
        pool->ExpireUnused(kTempBufferMaxAge);
    if (input != nullptr)
        input->ProcessJoystickAxes();
    UpdateDelayedCalls(kDelayedCallFrameStart);
    // At a time scale of 0 no game time passes for the fixed steps, so physics gets this hook
    // instead. A scale of 0.5 does not take this path; the tolerance absorbs rounding.
    if (std::fabs(time.GetTimeScale()) < 0.000001F)
        CallHook(hooks.physicsSimulatePaused);
    GetApplicationLayerServices().FirePendingAppEvents();
    RunFixedSteps(time, hooks);
    // Follows the fixed steps, so bodies are placed between their latest simulated poses before
    // Update reads them.
    CallHook(hooks.physicsInterpolate);
    CallHook(hooks.physics2DInterpolate);
}

// GUI input and mouse events, navigation, the scripts' updates with animation between them,
// networking, particles, audio and skinning when drawing, then the update manager.
void UpdateScriptsAndAnimation(bool performRendering, PlayerLoopHookEvent* hookEvent)
{
    const PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    PlayerSubsystems::ProcessGUIInputEvents();
    const BuildSettings* buildSettings = GetBuildSettingsPtr();
    // The dispatch into managed code is skipped when the build has no mouse handlers. It follows
    // the GUI's input, so the mouse-used flag is current.
    if (buildSettings != nullptr && buildSettings->usesOnMouseEvents)
        SendMouseEvents(PlayerSubsystems::GetGUIMouseUsed());
    CallHook(hooks.navMeshUpdate);
    GetBehaviourManager().Update();
    UpdateDelayedCalls(kDelayedCallAfterUpdate);
    // Animation sits between Update and LateUpdate, so late scripts can adjust the poses it has
    // just written.
    CallHook(hooks.animatorUpdatePass1);
    CallHook(hooks.legacyAnimationUpdate);
    CallHook(hooks.animatorUpdatePass2);
    NetworkUpdate();
    // Begin and End must stay paired. LateUpdate, audio and skinning run between them.
    GetParticleSystemDriver().BeginUpdateAll();
    GetLateBehaviourManager().Update();
    // The same mask as after Update, to catch calls that have become due since then.
    UpdateDelayedCalls(kDelayedCallAfterUpdate);
    if (IAudio* audio = Seams::Get<IAudio>())
        audio->Update();
    UpdateLegacyParticleEmitters();
    // Skinning serves only a drawn frame, and it waits for LateUpdate because scripts may still
    // move bones there.
    if (performRendering && PlayerDevice::IsReadyToRender())
    {
        CallHook(hooks.clothUpdate);
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes(true);
    }
    GetParticleSystemDriver().EndUpdateAll();
    // The caller's first run falls after skinning and the end of the particle update. The second
    // follows the update manager.
    if (hookEvent != nullptr)
        hookEvent->Execute();
    GetApplicationLayerServices().DrainSendMessageQueue();
    GetUpdateManager().Update();
    if (hookEvent != nullptr)
        hookEvent->Execute();
}

// Video textures, the renderers, and (with a screen) the frame drawn and presented; the
// end-of-frame calls either way.
void RenderFrame(bool batchMode, bool deviceValid)
{
    if (PlayerDevice::IsReadyToRender())
    {
        if (IAudio* audio = Seams::Get<IAudio>())
            audio->UpdateVideoTextures();
    }
    UpdateAllRenderers();
    if (batchMode)
    {
        // Nothing is drawn in batch mode, but work waiting for the end of the frame still has to
        // go on.
        UpdateDelayedCalls(kDelayedCallEndOfFrame);
        return;
    }
    PlayerRender(false);
    // Runs after drawing but before EndFrame, so these calls can still read what was drawn.
    UpdateDelayedCalls(kDelayedCallEndOfFrame);
    PlayerDevice::Call<&GfxDevice::EndFrame>();
    PresentFrameIfNeeded(deviceValid ? 1 : 0);
}

// GUI layouts, a requested resolution, the input's frame end (its state reset when a text
// field started taking input this frame), the frame counter, memory, and pending callbacks.
void UpdateFrameEnd(InputManager* input, bool textFieldInputBeforeGUI)
{
    PlayerSubsystems::ExpireUnusedGUILayouts();
    if (ScreenManager* screen = Seams::Get<ScreenManager>())
        screen->ApplyRequestedResolution();
    if (input != nullptr)
        input->EndFrame();
    AdvancePlayerFrameCounter();
    // When a text field gained input during this frame, the keys held at that moment are dropped.
    // A field that was already active keeps its input.
    if (input != nullptr && !textFieldInputBeforeGUI && input->GetTextFieldInput())
        input->ResetInput();
    GetMemoryManager().FrameMaintenance(false);
    GetApplicationLayerServices().DeliverGameCenterCallback();
    ReleasePendingWWWs();
}
}

bool PlayerLoop(bool batchMode, bool performRendering, PlayerLoopHookEvent* hookEvent)
{
    // Checked before the guard is built, so that returning here does not clear the outer frame's
    // flag. True keeps the caller from taking this for a lost device.
    if (s_Flags.inPlayerLoop)
    {
        ErrorString("PlayerLoop called recursively!");
        return true;
    }
    const PlayerLoopGuard guard;

    // A skipped frame ends here, before time, scripts or input have advanced.
    if (!PlayerDevice::IsReadyToRender() && !PlayerDevice::HandleInvalidState())
    {
        LogString("Skipped frame because GfxDevice is in invalid state (device lost)");
        return false;
    }
    UpdateSubstanceGeneration(GetSubstanceSystemPtr(), false);
    ComputeBuffer::ReleaseQueued();

    if (!batchMode)
        UpdateMouseInsideWindow();

    // Read once, before any script runs, and used for the whole frame. If invalid, a frame still
    // pending is presented and the statistics are reset now; if valid, they are reset at the end,
    // so a frame resets them once either way.
    const bool deviceValid = PlayerDevice::IsValidState();
    if (!deviceValid)
    {
        if (!batchMode && s_Flags.framePending)
            PlayerPresentFrame();
        PlayerDevice::Call<&GfxDevice::ResetFrameStats>();
    }

    InputManager* const input = GetInputManagerPtr();
    UpdateFrameStart(input, performRendering);
    // Read before the GUI and scripts run, so UpdateFrameEnd can tell whether a text field became
    // active during them.
    const bool textFieldInputBeforeGUI = input != nullptr && input->GetTextFieldInput();
    UpdateScriptsAndAnimation(performRendering, hookEvent);
    if (performRendering)
        RenderFrame(batchMode, deviceValid);
    // The one-frame draw requests go whether or not the frame was drawn.
    if (RendererScene* scene = GetRendererScenePtr())
        scene->ClearIntermediateRenderers();
    UpdateFrameEnd(input, textFieldInputBeforeGUI);
    if (deviceValid)
        PlayerDevice::Call<&GfxDevice::ResetFrameStats>();
    return true;
}

void PlayerRender(bool presentNow)
{
    for (int recoveries = 0;; ++recoveries)
    {
        // Tested on each pass, because a recovery may have left the device outside a frame. With
        // no device, nothing begins and the loop ends at once.
        if (!PlayerDevice::IsInsideFrame())
            PlayerDevice::Call<&GfxDevice::BeginFrame>();
        if (PlayerDevice::IsReadyToRender())
            break;
        // A device that keeps reporting a recovery without ever becoming ready skips the frame.
        if (recoveries == kMaxDeviceRecoveriesPerFrame || !PlayerDevice::HandleInvalidState())
        {
            LogString("Skipped rendering frame because GfxDevice is in invalid state (device lost)");
            return;
        }
    }
    if (RenderManager* manager = GetRenderManagerPtr())
    {
        manager->RenderOffscreenCameras();
        manager->RenderCameras();
    }
    PlayerSubsystems::RepaintGUI();
    // Stays set when the caller presents later. PlayerPresentFrame clears it.
    s_Flags.framePending = true;
    if (presentNow)
    {
        PlayerDevice::Call<&GfxDevice::EndFrame>();
        PlayerDevice::Call<&GfxDevice::PresentFrame>();
        s_Flags.framePending = false;
    }
}

void PresentFrameIfNeeded(int deviceValid)
{
    // With 1 every call presents; with 0 only the first one does. Any other value presents
    // nothing, yet still counts as the first call.
    if (deviceValid == 1 || (deviceValid == 0 && !s_Flags.presentedOnce))
        PlayerPresentFrame();
    s_Flags.presentedOnce = true;
}

void PlayerPresentFrame()
{
    PlayerDevice::Call<&GfxDevice::PresentFrame>();
    s_Flags.framePending = false;
}

void UpdateMouseInsideWindow()
{
    const InputManager* input = GetInputManagerPtr();
    if (input == nullptr)
        return;
    ScreenManager* const screen = Seams::Get<ScreenManager>();
    if (screen == nullptr)
        return;
    const float x = input->m_MousePosition.x;
    const float y = input->m_MousePosition.y;
    // Both edges count as inside: on a screen 800 wide, x = 800 is inside, while 800.5 and -0.5
    // are not.
    const bool inside = x >= 0.0F && x <= static_cast<float>(screen->GetWidth()) && y >= 0.0F &&
                        y <= static_cast<float>(screen->GetHeight());
    screen->SetCursorInsideWindow(inside);
}
