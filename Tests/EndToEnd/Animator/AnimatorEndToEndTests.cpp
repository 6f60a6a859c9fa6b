#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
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

// The Hero's lines "Hero clip T shoulder X Y Z elbow X Y Z hand X Y Z right elbow X Y Z hand X Y Z",
// in frame order: the clip time and where the left arm's shoulder, elbow and hand and the right
// arm's elbow and hand are, relative to the Hero's object.
struct Point
{
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float DistanceTo(const Point& other) const
    {
        return std::sqrt((x - other.x) * (x - other.x) + (y - other.y) * (y - other.y) + (z - other.z) * (z - other.z));
    }
    Point MidwayTo(const Point& other) const { return Point{0.5f * (x + other.x), 0.5f * (y + other.y), 0.5f * (z + other.z)}; }
};

struct HeroLine
{
    float clip = 0.0f;
    Point shoulder, elbow, hand, rightElbow, rightHand;
};

std::vector<HeroLine> HeroLines(const std::string& output)
{
    std::vector<HeroLine> lines;
    std::istringstream stream(output);
    for (std::string line; std::getline(stream, line);)
    {
        HeroLine h;
        if (std::sscanf(line.c_str(), "Hero clip %f shoulder %f %f %f elbow %f %f %f hand %f %f %f right elbow %f %f %f hand %f %f %f", &h.clip,
                        &h.shoulder.x, &h.shoulder.y, &h.shoulder.z, &h.elbow.x, &h.elbow.y, &h.elbow.z, &h.hand.x, &h.hand.y, &h.hand.z,
                        &h.rightElbow.x, &h.rightElbow.y, &h.rightElbow.z, &h.rightHand.x, &h.rightHand.y, &h.rightHand.z) == 16)
            lines.push_back(h);
    }
    return lines;
}

// "Left Arm Down-Up" of the clip at its time: 0, up to 1 at 1 s, back to 0 at 2 s, looping.
float RaiseAt(float clipTime)
{
    const float phase = std::fmod(clipTime, 2.0f);
    return phase <= 1.0f ? phase : 2.0f - phase;
}

// The humanoid clip turns the left upper arm up about the shoulder as its muscle rises, and back:
// the bones keep their lengths, the hand is higher wherever the muscle is larger, and at the
// muscle's top it is well above where it starts.
TEST_F(AnimatorEndToEnd, AHumanoidsLeftArmRisesAndFallsAsItsClipSays)
{
    EXPECT_NE(s_Run->output.find("Hero human True"), std::string::npos) << s_Run->output;
    const std::vector<HeroLine> lines = HeroLines(s_Run->output);
    ASSERT_GE(lines.size(), 30u) << s_Run->output;
    float lowest = 10.0f, highest = -10.0f;
    for (const HeroLine& line : lines)
    {
        EXPECT_NEAR(line.shoulder.DistanceTo(line.elbow), 0.3f, 1e-2f) << line.clip;
        EXPECT_NEAR(line.elbow.DistanceTo(line.hand), 0.25f, 1e-2f) << line.clip;
        if (RaiseAt(line.clip) < 0.05f)
            lowest = std::min(lowest, line.hand.y);
        if (RaiseAt(line.clip) > 0.95f)
            highest = std::max(highest, line.hand.y);
    }
    EXPECT_GT(highest, lowest + 0.4f);
    for (const HeroLine& a : lines)
    {
        for (const HeroLine& b : lines)
        {
            if (RaiseAt(b.clip) > RaiseAt(a.clip) + 0.05f)
            {
                EXPECT_GT(b.hand.y, a.hand.y) << a.clip << " " << b.clip;
            }
        }
    }
}

// The probe asks the IK pass for the right hand beside the chest at (0.45, 1.2, 0) every frame;
// the forearm keeps its length.
TEST_F(AnimatorEndToEnd, AHumanoidsRightHandReachesItsIKGoal)
{
    const std::vector<HeroLine> lines = HeroLines(s_Run->output);
    ASSERT_GE(lines.size(), 2u) << s_Run->output;
    for (const HeroLine& line : lines)
    {
        EXPECT_LT(line.rightHand.DistanceTo(Point{0.45f, 1.2f, 0.0f}), 0.01f) << line.clip;
        EXPECT_NEAR(line.rightElbow.DistanceTo(line.rightHand), 0.25f, 1e-2f) << line.clip;
    }
}

// The skinned arms where the last frame's bones put them: the left upper arm between the logged
// shoulder and elbow, the right forearm between its elbow and hand; where the arms lay when the
// figure was made, only the background shows.
TEST_F(AnimatorEndToEnd, TheHumanoidsSkinnedArmsShowWhereItsBonesAre)
{
    const std::vector<HeroLine> lines = HeroLines(s_Run->output);
    ASSERT_FALSE(lines.empty()) << s_Run->output;
    const HeroLine& last = lines.back();
    ASSERT_GT(RaiseAt(last.clip), 0.5f) << "the last frame holds the left arm raised";
    const auto shows = [](const Point& at, const RGB& colour) {
        const int column = 320 + int(std::lround((1.8f + at.x) * 96.0f));
        const int row = 480 - int(std::lround((-4.6f + at.y) * 96.0f));
        return PlayerScreenshot::ShowsAt(s_Run->frame, column, row, colour);
    };
    EXPECT_TRUE(shows(last.shoulder.MidwayTo(last.elbow), kWhite));
    EXPECT_TRUE(shows(last.rightElbow.MidwayTo(last.rightHand), kWhite));
    EXPECT_TRUE(shows(Point{0.0f, 1.3f, 0.0f}, kWhite)) << "the torso";
    EXPECT_TRUE(shows(Point{-0.62f, 1.6f, 0.0f}, kBackground));
    EXPECT_TRUE(shows(Point{0.82f, 1.6f, 0.0f}, kBackground));
}
}
