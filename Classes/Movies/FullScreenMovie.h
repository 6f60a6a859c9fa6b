#pragma once

#include <cstdint>
#include <string>

#include "Platform/Media/MediaURL.h"
#include "Platform/Media/MovieControlStyle.h"
#include "Platform/Media/MovieScaling.h"

struct MovieColorBytes
{
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

// Which controls a full-screen movie shows, as scripts number them; an int underneath, so any
// other number passes as it is.
enum FullScreenMovieControlMode : int
{
    kMovieControlModeFull = 0,
    kMovieControlModeMinimal = 1,
    kMovieControlModeCancelOnInput = 2,  // no controls; a touch anywhere ends the movie
    kMovieControlModeHidden = 3
};

// The control modes as the movie controller's control styles.
MovieControlStyle MovieControlStyleForMode(FullScreenMovieControlMode controlMode);

// Plays a movie over the whole screen: a relative name from the bundle's "Data/Raw", a path
// starting with '/' as it is, a text with "://" as a file URL (a streamed http or https movie
// never ends and is refused). Ignored while a movie plays and for an empty path; a refused path
// or URL logs an error and pauses nothing. True when the movie starts.
bool PlayFullScreenMovie(const std::string& path, const MovieColorBytes& color, FullScreenMovieControlMode controlMode,
                         MovieScalingMode scalingMode, bool isURL);
// The scripts' entry: a URL exactly when the text contains "://". Control and scaling modes
// outside 0 to 3 are refused with an error. False for every request that is ignored or refused.
bool PlayMovie(const std::string& path, const MovieColorBytes& color, FullScreenMovieControlMode controlMode,
               MovieScalingMode scalingMode);

// Stops the movie that plays, if any.
void StopFullScreenMovie();

// The location of a movie path as PlayFullScreenMovie builds it; empty, with a logged error,
// for a path that is refused.
MediaURL MovieURL(const std::string& moviePath, bool isURL);
