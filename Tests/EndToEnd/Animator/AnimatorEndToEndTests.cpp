#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "EndToEnd/PlayerScreenshot.h"

namespace
{
using PlayerScreenshot::RGB;

constexpr int kFrames = 90;

struct ProbeLine
{
    float x = 0.0f;
    bool markerOn = false;
};

// One headless run of the player on the bundle, shared by the tests.
class AnimatorEndToEnd : public PlayerScreenshot::RecordedRunSuite<AnimatorEndToEnd>
{
public:
    static constexpr const char* kPlayer = TAMSO_PLAYER;
    static constexpr const char* kApp = TAMSO_ANIMATOR_APP;
    static constexpr int kRunFrames = kFrames;

protected:
    // The probe's "Cube at X marker on|off" lines, in frame order.
    static std::vector<ProbeLine> ProbeLines()
    {
        std::vector<ProbeLine> lines;
        std::istringstream stream(s_Run->output);
        for (std::string line; std::getline(stream, line);)
        {
            if (line.rfind("Cube at ", 0) != 0)
                continue;
            ProbeLine probe;
            char* end = nullptr;
            probe.x = std::strtof(line.c_str() + 8, &end);
            probe.markerOn = std::string(end) == " marker on";
            lines.push_back(probe);
        }
        return lines;
    }
};

const RGB kBackground = {51, 102, 153};
const RGB kWhite = {255, 255, 255};

TEST_F(AnimatorEndToEnd, TheCubeMovesAlongTheClipAndTheMarkerGoesOffHalfWay)
{
    const std::vector<ProbeLine> lines = ProbeLines();
    ASSERT_GE(lines.size(), 10u) << s_Run->output;
    float previous = 0.0f;
    bool moved = false;
    for (const ProbeLine& line : lines)
    {
        EXPECT_GE(line.x, previous) << s_Run->output;
        EXPECT_LE(line.x, 2.0f) << s_Run->output;
        moved = moved || line.x > 0.0f;
        previous = line.x;
        // x is twice the clip time: the marker is on before 0.5 s and off after it.
        if (line.x < 0.9f)
        {
            EXPECT_TRUE(line.markerOn) << line.x;
        }
        if (line.x > 1.1f)
        {
            EXPECT_FALSE(line.markerOn) << line.x;
        }
    }
    EXPECT_TRUE(moved) << s_Run->output;
}

TEST_F(AnimatorEndToEnd, ScriptsBuildGenericAvatarsAndUpdateTheAnimator)
{
    const std::string& output = s_Run->output;
    EXPECT_NE(output.find("Generic avatar valid True human False"), std::string::npos) << output;
    EXPECT_NE(output.find("AvatarBuilder 'Rig': Cannot find root motion transform 'Tail'"), std::string::npos) << output;
    EXPECT_NE(output.find("Avatar without its root valid False"), std::string::npos) << output;
    EXPECT_NE(output.find("Cube after update 0 at 0.000"), std::string::npos) << output;
}

TEST_F(AnimatorEndToEnd, ScriptsHashNamesAndReadTheHumanModel)
{
    const std::string& output = s_Run->output;
    // Null and "" hash to 0, "Speed" to the signed CRC-32 of its bytes (0xCEE7D1F2).
    EXPECT_NE(output.find("Hashes 0 0 -823668238"), std::string::npos) << output;
    EXPECT_NE(output.find("Human model 54 bones, 92 muscles, bone 39 Right Thumb Proximal, muscle 72 Right Thumb 1 Stretched, 2 -1 "
                          "15 -90 50 False"),
              std::string::npos)
        << output;
}

TEST_F(AnimatorEndToEnd, TheScreenshotShowsTheCubeWhereTheClipPutIt)
{
    const std::vector<ProbeLine> lines = ProbeLines();
    ASSERT_FALSE(lines.empty()) << s_Run->output;
    // 96 pixels a unit around the centre (320, 480); the rig stands at x = -1, the cube is one
    // unit wide.
    const float x = -1.0f + lines.back().x;
    const int centre = 320 + static_cast<int>(x * 96.0f);
    EXPECT_TRUE(PlayerScreenshot::ShowsAt(s_Run->frame, centre, 480, kWhite));
    EXPECT_TRUE(PlayerScreenshot::ShowsAt(s_Run->frame, centre, 400, kBackground));
    // The marker two units above the rig shows only while it is on.
    EXPECT_EQ(PlayerScreenshot::ShowsAt(s_Run->frame, 320 - 96, 480 - 2 * 96, kWhite), lines.back().markerOn);
}

// The Runner's lines "Runner frame N state S next S transition B speed F", in frame order.
std::vector<std::string> RunnerLines(const std::string& output)
{
    std::vector<std::string> lines;
    std::istringstream stream(output);
    for (std::string line; std::getline(stream, line);)
    {
        if (line.rfind("Runner frame ", 0) == 0)
            lines.push_back(line);
    }
    return lines;
}

TEST_F(AnimatorEndToEnd, AFloatParameterTakesTheControllerIntoItsSecondStateAndACrossFadeBack)
{
    const std::vector<std::string> lines = RunnerLines(s_Run->output);
    ASSERT_GE(lines.size(), 60u) << s_Run->output;
    EXPECT_NE(lines[0].find("state Wait next none transition False speed 0.0"), std::string::npos) << lines[0];
    // Speed rises at frame 10: the transition runs, then Move plays alone.
    const auto find = [&lines](const std::string& text, size_t from) {
        for (size_t i = from; i < lines.size(); ++i)
        {
            if (lines[i].find(text) != std::string::npos)
                return i;
        }
        return lines.size();
    };
    const size_t fading = find("state Wait next Move transition True speed 1.0", 0);
    ASSERT_LT(fading, lines.size()) << s_Run->output;
    const size_t moving = find("state Move next none transition False", fading);
    ASSERT_LT(moving, lines.size()) << s_Run->output;
    // The cross-fade of frame 40 goes to Wait, and Speed takes it back into Move.
    const size_t back = find("state Move next Wait transition True", moving);
    ASSERT_LT(back, lines.size()) << s_Run->output;
    EXPECT_NE(find("state Wait next Move transition True", back), lines.size()) << s_Run->output;
    EXPECT_NE(lines.back().find("state Move next none"), std::string::npos) << lines.back();
}

TEST_F(AnimatorEndToEnd, TheSecondStatesPoseShowsAtTheEnd)
{
    // The Runner's cube at (2.5, 1): Move holds it one unit up.
    EXPECT_TRUE(PlayerScreenshot::ShowsAt(s_Run->frame, 320 + 240, 480 - 96, kWhite));
    EXPECT_TRUE(PlayerScreenshot::ShowsAt(s_Run->frame, 320 + 240, 480 + 48, kBackground));
}

TEST_F(AnimatorEndToEnd, AnOverrideControllerSwapsTheClipAndTheRecorderPlaysItsFramesBack)
{
    const std::string& output = s_Run->output;
    EXPECT_NE(output.find("Swapper avatar valid True"), std::string::npos) << output;
    EXPECT_NE(output.find("Swapper clips Hold>none Lift>Drop"), std::string::npos) << output;
    const size_t recorded = output.find("Swapper recorded from ");
    ASSERT_NE(recorded, std::string::npos) << output;
    float start = -1.0f, stop = -1.0f;
    ASSERT_EQ(std::sscanf(output.c_str() + recorded, "Swapper recorded from %f to %f", &start, &stop), 2) << output;
    EXPECT_GE(start, 0.0f);
    EXPECT_GT(stop, start);
    EXPECT_NE(output.find("Swapper playback at"), std::string::npos) << output;
    // The Swapper's cube at (-2.5, -1): the played-back frame shows Drop's pose.
    EXPECT_TRUE(PlayerScreenshot::ShowsAt(s_Run->frame, 320 - 240, 480 + 96, kWhite));
    EXPECT_TRUE(PlayerScreenshot::ShowsAt(s_Run->frame, 320 - 240, 480 - 48, kBackground));
}

TEST_F(AnimatorEndToEnd, AnOptimizedRigsSkinnedBarBendsAtItsSecondBoneByTheClipsPose)
{
    const std::string& output = s_Run->output;
    EXPECT_EQ(output.find("do not match the skeleton"), std::string::npos) << output;
    // The rig at (-2, -3.5): the first half of the bar lies along x from -2 to -1; the clip turns
    // the second half up from (-1, -3.5) to (-1, -2.5), where the straight bar would have run on
    // to x = 0.
    const auto pixel = [](float x, float y) { return std::pair<int, int>(320 + int(x * 96.0f), 480 - int(y * 96.0f)); };
    const auto shows = [&pixel](float x, float y, const RGB& colour) {
        const auto [column, row] = pixel(x, y);
        return PlayerScreenshot::ShowsAt(s_Run->frame, column, row, colour);
    };
    EXPECT_TRUE(shows(-1.5f, -3.5f, kWhite));
    EXPECT_TRUE(shows(-1.0f, -2.75f, kWhite));
    EXPECT_TRUE(shows(-1.0f, -2.6f, kWhite));
    EXPECT_TRUE(shows(-0.6f, -3.5f, kBackground));
    EXPECT_TRUE(shows(-0.2f, -3.5f, kBackground));
    EXPECT_TRUE(shows(-1.5f, -2.75f, kBackground));
    EXPECT_TRUE(shows(-1.0f, -2.3f, kBackground));
}
}
