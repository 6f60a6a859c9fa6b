/*
 * Runs the player on the social script's bundle and splits the lines it logs into a frame number
 * and a text. The texts must match a fixed sequence, the service's four answers before the
 * simulated platform's four, and the frame numbers must not decrease.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EndToEnd/PlayerProcess.h"
#include "Runtime/Files/TemporaryFolder.h"

namespace
{
using PlayerProcess::LineValues;

// The script quits once it is through; this only bounds a run that goes wrong.
const int kMostFrames = 40000;

// "<frame> <what> <result>" lines split into the frame and the rest.
struct Line
{
    int frame;
    std::string text;
};

std::vector<Line> Lines(const std::string& output)
{
    std::vector<Line> lines;
    for (const std::string& value : LineValues(output, "social "))
    {
        // "12 service score True later" has its first space at 2, giving frame 12 and the text
        // "service score True later". A value that doesn't start with a number makes std::stoi
        // throw.
        const size_t space = value.find(' ');
        lines.push_back({std::stoi(value.substr(0, space)), value.substr(space + 1)});
    }
    return lines;
}

TEST(SocialScript, TheGameServiceAnswersInLaterFramesInOrderAndTheSimulatedPlatformWithinEachCall)
{
    TemporaryFolder folder;
    PlayerProcess::RunDef def;
    def.player = TAMSO_PLAYER;
    def.app = TAMSO_SOCIAL_SCRIPT_APP;
    def.home = folder.Path();
    def.frames = kMostFrames;
    const PlayerProcess::RunResult result = PlayerProcess::Run(def);
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(result.output.find("Exception:"), std::string::npos) << result.output;

    const std::vector<Line> lines = Lines(result.output);
    // This must stop the test on a mismatch, as the loop below uses the line's index to read the
    // eight expected texts.
    ASSERT_EQ(lines.size(), 8U) << result.output;
    const char* const expected[] = {
        "service authenticated True G:1 later", "service achievement True later", "service score True later",
        "service board True 1 later", "simulated authenticated True 1000 in call", "simulated achievement True in call",
        "simulated score True in call", "simulated board True 5 in call",
    };
    for (size_t i = 0; i < lines.size(); ++i)
    {
        EXPECT_EQ(lines[i].text, expected[i]) << i;
        if (i > 0)
        {
            // Equal frames pass, since several callbacks can arrive in one frame.
            EXPECT_LE(lines[i - 1].frame, lines[i].frame) << "callbacks come in frame order: " << i;
        }
    }
}
}
