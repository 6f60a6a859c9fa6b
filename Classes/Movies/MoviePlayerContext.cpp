/*
 * Carries one full-screen movie from request to teardown. initAndPlay creates the context, marks
 * it as playing, pauses the engine and posts the real start to the main queue. The end of
 * playback, a cancelling touch and stop() all lead to finish(), which takes apart whatever exists
 * by then, so it also serves a movie that was never presented. The three statics describe the same
 * movie and have to change together.
 */
#include "Classes/Movies/MoviePlayerContext.h"

#include "Classes/Display/AppEngineServices.h"
#include "Classes/Base/FrameState.h"
#include "Classes/Base/AppViews.h"
#include "Platform/Display/InterfaceState.h"
#include "Platform/Display/Window.h"
#include "Platform/Media/MainQueue.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Threads/TimeSinceStartup.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
bool s_IsPlaying = false;
MoviePlayerContext* s_Current = nullptr;
// Finished contexts are deleted on the next turn of the main queue, never inside their own calls.
std::unique_ptr<MoviePlayerContext> s_Owned;

void RetireLater(std::unique_ptr<MoviePlayerContext> context)
{
    // A shared pointer keeps the lambda copyable. Its body is empty: the context is deleted when
    // the last copy of the task goes.
    std::shared_ptr<MoviePlayerContext> retired(std::move(context));
    MediaMainQueue::Get().Post([retired]() {});
}
}

bool MoviePlayerContext::isPlaying()
{
    return s_IsPlaying;
}

MoviePlayerContext* MoviePlayerContext::currentPlayingContext()
{
    return s_Current;
}

MoviePlayerContext::MoviePlayerContext(const std::string& name, const ColorRGBAf& color, MovieControlStyle controlMode,
                                       MovieScalingMode scaling, bool cancel)
    : movieControlMode(controlMode), backgroundColor(color), scalingMode(scaling), cancelOnTouch(cancel), m_Name(name)
{
}

void MoviePlayerContext::initAndPlay(const MediaURL& url, const std::string& name, const ColorRGBAf& color,
                                     MovieControlStyle controlMode, MovieScalingMode scaling, bool cancel)
{
    s_Owned.reset(new MoviePlayerContext(name, color, controlMode, scaling, cancel));
    MoviePlayerContext* context = s_Owned.get();
    // Set before the posted start runs, so a second request in the same turn is already ignored.
    s_IsPlaying = true;
    s_Current = context;
    SetPlayerPause(kPlayerPausedInBackground);
    MediaMainQueue::Get().Post([context, url]() {
        // The movie may have been stopped while this waited, so the pointer is compared before it
        // is used.
        if (s_Current == context)
            context->actuallyStartTheMovie(url);
    });
}

MoviePlayerContext::~MoviePlayerContext()
{
    // A finished context has no controller any more. Without this test, deleting a retired one
    // would run finish() again and clear the statics of a movie started since.
    if (movieController != nullptr)
        finish();
}

void MoviePlayerContext::actuallyStartTheMovie(const MediaURL& url)
{
    ViewController* root = GetRootViewController();
    TamsoVideoViewController::Initialize();
    if (url.IsEmpty() || root == nullptr)
    {
        // Nothing can show the movie: the engine must not stay paused behind it.
        ErrorString(FormatString("The movie '%s' cannot be played", m_Name.c_str()).c_str());
        finish();
        // No controller was presented, so no ViewDidDisappear will come to resume the engine.
        SetPause(false);
        return;
    }
    movieController = std::make_unique<TamsoVideoViewController>(url);
    moviePlayer = movieController->GetMoviePlayer();
    moviePlayer->BackgroundView().SetBackgroundColor(backgroundColor);
    moviePlayer->SetControlStyle(kMovieControlStyleEmbedded);
    moviePlayer->SetControlStyle(movieControlMode);
    moviePlayer->SetScalingMode(scalingMode);
    // The observer captures this, so finish() has to remove it while the context is still alive.
    m_FinishObservation = moviePlayer->AddPlaybackDidFinishObserver([this]() { moviePlayBackDidFinish(); });
    root->PresentViewController(movieController.get(), true);
    moviePlayer->Play();
    if (cancelOnTouch)
    {
        Window* window = MainDisplayWindow();
        const Rectf frame = window != nullptr ? window->GetFrame() : Rectf(0.0f, 0.0f, 0.0f, 0.0f);
        auxView = std::make_unique<CancelMovieView>(frame, this, static_cast<float>(GetTimeSinceStartup()));
        if (window != nullptr)
            window->AddSubview(auxView.get());
    }
}

void MoviePlayerContext::moviePlayBackDidFinish()
{
    finish();
    AppEngineServices& services = GetAppEngineServices();
    // The bar is hidden only if the key is present and true; without the key it is shown.
    InterfaceState::SetStatusBarHidden(services.HasInfoKey("UIStatusBarHidden") && services.GetInfoBool("UIStatusBarHidden"));
}

void MoviePlayerContext::stop()
{
    finish();
}

void MoviePlayerContext::finish()
{
    // Cleared first, while s_IsPlaying stays true until the end: a callback during the teardown
    // finds no context to stop, and a new movie is still ignored.
    s_Current = nullptr;
    if (auxView != nullptr)
    {
        auxView->RemoveFromSuperview();
        auxView->SetContext(nullptr);
        auxView.reset();
    }
    if (moviePlayer != nullptr)
    {
        // Removed before Stop(), so that stopping cannot enter moviePlayBackDidFinish and run this
        // teardown a second time.
        moviePlayer->RemoveObserver(m_FinishObservation);
        moviePlayer->Pause();
        moviePlayer->Stop();
        // The player belongs to the controller, so the pointer is dropped before the controller
        // is.
        moviePlayer = nullptr;
    }
    if (movieController != nullptr)
    {
        if (ViewController* presenter = movieController->GetPresentingViewController())
            presenter->DismissViewController(true);
        movieController.reset();
    }
    s_IsPlaying = false;
    // Retiring instead of deleting lets callers further up the stack return into a live object.
    // The test fails when s_Owned no longer holds this context, which then must not be handed over
    // again.
    if (s_Owned.get() == this)
        RetireLater(std::move(s_Owned));
}
