#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "EndToEnd/PlayerProcess.h"
#include "EndToEnd/PlayerScreenshot.h"
#include "Platform/Media/MovieFixtures.h"
#include "Runtime/Files/TemporaryFolder.h"

namespace
{
using PlayerScreenshot::Near;
using PlayerScreenshot::PixelAt;
using PlayerScreenshot::RGB;

// A movie of five flat frames, one a second, twice as wide as high, in the bundle's Data/Raw.
void PutMovieInTheBundle()
{
    const std::string raw = std::string(TAMSO_FULL_SCREEN_MOVIE_APP) + "/Data/Raw";
    std::filesystem::create_directories(raw);
    std::filesystem::copy_file(WriteFixtureMovie("intro.y4m", 4, 2, 5, 1, 1, kY4MChroma420), raw + "/intro.y4m",
                               std::filesystem::copy_options::overwrite_existing);
}

RGB FrameColour(int index)
{
    const FixtureColor colour = FixtureFrameColor(index);
    return RGB{colour.r, colour.g, colour.b};
}

// The screenshot half-way through the five-second movie, 75 frames of the player's 30 a second
// after the start, shows its third frame inside the aspect-fit rectangle (the middle third of the 640 x 960 screen's
// height) and the blue background above and below it, not the paused game's green.
TEST(FullScreenMovie, AScreenshotHalfWayShowsTheMoviesFrameInItsRectangleOverItsBackground)
{
    PutMovieInTheBundle();
    const TemporaryFolder folder;
    PlayerProcess::RunDef def;
    def.player = TAMSO_PLAYER;
    def.app = TAMSO_FULL_SCREEN_MOVIE_APP;
    def.home = folder.Path() + "/home";
    def.output = folder.Path() + "/output";
    def.frames = 80;
    def.screenshotEvery = 75;
    const PlayerProcess::RunResult result = PlayerProcess::Run(def);
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(result.output.find("the movie did not start"), std::string::npos) << result.output;

    ImageBuffer shot;
    ASSERT_TRUE(PlayerScreenshot::DecodePNGFile(def.output + "/frame00075.png", shot)) << result.output;
    ASSERT_EQ(shot.GetWidth(), 640);
    ASSERT_EQ(shot.GetHeight(), 960);
    const RGB blue{0, 0, 255};
    // The picture is 640 x 320 pixels, rows 320 to 639 from the bottom.
    for (const int y : {330, 480, 630})
        for (const int x : {5, 320, 634})
            EXPECT_TRUE(Near(PixelAt(shot, x, y), FrameColour(2), 6))
                << x << ", " << y << ": " << testing::PrintToString(PixelAt(shot, x, y));
    for (const int y : {10, 310, 650, 950})
        EXPECT_TRUE(Near(PixelAt(shot, 320, y), blue, 2)) << y << ": " << testing::PrintToString(PixelAt(shot, 320, y));
}
}
