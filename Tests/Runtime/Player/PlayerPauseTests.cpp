/*
 * Drives the player's pause, run-in-background, frame-rate and quit functions against recording
 * doubles and checks which calls they make and in what order. Audio, screen, network, preload and
 * script calls all land in one shared record, so comparing a single list also checks the order
 * across subsystems. The fixture empties that record at the end of its setup, and tests clear it
 * again before the step they measure. The pause state outlives a fixture object, so it is set back
 * to running both before and after each fixture test.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "PlayerTestBehaviours.h"
#include "PlayerTestDoubles.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Input/InputManager.h"
#include "Bindings/Core/ApplicationCalls.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Loading/PreloadManager.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Utilities/Seam.h"
#include "SettingsTestHelpers.h"

namespace
{
typedef std::vector<std::string> Calls;

// The player-wide state with build and player settings, an input and a time manager, an audio
// module, recording subsystems, a scene probe that records the application messages and a
// queued load on the preload manager, which records its release; the pause state starts at 0.
class PlayerStateTest : public testing::Test
{
protected:
    void SetUp() override
    {
        InstallFakeRealtime();
        InstallRecordingSubsystems();
        Seams::Set<IAudio>(&m_Audio);
        // Takes effect only because m_Managers has already supplied the build settings; without
        // them SetPlayerPause leaves the state as it was.
        SetPlayerPause(kPlayerRunning);
        m_Time.ResetTime();
        Frames(2);
        m_Probe.emplace();
        // Dropping the returned reference leaves the queue holding the load, so "preload.Released"
        // is recorded when the preload manager lets it go, not here.
        QueueRecordingLoad(false)->Release();
        RecordedCalls().clear();
    }

    void TearDown() override
    {
        // Resuming comes first because it can call the audio module and message the probe's
        // script, both of which the next lines take away.
        SetPlayerPause(kPlayerRunning);
        m_Probe.reset();
        DestroyPreloadManager();
        Seams::Set<IAudio>(nullptr);
        UninstallRecordingSubsystems();
        UninstallFakeRealtime();
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            m_Time.Update();
    }

    // Members are built in this order and destroyed in reverse: the references below bind into
    // m_Managers, and m_PlayerSlot goes before the settings it points to.
    PlayerManagersInContext m_Managers;
    PlayerSettings m_PlayerSettings{kMemBaseObject, kCreateObjectDefault};
    RecordingAudio m_Audio;
    ScopedManagerSlot m_PlayerSlot{kPlayerSettingsSlot, &m_PlayerSettings};
    TimeManager& m_Time = m_Managers.time;
    InputManager& m_Input = m_Managers.input;
    BuildSettings& m_BuildSettings = m_Managers.buildSettings;
    // Optional so that the probe is built inside SetUp, after the recording doubles are installed;
    // a plain member would be built before them.
    std::optional<PlayerProbe> m_Probe;
};

TEST_F(PlayerStateTest, PauseChangesTellAudioTimeAndScripts)
{
    SetPlayerPause(kPlayerPaused);
    EXPECT_EQ(GetPlayerPause(), kPlayerPaused);
    // A plain pause reaches the audio module alone; the screen and the scripts hear nothing until
    // the background level.
    EXPECT_EQ(RecordedCalls(), Calls{"audio.SetPause(true)"});

    RecordedCalls().clear();
    SetPlayerPause(kPlayerPausedInBackground);
    EXPECT_EQ(RecordedCalls(), (Calls{"audio.SetPause(true)", "screen.SetCursorInsideWindow(false)",
                                      "screen.SetIsFocused(false)", "OnApplicationPause(true)"}));

    RecordedCalls().clear();
    // Read before the resume, so the final difference would also show a step taken by the resume
    // itself.
    const double before = m_Time.GetCurTime();
    SetPlayerPause(kPlayerRunning);
    EXPECT_EQ(RecordedCalls(), (Calls{"audio.SetPause(false)", "OnApplicationPause(false)"}));
    // Resuming makes the next frame one 0.02 s step, however long the pause was.
    AdvanceFakeRealtime(30.0);
    m_Time.Update();
    EXPECT_NEAR(m_Time.GetCurTime() - before, 0.02, 1e-9);
}

TEST_F(PlayerStateTest, ABackgroundPauseIsNotWeakened)
{
    SetPlayerPause(kPlayerPausedInBackground);
    RecordedCalls().clear();
    // The first call asks for a lower level and the second repeats the current one; neither
    // changes the state or notifies anyone.
    SetPlayerPause(kPlayerPaused);
    SetPlayerPause(kPlayerPausedInBackground);
    EXPECT_EQ(GetPlayerPause(), kPlayerPausedInBackground);
    EXPECT_TRUE(RecordedCalls().empty());
}

TEST_F(PlayerStateTest, FromPausedToBackgroundSendsPauseTrue)
{
    SetPlayerPause(kPlayerPaused);
    RecordedCalls().clear();
    SetPlayerPause(kPlayerPausedInBackground);
    EXPECT_EQ(RecordedCalls().back(), "OnApplicationPause(true)");
}

TEST_F(PlayerStateTest, PauseIsIgnoredBeforeTheBuildSettingsExist)
{
    SetManagerPtrInContext(kBuildSettingsSlot, nullptr);
    SetPlayerPause(kPlayerPaused);
    EXPECT_EQ(GetPlayerPause(), kPlayerRunning);
    EXPECT_TRUE(RecordedCalls().empty());
    // Filled again before TearDown, whose own SetPlayerPause would be ignored while the slot is
    // empty.
    SetManagerPtrInContext(kBuildSettingsSlot, &m_BuildSettings);
}

TEST_F(PlayerStateTest, RunningInBackgroundResumesButTurningItOffDoesNotPause)
{
    SetPlayerPause(kPlayerPausedInBackground);
    SetRunInBackground(true);
    EXPECT_TRUE(GetRunInBackground());
    EXPECT_EQ(GetPlayerPause(), kPlayerRunning);
    // Clearing the flag does not bring back the background pause that setting it had lifted.
    SetRunInBackground(false);
    EXPECT_FALSE(GetRunInBackground());
    EXPECT_EQ(GetPlayerPause(), kPlayerRunning);
}

TEST_F(PlayerStateTest, RunningInBackgroundAgainLeavesThePauseAlone)
{
    SetRunInBackground(true);
    // Paused after the flag is already on, so the repeated true below is the only call that could
    // lift the pause.
    SetPlayerPause(kPlayerPaused);
    RecordedCalls().clear();
    SetRunInBackground(true);
    EXPECT_EQ(GetPlayerPause(), kPlayerPaused);
    EXPECT_TRUE(RecordedCalls().empty());
    SetRunInBackground(false);
}

TEST_F(PlayerStateTest, ScriptsSetAndClearTheQuitRequest)
{
    SetQuitRequested(true);
    // The request is just a flag on the input manager, the same one a script clears during the
    // quit message to cancel.
    EXPECT_TRUE(m_Input.m_ShouldQuit);
    SetQuitRequested(false);
    EXPECT_FALSE(m_Input.m_ShouldQuit);
}

TEST_F(PlayerStateTest, TargetFrameRateIsStoredAndApplied)
{
    SetTargetFrameRate(30);
    EXPECT_EQ(GetTargetFrameRate(), 30);
    EXPECT_EQ(RecordedCalls(), Calls{"ApplyTargetFrameRate(30)"});
    SetTargetFrameRate(-1);
}

TEST_F(PlayerStateTest, QuitAsksTheScriptsThenShutsTheServicesDown)
{
    EXPECT_TRUE(PlayerPrepareQuit(false));
    // Nothing here requests the quit beforehand, and the flag stays up because no onQuit hook
    // clears it.
    EXPECT_TRUE(m_Input.m_ShouldQuit);
    // Stopping the preload manager releases the queued load.
    EXPECT_EQ(RecordedCalls(), (Calls{"OnApplicationQuit", "audio.StopVideoTextures",
                                      "network.NetworkShutdown", "masterServer.NetworkShutdown",
                                      "screen.SetShowCursor(true)", "screen.SetCursorInsideWindow(false)",
                                      "screen.SetLockCursor(false)", "screen.SetIsFocused(false)",
                                      "preload.Released"}));
    EXPECT_FALSE(GetPreloadManager().IsLoadingOrQueued());
}

TEST_F(PlayerStateTest, ACancelledQuitKeepsThePlayerRunningUnlessForced)
{
    // A script's OnApplicationQuit that calls Application.CancelQuit.
    m_Probe->Behaviour().onQuit = [this] { m_Input.m_ShouldQuit = false; };
    EXPECT_FALSE(PlayerPrepareQuit(false));
    // The script's answer is taken before any service is shut down, so a cancelled quit leaves
    // audio, network, screen and the queued load untouched.
    EXPECT_EQ(RecordedCalls(), Calls{"OnApplicationQuit"});

    TemporaryLibraryFolder library;
    // The cancelling hook is still set, so the unforced cleanup is refused as well.
    EXPECT_FALSE(PlayerCleanup(false, false));
    EXPECT_EQ(GetPlayerPause(), kPlayerRunning);

    RecordedCalls().clear();
    // Forcing gets past the same hook; the last entry shows that the shutdown went on as far as
    // the preload manager.
    EXPECT_TRUE(PlayerPrepareQuit(true));
    EXPECT_EQ(RecordedCalls().back(), "preload.Released");
}

TEST(PlayerQuit, BeforeTheEngineStartedTheQuitGoesAhead)
{
    // This test uses no fixture, so the settings slot should be empty; the assertion stops it if
    // something left the slot filled, as the result would then prove nothing.
    ASSERT_EQ(GetManagerPtrFromContext(kPlayerSettingsSlot), nullptr);
    EXPECT_TRUE(PlayerPrepareQuit(false));
}
}
