#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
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
}
