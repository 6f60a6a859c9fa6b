/*
 * Scales a picture by one of the two view-to-movie ratios and centres it: the smaller ratio fits,
 * the larger covers.
 */
#include "Platform/Media/MovieScaling.h"

#include <algorithm>

Rectf MoviePictureFrame(const Rectf& bounds, float naturalWidth, float naturalHeight, MovieScalingMode scalingMode)
{
    // Also keeps the divisions below from dividing by zero.
    if (naturalWidth <= 0.0f || naturalHeight <= 0.0f || bounds.width <= 0.0f || bounds.height <= 0.0f)
        return bounds;
    const float fit = std::min(bounds.width / naturalWidth, bounds.height / naturalHeight);
    const float fill = std::max(bounds.width / naturalWidth, bounds.height / naturalHeight);
    float scale;
    switch (scalingMode)
    {
        case kMovieScalingModeNone: scale = 1.0f; break;
        case kMovieScalingModeAspectFit: scale = fit; break;
        case kMovieScalingModeAspectFill: scale = fill; break;
        default: return bounds;
    }
    const float width = naturalWidth * scale;
    const float height = naturalHeight * scale;
    // For 1920 x 1080 in 1024 x 768, fit gives 1024 x 576 at y 96; fill gives about 1365 x 768 at
    // x -171.
    return Rectf(bounds.x + (bounds.width - width) / 2.0f, bounds.y + (bounds.height - height) / 2.0f, width, height);
}
