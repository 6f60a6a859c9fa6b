/*
 * Writes the small movies and raw files that the media tests read back. A frame's colour follows
 * from its index alone, so a test can compute the colour it expects without storing it.
 */
#include "MovieFixtures.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace
{
// Rounds to the nearest integer and clamps before the cast, which would otherwise wrap values
// outside 0 to 255.
uint8_t ToByte(double value)
{
    return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}
}

// Valid for indexes 0 to 10: red is 250 at 10, and at 11 it would be 273 and wrap to 17.
FixtureColor FixtureFrameColor(int index)
{
    return FixtureColor{static_cast<uint8_t>(20 + 23 * index), static_cast<uint8_t>(200 - 17 * index),
                        static_cast<uint8_t>(60 + 11 * index)};
}

std::string FixtureDirectory()
{
    // The process id keeps test processes running at the same time out of each other's files.
    const std::string directory = std::filesystem::temp_directory_path().string() + "/tamso-media-" + std::to_string(getpid());
    std::filesystem::create_directories(directory);
    return directory;
}

std::string WriteFixtureMovie(const std::string& name, int width, int height, int frames, int rateNumerator,
                              int rateDenominator, Y4MChroma chroma)
{
    const std::string path = FixtureDirectory() + "/" + name;
    std::ofstream out(path, std::ios::binary);
    out << "YUV4MPEG2 W" << width << " H" << height << " F" << rateNumerator << ":" << rateDenominator << " Ip A1:1 C"
        << (chroma == kY4MChroma444 ? "444" : "420jpeg") << "\n";
    const bool full = chroma == kY4MChroma444;
    const size_t luma = static_cast<size_t>(width) * height;
    // Halves are rounded up, so odd sizes keep their last column and row: 5 x 3 has chroma planes
    // of 3 x 2.
    const size_t chromaSize = full ? luma : static_cast<size_t>((width + 1) / 2) * ((height + 1) / 2);
    for (int i = 0; i < frames; ++i)
    {
        const FixtureColor c = FixtureFrameColor(i);
        // Frame 0 is (20, 200, 60): y is 130.22, u 88.37 and v 49.38, stored as 130, 88 and 49.
        const double y = 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
        const std::string yPlane(luma, static_cast<char>(ToByte(y)));
        const std::string uPlane(chromaSize, static_cast<char>(ToByte(128.0 + (c.b - y) / 1.772)));
        const std::string vPlane(chromaSize, static_cast<char>(ToByte(128.0 + (c.r - y) / 1.402)));
        out << "FRAME\n" << yPlane << uPlane << vPlane;
    }
    return path;
}

std::string WriteFixtureBytes(const std::string& name, const std::string& bytes)
{
    const std::string path = FixtureDirectory() + "/" + name;
    // The temporary stream closes at the end of the statement, so the file is complete before its
    // path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}
