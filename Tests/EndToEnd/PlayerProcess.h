#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <thread>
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
    // A screenshot every that many frames besides the last one ("frame%05d.png"); none for 0.
    int screenshotEvery = 0;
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

// The shell command that runs the player of the definition with its environment.
inline std::string PlayerCommand(const RunDef& def)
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
    if (def.screenshotEvery > 0)
        command += " --screenshot-every " + std::to_string(def.screenshotEvery);
    return command;
}

inline RunResult Run(const RunDef& def)
{
    const std::string command = PlayerCommand(def) + " 2>&1";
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

// A player started beside others: its process and the file its output goes to.
struct StartedPlayer
{
    pid_t pid = -1;
    std::string outputFile;
};

// Starts the player of the definition without waiting for it, its output going to the file. The
// command is made before the fork and the child only calls exec, so that threads of the caller
// may start players side by side: another thread may hold the allocator's lock at the fork.
inline StartedPlayer Start(const RunDef& def, const std::string& outputFile)
{
    StartedPlayer started;
    started.outputFile = outputFile;
    const std::string command = "exec env " + PlayerCommand(def) + " > '" + outputFile + "' 2>&1";
    const pid_t pid = fork();
    if (pid == 0)
    {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    started.pid = pid;
    return started;
}

// What the started player wrote so far.
inline std::string OutputSoFar(const StartedPlayer& player)
{
    std::ifstream file(player.outputFile, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Waits for the started player to exit, at most the limit; a player still running then is killed
// and reported with status -1.
inline RunResult Wait(StartedPlayer& player, std::chrono::milliseconds limit)
{
    RunResult result;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (player.pid > 0)
    {
        const pid_t done = waitpid(player.pid, &status, WNOHANG);
        if (done == player.pid)
        {
            result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            player.pid = -1;
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline)
        {
            kill(player.pid, SIGKILL);
            waitpid(player.pid, &status, 0);
            player.pid = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    result.output = OutputSoFar(player);
    return result;
}

// Polls the started player's output until it holds the text, at most the limit; whether it did.
inline bool WaitForOutput(const StartedPlayer& player, const std::string& text, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (OutputSoFar(player).find(text) == std::string::npos)
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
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
