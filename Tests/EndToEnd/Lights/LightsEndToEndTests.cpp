#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "EndToEnd/PlayerScreenshot.h"
#include "Runtime/Files/TemporaryFolder.h"

namespace
{
using PlayerScreenshot::Near;
using PlayerScreenshot::PixelAt;
using PlayerScreenshot::RGB;

// The colours that cover at least the share of the image, apart from the background, with
// their pixel counts; colours are counted in steps of 4 per channel.
std::vector<std::pair<RGB, int>> LargeAreas(const ImageBuffer& image, const RGB& background, double share)
{
    std::map<RGB, int> counts;
    for (int y = 0; y < image.GetHeight(); ++y)
    {
        for (int x = 0; x < image.GetWidth(); ++x)
        {
            const RGB pixel = PixelAt(image, x, y);
            if (!Near(pixel, background, 2))
                ++counts[RGB{pixel[0] / 4, pixel[1] / 4, pixel[2] / 4}];
        }
    }
    std::vector<std::pair<RGB, int>> areas;
    const int least = static_cast<int>(share * image.GetWidth() * image.GetHeight());
    for (const auto& [colour, count] : counts)
    {
        if (count >= least)
            areas.emplace_back(RGB{colour[0] * 4, colour[1] * 4, colour[2] * 4}, count);
    }
    return areas;
}

int Sum(const RGB& colour)
{
    return colour[0] + colour[1] + colour[2];
}

// A white cube under a warm directional light and an ambient light: the face towards the light is
// bright and warm, the face lit at a slant darker, and the face turned away is a neutral grey;
// around the cube the camera's clear colour.
TEST(LightsEndToEnd, TheCubesFacesAreShadedByTheDirectionalLight)
{
    const TemporaryFolder folder;
    const std::string output = folder.Path() + "/output";
    const std::string printed = PlayerScreenshot::RunPlayer(TAMSO_PLAYER, TAMSO_LIGHTS_APP, folder.Path(), output);
    ImageBuffer frame;
    ASSERT_TRUE(PlayerScreenshot::DecodePNGFile(output + "/final.png", frame)) << printed;

    const RGB background{26, 51, 102};  // (0.1, 0.2, 0.4)
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{frame.GetWidth() - 1, 0}, std::pair{0, frame.GetHeight() - 1},
                               std::pair{frame.GetWidth() - 1, frame.GetHeight() - 1}})
        EXPECT_TRUE(Near(PixelAt(frame, x, y), background, 2)) << x << "," << y;

    std::vector<std::pair<RGB, int>> faces = LargeAreas(frame, background, 0.005);
    ASSERT_EQ(faces.size(), 3u) << printed;
    std::sort(faces.begin(), faces.end(), [](const auto& a, const auto& b) { return Sum(a.first) < Sum(b.first); });
    const RGB& away = faces[0].first;
    const RGB& slanted = faces[1].first;
    const RGB& facing = faces[2].first;
    // The face turned away gets no light colour: a neutral grey (the ambient alone).
    EXPECT_TRUE(Near(away, RGB{away[0], away[0], away[0]}, 4)) << away[0] << " " << away[1] << " " << away[2];
    EXPECT_GT(Sum(slanted), Sum(away) + 150);
    EXPECT_GT(Sum(facing), Sum(slanted) + 100);
    // The light's colour (1, 0.9, 0.8) warms the lit faces.
    for (const RGB& lit : {slanted, facing})
    {
        EXPECT_GT(lit[0], lit[1] + 8) << lit[0] << " " << lit[1] << " " << lit[2];
        EXPECT_GT(lit[1], lit[2] + 8) << lit[0] << " " << lit[1] << " " << lit[2];
    }
    for (const char* fault : {"Unsupported", "Default Shader has errors", "could not be loaded"})
        EXPECT_EQ(printed.find(fault), std::string::npos) << printed;
}
}
