#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

// The player program run headless in a child process, for end-to-end tests of what it prints and
// leaves behind.
namespace PlayerProcess
{
struct RunDef
{
    std::string player;
    // The folder of the built bundle.
    std::string app;
    // The preferences' folder (XDG_DATA_HOME).
    std::string home;
    int frames = 3;
    // A recorded input file; none when empty.
    std::string input;
    // The folder of the screenshots ("final.png"); none when empty.
    std::string output;
    // Variables of the player's environment, "NAME=value" each.
    std::vector<std::string> environment = {};
};

struct RunResult
{
    // The exit status; -1 when the player did not exit on its own.
    int status = -1;
    // Standard output and error joined.
    std::string output;
};

inline RunResult Run(const RunDef& def)
{
    std::string command;
    for (const std::string& variable : def.environment)
    {
        const size_t equals = variable.find('=');
        command += variable.substr(0, equals + 1) + "'" + variable.substr(equals + 1) + "' ";
    }
    command += "XDG_DATA_HOME='" + def.home + "' '" + def.player + "' '" + def.app + "' --frames " +
                          std::to_string(def.frames);
    if (!def.input.empty())
        command += " --input '" + def.input + "'";
    if (!def.output.empty())
        command += " --output '" + def.output + "'";
    command += " 2>&1";
    RunResult result;
    FILE* const pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return result;
    char buffer[4096];
    for (size_t read = fread(buffer, 1, sizeof(buffer), pipe); read > 0; read = fread(buffer, 1, sizeof(buffer), pipe))
        result.output.append(buffer, read);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// The rest of every line of the text that starts with the prefix, in order.
inline std::vector<std::string> LineValues(const std::string& text, const std::string& prefix)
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
}
