#pragma once

// The controls a movie controller shows over its movie.
enum MovieControlStyle : int
{
    kMovieControlStyleNone = 0,
    kMovieControlStyleEmbedded = 1,
    kMovieControlStyleFullscreen = 2
};
