#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "LogCapture.h"
#include "PlayerLoopTestEnvironment.h"
#include "PlayerTestBehaviours.h"
#include "PlayerTestDoubles.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Culling/RendererScene.h"
#include "Runtime/Camera/Renderers/BaseRenderer.h"
#include "Runtime/Camera/Renderers/IntermediateRenderer.h"
#include "Runtime/Camera/Renderers/IntermediateRenderers.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Loading/PreloadManager.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Streaming/WebStream.h"
#include "Runtime/Utilities/Seam.h"
#include "Tools/DataBuilder/WebStreamPacker.h"

namespace
{
typedef std::vector<std::string> Calls;

// A drawable that records when the scene tells it it is no longer seen.
class VisibilityRecordingRenderer : public BaseRenderer
{
public:
    VisibilityRecordingRenderer() : BaseRenderer(kRendererMesh) {}
    void Render(int, const VertexChannelBindings&) override {}
    void UpdateTransformInfo() override {}
    void RendererBecameInvisible() override
    {
        // The base class runs first, so the renderer's own visibility state stays right and the
        // record only adds to it.
        BaseRenderer::RendererBecameInvisible();
        Record("renderer.BecameInvisible");
    }
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 0; }
    PPtr<Tamso::Material> GetMaterial(int) const override { return PPtr<Tamso::Material>(); }
};

// Passed to PlayerLoop as its third argument. The loop executes it twice in a drawn frame: after
// the cloth update and again after UpdateManager.
class RecordingHookEvent : public PlayerLoopHookEvent
{
public:
    void Execute() override { Record("hookEvent"); }
};

// A frame of the player loop with every subsystem recording: a time manager on a fake clock, an
// input manager, build settings that use mouse events, an audio module, two network managers, a
// scene probe whose behaviours and delayed calls record each pass, and the scripts' mouse-event
// entry.
class PlayerLoopTest : public testing::Test
{
protected:
    // The fake clock has to be in place before ResetTime reads the time, and the script method
    // before the probe's behaviours run. The record is cleared last, so calls made by the set-up
    // itself do not show up in a test.
    void SetUp() override
    {
        InstallFakeRealtime();
        InstallRecordingSubsystems();
        InstallScriptMouseEvents();
        Seams::Set<IAudio>(&m_Audio);
        GetPlayerLoopFlags() = {};
        m_Time.ResetTime();
        m_Probe.emplace();
        RecordedCalls().clear();
    }

    // Undoes SetUp roughly in reverse. The preload queue lets go of its loads before the test's
    // own references are released, and the probe goes while the subsystems that it uses are still
    // installed.
    void TearDown() override
    {
        // A preload step lets go of the loads the queue finished.
        GetPreloadManager().CompleteAllOperations();
        GetPreloadManager().UpdatePreloadingSingleStep(false);
        for (AsyncOperation* load : m_Loads)
            load->Release();
        m_Probe.reset();
        Seams::Set<IAudio>(nullptr);
        UninstallScriptMouseEvents();
        UninstallRecordingSubsystems();
        UninstallFakeRealtime();
        GetPlayerLoopFlags() = {};
    }

    static int Count(const std::string& call)
    {
        return static_cast<int>(std::count(RecordedCalls().begin(), RecordedCalls().end(), call));
    }

    // The recorded calls from the first one equal to from up to the first one equal to to.
    static Calls Between(const std::string& from, const std::string& to)
    {
        // Both ends are included. Without a match for from the result is empty; without one for to
        // it runs to the end of the record, so a missing end call makes the comparison fail
        // visibly.
        const Calls& calls = RecordedCalls();
        Calls result;
        bool inside = false;
        for (const std::string& call : calls)
        {
            // Set before the test for to, so the search for the end begins with the very call that
            // opened the range.
            inside = inside || call == from;
            if (inside)
                result.push_back(call);
            if (inside && call == to)
                break;
        }
        return result;
    }

    // Declared before the references below, which bind to its members; members are initialized in
    // the order of their declaration.
    PlayerManagersInContext m_Managers;
    RecordingAudio m_Audio;
    TimeManager& m_Time = m_Managers.time;
    InputManager& m_Input = m_Managers.input;
    BuildSettings& m_BuildSettings = m_Managers.buildSettings;
    // Optional, so that it can be made at the end of SetUp and destroyed in the middle of
    // TearDown, not with the fixture.
    std::optional<PlayerProbe> m_Probe;
    // Held until the test ends, so that no load is deleted inside a recorded frame.
    std::vector<AsyncOperation*> m_Loads;
};

