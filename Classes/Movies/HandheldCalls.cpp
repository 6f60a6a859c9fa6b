/*
 * Converts the scripts' path and colour to a plain string and four bytes; both modes pass through
 * unchecked, because PlayMovie refuses numbers out of range.
 */
#include "Classes/Movies/HandheldCalls.h"

#include "Classes/Movies/FullScreenMovie.h"

bool PlayMovieForScripting(const ScriptingStringArg& path, const ColorRGBAf& color, FullScreenMovieControlMode controlMode,
                           MovieScalingMode scalingMode)
{
    const ColorRGBA32 bytes = ColorToBytes(color);
    MovieColorBytes movieColor;
    movieColor.r = bytes.r;
    movieColor.g = bytes.g;
    movieColor.b = bytes.b;
    movieColor.a = bytes.a;
    return PlayMovie(path.str(), movieColor, controlMode, scalingMode);
}
