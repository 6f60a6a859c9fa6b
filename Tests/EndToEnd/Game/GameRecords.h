#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/Graphics/Image/ImageBuffer.h"

// What the game's end-to-end checks read: the recorded run's times, the levels document's mazes,
// and where and how a maze's cells show in a 640 x 960 screenshot of the maze scene.
namespace GameRecords
{
inline std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// One level of the recorded run: when the tap that opened it ended, and the time of each of its
// tilt lines, one a roll, the last one laying the device flat again at the goal.
struct RunLevel
{
    double opened = -1.0;
    std::vector<double> tilts;
};

struct RecordedRun
{
    // The tap on the menu's continue button.
    double menuTap = -1.0;
    std::vector<RunLevel> levels;
};

// The levels follow their "# level N" comments; every tap ends one touch begin and one touch end.
inline RecordedRun ReadRecordedRun(const std::string& path)
{
    RecordedRun run;
    std::istringstream lines(ReadFile(path));
    std::string line;
    double lastTapEnd = -1.0;
    while (std::getline(lines, line))
    {
        if (line.rfind("# level ", 0) == 0)
        {
            run.levels.push_back(RunLevel{lastTapEnd, {}});
            continue;
        }
        if (line.empty() || line[0] == '#' || line.find(' ') == std::string::npos)
            continue;
        const double time = std::strtod(line.c_str(), nullptr);
        if (line.find(" touch begin ") != std::string::npos && run.menuTap < 0.0)
            run.menuTap = time;
        if (line.find(" touch end ") != std::string::npos)
            lastTapEnd = time;
        if (line.find(" tilt ") != std::string::npos && !run.levels.empty())
            run.levels.back().tilts.push_back(time);
    }
    return run;
}

// The levels document's mazes: rows of cell codes.
enum MazeCell
{
    kFloorCell = 0,
    kWallCell = 1,
    kHoleCell = 2,
    kGoalCell = 3
};
typedef std::vector<std::vector<int>> Maze;

inline std::vector<Maze> ReadMazes(const std::string& path)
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

// The ball's start cell and row.
constexpr int kStartCell = 7;
constexpr int kStartRow = 1;

// Whether the cell is on the border, which is wall in every maze.
inline bool IsBorder(const Maze& maze, size_t row, size_t cell)
{
    return row == 0 || row + 1 == maze.size() || cell == 0 || cell + 1 == maze[row].size();
}

// Where a point of the maze lands in the 640 x 960 picture of the maze's camera: at (0, 15, -4),
// pitched down 75 degrees, 60 degrees of vertical view. Cell c of row r lies at (4 - c, 0, r - 6);
// the blocks' tops are at height 0.5, the floor at -0.5.
struct Pixel
{
    int x;
    int y;
};

inline Pixel PointInPicture(double x, double y, double z)
{
    const double pitch = 75.0 * M_PI / 180.0;
    const double dy = y - 15.0;
    const double dz = z + 4.0;
    const double up = dy * std::cos(pitch) + dz * std::sin(pitch);
    const double forward = -dy * std::sin(pitch) + dz * std::cos(pitch);
    const double halfHeight = std::tan(30.0 * M_PI / 180.0);
    const double halfWidth = halfHeight * 640.0 / 960.0;
    return Pixel{static_cast<int>(std::lround((x / (forward * halfWidth) + 1.0) * 0.5 * 640.0)),
                 static_cast<int>(std::lround((1.0 - up / (forward * halfHeight)) * 0.5 * 960.0))};
}

// Where the top of a wall block in cell c of row r lands.
inline Pixel CellTopInPicture(int cell, int row)
{
    return PointInPicture(4.0 - cell, 0.5, row - 6.0);
}

// The mean colour of an 11 x 11 block around the pixel (y from the top; the decoded image's row
// 0 is the bottom of the picture): a few bricks and their mortar.
inline std::vector<double> ColourAt(const ImageBuffer& image, Pixel at)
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

inline double Distance(const std::vector<double>& a, const std::vector<double>& b)
{
    double sum = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
        sum += (a[i] - b[i]) * (a[i] - b[i]);
    return std::sqrt(sum);
}

// The colour's share of each channel: the same for a lit and a shadowed patch of one surface.
inline std::vector<double> Chromaticity(const std::vector<double>& colour)
{
    const double sum = colour[0] + colour[1] + colour[2];
    std::vector<double> share(3, 1.0 / 3.0);
    for (int channel = 0; sum > 0.0 && channel < 3; ++channel)
        share[channel] = colour[channel] / sum;
    return share;
}

inline std::vector<double> Mean(const std::vector<std::vector<double>>& colours)
{
    std::vector<double> mean(3, 0.0);
    for (const std::vector<double>& colour : colours)
    {
        for (int channel = 0; channel < 3; ++channel)
            mean[channel] += colour[channel] / colours.size();
    }
    return mean;
}
}
