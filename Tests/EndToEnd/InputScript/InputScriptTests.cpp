#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/Files/TemporaryFolder.h"

namespace
{
struct PlayerRunResult
{
    int status = -1;
    std::string output;
};

// The player on the test's bundle for some frames with the recorded input, its preferences in
// the home folder; its standard output and error joined.
PlayerRunResult RunPlayer(const std::string& home, const std::string& input, int frames)
{
    const std::string command = "XDG_DATA_HOME='" + home + "' '" TAMSO_PLAYER "' '" TAMSO_INPUT_SCRIPT_APP "' --frames " +
                                std::to_string(frames) + " --input '" + input + "' 2>&1";
    PlayerRunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return result;
    char buffer[4096];
    size_t count = 0;
    while ((count = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        result.output.append(buffer, count);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// The values of the lines that start with the prefix, in order.
std::vector<std::string> LineValues(const std::string& text, const std::string& prefix)
{
    std::vector<std::string> values;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
    {
        if (line.rfind(prefix, 0) == 0)
            values.push_back(line.substr(prefix.size()));
    }
    return values;
}

TEST(InputScript, TheTiltRollsTheBallAndTheSavedFrameCountReachesTheNextRun)
{
    TemporaryFolder folder;
    const std::string home = folder / "home";
    const std::string input = folder.Write("tilt.input", "tamso-input 1\n0 tilt 0.5 0 -0.866\n");

    const PlayerRunResult first = RunPlayer(home, input, 6);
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
        EXPECT_GE(x, previous) << first.output;
        steps += x > previous ? 1 : 0;
        previous = x;
    }
    EXPECT_GE(steps, 3) << first.output;
    EXPECT_EQ(first.output.find("Exception:"), std::string::npos) << first.output;

    const PlayerRunResult second = RunPlayer(home, input, 2);
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(LineValues(second.output, "saved frames "), std::vector<std::string>{std::to_string(positions.size())})
        << second.output;
}
}
