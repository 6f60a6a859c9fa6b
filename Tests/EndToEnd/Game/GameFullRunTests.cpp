#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

#include "EndToEnd/Game/GameRecords.h"
#include "EndToEnd/PlayerMix.h"
#include "EndToEnd/PlayerScreenshot.h"

// The whole recorded run as `make play` plays it, played once before these checks by the set-up
// step of this folder into TAMSO_FULL_RUN_FOLDER: the play script's output in "run.log", its exit
// status in "status", the mix in "mix.wav" and what the player leaves in "play-output".
namespace
{
using namespace GameRecords;

std::string RunFile(const std::string& name)
{
    return std::string(TAMSO_FULL_RUN_FOLDER) + "/" + name;
}

// The screenshots come every 30 frames, one a second of the run's virtual clock: the frame that
// shows the run at a whole second.
std::string ScreenshotAt(int second)
{
    char name[64];
    std::snprintf(name, sizeof(name), "play-output/frame%05d.png", 30 * second);
    return RunFile(name);
}

// The share of the maze's inner cells (floor or wall, not the ball's start) that look as the maze
// has them: a cell looks like a wall when its hue is nearer the border's than the hue of the cells
// the maze says are floor.
double ShareOfCellsAsInMaze(const ImageBuffer& picture, const Maze& maze)
{
    std::vector<std::vector<double>> borders, floors;
    for (size_t row = 0; row < maze.size(); ++row)
    {
        for (size_t cell = 0; cell < maze[row].size(); ++cell)
        {
            const std::vector<double> hue = Chromaticity(ColourAt(picture, CellTopInPicture(int(cell), int(row))));
            if (IsBorder(maze, row, cell))
                borders.push_back(hue);
            else if (maze[row][cell] == kFloorCell && !(row == kStartRow && cell == kStartCell))
                floors.push_back(hue);
        }
    }
    if (borders.empty() || floors.empty())
        return 0.0;
    const std::vector<double> wallHue = Mean(borders);
    const std::vector<double> floorHue = Mean(floors);
    int agreeing = 0;
    int counted = 0;
    for (size_t row = 1; row + 1 < maze.size(); ++row)
    {
        for (size_t cell = 1; cell + 1 < maze[row].size(); ++cell)
        {
            const int code = maze[row][cell];
            if ((code != kFloorCell && code != kWallCell) || (row == kStartRow && cell == kStartCell))
                continue;
            const std::vector<double> hue = Chromaticity(ColourAt(picture, CellTopInPicture(int(cell), int(row))));
            const bool looksLikeWall = Distance(hue, wallHue) < Distance(hue, floorHue);
            ++counted;
            agreeing += looksLikeWall == (code == kWallCell) ? 1 : 0;
        }
    }
    return counted > 0 ? double(agreeing) / counted : 0.0;
}

// The share of the sampled pixels of the picture's rectangle (GUI space, y down) that pass.
template<class Test>
double ShareOfPixels(const ImageBuffer& image, int left, int top, int right, int bottom, Test test)
{
    int passing = 0;
    int sampled = 0;
    for (int y = top; y < bottom; y += 5)
    {
        for (int x = left; x < right; x += 5)
        {
            ++sampled;
            passing += test(PlayerScreenshot::GUIPixelAt(image, x, y)) ? 1 : 0;
        }
    }
    return sampled > 0 ? double(passing) / sampled : 0.0;
}
}

TEST(GameFullRun, ThePlayedRunIsTheOneTheRecordedRunScriptWrites)
{
    const std::string played = ReadFile(TAMSO_PLAY_INPUT);
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played, ReadFile(TAMSO_WRITTEN_INPUT)) << "Assets/Play.input is not what scripts/recorded-run writes";
}

TEST(GameFullRun, TheRunFinishesEveryLevelAndEndsOnTheGameDonePanel)
{
    const std::string log = ReadFile(RunFile("run.log"));
    EXPECT_EQ(ReadFile(RunFile("status")), "0\n") << log;
    EXPECT_NE(log.find("Levels: levels finished 23\n"), std::string::npos) << log;
    const std::string summary = ReadFile(RunFile("play-output/summary.txt"));
    EXPECT_NE(summary.find("\nlevels finished 23\n"), std::string::npos) << summary;

    // The last goal shows the gold panel with its white letters over the upper half of the maze
    // (the panel of every other goal is green).
    ImageBuffer final;
    ASSERT_TRUE(PlayerScreenshot::DecodePNGFile(RunFile("play-output/final.png"), final));
    ASSERT_EQ(final.GetWidth(), 640);
    const auto gold = [](const PlayerScreenshot::RGB& c) { return c[0] > c[2] + 50 && c[1] > c[2] + 20 && c[0] + 10 > c[1]; };
    const auto white = [](const PlayerScreenshot::RGB& c) { return std::min({c[0], c[1], c[2]}) > 200; };
    EXPECT_GT(ShareOfPixels(final, 100, 235, 540, 300, gold), 0.9);
    EXPECT_GT(ShareOfPixels(final, 100, 370, 540, 440, gold), 0.9);
    EXPECT_GT(ShareOfPixels(final, 140, 310, 500, 360, white), 0.2);
}

