#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "EndToEnd/Game/GameRecords.h"
#include "EndToEnd/PlayerMix.h"
#include "EndToEnd/PlayerScreenshot.h"
#include "Runtime/Files/TemporaryFolder.h"

namespace
{
using namespace GameRecords;

// Runs the play script as a user runs it, from the folder, with the settings in the environment;
// the joined standard output and error, and the exit status (-1 when it did not exit normally).
struct ScriptRun
{
    std::string text;
    int status = -1;
};

ScriptRun RunPlayScript(const std::string& folder, const std::vector<std::string>& environment)
{
    ScriptRun run;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return run;
    const pid_t pid = fork();
    if (pid == 0)
    {
        dup2(pipeEnds[1], STDOUT_FILENO);
        dup2(pipeEnds[1], STDERR_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        for (const std::string& variable : environment)
            putenv(const_cast<char*>(variable.c_str()));
        if (chdir(folder.c_str()) != 0)
            _exit(126);
        execl(TAMSO_PLAY_SCRIPT, TAMSO_PLAY_SCRIPT, TAMSO_BUNDLE_FOLDER, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    // A run that hangs fails the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(300);
    char buffer[4096];
    for (;;)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd output{pipeEnds[0], POLLIN, 0};
        if (left.count() <= 0 || poll(&output, 1, static_cast<int>(left.count())) <= 0)
        {
            kill(pid, SIGKILL);
            run.text += "\n[killed after 300 s]\n";
            break;
        }
        const ssize_t count = read(pipeEnds[0], buffer, sizeof(buffer));
        if (count <= 0)
            break;
        run.text.append(buffer, static_cast<size_t>(count));
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The first two levels of the recorded run: the splash, the menu's continue button, level 1 rolled
// to its goal, the next-level button, level 2 to its goal.
class GamePlay : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Folder = new TemporaryFolder;
        s_Run = new ScriptRun(RunPlayScript(
            s_Folder->Path(), {"INPUT=" TAMSO_GAME_INPUT, "EVERY=5", "AUDIO_OUTPUT=" + s_Folder->Path() + "/mix.wav"}));
    }
    static void TearDownTestSuite()
    {
        delete s_Run;
        delete s_Folder;
    }

    static std::string Output(const std::string& name) { return s_Folder->Path() + "/play-output/" + name; }

    static TemporaryFolder* s_Folder;
    static ScriptRun* s_Run;
};

TemporaryFolder* GamePlay::s_Folder = nullptr;
ScriptRun* GamePlay::s_Run = nullptr;

TEST_F(GamePlay, TheRunFinishesTheFirstTwoLevelsWithoutAnError)
{
    EXPECT_EQ(s_Run->status, 0) << s_Run->text;
    EXPECT_NE(s_Run->text.find("Levels: levels finished 2\n"), std::string::npos) << s_Run->text;
    const std::string summary = ReadFile(Output("summary.txt"));
    EXPECT_NE(summary.find("\nlevels finished 2\n"), std::string::npos) << summary;
    // Once the scripts are loaded, nothing goes through the engine's log: no error, exception or
    // warning, each of which names its source file.
    const size_t loaded = s_Run->text.find("- Completed reload");
    ASSERT_NE(loaded, std::string::npos) << s_Run->text;
    EXPECT_EQ(s_Run->text.find("(Filename: ", loaded), std::string::npos) << s_Run->text.substr(loaded);
    EXPECT_EQ(s_Run->text.find("Exception", loaded), std::string::npos) << s_Run->text.substr(loaded);
}

TEST_F(GamePlay, AScreenshotOfTheSecondLevelShowsItsWalls)
{
    const std::vector<Maze> mazes = ReadMazes(TAMSO_GAME_LEVELS);
    ASSERT_GE(mazes.size(), 2u);
    const RecordedRun run = ReadRecordedRun(TAMSO_GAME_INPUT);
    ASSERT_EQ(run.levels.size(), 2u);
    ASSERT_FALSE(run.levels[1].tilts.empty());
    // The second maze just before its first roll, the ball still at its start: 30 frames a second.
    const int frame = 5 * static_cast<int>(std::lround((run.levels[1].tilts[0] - 0.4) * 30.0 / 5.0));
    char name[32];
    std::snprintf(name, sizeof(name), "frame%05d.png", frame);
    ImageBuffer picture;
    ASSERT_TRUE(PlayerScreenshot::DecodePNGFile(Output(name), picture)) << name;
    ASSERT_EQ(picture.GetWidth(), 640);

    const Maze& first = mazes[0];
    const Maze& second = mazes[1];
    // The border is wall in every maze; cells open in both mazes show the floor, but the ball's.
    std::vector<std::vector<double>> walls, floors;
    for (size_t row = 0; row < second.size(); ++row)
    {
        for (size_t cell = 0; cell < second[row].size(); ++cell)
        {
            const bool ball = row == kStartRow && cell == kStartCell;
            if (IsBorder(second, row, cell))
                walls.push_back(ColourAt(picture, CellTopInPicture(int(cell), int(row))));
            else if (!ball && first[row][cell] == kFloorCell && second[row][cell] == kFloorCell)
                floors.push_back(ColourAt(picture, CellTopInPicture(int(cell), int(row))));
        }
    }
    ASSERT_FALSE(floors.empty());
    const std::vector<double> wall = Mean(walls);
    const std::vector<double> floor = Mean(floors);
    EXPECT_GT(Distance(wall, floor), 30.0) << name;

    // Every cell that is a wall in one maze and plain floor in the other looks as the second has it.
    // The sun shadows the floor beside the walls, so the cells are told apart by their hue.
    const std::vector<double> wallHue = Chromaticity(wall);
    const std::vector<double> floorHue = Chromaticity(floor);
    int changed = 0;
    for (size_t row = 1; row + 1 < second.size(); ++row)
    {
        for (size_t cell = 1; cell + 1 < second[row].size(); ++cell)
        {
            const int was = first[row][cell];
            const int now = second[row][cell];
            if (!((was == kWallCell && now == kFloorCell) || (was == kFloorCell && now == kWallCell)) ||
                (row == kStartRow && cell == kStartCell))
                continue;
            ++changed;
            const std::vector<double> seen = ColourAt(picture, CellTopInPicture(int(cell), int(row)));
            const std::vector<double> hue = Chromaticity(seen);
            const bool looksLikeWall = Distance(hue, wallHue) < Distance(hue, floorHue);
            EXPECT_EQ(looksLikeWall, now == kWallCell) << name << ": cell " << cell << " of row " << row;
        }
    }
    EXPECT_GT(changed, 10);
}

TEST_F(GamePlay, TheMixIsNotSilentWhileTheBallRolls)
{
    // The second roll of level 1: the first one fires the lift, with its own sound.
    const RecordedRun run = ReadRecordedRun(TAMSO_GAME_INPUT);
    ASSERT_FALSE(run.levels.empty());
    const std::vector<double>& tilts = run.levels[0].tilts;
    ASSERT_GE(tilts.size(), 3u);
    const PlayerMix::Mix mix = PlayerMix::ReadMix(s_Folder->Path() + "/mix.wav");
    ASSERT_GT(mix.rate, 0);
    // Before the tap the menu is quiet; while the ball rolls its rolling sound plays (at a volume
    // of at most 0.2, with an impact sound only where the ball meets a wall).
    const double quiet = PlayerMix::RMS(PlayerMix::Window(mix, run.menuTap - 0.5, run.menuTap));
    const double rolling = PlayerMix::RMS(PlayerMix::Window(mix, tilts[1] + 0.2, tilts[2] - 0.2));
    EXPECT_GT(rolling, 50.0 / 32768.0);
    EXPECT_GT(rolling, 4.0 * quiet + 1.0 / 32768.0);
}
}
