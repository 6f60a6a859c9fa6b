#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

// The player run headless for a few frames in a process of its own: the seconds from the moment
// its summary line "Frames: ..." (printed, and flushed, right after the last frame) reaches the
// benchmark to the moment the process has ended. That is the shut-down: the engine's clean-up,
// the scripting runtime's and the process exit. Once with a bundle whose script started and
// joined a thread at start and starts one each frame, once with the same script leaving two
// threads that never end (one asleep, one spinning), once with the game, whose scripts start no
// thread; the goal is that the first two take no more than 0.3 s.
namespace
{
typedef std::chrono::steady_clock Clock;

constexpr int kFrames = 5;

// -1 when the player could not be run or printed no summary line.
double SecondsFromLastFrameToExit(const char* bundle, bool leaveThreads)
{
    int output[2];
    if (pipe(output) != 0)
        return -1.0;
    char home[] = "/tmp/tamso-player-exit-XXXXXX";
    if (mkdtemp(home) == nullptr)
        return -1.0;
    const pid_t child = fork();
    if (child == 0)
    {
        dup2(output[1], STDOUT_FILENO);
        dup2(output[1], STDERR_FILENO);
        close(output[0]);
        close(output[1]);
        setenv("XDG_DATA_HOME", home, 1);
        if (leaveThreads)
            setenv("TAMSO_LEAVE_THREADS", "1", 1);
        const std::string frames = std::to_string(kFrames);
        execl(TAMSO_PLAYER, TAMSO_PLAYER, bundle, "--frames", frames.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(output[1]);
    FILE* const lines = fdopen(output[0], "r");
    Clock::time_point lastFrame;
    bool summary = false;
    char line[4096];
    while (lines != nullptr && std::fgets(line, sizeof(line), lines) != nullptr)
    {
        if (!summary && std::string(line).rfind("Frames: ", 0) == 0)
        {
            lastFrame = Clock::now();
            summary = true;
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    const Clock::time_point ended = Clock::now();
    if (lines != nullptr)
        std::fclose(lines);
    std::system(("rm -rf '" + std::string(home) + "'").c_str());
    if (!summary || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1.0;
    return std::chrono::duration<double>(ended - lastFrame).count();
}

void RunExits(benchmark::State& state, const char* bundle, bool leaveThreads = false)
{
    for (auto _ : state)
    {
        const double seconds = SecondsFromLastFrameToExit(bundle, leaveThreads);
        if (seconds < 0.0)
        {
            state.SkipWithError("the player did not run to its summary");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_PlayerExitAfterScriptThreads(benchmark::State& state)
{
    RunExits(state, TAMSO_SCRIPT_THREAD_APP);
}

void BM_PlayerExitWhileScriptThreadsRun(benchmark::State& state)
{
    RunExits(state, TAMSO_SCRIPT_THREAD_APP, true);
}

void BM_PlayerExitOfTheGame(benchmark::State& state)
{
    RunExits(state, TAMSO_GAME_BUNDLE);
}
}

BENCHMARK(BM_PlayerExitAfterScriptThreads)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PlayerExitWhileScriptThreadsRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PlayerExitOfTheGame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
