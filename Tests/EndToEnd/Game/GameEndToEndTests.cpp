#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/Files/TemporaryFolder.h"
#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Runtime/Graphics/Image/ImageDecodeTarget.h"
#include "Runtime/Graphics/Image/ImageDecoding.h"

namespace
{
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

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

// The times of the recorded run that the checks look at: the second roll of level 1 (the first
// one fires the lift, with its own sound), and the first roll of level 2.
struct RunTimes
{
    double rollStart = -1.0;
    double rollEnd = -1.0;
    double secondLevelRoll = -1.0;
};

RunTimes ReadRunTimes(const std::string& path)
{
    RunTimes times;
    std::istringstream lines(ReadFile(path));
    std::string line;
    int level = 0;
    int firstLevelTilts = 0;
    while (std::getline(lines, line))
    {
        if (line.rfind("# level ", 0) == 0)
            level = std::atoi(line.c_str() + 8);
        if (line.empty() || line[0] == '#' || line.find(' ') == std::string::npos)
            continue;
        const double time = std::strtod(line.c_str(), nullptr);
        if (level == 2 && line.find(" tilt ") != std::string::npos && times.secondLevelRoll < 0.0)
            times.secondLevelRoll = time;
        if (level == 1 && line.find(" tilt ") != std::string::npos)
        {
            ++firstLevelTilts;
            if (firstLevelTilts == 2)
                times.rollStart = time;
            else if (firstLevelTilts == 3)
                times.rollEnd = time;
        }
    }
    return times;
}

// The levels document's mazes: rows of cell codes.
typedef std::vector<std::vector<int>> Maze;

std::vector<Maze> ReadMazes(const std::string& path)
{
    std::vector<Maze> mazes;
    const std::string text = ReadFile(path);
    const std::regex level("<level>([\\s\\S]*?)</level>");
    const std::regex row("<row>([^<]*)</row>");
    for (std::sregex_iterator found(text.begin(), text.end(), level), end; found != end; ++found)
    {
        Maze maze;
        const std::string body = (*found)[1];
        for (std::sregex_iterator cells(body.begin(), body.end(), row); cells != end; ++cells)
        {
            std::vector<int> codes;
            std::istringstream list((*cells)[1].str());
            std::string code;
            while (std::getline(list, code, ','))
                codes.push_back(std::atoi(code.c_str()));
            maze.push_back(codes);
        }
        mazes.push_back(maze);
    }
    return mazes;
}

// Where the top of a wall block in cell c of row r lands in the 640 x 960 picture of the maze's
// camera: at (0, 15, -4), pitched down 75 degrees, 60 degrees of vertical view; cell c of row r
// at (4 - c, 0, r - 6), the blocks' tops at height 0.5.
struct Pixel
{
    int x;
    int y;
};

Pixel CellTopInPicture(int cell, int row)
{
    const double pitch = 75.0 * M_PI / 180.0;
    const double dx = 4.0 - cell;
    const double dy = 0.5 - 15.0;
    const double dz = row - 6.0 + 4.0;
    const double up = dy * std::cos(pitch) + dz * std::sin(pitch);
    const double forward = -dy * std::sin(pitch) + dz * std::cos(pitch);
    const double halfHeight = std::tan(30.0 * M_PI / 180.0);
    const double halfWidth = halfHeight * 640.0 / 960.0;
    return Pixel{static_cast<int>(std::lround((dx / (forward * halfWidth) + 1.0) * 0.5 * 640.0)),
                 static_cast<int>(std::lround((1.0 - up / (forward * halfHeight)) * 0.5 * 960.0))};
}

// The mean colour of an 11 x 11 block around the pixel (y from the top; the decoded image's row
// 0 is the bottom of the picture): a few bricks and their mortar.
std::vector<double> ColourAt(const ImageBuffer& image, Pixel at)
{
    std::vector<double> colour(3, 0.0);
    for (int dy = -5; dy <= 5; ++dy)
    {
        for (int dx = -5; dx <= 5; ++dx)
        {
            const uint8_t* const pixel = image.GetRowPtr(image.GetHeight() - 1 - (at.y + dy)) + (at.x + dx) * 4;
            for (int channel = 0; channel < 3; ++channel)
                colour[channel] += pixel[1 + channel] / 121.0;
        }
    }
    return colour;
}

double Distance(const std::vector<double>& a, const std::vector<double>& b)
{
    double sum = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
        sum += (a[i] - b[i]) * (a[i] - b[i]);
    return std::sqrt(sum);
}

// The colour's share of each channel: the same for a lit and a shadowed patch of one surface.
std::vector<double> Chromaticity(const std::vector<double>& colour)
{
    const double sum = colour[0] + colour[1] + colour[2];
    std::vector<double> share(3, 1.0 / 3.0);
    for (int channel = 0; sum > 0.0 && channel < 3; ++channel)
        share[channel] = colour[channel] / sum;
    return share;
}

std::vector<double> Mean(const std::vector<std::vector<double>>& colours)
{
    std::vector<double> mean(3, 0.0);
    for (const std::vector<double>& colour : colours)
    {
        for (int channel = 0; channel < 3; ++channel)
            mean[channel] += colour[channel] / colours.size();
    }
    return mean;
}

// The 16-bit samples of a PCM WAV file's data chunk, interleaved; its rate and channel count.
struct Mix
{
    std::vector<int16_t> samples;
    int rate = 0;
    int channels = 0;
};

Mix ReadMix(const std::string& path)
{
    Mix mix;
    const std::string bytes = ReadFile(path);
    auto word = [&bytes](size_t at, int size) {
        uint32_t value = 0;
        for (int i = size - 1; i >= 0; --i)
            value = value << 8 | uint8_t(bytes[at + i]);
        return value;
    };
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || word(34, 2) != 16)
        return mix;
    mix.channels = static_cast<int>(word(22, 2));
    mix.rate = static_cast<int>(word(24, 4));
    const size_t count = (bytes.size() - 44) / 2;
    mix.samples.resize(count);
    for (size_t i = 0; i < count; ++i)
        mix.samples[i] = static_cast<int16_t>(word(44 + 2 * i, 2));
    return mix;
}