TEST_F(PlayerLoopTest, RunsEveryPhaseInTheFixedOrder)
{
    RecordingHookEvent hookEvent;
    m_Loads.push_back(QueueRecordingLoad(true));
    // The counter runs on across tests, so only its increase by one can be checked.
    const uint32_t framesBefore = GetPlayerFrameCounter();
    ASSERT_TRUE(PlayerLoop(false, true, &hookEvent));

    // The first frame after a reset keeps time 0 and runs the one initial fixed step; the
    // preload step finishes the load that must complete this frame.
    const Calls expected = {
        "screen.SetCursorInsideWindow(true)", "preload.Integrate", "DelayedCalls(4)", "FirePendingAppEvents",
        "physicsResetInterpolations", "physics2DResetInterpolations", "audio.FixedUpdate", "FixedUpdate",
        "animatorFixedPass1", "legacyAnimationUpdate", "physicsFixedUpdate", "physics2DFixedUpdate",
        "animatorFixedPass2", "DelayedCalls(1)",
        "physicsInterpolate", "physics2DInterpolate", "SendMouseEvents(0, 1)",
        "navMeshUpdate", "Update", "DelayedCalls(2)", "animatorUpdatePass1", "legacyAnimationUpdate",
        "animatorUpdatePass2", "network.NetworkUpdate", "masterServer.NetworkUpdate",
        "LateUpdate", "DelayedCalls(2)", "audio.Update", "clothUpdate", "hookEvent",
        "DrainSendMessageQueue", "UpdateManager", "hookEvent", "audio.UpdateVideoTextures", "gfx.BeginFrame",
        "DelayedCalls(32)", "gfx.EndFrame", "gfx.PresentFrame", "screen.ApplyRequestedResolution",
        "DeliverGameCenterCallback", "gfx.ResetFrameStats"};
    // Comparing the whole record also catches additional and repeated calls, so a new phase in the
    // loop has to be entered in the list at its place.
    EXPECT_EQ(RecordedCalls(), expected);
    EXPECT_EQ(GetPlayerFrameCounter(), framesBefore + 1);
    EXPECT_EQ(m_Time.GetFrameCount(), 1);
    EXPECT_FALSE(GetPlayerLoopFlags().inPlayerLoop);
}

TEST_F(PlayerLoopTest, SeveralFixedStepsResetInterpolationsOnlyInTheFirst)
{
    PlayerLoop(false, true, nullptr);  // the initial step
    PlayerLoop(false, true, nullptr);  // the resume step: one fixed step at 0.02
    // Time goes from 0.02 to 0.065, past the fixed steps at 0.04 and 0.06 but short of 0.08, which
    // makes two passes.
    AdvanceFakeRealtime(0.045);
    RecordedCalls().clear();
    PlayerLoop(false, true, nullptr);

    const Calls fixed = Between("FirePendingAppEvents", "physicsInterpolate");
    // The slice holds the whole fixed part of the frame. The interpolations are reset ahead of the
    // first pass; a reset in the second would show up as two more entries.
    const Calls expected = {"FirePendingAppEvents", "physicsResetInterpolations", "physics2DResetInterpolations",
                            "audio.FixedUpdate", "FixedUpdate", "animatorFixedPass1", "legacyAnimationUpdate",
                            "physicsFixedUpdate", "physics2DFixedUpdate", "animatorFixedPass2", "DelayedCalls(1)",
                            "audio.FixedUpdate", "FixedUpdate", "animatorFixedPass1", "legacyAnimationUpdate",
                            "physicsFixedUpdate", "physics2DFixedUpdate", "animatorFixedPass2", "DelayedCalls(1)",
                            "physicsInterpolate"};
    EXPECT_EQ(fixed, expected);
}

TEST_F(PlayerLoopTest, AFrameShortOfTheNextFixedStepRunsNoFixedPass)
{
    PlayerLoop(false, true, nullptr);
    PlayerLoop(false, true, nullptr);
    // Time reaches 0.025 and the next fixed step is due at 0.04, so nothing lies between the two
    // calls.
    AdvanceFakeRealtime(0.005);
    RecordedCalls().clear();
    PlayerLoop(false, true, nullptr);
    EXPECT_EQ(Between("FirePendingAppEvents", "physicsInterpolate"),
              (Calls{"FirePendingAppEvents", "physicsInterpolate"}));
}

