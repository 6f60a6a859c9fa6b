/*
 * Starts the player on a small app with a recorded input file and judges it by its exit status and
 * by what its scripts log. Both tests go through RunPlayer and read the log back with LineValues.
 * The first makes two runs over one home folder, so that what the first run saves is there for the
 * second to report.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EndToEnd/PlayerProcess.h"
#include "Runtime/Files/TemporaryFolder.h"

namespace
{
using PlayerProcess::LineValues;

// The player on the test's bundle for some frames with the recorded input, its preferences in
// the home folder.
PlayerProcess::RunResult RunPlayer(const std::string& home, const std::string& input, int frames)
{
    PlayerProcess::RunDef def;
    def.player = TAMSO_PLAYER;
    def.app = TAMSO_INPUT_SCRIPT_APP;
    def.home = home;
    def.frames = frames;
    def.input = input;
    return PlayerProcess::Run(def);
}

TEST(InputScript, TheTiltRollsTheBallAndTheSavedFrameCountReachesTheNextRun)
{
    TemporaryFolder folder;
    // Shared by both runs: with a fresh home the second would report 0 saved frames again.
    const std::string home = folder / "home";
    const std::string input = folder.Write("tilt.input", "tamso-input 1\n0 tilt 0.5 0 -0.866\n");

    const PlayerProcess::RunResult first = RunPlayer(home, input, 6);
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_EQ(LineValues(first.output, "saved frames "), std::vector<std::string>{"0"}) << first.output;
    const std::vector<std::string> positions = LineValues(first.output, "ball x ");
    ASSERT_GE(positions.size(), 3U) << first.output;
    // Still while the game clock has not yet advanced, then rolling towards positive x.
    float previous = 0.0f;
    int steps = 0;
    for (const std::string& position : positions)
    {
        const float x = std::stof(position);
        // Equal neighbours pass but add no step: 0, 0, 0.1, 0.3, 0.6 gives three steps, while any
        // move back fails.
        EXPECT_GE(x, previous) << first.output;
        steps += x > previous ? 1 : 0;
        previous = x;
    }
    EXPECT_GE(steps, 3) << first.output;
    EXPECT_EQ(first.output.find("Exception:"), std::string::npos) << first.output;

    const PlayerProcess::RunResult second = RunPlayer(home, input, 2);
    ASSERT_EQ(second.status, 0) << second.output;
    // The number of logged positions stands for the frames the first run counted: six positions
    // must come back as "6".
    EXPECT_EQ(LineValues(second.output, "saved frames "), std::vector<std::string>{std::to_string(positions.size())})
        << second.output;
}

TEST(InputScript, ARecordedTapAndKeyboardTextReachTheOlderTouchAndKeyboardClasses)
{
    TemporaryFolder folder;
    const std::string input = folder.Write("tap.input", "tamso-input 1\n0.05 touch begin 0 100 200\n0.1 touch end 0 100 200\n"
                                                        "0.15 keyboard text abc\n0.2 keyboard done\n");
    // Thirty frames have to carry the player past the last recorded event, at 0.2 s.
    const PlayerProcess::RunResult result = RunPlayer(folder / "home", input, 30);
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(result.output.find("Exception:"), std::string::npos) << result.output;
    const std::vector<std::string> touches = LineValues(result.output, "device touch ");
    ASSERT_FALSE(touches.empty()) << result.output;
    EXPECT_EQ(touches.front(), "Began 1") << result.output;
    EXPECT_EQ(touches.back(), "Ended 1") << result.output;
    // Comparing the whole list also fails when the keyboard is reported twice.
    EXPECT_EQ(LineValues(result.output, "device keyboard "), std::vector<std::string>{"abc done"}) << result.output;
}
}
