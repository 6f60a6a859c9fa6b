/*
 * Plays small fixture movies through PlayMovie and follows them from the refused or accepted
 * request to the resumed engine. An accepted movie pauses the player within the call itself, while
 * its view is looked for after the media main queue has been drained. Time comes from the fixture,
 * which is itself the media clock, so a movie ends when a test moves m_Now and drains again. Pause
 * state, bundle path, library folder and the clock seam are global, which makes the order in SetUp
 * and TearDown matter.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "Classes/Base/FrameState.h"
#include "Classes/Movies/FullScreenMovie.h"
#include "Classes/Movies/MoviePlayerContext.h"
#include "Classes/App/TamsoAppController.h"
#include "LogCapture.h"
#include "Platform/Application/Application.h"
#include "Platform/Application/RunLoop.h"
#include "Platform/Display/InterfaceState.h"
#include "Platform/Media/MainQueue.h"
#include "Platform/Media/MovieFixtures.h"
#include "Platform/UserDefaults/UserDefaults.h"
#include "Runtime/Files/SystemFolders.h"
#include "Runtime/Files/TemporaryFolder.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Settings/BuildSettings.h"
#include "InputTestEnvironment.h"
#include "MovieAppController.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
// Full-screen movies from a bundle of the test's own, on a clock the test moves, with the
// player state the pause touches.
class FullScreenMovieTest : public testing::Test, public IMediaClock
{
protected:
    // Time stands still until a test adds to m_Now, so playback does not depend on how fast the
    // test runs.
    double GetRealtime() override { return m_Now; }
    void SetUp() override
    {
        SetLibraryFolder(m_Folder.Path());
        ReleaseStandardUserDefaults();
        SetPlayerPause(kPlayerRunning);
        SetBundlePath(m_Folder.Path());
        // Bare names such as "intro.y4m" are found in Data/Raw of the bundle, so the fixture has
        // to be copied there before a test plays it.
        std::filesystem::create_directories(m_Folder.Path() + "/Data/Raw");
        std::filesystem::copy_file(WriteFixtureMovie("intro.y4m", 4, 2, 10, 10, 1, kY4MChroma420),
                                   m_Folder.Path() + "/Data/Raw/intro.y4m",
                                   std::filesystem::copy_options::overwrite_existing);
        // The seam holds a plain pointer to this fixture and must be emptied in TearDown, before
        // the fixture is destroyed.
        Seams::Set<IMediaClock>(this);
    }
    void TearDown() override
    {
        // A movie still playing is stopped first and the queue drained after it, so that work left
        // in the queue runs while the clock, the controller and the files still exist.
        StopFullScreenMovie();
        Drain();
        Seams::Set<IMediaClock>(nullptr);
        SetPlayerPause(kPlayerRunning);
        ReleaseStandardUserDefaults();
        ResetSystemFolders();
    }

    static void Drain()
    {
        // Work that runs in one turn may post more, so several turns are taken to let a chain of
        // steps finish.
        for (int turn = 0; turn < 4; ++turn)
            MediaMainQueue::Get().Drain();
    }

    TamsoVideoViewController* Presented() const
    {
        // Null both when nothing is presented and when the presented controller is of another
        // kind, since the cast of a null pointer is null too.
        return dynamic_cast<TamsoVideoViewController*>(m_Controller.GetRootViewController()->GetPresentedViewController());
    }

    TemporaryFolder m_Folder;
    InputManagerSlot<BuildSettings> m_BuildSettings{kBuildSettingsSlot};
    RunLoop m_Loop{kRunLoopVirtualTime};
    Application m_Application{m_Loop};
    // With true there is a root controller for Presented to read; the last test passes false, and
    // there the movie cannot be shown.
    MovieAppController m_Controller{true};
    // Realtime in seconds, moved forward by the tests alone.
    double m_Now = 10.0;
};
}

TEST_F(FullScreenMovieTest, PathsBecomeBundleFilesAbsolutePathsOrURLs)
{
    const std::string bundled = m_Folder.Path() + "/Data/Raw/intro.y4m";
    // What is expected differs by scheme: a file address loses its scheme and leaves the bare
    // path, while an http address is kept whole as the path.
    struct Case
    {
        std::string path;
        bool isURL;
        std::string scheme, expected;
    } cases[] = {
        {"Data/Raw/intro.y4m", false, "file", bundled},
        {bundled, false, "file", bundled},
        {"http://127.0.0.1:9/intro.y4m", true, "http", "http://127.0.0.1:9/intro.y4m"},
        {"file://" + bundled, true, "file", bundled},
    };
    for (const Case& c : cases)
    {
        // This only turns a string into an address and starts no playback, so the http entry needs
        // no server.
        const MediaURL url = MovieURL(c.path, c.isURL);
        EXPECT_EQ(c.scheme, url.scheme) << c.path;
        EXPECT_EQ(c.expected, url.path) << c.path;
    }
}

TEST_F(FullScreenMovieTest, RefusedPathsLogAnErrorAndPauseNothing)
{
    // Covers paths that climb out with "..", a missing file, a scheme that is not taken, a file
    // address that leads nowhere, a bare directory, and http and https addresses. MovieURL turns
    // an http address into a URL in the test above, yet PlayMovie still refuses it here.
    const char* refused[] = {"../../../etc/passwd", "sub/../../intro.y4m", "missing.y4m", "ftp://127.0.0.1/intro.y4m",
                             "file:///nonexistent/intro.y4m", "/", "http://127.0.0.1:9/intro.y4m", "https://127.0.0.1:9/intro.y4m"};
    for (const char* path : refused)
    {
        // A new capture for each path, so that a message logged for an earlier one cannot satisfy
        // the check.
        LogCapture capture;
        EXPECT_FALSE(PlayMovie(path, MovieColorBytes(), kMovieControlModeFull, kMovieScalingModeAspectFit));
        EXPECT_TRUE(capture.Contains("is refused")) << path << capture.Text();
        EXPECT_FALSE(MoviePlayerContext::isPlaying()) << path;
        // A refusal must leave the player running, because no movie would ever end and resume it.
        EXPECT_EQ(kPlayerRunning, GetPlayerPause()) << path;
    }
    // An empty path is turned down as well; here just the result and the absence of a context are
    // checked.
    EXPECT_FALSE(PlayMovie("", MovieColorBytes(), kMovieControlModeFull, kMovieScalingModeAspectFit));
    EXPECT_FALSE(MoviePlayerContext::isPlaying());
    // The values just outside 0 to 3 on either side, passed once as the control mode and once as
    // the scaling mode while the other argument stays valid.
    for (const int mode : {-1, 4})
    {
        LogCapture capture;
        EXPECT_FALSE(PlayMovie("intro.y4m", MovieColorBytes(), static_cast<FullScreenMovieControlMode>(mode),
                               kMovieScalingModeAspectFit))
            << mode;
        EXPECT_FALSE(PlayMovie("intro.y4m", MovieColorBytes(), kMovieControlModeFull, static_cast<MovieScalingMode>(mode)))
            << mode;
        EXPECT_TRUE(capture.Contains("must be 0 to 3")) << mode;
        EXPECT_FALSE(MoviePlayerContext::isPlaying()) << mode;
    }
}


TEST_F(FullScreenMovieTest, APlayingMoviePausesTheEngineUntilItsViewIsGone)
{
    // Hidden beforehand, so that the end of the movie has something to change back.
    InterfaceState::SetStatusBarHidden(true);
    EXPECT_TRUE(PlayMovie("intro.y4m", MovieColorBytes{255, 0, 0, 128}, kMovieControlModeFull, kMovieScalingModeFill));
    EXPECT_TRUE(MoviePlayerContext::isPlaying());
    // Checked before the first drain: the pause is part of the PlayMovie call and does not wait
    // for the view.
    EXPECT_EQ(kPlayerPausedInBackground, GetPlayerPause());
    MoviePlayerContext* context = MoviePlayerContext::currentPlayingContext();
    ASSERT_NE(nullptr, context);
    // A second request is refused while one movie plays, and the check after it shows that the
    // first context was neither replaced nor ended.
    EXPECT_FALSE(PlayMovie("intro.y4m", MovieColorBytes(), kMovieControlModeCancelOnInput, kMovieScalingModeNone)) << "a movie plays already";
    EXPECT_EQ(context, MoviePlayerContext::currentPlayingContext());

    Drain();
    ASSERT_NE(nullptr, Presented());
    MoviePlayerController* player = Presented()->GetMoviePlayer();
    EXPECT_EQ(m_Folder.Path() + "/Data/Raw/intro.y4m", player->ContentURL().path);
    EXPECT_EQ(kMovieControlStyleFullscreen, player->ControlStyle());
    EXPECT_EQ(kMovieScalingModeFill, player->ScalingMode());
    // Colour bytes are divided by 255, so 255 becomes exactly 1 and the alpha of 128 about 0.502,
    // which is compared with a float's tolerance.
    const ColorRGBAf background = player->BackgroundView().GetBackgroundColor();
    EXPECT_EQ(1.0f, background.r);
    EXPECT_EQ(0.0f, background.g);
    EXPECT_FLOAT_EQ(128.0f / 255.0f, background.a);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(nullptr, context->GetCancelView());

    // The clock goes from 10.0 to 10.5, where the movie still plays, and then to 11.1, where it is
    // over. The drains are needed because moving the clock alone runs nothing.
    m_Now += 0.5;
    Drain();
    EXPECT_TRUE(MoviePlayerContext::isPlaying());
    m_Now += 0.6;
    Drain();
    EXPECT_FALSE(MoviePlayerContext::isPlaying());
    // The end has to take the view away and resume the player, not just clear the context.
    EXPECT_EQ(nullptr, m_Controller.GetRootViewController()->GetPresentedViewController());
    EXPECT_EQ(kPlayerRunning, GetPlayerPause());
    // No "UIStatusBarHidden" in the property list: the bar shows again.
    EXPECT_FALSE(InterfaceState::IsStatusBarHidden());
}

TEST_F(FullScreenMovieTest, ControlModesGiveTheirStylesAndOnlyModeTwoCancelsOnATouch)
{
    // One row for each control mode, with the player style it maps to and whether a view that
    // cancels on touch is expected.
    struct Case
    {
        FullScreenMovieControlMode mode;
        MovieControlStyle style;
        bool cancel;
    } cases[] = {{kMovieControlModeFull, kMovieControlStyleFullscreen, false},
                 {kMovieControlModeMinimal, kMovieControlStyleEmbedded, false},
                 {kMovieControlModeCancelOnInput, kMovieControlStyleNone, true},
                 {kMovieControlModeHidden, kMovieControlStyleNone, false}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.style, MovieControlStyleForMode(c.mode));
        PlayMovie("intro.y4m", MovieColorBytes(), c.mode, kMovieScalingModeAspectFit);
        Drain();
        ASSERT_NE(nullptr, Presented()) << c.mode;
        EXPECT_EQ(c.style, Presented()->GetMoviePlayer()->ControlStyle());
        MoviePlayerContext* context = MoviePlayerContext::currentPlayingContext();
        EXPECT_EQ(c.cancel, context->GetCancelView() != nullptr) << c.mode;
        // Each movie is ended in the way its mode allows. Empty touch sets are enough, since the
        // end of a touch is what cancels, whatever touches it carries.
        if (c.cancel)
            context->GetCancelView()->TouchesEnded(TouchSet(), TouchSet());
        else
            StopFullScreenMovie();
        // Either way of ending takes effect at once, before the queue runs again.
        EXPECT_FALSE(MoviePlayerContext::isPlaying()) << c.mode;
        EXPECT_EQ(kPlayerRunning, GetPlayerPause()) << c.mode;
        // Lets whatever the stopped movie left in the queue finish before the next case starts
        // another.
        Drain();
    }
}

TEST_F(FullScreenMovieTest, ResigningActiveStopsTheMovie)
{
    PlayMovie("intro.y4m", MovieColorBytes(), kMovieControlModeFull, kMovieScalingModeAspectFit);
    Drain();
    ASSERT_NE(nullptr, Presented());
    m_Controller.WillResignActive(m_Application);
    // No drain comes between resigning and these checks, so the movie and its view must be gone
    // when WillResignActive returns.
    EXPECT_FALSE(MoviePlayerContext::isPlaying());
    EXPECT_EQ(nullptr, Presented());
    // A movie that ends normally sets the player running; here the background pause of the
    // resigned application has to win.
    EXPECT_EQ(kPlayerPausedInBackground, GetPlayerPause());
    // TearDown restores the pause state but not this flag, which would otherwise carry over into
    // the next test.
    SetAppResigned(false);
}

TEST(FullScreenMovieWithoutRootTest, AMovieNothingCanShowResumesTheEngine)
{
    TemporaryFolder folder;
    InputManagerSlot<BuildSettings> settings{kBuildSettingsSlot};
    // Built without a root controller, so there is nothing to present the movie from.
    MovieAppController controller(false);
    const std::string path = WriteFixtureMovie("orphan.y4m", 2, 2, 1, 10, 1, kY4MChroma444);
    SetLibraryFolder(folder.Path());
    LogCapture capture;
    PlayMovie(path, MovieColorBytes(), kMovieControlModeFull, kMovieScalingModeAspectFit);
    // The request pauses the engine before anyone knows that the movie cannot be shown. The
    // failure turns up when the queue runs, and it has to undo the pause, or the engine would stay
    // paused with no movie to end.
    EXPECT_EQ(kPlayerPausedInBackground, GetPlayerPause());
    for (int turn = 0; turn < 3; ++turn)
        MediaMainQueue::Get().Drain();
    EXPECT_TRUE(capture.Contains("The movie '" + path + "' cannot be played")) << capture.Text();
    EXPECT_FALSE(MoviePlayerContext::isPlaying());
    EXPECT_EQ(kPlayerRunning, GetPlayerPause());
    // There is no fixture here, so the global defaults and folders are put back by hand.
    ReleaseStandardUserDefaults();
    ResetSystemFolders();
}