// The root mean square of the mix between two times of the run, on the 16-bit scale.
double LoudnessBetween(const Mix& mix, double from, double to)
{
    const size_t first = static_cast<size_t>(from * mix.rate) * mix.channels;
    const size_t last = std::min(mix.samples.size(), static_cast<size_t>(to * mix.rate) * mix.channels);
    double sum = 0.0;
    for (size_t i = first; i < last; ++i)
        sum += double(mix.samples[i]) * mix.samples[i];
    return last > first ? std::sqrt(sum / (last - first)) : 0.0;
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
    const RunTimes times = ReadRunTimes(TAMSO_GAME_INPUT);
    ASSERT_GT(times.secondLevelRoll, 0.0);
    // The second maze just before its first roll, the ball still at its start: 30 frames a second.
    const int frame = 5 * static_cast<int>(std::lround((times.secondLevelRoll - 0.4) * 30.0 / 5.0));
    char name[32];
    std::snprintf(name, sizeof(name), "frame%05d.png", frame);
    const std::string bytes = ReadFile(Output(name));
    ImageBuffer picture;
    ImageBufferDecodeTarget target(picture);
    ASSERT_TRUE(DecodePNGIntoImage(target, bytes.data(), bytes.size())) << name;
    ASSERT_EQ(picture.GetWidth(), 640);

    const Maze& first = mazes[0];
    const Maze& second = mazes[1];
    // The border is wall in every maze; cells open in both mazes show the floor, but the ball's.
    std::vector<std::vector<double>> walls, floors;
    for (size_t row = 0; row < second.size(); ++row)
    {
        for (size_t cell = 0; cell < second[row].size(); ++cell)
        {
            const bool border = row == 0 || cell == 0 || cell + 1 == second[row].size();
            const bool ball = row == 1 && cell == 7;
            if (border)
                walls.push_back(ColourAt(picture, CellTopInPicture(int(cell), int(row))));
            else if (!ball && first[row][cell] == 0 && second[row][cell] == 0)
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
            if (!((was == 1 && now == 0) || (was == 0 && now == 1)) || (row == 1 && cell == 7))
                continue;
            ++changed;
            const std::vector<double> seen = ColourAt(picture, CellTopInPicture(int(cell), int(row)));
            const std::vector<double> hue = Chromaticity(seen);
            const bool looksLikeWall = Distance(hue, wallHue) < Distance(hue, floorHue);
            EXPECT_EQ(looksLikeWall, now == 1) << name << ": cell " << cell << " of row " << row;
        }
    }
    EXPECT_GT(changed, 10);
}

TEST_F(GamePlay, TheMixIsNotSilentWhileTheBallRolls)
{
    const RunTimes times = ReadRunTimes(TAMSO_GAME_INPUT);
    ASSERT_GT(times.rollEnd, times.rollStart);
    const Mix mix = ReadMix(s_Folder->Path() + "/mix.wav");
    ASSERT_GT(mix.rate, 0);
    // Before the level starts the menu is quiet; while the ball rolls its rolling sound plays (at
    // a volume of at most 0.2, with an impact sound only where the ball meets a wall).
    const double quiet = LoudnessBetween(mix, 5.9, 6.4);
    const double rolling = LoudnessBetween(mix, times.rollStart + 0.2, times.rollEnd - 0.2);
    EXPECT_GT(rolling, 50.0);
    EXPECT_GT(rolling, 4.0 * quiet + 1.0);
}
}