TEST_F(PlayerLoopTest, AtTimeScaleZeroThePausedSimulationRunsEveryFrame)
{
    m_Time.SetTimeScale(0.0F);
    for (int frame = 0; frame < 3; ++frame)
        PlayerLoop(false, true, nullptr);
    int paused = 0;
    int fixed = 0;
    for (const std::string& call : RecordedCalls())
    {
        // The comparison gives 0 or 1, so each sum counts the matching calls.
        paused += call == "physicsSimulatePaused";
        fixed += call == "FixedUpdate";
    }
    EXPECT_EQ(paused, 3);
    // The one fixed pass is the initial step of the first frame after the reset; with time
    // standing still no other falls due.
    EXPECT_EQ(fixed, 1);
}

TEST_F(PlayerLoopTest, WithoutRenderingNothingIsDrawnButEndOfFrameCallsRun)
{
    PlayerLoop(false, false, nullptr);
    for (const char* absent : {"clothUpdate", "gfx.BeginFrame", "gfx.PresentFrame", "audio.UpdateVideoTextures"})
        EXPECT_EQ(std::count(RecordedCalls().begin(), RecordedCalls().end(), absent), 0) << absent;
    // The end-of-frame calls belong to rendering and are left out as well when performRendering is
    // false.
    EXPECT_EQ(std::count(RecordedCalls().begin(), RecordedCalls().end(), "DelayedCalls(32)"), 0);

    RecordedCalls().clear();
    // Batch mode with rendering switched on: nothing is drawn or presented, yet the end-of-frame
    // calls run.
    PlayerLoop(true, true, nullptr);
    EXPECT_EQ(Between("audio.UpdateVideoTextures", "screen.ApplyRequestedResolution"),
              (Calls{"audio.UpdateVideoTextures", "DelayedCalls(32)", "screen.ApplyRequestedResolution"}));
}

// A draw request a script makes lasts one frame, also in a frame that draws nothing.
TEST_F(PlayerLoopTest, OneFrameDrawRequestsEndWithEveryFrame)
{
    // Makes a scene only if none exists, and later removes only the one made here, so a scene that
    // belongs to someone else stays.
    const bool ownScene = GetRendererScenePtr() == nullptr;
    if (ownScene)
        InitializeRendererScene();
    struct Case
    {
        bool batchMode;
        bool performRendering;
    };
    // Three ways to get a frame without drawing: batch mode, rendering switched off, and both.
    for (const Case frame : {Case{true, true}, Case{false, false}, Case{true, false}})
    {
        Matrix4x4f matrix;
        matrix.SetIdentity();
        IntermediateRenderers& requests = GetRendererScene().GetIntermediateRenderers();
        // No mesh or material is needed, because the request is only counted and never drawn.
        requests.Add(CreateMeshIntermediateRenderer(matrix, nullptr, 0, 0, false, false, 0));
        ASSERT_EQ(requests.GetRendererCount(), 1u);
        PlayerLoop(frame.batchMode, frame.performRendering, nullptr);
        EXPECT_EQ(requests.GetRendererCount(), 0u) << frame.batchMode << frame.performRendering;
        // Empties the list even if the check above failed, so the next case starts from one
        // request again.
        requests.Clear();
    }
    if (ownScene)
        CleanupRendererScene();
}

// A renderer seen in a drawn frame stops being visible after the next drawn frame that does
// not see it, at the start of that frame; frames that draw nothing leave its visibility alone.
TEST_F(PlayerLoopTest, OnlyDrawnFramesAgeTheRenderersVisibilityBeforeTheFrameStartCalls)
{
    const bool ownScene = GetRendererScenePtr() == nullptr;
    if (ownScene)
        InitializeRendererScene();
    VisibilityRecordingRenderer renderer;
    RendererScene& scene = GetRendererScene();
    const int handle = scene.AddRenderer(renderer);
    // Reports the renderer as seen, the state from which its visibility then ages.
    scene.NotifyVisible(nullptr, 0, &handle, 1);

    PlayerLoop(false, false, nullptr);
    PlayerLoop(false, false, nullptr);
    EXPECT_EQ(Count("renderer.BecameInvisible"), 0);

    // The first drawn frame only moves "seen" to "seen last frame"; the second one, which again
    // does not see it, makes the renderer invisible.
    PlayerLoop(false, true, nullptr);
    EXPECT_EQ(Count("renderer.BecameInvisible"), 0);
    RecordedCalls().clear();
    PlayerLoop(false, true, nullptr);
    ASSERT_EQ(Count("renderer.BecameInvisible"), 1);
    const Calls& calls = RecordedCalls();
    const auto invisible = std::find(calls.begin(), calls.end(), "renderer.BecameInvisible");
    const auto frameStart = std::find(calls.begin(), calls.end(), "DelayedCalls(4)");
    // Both iterators point into the same record, so the smaller one is the earlier call.
    EXPECT_LT(invisible, frameStart);

    // The scene holds on to the renderer, a local variable, so it has to be removed before the
    // test returns.
    scene.RemoveRenderer(handle);
    if (ownScene)
        CleanupRendererScene();
}

