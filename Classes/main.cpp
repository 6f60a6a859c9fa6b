/*
 * Runs the player from the command line: arguments are read, the runtime is set up, the bundle is
 * started, frames are stepped up to the limit and a timing line is printed. The exit code is 2 for
 * bad arguments, 1 when startup fails and 0 after a run.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Runtime/Files/SystemFolders.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerStartup.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Threads/TimeSinceStartup.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Utilities/Log.h"

// Until the application controller drives it: the player starts from the bundle folder (the
// executable's folder, or the first argument) and runs a fixed number of frames headless
// ("--frames N", default 120), then prints a frame summary and quits.
namespace
{
constexpr int kDefaultFrameCount = 120;

struct PlayerArguments
{
    const char* bundleFolder = nullptr;
    int frameCount = kDefaultFrameCount;
};

// "data --frames 5" gives the folder "data" and 5 frames. A second folder, an unknown option or a
// closing "--frames" without its number is refused, and so is a negative count. Text that is no
// number reads as 0, which steps no frames.
bool ParseArguments(int argc, char** argv, PlayerArguments& arguments)
{
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc)
            arguments.frameCount = std::atoi(argv[++i]);
        else if (argv[i][0] != '-' && arguments.bundleFolder == nullptr)
            arguments.bundleFolder = argv[i];
        else
            return false;
    }
    return arguments.frameCount >= 0;
}
}

int main(int argc, char** argv)
{
    PlayerArguments arguments;
    if (!ParseArguments(argc, argv, arguments))
    {
        std::fprintf(stderr, "usage: tamso-player [bundle folder] [--frames N]\n");
        return 2;
    }
    PlayerInitRuntime();
    SetCommandLineArguments(argc, argv);
    // Must come before PlayerStartup, which is given the bundle path.
    if (arguments.bundleFolder != nullptr)
        SetBundlePath(arguments.bundleFolder);

    if (!PlayerStartup(GetBundlePath()))
    {
        PlayerStaticCleanup();
        return 1;
    }

    const double start = GetTimeSinceStartup();
    int frames = 0;
    bool running = true;
    while (running && frames < arguments.frameCount)
    {
        // The frame that reports the end still counts.
        running = PlayerStepFrame();
        ++frames;
    }
    const double seconds = GetTimeSinceStartup() - start;
    const TimeManager& time = GetTimeManager();
    // 120 frames in 2.4 s print as 20 ms per frame; with no frames the average is 0 instead of a
    // division by zero.
    PrintConsole("Frames: %d in %.3f s (%.3f ms per frame); game time %.4f s, %d time-manager frames\n", frames,
                 seconds, frames > 0 ? seconds * 1000.0 / frames : 0.0, time.GetCurTime(), time.GetFrameCount());

    PlayerShutdown();
    return 0;
}
