#include "PlayerTestDoubles.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/PlayerSubsystems.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Scene/MessageIdentifier.h"

namespace
{
// Seconds the fake clock reports. Time stands still between explicit changes, so two reads with no
// change between them give the same value.
double s_FakeNow = 0.0;

double FakeNow()
{
    return s_FakeNow;
}

// The lambda captures nothing, so it can convert to a plain function pointer. The name is pasted
// into its body and is read at each call, so pass a string literal.
#define RECORD(name) [] { Record(name); }
// The argument becomes part of the entry: RECORD_BOOL("screen.SetShowCursor") called with true
// records "screen.SetShowCursor(true)". The std::string around the name is needed because a
// literal and a conditional literal cannot be joined with +.
#define RECORD_BOOL(name) [](bool value) { Record(std::string(name) + (value ? "(true)" : "(false)")); }
// Fixed answers for the queries in the tables. They record nothing, so the number of times a state
// is asked for does not show in the expected list.
bool Yes() { return true; }
bool No() { return false; }
int ScreenSize() { return 100; }
}

std::vector<std::string>& RecordedCalls()
{
    // Built at the first call, so recording works even from static initialization. The caller gets
    // the list itself and can clear it halfway through a test.
    static std::vector<std::string> calls;
    return calls;
}

void Record(const std::string& call)
{
    RecordedCalls().push_back(call);
}

void InstallRecordingSubsystems()
{
    // A reference to the live table. Each assignment below replaces a whole group, so a member not
    // named in its braces goes back to its default and does not keep the earlier function.
    PlayerSubsystems& s = GetPlayerSubsystems();
    // Describes a device that is present, valid and ready. The answers are constant: isInsideFrame
    // stays false even after beginFrame was recorded, so code that asks in the middle of a frame
    // still hears that none is open.
    s.graphics = {.isGfxDevice = &Yes, .isValidState = &Yes, .isReadyToRender = &Yes, .handleInvalidState = &Yes,
                  .isInsideFrame = &No, .beginFrame = RECORD("gfx.BeginFrame"), .endFrame = RECORD("gfx.EndFrame"),
                  .presentFrame = RECORD("gfx.PresentFrame"), .resetFrameStats = RECORD("gfx.ResetFrameStats"),
                  .finishRendering = RECORD("gfx.FinishRendering"), .checkGPUSupport = [] { return EngineString(); },
                  .initializeRenderTexturePool = RECORD("InitializeRenderTexturePool"),
                  .cleanupRenderTexturePool = RECORD("CleanupRenderTexturePool"),
                  .releaseUnusedRenderTextures = [](int age) { Record("RenderTexturePool.ReleaseUnused(" + std::to_string(age) + ")"); },
                  .releaseAllRenderTextures = RECORD("ReleaseAllRenderTextures"),
                  .initializeScreenManager = RECORD("InitializeScreenManager"),
                  .cleanupScreenManager = RECORD("CleanupScreenManager"), .getScreenWidth = &ScreenSize,
                  .getScreenHeight = &ScreenSize, .setCursorInsideWindow = RECORD_BOOL("screen.SetCursorInsideWindow"),
                  .setIsFocused = RECORD_BOOL("screen.SetIsFocused"), .setShowCursor = RECORD_BOOL("screen.SetShowCursor"),
                  .setLockCursor = RECORD_BOOL("screen.SetLockCursor"),
                  .applyRequestedResolution = RECORD("screen.ApplyRequestedResolution"),
                  .waitForScreenshotThread = RECORD("WaitForScreenshotThread")};
    s.shaders = {.updateSubstanceGeneration = RECORD("UpdateSubstanceGeneration"),
                 .initializeShaderScriptGlobals = RECORD("InitializeShaderScriptGlobals"),
                 .initializeShaders = RECORD("InitializeShaders"), .cleanupShaders = RECORD("CleanupShaders"),
                 .resetShaderScriptState = RECORD("ResetShaderScriptState")};
    s.rendering = {.updateDirtyRenderers = RECORD("UpdateDirtyRenderers"),
                   .clearIntermediateRenderers = RECORD("ClearIntermediateRenderers"),
                   .renderOffscreenCameras = RECORD("RenderOffscreenCameras"), .renderCameras = RECORD("RenderCameras"),
                   .flushTransformChanges = RECORD("FlushTransformChanges"),
                   .updateAllSkinnedMeshes = RECORD("UpdateAllSkinnedMeshes")};
    s.gui = {.initializeGUIManager = RECORD("InitializeGUIManager"), .cleanupGUIManager = RECORD("CleanupGUIManager"),
             .processInputEvents = RECORD("gui.ProcessInputEvents"), .repaint = RECORD("gui.Repaint"),
             .getMouseUsed = &No, .expireUnusedTextMeshes = RECORD("TextMeshCache.ExpireUnused"),
             .clearTextMeshCache = RECORD("TextMeshCache.Clear"), .resetDefaultFont = RECORD("SetDefaultFont(null)")};
    s.particles = {.beginUpdateAll = RECORD("particles.BeginUpdateAll"), .endUpdateAll = RECORD("particles.EndUpdateAll"),
                   .syncJobs = RECORD("particles.SyncJobs"),
                   .updateLegacyParticleEmitters = RECORD("UpdateLegacyParticleEmitters")};
    s.application = {.firePendingAppEvents = RECORD("FirePendingAppEvents"),
                     .drainSendMessageQueue = RECORD("DrainSendMessageQueue"),
                     .deliverGameCenterCallback = RECORD("DeliverGameCenterCallback"),
                     .resetTouchesAndSensors = RECORD("ResetTouchesAndSensors"),
                     .sendHardwareStatistics = RECORD("SendHardwareStatistics"),
                     .releaseHardwareStatistics = RECORD("ReleaseHardwareStatistics"),
                     .applyTargetFrameRate = [](int rate) { Record("ApplyTargetFrameRate(" + std::to_string(rate) + ")"); }};
    s.loading = {.initializeBuiltinResources = RECORD("InitializeBuiltinResources"),
                 .updateWebStreams = RECORD("UpdateWebStreams"), .updatePreloading = RECORD("UpdatePreloading"),
                 .stopPreloading = RECORD("PreloadManager.Stop"), .destroyPreloadManager = RECORD("DestroyPreloadManager"),
                 .resetLevelState = [](int level) { Record("ResetLevelState(" + std::to_string(level) + ")"); },
                 .loadLevelAndWait = [](const char* level, const char* assets, int index, int kind) {
                     // Both strings are appended as C strings and must not be null. A call with
                     // "a", "b", 2 and 0 is recorded as "LoadLevelAndWait(a, b, 2, 0)".
                     Record(std::string("LoadLevelAndWait(") + level + ", " + assets + ", " + std::to_string(index) +
                            ", " + std::to_string(kind) + ")");
                 }};
    // The mask is written as a decimal number, so bits 1 and 4 together read "DelayedCalls(5)".
    s.scene = {.updateDelayedCalls = [](int mask) { Record("DelayedCalls(" + std::to_string(mask) + ")"); },
               .sendMessageToAllActiveGameObjects = [](const MessageIdentifier& message, MessageData& data) {
                   std::string call = std::string("SendToAll(") + message.name;
                   // The type is tested before GetBool, since the data may hold another kind of
                   // value. A message named M carrying true gives "SendToAll(M, true)"; with
                   // another parameter type it gives "SendToAll(M)" and the value does not show.
                   if (data.type == kMessageParamBool)
                       call += data.GetBool() ? ", true" : ", false";
                   Record(call + ")");
               },
               .destroyObjectWithChecks = [](Object* object) { Record("DestroyObjectWithChecks(" + std::string(object->GetName()) + ")"); }};
    s.behaviours = {.fixedUpdate = RECORD("FixedUpdate"), .update = RECORD("Update"), .lateUpdate = RECORD("LateUpdate"),
                    .updateManagerUpdate = RECORD("UpdateManager"),
                    .sendMouseEvents = RECORD_BOOL("SendMouseEvents")};

    // The hooks are a table of their own, also replaced as a whole. Their entries carry the
    // field's own name with no prefix, which keeps "physicsFixedUpdate" apart from the behaviours'
    // "FixedUpdate".
    GetPlayerLoopHooks() = {
        .animatorFixedPass2 = RECORD("animatorFixedPass2"), .animatorUpdatePass2 = RECORD("animatorUpdatePass2"),
        .animatorUpdatePass1 = RECORD("animatorUpdatePass1"), .animatorFixedPass1 = RECORD("animatorFixedPass1"),
        .physicsFixedUpdate = RECORD("physicsFixedUpdate"), .physicsInterpolate = RECORD("physicsInterpolate"),
        .physicsSimulatePaused = RECORD("physicsSimulatePaused"), .clothUpdate = RECORD("clothUpdate"),
        .physicsResetInterpolations = RECORD("physicsResetInterpolations"),
        .physics2DInterpolate = RECORD("physics2DInterpolate"), .physics2DFixedUpdate = RECORD("physics2DFixedUpdate"),
        .physics2DResetInterpolations = RECORD("physics2DResetInterpolations"),
        .navMeshUpdate = RECORD("navMeshUpdate"), .legacyAnimationUpdateAlt = RECORD("legacyAnimationUpdateAlt"),
        .legacyAnimationUpdate = RECORD("legacyAnimationUpdate")};
    // Emptied last, so a test begins with no entries from an earlier one or from the installation
    // itself.
    RecordedCalls().clear();
}