TEST_F(PlayerLoopTest, ANestedCallIsRefusedAndTheOuterFrameGoesOn)
{
    bool nestedResult = false;
    std::string nestedLog;
    m_Probe->Behaviour().onUpdate = [&] {
        // A load that a nested frame's preload step would finish at once.
        m_Loads.push_back(QueueRecordingLoad(true));
        LogCapture capture;
        // Called from Update of the outer frame, while inPlayerLoop is set, so the loop has to
        // turn it down.
        nestedResult = PlayerLoop(false, true, nullptr);
        nestedLog = capture.Text();
    };
    m_Loads.push_back(QueueRecordingLoad(true));
    EXPECT_TRUE(PlayerLoop(false, true, nullptr));
    // A refused call still returns true; false is kept for a frame skipped because of a lost
    // device.
    EXPECT_TRUE(nestedResult);
    EXPECT_NE(nestedLog.find("PlayerLoop called recursively!"), std::string::npos);
    // Only the outer frame's preload step ran, and every pass and delayed call ran once.
    EXPECT_EQ(Count("preload.Integrate"), 1);
    for (const char* once : {"DelayedCalls(4)", "FixedUpdate", "Update", "LateUpdate", "UpdateManager", "SendMouseEvents(0, 1)"})
        EXPECT_EQ(Count(once), 1) << once;
    EXPECT_EQ(RecordedCalls().back(), "gfx.ResetFrameStats");
    // The refused call must not advance the time either, or scripts would see two frames in one.
    EXPECT_EQ(m_Time.GetFrameCount(), 1);

    // The next frame's preload step finishes the load queued inside the refused frame.
    m_Probe->Behaviour().onUpdate = nullptr;
    RecordedCalls().clear();
    // The callback has been removed, so this frame runs without nesting and finishes the load that
    // was left.
    PlayerLoop(false, true, nullptr);
    EXPECT_EQ(Count("preload.Integrate"), 1);
}

TEST_F(PlayerLoopTest, ALostDeviceSkipsTheWholeFrame)
{
    // Not ready, and recovery fails as well: both answers together count as a lost device.
    GetRecordingDeviceState().isReadyToRender = [] { return false; };
    GetRecordingDeviceState().handleInvalidState = [] { return false; };
    LogCapture capture;
    EXPECT_FALSE(PlayerLoop(false, true, nullptr));
    EXPECT_TRUE(capture.Contains("Skipped frame because GfxDevice is in invalid state (device lost)"));
    EXPECT_TRUE(RecordedCalls().empty());
    // The check comes before anything else in the frame, so time stands still and no call is
    // recorded.
    EXPECT_EQ(m_Time.GetFrameCount(), 0);
    EXPECT_FALSE(GetPlayerLoopFlags().inPlayerLoop);
}

TEST_F(PlayerLoopTest, AnInvalidDevicePresentsOnlyTheVeryFirstTime)
{
    GetRecordingDeviceState().isValidState = [] { return false; };
    for (int frame = 0; frame < 3; ++frame)
        PlayerLoop(false, true, nullptr);
    // Only the first frame presents at its end; each later frame presents the previous frame's
    // pending picture at its start, so frame 3 presents frame 2's.
    EXPECT_EQ(std::count(RecordedCalls().begin(), RecordedCalls().end(), "gfx.PresentFrame"), 2);
    EXPECT_EQ(RecordedCalls().back(), "DeliverGameCenterCallback");
    EXPECT_TRUE(GetPlayerLoopFlags().presentedOnce);
    // The picture of frame 3 is still waiting for a fourth frame.
    EXPECT_TRUE(GetPlayerLoopFlags().framePending);
}

