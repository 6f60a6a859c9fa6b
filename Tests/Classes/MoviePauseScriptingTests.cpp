/*
 * Plays a one-second movie full screen through an application that has a root controller, and
 * checks what scripts notice of it. The fixture is both the test environment and the media clock,
 * so adding to m_Now moves the movie's time and Drain then lets queued player work run. A script
 * component on m_Receiver records pause messages, and TakeTrace returns and empties that record
 * between steps. The second test starts playback from script methods and reads the outcome from
 * the current player context.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "AppScriptingEnvironment.h"
#include "Classes/Movies/FullScreenMovie.h"
#include "Classes/Movies/MoviePlayerContext.h"
#include "InputTestEnvironment.h"
#include "MovieAppController.h"
#include "Platform/Application/Application.h"
#include "Platform/Application/RunLoop.h"
#include "Platform/Media/MainQueue.h"
#include "Platform/Media/MovieFixtures.h"
#include "Runtime/Files/SystemFolders.h"
#include "Runtime/Files/TemporaryFolder.h"
#include "Runtime/Loading/Services/PlayerState.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectScripting.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Utilities/Seam.h"
#include "Support/ScriptCalls.h"

namespace
{
using AppScriptingTest::TakeTrace;

// A one-second movie in the bundle, on a clock the test moves, and an active game object whose
// script records the pause messages it receives.
class MoviePauseForScripts : public testing::Test, public IMediaClock
{
protected:
    double GetRealtime() override { return m_Now; }
    void SetUp() override
    {
        // The pause state outlives a single test, so it is set to running here and again in
        // TearDown; otherwise the pause assertions could see a leftover state.
        SetPlayerPause(kPlayerRunning);
        SetBundlePath(m_Folder.Path());
        std::filesystem::create_directories(m_Folder.Path() + "/Data/Raw");
        std::filesystem::copy_file(WriteFixtureMovie("pause.y4m", 4, 2, 10, 10, 1, kY4MChroma420),
                                   m_Folder.Path() + "/Data/Raw/pause.y4m",
                                   std::filesystem::copy_options::overwrite_existing);
        // The fixture is registered by raw pointer, so TearDown has to take it out again before
        // the object is destroyed.
        Seams::Set<IMediaClock>(this);
        m_Receiver = &CreateGameObjectFromScript("Pause Receiver");
        MonoClass* const receiver = AppScriptingTest::AppClass("PauseReceiver");
        ASSERT_NE(AddComponentWithTypeFromScript(*m_Receiver, ScriptingClassToSystemType(AsScripting(receiver))), nullptr);
        // Empties the trace, so that whatever creating the component recorded is not mixed into
        // the first assertion of a test.
        TakeTrace();
    }
    void TearDown() override
    {
        // The movie is stopped and its queued work drained while the clock and the receiver still
        // exist; both are removed only afterwards.
        StopFullScreenMovie();
        Drain();
        Seams::Set<IMediaClock>(nullptr);
        SetPlayerPause(kPlayerRunning);
        DestroyObjectWithChecks(m_Receiver, true);
        ResetSystemFolders();
    }

    // Makes four passes rather than one, so that work queued during one pass gets its turn in a
    // later one.
    static void Drain()
    {
        for (int turn = 0; turn < 4; ++turn)
            MediaMainQueue::Get().Drain();
    }

    TemporaryFolder m_Folder;
    // Members are destroyed in reverse order, so m_Application goes before the m_Loop it was built
    // on.
    InputManagerSlot<BuildSettings> m_BuildSettings{kBuildSettingsSlot};
    RunLoop m_Loop{kRunLoopVirtualTime};
    Application m_Application{m_Loop};
    MovieAppController m_Controller{true};
    Tamso::GameObject* m_Receiver = nullptr;
    double m_Now = 10.0;
};
}

TEST_F(MoviePauseForScripts, ScriptsHearTheBackgroundPauseAsTheMovieStartsAndTheResumeAsItEnds)
{
    ASSERT_TRUE(PlayMovie("pause.y4m", MovieColorBytes{0, 0, 0, 255}, kMovieControlModeFull, kMovieScalingModeAspectFit));
    EXPECT_EQ(GetPlayerPause(), kPlayerPausedInBackground);
    // Nothing has been drained yet, so the pause message must be sent within PlayMovie itself.
    EXPECT_EQ(TakeTrace(), "OnApplicationPause True;");
    Drain();
    m_Now += 0.5;
    Drain();
    EXPECT_TRUE(MoviePlayerContext::isPlaying());
    EXPECT_EQ(TakeTrace(), "") << "nothing more while it plays";
    // The clock now stands 1.1 seconds after the start (10.0 + 0.5 + 0.6), just past the end of
    // the movie.
    m_Now += 0.6;
    Drain();
    EXPECT_FALSE(MoviePlayerContext::isPlaying());
    EXPECT_EQ(TakeTrace(), "OnApplicationPause False;");
}

namespace
{
std::string PlayFromScript(const char* method)
{
    return TestSupport::CallStaticText(AppScriptingTest::AppClass("HandheldReader"), method);
}
}

// The path-only form plays in full-screen controls, aspect fit, over opaque black; a colour's
// channels reach the player clamped to bytes, not-a-number as 0.
TEST_F(MoviePauseForScripts, ThePathAloneTakesTheDefaultsAndAColourIsClampedToBytes)
{
    struct Case
    {
        const char* method;
        MovieControlStyle style;
        MovieScalingMode scaling;
        ColorRGBAf background;
    } cases[] = {
        {"PlayDefaultMovie", kMovieControlStyleFullscreen, kMovieScalingModeAspectFit, ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f)},
        {"PlayMovieOfAnUnclampedColour", kMovieControlStyleNone, kMovieScalingModeFill, ColorRGBAf(1.0f, 0.0f, 0.0f, 128.0f / 255.0f)},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(PlayFromScript(c.method), "True") << c.method;
        Drain();
        const MoviePlayerContext* const context = MoviePlayerContext::currentPlayingContext();
        ASSERT_NE(nullptr, context) << c.method;
        MoviePlayerController* const player = context->GetMoviePlayer();
        ASSERT_NE(nullptr, player) << c.method;
        EXPECT_EQ(c.style, player->ControlStyle()) << c.method;
        EXPECT_EQ(c.scaling, player->ScalingMode()) << c.method;
        const ColorRGBAf background = player->BackgroundView().GetBackgroundColor();
        EXPECT_FLOAT_EQ(c.background.r, background.r) << c.method;
        EXPECT_FLOAT_EQ(c.background.g, background.g) << c.method;
        EXPECT_FLOAT_EQ(c.background.b, background.b) << c.method;
        EXPECT_FLOAT_EQ(c.background.a, background.a) << c.method;
        // Ends this case's movie before the next begins, so the next context read cannot be the
        // one left over from here.
        StopFullScreenMovie();
        Drain();
    }
}

