#pragma once

#include <memory>
#include <string>

#include "Classes/Movies/CancelMovieView.h"
#include "Classes/Movies/TamsoVideoViewController.h"
#include "Platform/Media/MediaURL.h"
#include "Runtime/Math/Color.h"

// One full-screen movie: while it plays the engine is paused in the background; it is
// presented over the root view controller on the next turn of the main queue and ends with
// playback, a touch on the cancel view, or a stop. At most one plays at a time. Main thread.
class MoviePlayerContext
{
public:
    static bool isPlaying();
    static MoviePlayerContext* currentPlayingContext();

    // Starts a movie; the context lives until it finishes. `name` names it in errors.
    static void initAndPlay(const MediaURL& url, const std::string& name, const ColorRGBAf& backgroundColor,
                            MovieControlStyle movieControlMode, MovieScalingMode scalingMode, bool cancelOnTouch);

    ~MoviePlayerContext();
    MoviePlayerContext(const MoviePlayerContext&) = delete;
    MoviePlayerContext& operator=(const MoviePlayerContext&) = delete;

    void stop();

    TamsoVideoViewController* GetMovieController() const { return movieController.get(); }
    MoviePlayerController* GetMoviePlayer() const { return moviePlayer; }
    CancelMovieView* GetCancelView() const { return auxView.get(); }

private:
    MoviePlayerContext(const std::string& name, const ColorRGBAf& backgroundColor, MovieControlStyle movieControlMode,
                       MovieScalingMode scalingMode, bool cancelOnTouch);

    void actuallyStartTheMovie(const MediaURL& url);
    void moviePlayBackDidFinish();
    void finish();

    MoviePlayerController* moviePlayer = nullptr;  // the controller's
    std::unique_ptr<TamsoVideoViewController> movieController;
    std::unique_ptr<CancelMovieView> auxView;
    MovieControlStyle movieControlMode;
    ColorRGBAf backgroundColor;
    MovieScalingMode scalingMode;
    bool cancelOnTouch;
    std::string m_Name;
    int m_FinishObservation = 0;
};