TEST_F(PlayerLoopTest, ATextFieldFocusedAfterTheGUIStepBeganResetsInputOnce)
{
    // Takes the focus during Update, so the text field's state changes in the middle of the frame.
    m_Probe->Behaviour().onUpdate = [this] { m_Input.m_TextFieldInput = true; };
    m_Input.SetKeyState(97, true);
    m_Input.SetJoystickPosition(1, 0, 0.5F);
    PlayerLoop(false, true, nullptr);
    EXPECT_FALSE(m_Input.GetKey(97));
    // The reset covers joystick axes as well as keys, not just the input a text field would take.
    EXPECT_EQ(m_Input.GetJoystickPosition(1, 0), 0.0F);

    // Already focused before the GUI step: no reset.
    m_Input.SetKeyState(97, true);
    // The flag is still set from the first frame. The reset depends on the change from unfocused
    // to focused, so the key pressed since then stays down.
    PlayerLoop(false, true, nullptr);
    EXPECT_TRUE(m_Input.GetKey(97));
}

TEST_F(PlayerLoopTest, MouseEventsAreSentOnlyWhenTheBuildUsesThem)
{
    m_BuildSettings.usesOnMouseEvents = false;
    PlayerLoop(false, true, nullptr);
    EXPECT_EQ(Count("SendMouseEvents(0, 1)"), 0);
    EXPECT_EQ(Count("Update"), 1);
}

TEST_F(PlayerLoopTest, TheMouseIsInsideOnlyWithinTheScreen)
{
    const struct
    {
        float x, y;
        bool inside;
    } cases[] = {{0, 0, true}, {100, 100, true}, {50, 100.5F, false}, {-0.5F, 10, false}, {10, -1, false}};
    for (const auto& c : cases)
    {
        RecordedCalls().clear();
        m_Input.m_MousePosition = Vector2f(c.x, c.y);
        UpdateMouseInsideWindow();
        EXPECT_EQ(RecordedCalls(), Calls{c.inside ? "screen.SetCursorInsideWindow(true)" : "screen.SetCursorInsideWindow(false)"})
            << c.x << ", " << c.y;
    }
}

TEST_F(PlayerLoopTest, RenderingPresentsRightAwayWhenAskedAndSkipsOnALostDevice)
{
    // True asks for presentation at once, so no frame is left pending.
    PlayerRender(true);
    EXPECT_EQ(RecordedCalls(), (Calls{"gfx.BeginFrame", "gfx.EndFrame", "gfx.PresentFrame"}));
    EXPECT_FALSE(GetPlayerLoopFlags().framePending);

    RecordedCalls().clear();
    GetRecordingDeviceState().isReadyToRender = [] { return false; };
    GetRecordingDeviceState().handleInvalidState = [] { return false; };
    LogCapture capture;
    PlayerRender(false);
    EXPECT_TRUE(capture.Contains("Skipped rendering frame because GfxDevice is in invalid state (device lost)"));
    // BeginFrame is recorded even on a lost device, but without EndFrame or PresentFrame after it.
    EXPECT_EQ(RecordedCalls(), Calls{"gfx.BeginFrame"});
}

// At namespace scope, so that lambdas without captures can count in it. Each test that uses it
// sets it to 0 first.
int s_Recoveries = 0;

TEST_F(PlayerLoopTest, ADeviceThatKeepsClaimingRecoveryButNeverGetsReadySkipsTheFrame)
{
    s_Recoveries = 0;
    GetRecordingDeviceState().isReadyToRender = [] { return false; };
    // Claims success for a long time but gives up in the end, so a loop without a limit of its own
    // fails the check below instead of hanging the test.
    GetRecordingDeviceState().handleInvalidState = [] { return ++s_Recoveries < 1000000; };
    LogCapture capture;
    PlayerRender(false);
    EXPECT_TRUE(capture.Contains("Skipped rendering frame because GfxDevice is in invalid state (device lost)"));
    EXPECT_GT(s_Recoveries, 0);
    // The number of attempts has to be bounded; 100 is a generous ceiling and not the exact limit.
    EXPECT_LT(s_Recoveries, 100);
    EXPECT_EQ(std::count(RecordedCalls().begin(), RecordedCalls().end(), "gfx.EndFrame"), 0);
    EXPECT_FALSE(GetPlayerLoopFlags().framePending);
}

