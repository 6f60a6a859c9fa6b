/*
 * Runs the player on the shader bundle and counts the unsupported-shader reports in what it
 * prints.
 */
#include <gtest/gtest.h>

#include <string>

#include "EndToEnd/PlayerProcess.h"
#include "Runtime/Files/TemporaryFolder.h"

namespace
{
// Everything the player prints on a short headless run of the bundle.
std::string RunPlayer(const std::string& home)
{
    PlayerProcess::RunDef def;
    def.player = TAMSO_PLAYER;
    def.app = TAMSO_SHADERS_APP;
    def.home = home;
    const PlayerProcess::RunResult result = PlayerProcess::Run(def);
    EXPECT_EQ(result.status, 0) << result.output;
    return result.output;
}

int Count(const std::string& text, const std::string& needle)
{
    int count = 0;
    // The search resumes behind each match, so "aa" counts once in "aaa". The needle must not be
    // empty, or the search would never advance.
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size()))
        ++count;
    return count;
}

TEST(ShadersEndToEnd, OnlyTheBrokenShaderIsReportedUnsupported)
{
    const TemporaryFolder home;
    const std::string output = RunPlayer(home.Path());
    // The first count rules out reports for other shaders, the second ties the single report to
    // the broken one's full name.
    EXPECT_EQ(Count(output, "Unsupported: "), 1) << output;
    EXPECT_EQ(Count(output, "Unsupported: Broken/Sideways\n"), 1) << output;
    EXPECT_EQ(output.find("Good/Green"), std::string::npos) << output;
    EXPECT_EQ(output.find("Default Shader has errors! Something is wrong."), std::string::npos) << output;
}
}