void UninstallRecordingSubsystems()
{
    ResetPlayerSubsystems();
    GetPlayerLoopHooks() = {};
    RecordedCalls().clear();
}

// The occupant is read in the initializer list, before the body overwrites it. Scopes on one slot
// can nest as long as they end in reverse order, since each puts back what it found.
ScopedManagerSlot::ScopedManagerSlot(int slot, Object* manager) : m_Slot(slot), m_Previous(GetManagerPtrFromContext(slot))
{
    SetManagerPtrInContext(slot, manager);
}

ScopedManagerSlot::~ScopedManagerSlot()
{
    // Nothing is deleted here: the manager passed in stays the caller's to destroy, and the
    // previous one has to outlive the scope.
    SetManagerPtrInContext(m_Slot, m_Previous);
}

void SetFakeRealtime(double seconds)
{
    s_FakeNow = seconds;
}

void AdvanceFakeRealtime(double seconds)
{
    // Relative to the current value: right after installation, advancing by 0.5 makes the clock
    // read 1000.5.
    s_FakeNow += seconds;
}

void InstallFakeRealtime()
{
    // Each installation starts from the same time, whatever an earlier test left. A
    // SetFakeRealtime made before this call is therefore lost; make it afterwards.
    s_FakeNow = 1000.0;
    SetRealtimeSource(&FakeNow);
}

void UninstallFakeRealtime()
{
    SetRealtimeSource(nullptr);
}
