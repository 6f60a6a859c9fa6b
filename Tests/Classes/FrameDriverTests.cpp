/*
 * Checks how target frame rates turn into display link intervals, how the application layer
 * answers the scripts, and how the controller moves the player through resigning, becoming active
 * and quitting. The rate tests go through SetTargetFrameRate, while the lifecycle tests call the
 * controller or the player functions directly and read the global pause state and frame counters.
 * Much of this state is process-wide, so the fixtures put it back in TearDown. The quit tests run
 * in a child process, since a successful quit ends it.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "Classes/App/AppLayerServices.h"
#include "Classes/Device/DeviceInfo.h"
#include "Classes/App/FrameDriver.h"
#include "Classes/Base/FrameState.h"
#include "Classes/App/TamsoAppController.h"
#include "Classes/Display/DisplayManager.h"
#include "Classes/Display/TamsoViewController.h"
#include "Classes/Input/TouchTable.h"
#include "InputTestEnvironment.h"
#include "Platform/Application/DisplayLink.h"
#include "Platform/UserDefaults/UserDefaults.h"
#include "Runtime/Files/SystemFolders.h"
#include "Runtime/Files/TemporaryFolder.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Loading/Services/ApplicationLayerServices.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/PlayerPrefs.h"
#include "Runtime/Settings/TimeManager.h"

namespace
{
// A target rate as scripts set it and the interval, in display refreshes per frame, expected from
// it.
struct IntervalCase
{
    int rate;
    int interval;
};

class StartupInterval : public testing::TestWithParam<IntervalCase>
{
protected:
    // The target rate is global and outlives the test, so it goes back to -1, the value for no
    // chosen rate.
    void TearDown() override { SetTargetFrameRate(-1); }
};

TEST_P(StartupInterval, TheStartRateClampsTo30And60BeforeDividing60)
{
    // The division by 60 drops its remainder: 7 gives 8, 25 gives 2 and 40 gives 1. An unset rate,
    // -1 or 0, is expected to start at 30 and so gives 2, and 61 is held to 60, without which the
    // division would give 0.
    SetTargetFrameRate(GetParam().rate);
    EXPECT_EQ(StartupDisplayLinkInterval(GetStartupTargetFrameRate()), GetParam().interval);
}

INSTANTIATE_TEST_SUITE_P(Rates, StartupInterval,
                         testing::Values(IntervalCase{-1, 2}, IntervalCase{0, 2}, IntervalCase{7, 8}, IntervalCase{20, 3},
                                         IntervalCase{40, 1}, IntervalCase{61, 1}, IntervalCase{45, 1},
                                         IntervalCase{25, 2}, IntervalCase{15, 4}, IntervalCase{1, 60}));

// The scripts' target rate reaches the running display link through the application layer's services.
class RunningInterval : public testing::TestWithParam<IntervalCase>
{
protected:
    void SetUp() override
    {
        // The services come first because they carry the rate to the link. The link then starts at
        // 5, an interval that no case expects, so a matching result shows that setting the rate
        // changed it.
        InstallApplicationLayerServices();
        SetMainDisplayLink(&m_Link);
        m_Link.SetFrameInterval(5);
    }
    void TearDown() override
    {
        // The link is withdrawn before the rate is reset and before the member is destroyed, so no
        // global pointer to it remains.
        SetMainDisplayLink(nullptr);
        SetTargetFrameRate(-1);
        UninstallApplicationLayerServices();
    }
    // The callback is empty because these tests look at the interval and never at a frame.
    DisplayLink m_Link{[] {}};
};

TEST_P(RunningInterval, ARateSetWhileRunningGivesItsOwnInterval)
{
    // The same rate is checked twice, through the running link and through the plain conversion,
    // so the two cannot drift apart. Unlike at the start, -1 and 0 give 1 here, and 120 also stays
    // at 1 instead of falling to 0.
    SetTargetFrameRate(GetParam().rate);
    EXPECT_EQ(m_Link.GetFrameInterval(), GetParam().interval);
    EXPECT_EQ(DisplayLinkIntervalForTargetRate(GetParam().rate), GetParam().interval);
}

INSTANTIATE_TEST_SUITE_P(Rates, RunningInterval,
                         testing::Values(IntervalCase{-1, 1}, IntervalCase{30, 2}, IntervalCase{20, 3}, IntervalCase{100, 1},
                                         IntervalCase{0, 1}, IntervalCase{31, 1}, IntervalCase{7, 8}, IntervalCase{60, 1},
                                         IntervalCase{120, 1}));

TEST(ApplicationLayerAnswers, TheLanguageAndReachabilityScriptsReadAreTheDevicesOnceInstalled)
{
    // The first two checks need the services not to be installed yet, so a test that installs them
    // must uninstall them when it ends, as this one does.
    EXPECT_EQ(GetApplicationLayerServices().GetSystemLanguage(), kSystemLanguageUnknown);
    EXPECT_EQ(GetApplicationLayerServices().GetInternetReachability(), kNotReachable);
    InstallApplicationLayerServices();
    EXPECT_EQ(GetApplicationLayerServices().GetSystemLanguage(), GetSystemLanguage());
    EXPECT_EQ(GetApplicationLayerServices().GetInternetReachability(), GetInternetReachability());
    UninstallApplicationLayerServices();
}

// The shared controller of the lifecycle tests: it prints the frame it hears of a scripts' quit
// after, and answers with its status.
class QuitReportingController final : public TamsoAppController
{
public:
    int WillQuit() override
    {
        // The line goes to stderr because an exit test sees no more of its child process than the
        // exit status and that stream. The flush gets it out before the process ends.
        std::fprintf(stderr, "quit after frame %u\n", GetPlayerFrameCounter());
        std::fflush(stderr);
        return quitStatus;
    }

    // Returned by WillQuit and expected as the exit status of the process; zero stands for a clean
    // quit.
    int quitStatus = 0;
};

// The player state the lifecycle touches: build settings, time and input managers in their slots,
// the preferences in a Library folder of the test's own, a controller and an application that
// is not running.
class ControllerLifecycle : public testing::Test
{
protected:
    void SetUp() override
    {
        // The folder is set before the defaults are released, so that the defaults loaded next
        // come from the temporary folder and not from an earlier test.
        SetLibraryFolder(m_Folder.Path());
        ReleaseStandardUserDefaults();
        SetPlayerPause(kPlayerRunning);
        SetAppResigned(false);
    }
    void TearDown() override
    {
        // A test may end resigned or paused, and both states are global, so both are put back
        // before the next test.
        SetPlayerPause(kPlayerRunning);
        SetAppResigned(false);
        ReleaseStandardUserDefaults();
        ResetSystemFolders();
    }

    // Whether the preference reached the file: the defaults are read again from it.
    static bool Stored(const char* key)
    {
        // Releasing also drops values that were set but never synced, which is why a false answer
        // proves that no sync took place.
        ReleaseStandardUserDefaults();
        return PlayerPrefs::HasKey(key);
    }

    // Declared first and so destroyed last, after the managers, the application and the
    // controller.
    TemporaryFolder m_Folder;
    InputManagerSlot<BuildSettings> m_BuildSettings{kBuildSettingsSlot};
    InputManagerSlot<InputManager> m_Input{kInputManagerSlot};
    InputManagerSlot<TimeManager> m_Time{kTimeManagerSlot};
    // Declared ahead of the application, which is constructed with a reference to it.
    RunLoop m_Loop{kRunLoopVirtualTime};
    Application m_Application{m_Loop};
    QuitReportingController m_Controller;
};

TEST_F(ControllerLifecycle, ResigningPausesInTheBackgroundAndBecomingActiveResumesEachWithASync)
{
    // Each half sets a key of its own, so each transition has to sync by itself: the key set after
    // resigning cannot have been written by the sync that resigning did.
    PlayerPrefs::SetInt("beforeResign", 1);
    m_Controller.WillResignActive(m_Application);
    EXPECT_EQ(GetPlayerPause(), kPlayerPausedInBackground);
    EXPECT_TRUE(IsAppResigned());
    EXPECT_TRUE(Stored("beforeResign"));

    PlayerPrefs::SetInt("beforeActive", 1);
    m_Controller.DidBecomeActive(m_Application);
    EXPECT_EQ(GetPlayerPause(), kPlayerRunning);
    EXPECT_FALSE(IsAppResigned());
    EXPECT_TRUE(Stored("beforeActive"));
}

TEST_F(ControllerLifecycle, BecomingActiveWithoutAResignChangesNothing)
{
    // The state chosen is neither of the two that the transitions set, so a resume or a background
    // pause would both show.
    SetPlayerPause(kPlayerPaused);
    PlayerPrefs::SetInt("unsynced", 1);
    m_Controller.DidBecomeActive(m_Application);
    EXPECT_EQ(GetPlayerPause(), kPlayerPaused);
    EXPECT_FALSE(Stored("unsynced"));
}

TEST_F(ControllerLifecycle, WhileResignedTheDisplayLinkRunsNoFrame)
{
    m_Controller.WillResignActive(m_Application);
    // Read after resigning, so that the comparison covers the repaint alone.
    const uint32_t frames = GetPlayerFrameCounter();
    // No display exists: anything but the early return would fail here.
    m_Controller.RepaintDisplayLink();
    EXPECT_EQ(GetPlayerFrameCounter(), frames);
}

TEST_F(ControllerLifecycle, APausedEngineRunsNeitherInputNorFrame)
{
    // Input and frames have separate counters, so each of the two early returns is seen for
    // itself.
    const uint32_t touchFrame = GetTouchFrameCounter();
    const uint32_t frames = GetPlayerFrameCounter();
    SetPlayerPause(kPlayerPaused);
    PlayerUpdateInput();
    PlayerStep();
    EXPECT_EQ(GetTouchFrameCounter(), touchFrame);
    EXPECT_EQ(GetPlayerFrameCounter(), frames);
    // The same two calls now raise each counter by one, which shows that the equal counts above
    // came from the pause.
    SetPlayerPause(kPlayerRunning);
    PlayerUpdateInput();
    PlayerStep();
    EXPECT_EQ(GetTouchFrameCounter(), touchFrame + 1);
    EXPECT_EQ(GetPlayerFrameCounter(), frames + 1);
}

TEST_F(ControllerLifecycle, AQuitRequestedByTheScriptsEndsTheProcessWithStatusZeroAfterTheFrame)
{
    m_Input->m_ShouldQuit = true;
    const uint32_t frames = GetPlayerFrameCounter();
    // The frame counter is raised before the controller hears of the quit: if it reads 12 here,
    // the child has to print frame 13. The step runs in the child, so this process keeps its own
    // counter.
    EXPECT_EXIT(PlayerStep(), testing::ExitedWithCode(0), "quit after frame " + std::to_string(frames + 1));
}

TEST_F(ControllerLifecycle, AQuitWhoseReportFailedEndsTheProcessWithTheObserversStatus)
{
    m_Input->m_ShouldQuit = true;
    // The controller's status must reach the exit code unchanged. The empty pattern matches
    // whatever the child prints.
    m_Controller.quitStatus = 1;
    EXPECT_EXIT(PlayerStep(), testing::ExitedWithCode(1), "");
}

// An application's own root controller of the engine's kind, made by its override without a word
// about the engine view.
class OwnRootController : public TamsoAppController
{
    // Sets the two members the hierarchy needs and deliberately leaves out handing the view to the
    // controller, so that the test can see whether CreateViewHierarchy does it.
    void CreateViewHierarchyImpl() override
    {
        m_RootView = GetTamsoView();
        m_RootController = TAMSO_NEW_OWNED(TamsoDefaultViewController, kMemDefault)();
    }
};

TEST(ControllerViews, ARootControllerOfTheEngineKindIsHandedTheEngineViewWhoeverMadeIt)
{
    // Runs once with the controller that TamsoAppController makes itself and once with the one
    // made by the override; both must end up holding the same view.
    for (const bool own : {false, true})
    {
        // The view outlives the controllers, as the main display's view does.
        OwnedPtr<TamsoView, kMemDefault> view;
        OwnRootController ownController;
        TamsoAppController plainController;
        TamsoAppController& controller = own ? ownController : plainController;
        // The view has to exist before the hierarchy is created, since the override takes it from
        // GetTamsoView. The test owns what is returned here.
        view = controller.InitTamsoView();
        controller.CreateViewHierarchy();
        ASSERT_EQ(controller.GetRootView(), view.get());
        // The root is reached through its general type, and the cast gives null if it is not of
        // the engine's kind, hence the check before it is used.
        const TamsoViewControllerBase* const root = dynamic_cast<const TamsoViewControllerBase*>(controller.GetRootViewController());
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->GetTamsoView(), view.get()) << own;
    }
}
}