TEST(GameFullRun, EveryMazeShowsInAScreenshotOfItsLevel)
{
    const std::vector<Maze> mazes = ReadMazes(TAMSO_GAME_LEVELS);
    const RecordedRun run = ReadRecordedRun(TAMSO_PLAY_INPUT);
    ASSERT_EQ(mazes.size(), 24u);
    ASSERT_EQ(run.levels.size(), mazes.size());
    for (size_t level = 0; level < mazes.size(); ++level)
    {
        // The first whole second after the maze has loaded and before the ball has rolled far.
        ASSERT_FALSE(run.levels[level].tilts.empty());
        const int second = static_cast<int>(std::ceil(run.levels[level].opened + 0.3));
        ASSERT_LT(second, run.levels[level].tilts[0] + 0.5) << "level " << level + 1;
        ImageBuffer picture;
        ASSERT_TRUE(PlayerScreenshot::DecodePNGFile(ScreenshotAt(second), picture)) << ScreenshotAt(second);
        ASSERT_EQ(picture.GetWidth(), 640);

        // Its own maze's walls and floors, and better than any other maze's.
        const double own = ShareOfCellsAsInMaze(picture, mazes[level]);
        EXPECT_GT(own, 0.85) << "level " << level + 1 << " at " << second << " s";
        for (size_t other = 0; other < mazes.size(); ++other)
        {
            if (other != level && mazes[other] != mazes[level])
            {
                EXPECT_GT(own, ShareOfCellsAsInMaze(picture, mazes[other])) << "level " << level + 1 << " against " << other + 1;
            }
        }
    }
}

TEST(GameFullRun, TheSunShadowsTheFloorBehindEachWallInEveryLevel)
{
    const std::vector<Maze> mazes = ReadMazes(TAMSO_GAME_LEVELS);
    const RecordedRun run = ReadRecordedRun(TAMSO_PLAY_INPUT);
    ASSERT_EQ(run.levels.size(), mazes.size());
    // The sun shines towards -x, down and +z, at 60 degrees below the horizon: a wall block
    // shadows the half of the floor cell next to it in +z (the next row) nearest to it. The point
    // sampled lies 0.3 into that cell, away from the wall in the cell before it; in the rows
    // nearest the camera no wall hides it.
    std::vector<double> lit, shadowed;
    for (size_t level = 0; level < mazes.size(); ++level)
    {
        const int second = static_cast<int>(std::ceil(run.levels[level].opened + 0.3));
        ImageBuffer picture;
        ASSERT_TRUE(PlayerScreenshot::DecodePNGFile(ScreenshotAt(second), picture)) << ScreenshotAt(second);
        const Maze& maze = mazes[level];
        for (size_t row = 2; row <= 4; ++row)
        {
            for (size_t cell = 1; cell + 1 < maze[row].size(); ++cell)
            {
                if (maze[row][cell] != kFloorCell)
                    continue;
                const std::vector<double> colour =
                    ColourAt(picture, PointInPicture(4.0 - cell - 0.2, -0.5, row - 6.0 - 0.2));
                const double brightness = (colour[0] + colour[1] + colour[2]) / 3.0;
                if (maze[row - 1][cell] == kWallCell)
                    shadowed.push_back(brightness);
                else if (maze[row - 1][cell] == kFloorCell)
                    lit.push_back(brightness);
            }
        }
    }
    ASSERT_GT(shadowed.size(), 20u);
    ASSERT_GT(lit.size(), 20u);
    const double litMean = std::accumulate(lit.begin(), lit.end(), 0.0) / static_cast<double>(lit.size());
    EXPECT_GT(*std::min_element(lit.begin(), lit.end()), 0.8 * litMean);
    EXPECT_LT(*std::max_element(shadowed.begin(), shadowed.end()), 0.6 * litMean) << "lit floor at " << litMean;
}

TEST(GameFullRun, EveryRollOfEveryLevelIsHeard)
{
    const RecordedRun run = ReadRecordedRun(TAMSO_PLAY_INPUT);
    const PlayerMix::Mix mix = PlayerMix::ReadMix(RunFile("mix.wav"));
    ASSERT_GT(mix.rate, 0);
    ASSERT_FALSE(run.levels.empty());
    // The menu before the tap is quiet; each roll plays the rolling sound, from its start until
    // the ball comes to rest at the wall.
    const double quiet = PlayerMix::RMS(PlayerMix::Window(mix, run.menuTap - 0.5, run.menuTap));
    EXPECT_LT(quiet, 10.0 / 32768.0);
    for (size_t level = 0; level < run.levels.size(); ++level)
    {
        const std::vector<double>& tilts = run.levels[level].tilts;
        for (size_t roll = 0; roll + 1 < tilts.size(); ++roll)
        {
            const double loudness = PlayerMix::RMS(PlayerMix::Window(mix, tilts[roll] + 0.3, tilts[roll + 1] - 0.2));
            EXPECT_GT(loudness, 40.0 / 32768.0) << "level " << level + 1 << ", roll " << roll + 1;
        }
    }
}

TEST(GameFullRun, TheLogHoldsNoError)
{
    const std::string log = ReadFile(RunFile("run.log"));
    ASSERT_NE(log.find("- Completed reload"), std::string::npos) << log;
    // Every error, exception and warning of the engine's log names its source file.
    EXPECT_EQ(log.find("(Filename: "), std::string::npos) << log;
    EXPECT_EQ(log.find("Exception"), std::string::npos) << log;
    // Nor does a shader miss the fallback or the dependency its text names.
    EXPECT_EQ(log.find(" not found\n"), std::string::npos) << log;
}
