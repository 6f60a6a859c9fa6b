#pragma once

#include "Runtime/Math/Rect.h"

// Numbered as scripts number them; an int underneath, so any other number passes as it is.
enum MovieScalingMode : int
{
    kMovieScalingModeNone = 0,
    kMovieScalingModeAspectFit = 1,
    kMovieScalingModeAspectFill = 2,
    kMovieScalingModeFill = 3
};

// Where a movie's picture goes in a view of the given bounds, in points: at its natural size
// (none), as large as fits with its aspect kept (aspect fit), as small as covers the view with its
// aspect kept, overflowing on two sides (aspect fill), or stretched over the view (fill); always
// centred. A picture of no known size (a streamed movie, a mode outside 0 to 3 taken as fill)
// covers the view.
Rectf MoviePictureFrame(const Rectf& bounds, float naturalWidth, float naturalHeight, MovieScalingMode scalingMode);
