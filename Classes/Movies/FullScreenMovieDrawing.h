#pragma once

#include <memory>

#include "Classes/Display/LowerResBlit.h"
#include "Classes/Movies/CMVideoSampling.h"
#include "Platform/Media/MovieFrameReader.h"

class MoviePlayerController;
class View;

// What the window shows while a full-screen movie plays. The engine is paused and draws nothing,
// so each display-link turn draws the movie instead: the background view's colour over the whole
// framebuffer (over black: what shows through a translucent colour is the empty window), then the
// frame the movie shows at its player's time over the picture view's rectangle. GL needs the
// framebuffer's context current, on the main thread; the engine's device state is marked unknown
// afterwards, so that the engine's next frame sets up everything it draws with.
class FullScreenMovieDrawing
{
public:
    explicit FullScreenMovieDrawing(MoviePlayerController& player);
    ~FullScreenMovieDrawing();
    FullScreenMovieDrawing(const FullScreenMovieDrawing&) = delete;
    FullScreenMovieDrawing& operator=(const FullScreenMovieDrawing&) = delete;

    const MoviePlayerController& GetPlayer() const { return m_Player; }

    // Into the bound framebuffer of width x height pixels, which shows `host` (the view the movie
    // is presented over) stretched over it.
    void Draw(const View& host, int width, int height);

private:
    MoviePlayerController& m_Player;
    // Made once the movie's player is ready.
    std::unique_ptr<MovieFrameReader> m_Frames;
    CMVideoSampling m_Sampling;
    // Names the sampled frame's GL texture for the device; made with the first frame.
    LowerResBlitTexture* m_Texture = nullptr;
};