TEST_F(PlayerLoopTest, ADeviceThatRecoversAfterAFewTriesDrawsTheFrame)
{
    s_Recoveries = 0;
    // Ready after the third recovery. Each attempt begins the frame anew: three begin and fail,
    // the fourth finds the device ready, hence four BeginFrame calls for three recoveries.
    GetRecordingDeviceState().isReadyToRender = [] { return s_Recoveries >= 3; };
    GetRecordingDeviceState().handleInvalidState = [] { return ++s_Recoveries > 0; };
    LogCapture capture;
    PlayerRender(false);
    EXPECT_FALSE(capture.Contains("Skipped rendering frame"));
    EXPECT_EQ(s_Recoveries, 3);
    EXPECT_EQ(std::count(RecordedCalls().begin(), RecordedCalls().end(), "gfx.BeginFrame"), 4);
    // PlayerRender(false) leaves the presentation for later, so the drawn frame is marked as
    // pending.
    EXPECT_TRUE(GetPlayerLoopFlags().framePending);
}
}

namespace
{
std::vector<std::string> WebStreamEntryNames(WebStream& stream)
{
    std::vector<std::string> names;
    FileStream* files = stream.GetFileStream();
    // No file stream means no entries, so callers can ask before anything is ready.
    if (files == nullptr)
        return names;
    // The entries are read under the stream's mutex and copied out as strings, so the result stays
    // valid after the lock is released.
    const Mutex::AutoLock lock(files->GetMutex());
    for (const FileStreamEntry& entry : files->GetEntries())
        names.emplace_back(entry.name.c_str());
    return names;
}
}

TEST_F(PlayerLoopTest, WebStreamLevelsBecomeReadyFrameByFrameWhileTheBytesArrive)
{
    WebStreamPackDefinition definition;
    definition.packing = kWebStreamPackStored;
    definition.members = {{"CAB-level0", std::vector<uint8_t>(150000, 1)}, {"CAB-level1", std::vector<uint8_t>(200000, 2)}};
    // Running member counts: level 0 ends after the first member, level 1 after the second.
    definition.levelEnds = {1, 2};
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(PackWebStream(definition, bytes, error)) << error;

    WebStream* stream = WebStream::Create(nullptr, 0, 0);
    // The header and level 0 fill the first two chunks; level 1 waits for the test's word.
    const size_t firstPart = 2 * 131072;
    std::atomic<bool> proceed{false};
    const auto append = [&](size_t from, size_t to) {
        // Slices of 10000 do not line up with the chunks, so the stream has to join them. In the
        // first part the last slice starts at 260000 and is cut to 2144 bytes.
        for (size_t at = from; at < to; at += 10000)
            stream->AppendData(bytes.data() + at, std::min<size_t>(10000, to - at), false);
    };
    // The thread works on the test's local variables by reference and must be joined before they
    // go out of scope.
    std::thread appender([&] {
        append(0, firstPart);
        while (!proceed.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        append(firstPart, bytes.size());
        // The empty call with true marks the end of the data.
        stream->AppendData(nullptr, 0, true);
    });
    const auto runFramesUntil = [&](auto condition) {
        // The deadline turns a level that never gets ready into a failed check instead of an
        // endless loop.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condition() && std::chrono::steady_clock::now() < deadline)
        {
            // Levels are made ready by the frames, not by the appending thread, so frames have to
            // keep running while the test waits.
            PlayerLoop(true, false, nullptr);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return condition();
    };

    EXPECT_TRUE(runFramesUntil([&] { return stream->GetLevelsReady() == 1; }));
    EXPECT_EQ(WebStreamEntryNames(*stream), std::vector<std::string>{"CAB-level0"});
    // Level 1 must still be incomplete, or the single ready level would be a matter of timing.
    EXPECT_LT(stream->GetReceived(), stream->GetHeader().levels[1].compressedEnd);
    EXPECT_FALSE(stream->IsDone());
    EXPECT_TRUE(stream->IsLinked());

    proceed.store(true);
    EXPECT_TRUE(runFramesUntil([&] { return stream->GetLevelsReady() == 2; }));
    // Level 1 can be ready before the thread has sent its end mark, so the test waits for the
    // thread before asking IsDone.
    appender.join();
    EXPECT_FALSE(stream->IsLinked()) << "a stream whose levels are all ready leaves the list";
    EXPECT_TRUE(stream->IsDone());
    // One more frame after the stream has left the list, to show that the loop no longer disturbs
    // it.
    PlayerLoop(true, false, nullptr);
    EXPECT_TRUE(stream->IsDone());
    EXPECT_EQ(WebStreamEntryNames(*stream), (std::vector<std::string>{"CAB-level0", "CAB-level1"}));
    stream->Release();
}
