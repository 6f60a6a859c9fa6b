#include "Classes/HandheldCalls.h"

#include "Classes/FullScreenMovie.h"

bool PlayMovieForScripting(const ScriptingStringArg& path, const ColorRGBAf& color, int controlMode, int scalingMode)
{
    return PlayMovie(path.str(), QuantizeMovieColor(color.r, color.g, color.b, color.a), controlMode, scalingMode);
}
