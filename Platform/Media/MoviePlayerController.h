#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Platform/Display/View.h"
#include "Platform/Display/ViewController.h"
#include "Platform/Media/MediaURL.h"
#include "Platform/Media/MovieControlStyle.h"
#include "Platform/Media/MoviePlayer.h"
#include "Platform/Media/MovieScaling.h"

// Plays one movie full screen: it loads the movie and starts as soon as it is ready, runs on
// the media clock for the movie's duration, and then tells its finish observers; a movie that
// cannot be played finishes at once. The background view covers the view it is shown in, and the
// picture view inside it takes the place the scaling mode gives the movie's natural size
// (MovieScaling.h), in whatever window or screen shows it. Main thread only.
class MoviePlayerController
{
public:
    typedef std::function<void()> Observer;

    explicit MoviePlayerController(const MediaURL& url);
    ~MoviePlayerController();
    MoviePlayerController(const MoviePlayerController&) = delete;
    MoviePlayerController& operator=(const MoviePlayerController&) = delete;

    const MediaURL& ContentURL() const { return m_URL; }
    View& BackgroundView() { return m_BackgroundView; }
    // The movie's picture, a subview of the background view.
    View& PictureView() { return m_PictureView; }
    MovieControlStyle ControlStyle() const { return m_ControlStyle; }
    void SetControlStyle(MovieControlStyle style) { m_ControlStyle = style; }
    MovieScalingMode ScalingMode() const { return m_ScalingMode; }
    void SetScalingMode(MovieScalingMode mode);
    // Lays the background view over its superview's bounds and the picture inside it; again
    // whenever the view shown in changes size, the mode changes or the movie's size is known.
    void LayoutMovie();

    void Play();
    void Pause();
    // Ends playback; the finish observers hear it on the media main queue.
    void Stop();
    bool IsPlaying() const { return m_Player != nullptr && m_Player->Rate() != 0.0f; }
    MoviePlayer* Player() const { return m_Player.get(); }

    int AddPlaybackDidFinishObserver(Observer observer);
    void RemoveObserver(int handle);

private:
    void PrepareItem();
    void PostFinished();

    MediaURL m_URL;
    View m_BackgroundView;
    View m_PictureView;
    MovieControlStyle m_ControlStyle = kMovieControlStyleFullscreen;
    MovieScalingMode m_ScalingMode = kMovieScalingModeAspectFit;
    std::shared_ptr<MovieAsset> m_Asset;
    std::shared_ptr<PlayerItem> m_Item;
    std::unique_ptr<MoviePlayer> m_Player;
    bool m_WantsPlay = false;
    bool m_Finished = false;
    int m_NextHandle = 1;
    std::vector<std::pair<int, Observer>> m_FinishObservers;
    std::shared_ptr<MoviePlayerController*> m_Alive;
};

// The view controller that shows a movie player's view, presented modally over the game.
class MoviePlayerViewController : public ViewController
{
public:
    explicit MoviePlayerViewController(const MediaURL& url);
    ~MoviePlayerViewController() override;

    MoviePlayerController* GetMoviePlayer() { return &m_Player; }
    ViewControllerMethods& GetMethods() const override;
    // The presented view takes its host's bounds, and a rotation may change them: the movie is
    // laid out again.
    void ViewDidAppear(bool animated) override;
    void DidRotateFromInterfaceOrientation(int fromOrientation) override;

private:
    MoviePlayerController m_Player;
    View m_View;
};
