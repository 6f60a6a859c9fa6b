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
    const std::string command = "XDG_DATA_HOME='" + home + "' '" TAMSO_PLAYER "' '" TAMSO_POINTER_TAP_APP "' --frames " +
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

// A tap in the middle of the screen is a press and a release over the box the camera sees there:
// the mouse emulated from the touch makes it a click, sent before the release.
TEST(PointerTap, ATapOverTheBoxClicksIt)
{
    TemporaryFolder folder;
    const std::string home = folder / "home";
    const std::string input =
        folder.Write("tap.input", "tamso-input 1\n0.2 touch begin 0 160 240\n0.3 touch end 0 160 240\n");

    const PlayerRunResult run = RunPlayer(home, input, 40);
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

    const PlayerRunResult run = RunPlayer(home, input, 40);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find(" Button"), std::string::npos) << run.output;
}
}
