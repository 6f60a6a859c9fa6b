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
    def.app = TAMSO_POINTER_TAP_APP;
    def.home = home;
    def.frames = frames;
    def.input = input;
    return PlayerProcess::Run(def);
}

// A tap in the middle of the screen is a press and a release over the box the camera sees there:
// the mouse emulated from the touch makes it a click, sent before the release.
TEST(PointerTap, ATapOverTheBoxClicksIt)
{
    TemporaryFolder folder;
    const std::string home = folder / "home";
    const std::string input =
        folder.Write("tap.input", "tamso-input 1\n0.2 touch begin 0 160 240\n0.3 touch end 0 160 240\n");

    const PlayerProcess::RunResult run = RunPlayer(home, input, 40);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<std::string> messages = LineValues(run.output, "");
    std::vector<std::string> received;
    for (const std::string& line : messages)
    {
        if (line == "pressed Button" || line == "clicked Button" || line == "released Button")
            received.push_back(line);
    }
    EXPECT_EQ(received, (std::vector<std::string>{"pressed Button", "clicked Button", "released Button"})) << run.output;
    EXPECT_EQ(run.output.find("Exception:"), std::string::npos) << run.output;
}

// A tap beside the box reaches no script.
TEST(PointerTap, ATapBesideTheBoxClicksNothing)
{
    TemporaryFolder folder;
    const std::string home = folder / "home";
    const std::string input =
        folder.Write("tap.input", "tamso-input 1\n0.2 touch begin 0 20 40\n0.3 touch end 0 20 40\n");

    const PlayerProcess::RunResult run = RunPlayer(home, input, 40);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find(" Button"), std::string::npos) << run.output;
}
}
