/*
 * Checks clip playback from one recorded run of the player: the tests read the log and the final
 * frame in s_Run and change neither, so they don't depend on each other's order. Lines picks log
 * lines by their beginning and LastX takes an object's final position from them. That position
 * then says where in the frame the object's colour must show.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "EndToEnd/PlayerScreenshot.h"

namespace
{
using PlayerScreenshot::RGB;

// Has to outlast the built clip: the tests want more than 20 lines of the playing state and then
// at least one of the stopped state.
constexpr int kFrames = 90;

// One headless run of the player on the bundle, shared by the tests.
class LegacyAnimationEndToEnd : public PlayerScreenshot::RecordedRunSuite<LegacyAnimationEndToEnd>
{
public:
    static constexpr const char* kPlayer = TAMSO_PLAYER;
    static constexpr const char* kApp = TAMSO_LEGACY_ANIMATION_APP;
    static constexpr int kRunFrames = kFrames;

protected:
    // Every line of the output that begins with the text.
    static std::vector<std::string> Lines(const std::string& start)
    {
        std::vector<std::string> lines;
        std::istringstream stream(s_Run->output);
        for (std::string line; std::getline(stream, line);)
        {
            // A match counts at position 0 alone, so "Cube at " doesn't pick up the lines of
            // "Built Cube" or "Culled Cube".
            if (line.rfind(start, 0) == 0)
                lines.push_back(line);
        }
        return lines;
    }

    // The x the last "<name> at x" line logged.
    static float LastX(const std::string& name)
    {
        const std::vector<std::string> lines = Lines(name + " at ");
        // The 4 skips " at ". Without a line the result is 1e9, which fails the range and equality
        // checks of the callers.
        return lines.empty() ? 1e9f : std::strtof(lines.back().c_str() + name.size() + 4, nullptr);
    }
};

const RGB kBackground = {51, 102, 153};
const RGB kWhite = {255, 255, 255};
const RGB kRed = {255, 0, 0};

TEST_F(LegacyAnimationEndToEnd, TheClipsEventReachesTheProbeOncePerCycle)
{
    const std::vector<std::string> steps = Lines("Cube step ");
    ASSERT_FALSE(steps.empty()) << s_Run->output;
    for (size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ("Cube step " + std::to_string(i + 1) + ": half way", steps[i]);
    // The cube passes x = 0 (0.5 s into the clip) once in each cycle.
    int crossings = 0;
    // Starts left of zero, so a first logged position at or right of zero counts as a crossing
    // too.
    float previous = -3.0f;
    for (const std::string& line : Lines("Cube at "))
    {
        const float x = std::strtof(line.c_str() + 8, nullptr);
        // Counts moves to the right alone: -0.1 to 0.1 is a crossing, the jump back from 1.9 to
        // -1.9 at a new cycle is none.
        crossings += previous < 0.0f && x >= 0.0f ? 1 : 0;
        previous = x;
    }
    EXPECT_EQ(crossings, static_cast<int>(steps.size())) << s_Run->output;
}

TEST_F(LegacyAnimationEndToEnd, TheScreenshotShowsTheCubeWhereTheClipPutIt)
{
    const float x = LastX("Cube");
    ASSERT_GE(x, -2.0f) << s_Run->output;
    ASSERT_LE(x, 2.0f) << s_Run->output;
    // 96 pixels a unit around the centre (320, 480); the cube is one unit wide.
    const int centre = 320 + static_cast<int>(x * 96.0f);
    EXPECT_TRUE(PlayerScreenshot::ShowsAt(s_Run->frame, centre, 480, kWhite));
    // 80 pixels above the centre, beyond the cube's half height of 48.
    EXPECT_TRUE(PlayerScreenshot::ShowsAt(s_Run->frame, centre, 400, kBackground));
}

TEST_F(LegacyAnimationEndToEnd, ACubeCulledOutsideTheViewDoesNotMove)
{
    // Compared exactly, since a cube that was never animated keeps the value it was placed with.
    EXPECT_EQ(20.0f, LastX("Culled Cube")) << s_Run->output;
    EXPECT_TRUE(Lines("Culled Cube step ").empty()) << s_Run->output;
}

TEST_F(LegacyAnimationEndToEnd, TheClipBuiltByScriptCallsItsEventWithTheFloatOnceHalfWay)
{
    const std::vector<std::string> events = Lines("Built Cube event ");
    ASSERT_EQ(events.size(), 1u) << s_Run->output;
    ASSERT_EQ(events[0].rfind("Built Cube event 0.75 at ", 0), 0u) << events[0];
    // 25 is the length of the beginning matched above, so the parse starts at the time.
    const float at = std::strtof(events[0].c_str() + 25, nullptr);
    EXPECT_GE(at, 0.5f) << events[0];
    EXPECT_LT(at, 0.55f) << events[0];
}

TEST_F(LegacyAnimationEndToEnd, TheBuiltStatesNormalizedTimeRisesToItsEndAndStops)
{
    EXPECT_EQ(Lines("Built Cube plays ").size(), 1u) << s_Run->output;
    // Together with the count above: one play was logged, and it was this one.
    EXPECT_EQ(Lines("Built Cube plays Built of length 1.000").size(), 1u) << s_Run->output;
    float previous = 0.0f;
    int playing = 0;
    int stopped = 0;
    for (const std::string& line : Lines("Built Cube normalized "))
    {
        const float time = std::strtof(line.c_str() + 22, nullptr);
        if (line.find(" playing") != std::string::npos)
        {
            // Once a stopped line was seen, a later playing line ends the test, so the log must be
            // one playing stretch followed by one stopped stretch.
            ASSERT_EQ(stopped, 0) << "played again after stopping: " << line;
            EXPECT_GE(time, previous) << line;
            EXPECT_LT(time, 1.0f) << line;
            previous = time;
            ++playing;
        }
        else
        {
            EXPECT_EQ(time, 0.0f) << "a stopped state rests at its start: " << line;
            ++stopped;
        }
    }
    // previous still holds the last time logged while playing, so this shows that the state got
    // near its end before it stopped.
    EXPECT_GT(previous, 0.9f) << s_Run->output;
    EXPECT_GT(playing, 20) << s_Run->output;
    EXPECT_GT(stopped, 0) << s_Run->output;
}

TEST_F(LegacyAnimationEndToEnd, AfterSamplingItsEndTheBuiltCubeStandsTwoUnitsRight)
{
    EXPECT_EQ(Lines("Built Cube sampled at 1.000").size(), 1u) << s_Run->output;
    EXPECT_EQ(2.0f, LastX("Built Cube")) << s_Run->output;
    // On the shelf 2.5 units up: pixel row 480 - 2.5 * 96.
    EXPECT_TRUE(PlayerScreenshot::ShowsAt(s_Run->frame, 320 + 2 * 96, 240, kRed));
    // Column 320 is x = 0 on the same shelf; background there shows that the cube isn't drawn at
    // both places.
    EXPECT_TRUE(PlayerScreenshot::ShowsAt(s_Run->frame, 320, 240, kBackground));
}
}
