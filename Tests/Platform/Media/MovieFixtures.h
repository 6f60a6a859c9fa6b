#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Media/Y4MReader.h"

// A colour as red, green, blue bytes.
struct FixtureColor
{
    uint8_t r, g, b;
};

// The colour of frame `index` of the fixture movies: far enough apart that every frame can be
// told from its neighbours after the round trip through YUV.
FixtureColor FixtureFrameColor(int index);

// Writes a ".y4m" movie of flat frames, one colour per frame (the full-range BT.601 inverse of
// the reader's conversion), and returns its path inside the test's temporary folder.
std::string WriteFixtureMovie(const std::string& name, int width, int height, int frames, int rateNumerator,
                              int rateDenominator, Y4MChroma chroma);
// Writes bytes as they are, for damaged-file cases.
std::string WriteFixtureBytes(const std::string& name, const std::string& bytes);
std::string FixtureDirectory();
