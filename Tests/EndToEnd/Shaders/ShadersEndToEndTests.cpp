#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Runtime/Files/TemporaryFolder.h"

namespace
{
// Everything the player prints on a short headless run of the bundle.
std::string RunPlayer(const std::string& home)
{
    const std::string command = "XDG_DATA_HOME='" + home + "' '" + TAMSO_PLAYER + "' '" + TAMSO_SHADERS_APP +
                                "' --frames 3 2>&1";
    std::string output;
    FILE* const pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return output;
    char buffer[4096];
    for (size_t read = fread(buffer, 1, sizeof(buffer), pipe); read > 0; read = fread(buffer, 1, sizeof(buffer), pipe))
        output.append(buffer, read);
    EXPECT_EQ(pclose(pipe), 0) << output;
    return output;
}

int Count(const std::string& text, const std::string& needle)
{
    int count = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size()))
        ++count;
    return count;
}

TEST(ShadersEndToEnd, OnlyTheBrokenShaderIsReportedUnsupported)
{
    const TemporaryFolder home;
    const std::string output = RunPlayer(home.Path());
    EXPECT_EQ(Count(output, "Unsupported: "), 1) << output;
    EXPECT_EQ(Count(output, "Unsupported: Broken/Sideways\n"), 1) << output;
    EXPECT_EQ(output.find("Good/Green"), std::string::npos) << output;
    EXPECT_EQ(output.find("Default Shader has errors! Something is wrong."), std::string::npos) << output;
}
}
