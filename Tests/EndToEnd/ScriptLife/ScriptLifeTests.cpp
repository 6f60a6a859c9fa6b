#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "Runtime/Files/TemporaryFolder.h"

namespace
{
// Headless frames run back to back while the level loads in the background in real time: the
// limit leaves the load seconds to finish, and the script's quit ends the run long before it.
const int kMostFrames = 20000;

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The status of the player run headless on the bundle for at most the frames, its output in the
// folder's "output.txt" and its summary in the folder.
int RunPlayer(const std::string& folder, int frames)
{
    const std::string command = "XDG_DATA_HOME='" + folder + "/home' XDG_CACHE_HOME='" + folder + "/cache' '" TAMSO_PLAYER
                                "' '" TAMSO_SCRIPT_LIFE_APP "' --frames " + std::to_string(frames) + " --output '" + folder +
                                "' > '" + folder + "/output.txt' 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ScriptLife, ScriptsInvokeWaitLoadTheNextLevelAndQuitWithTheSummary)
{
    TemporaryFolder folder;
    ASSERT_EQ(RunPlayer(folder.Path(), kMostFrames), 0) << ReadFile(folder.Path() + "/output.txt");
    const std::string output = ReadFile(folder.Path() + "/output.txt");

    // Each script line is logged as a plain message: its text, then the location block.
    size_t at = 0;
    for (const char* line : {"start", "waiting", "once", "repeat 1", "repeat 2", "repeat 3", "cancelled, still invoking: False",
                             "waited", "arrived in level 1", "quit cancelled", "quitting", "quit message"})
    {
        const size_t found = output.find(std::string("\n") + line + "\n \n(Filename", at);
        ASSERT_NE(found, std::string::npos) << line << " after offset " << at << "\n" << output;
        at = found + 1;
    }
    EXPECT_EQ(output.find("repeat 4"), std::string::npos);
    for (const char* fault : {"Exception:", "couldn't be loaded", "couldn't be started", "Coroutine continue failure"})
        EXPECT_EQ(output.find(fault), std::string::npos) << fault << "\n" << output;

    // The quit ended the run before its last frame, through the summary.
    const std::string summary = ReadFile(folder.Path() + "/summary.txt");
    ASSERT_EQ(summary.rfind("frames ", 0), 0u) << summary;
    const int frames = std::atoi(summary.c_str() + 7);
    EXPECT_GT(frames, 10);
    EXPECT_LT(frames, kMostFrames);
    EXPECT_NE(output.find("Frames: " + std::to_string(frames) + " in "), std::string::npos);
}
}
