#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Classes/App/AppStartup.h"
#include "Classes/App/PlayerRun.h"
#include "Platform/DeviceInput/DeviceInput.h"
#include "Runtime/BaseClasses/PlayerLoopHooks.h"
#include "bench/Support/PlayerProcess.h"

// The game's whole recorded run (Assets/Play.input) on the built bundle, headless at 640 x 960
// with a screenshot every 30 frames, as `make play` plays it: the milliseconds of a frame, and the
// share of the frames spent in the fixed-update stage (the scripts' FixedUpdate and the physics
// steps, from the first step's interpolation reset to the end of the last physics step) and in the
// Update stage (the scripts' Update and the coroutines after it, between the player loop's
// navigation hook and its first animation hook). A frame is the time from one frame's physics
// interpolation hook to the next, so it holds all the main thread does in a turn of the run loop.
namespace
{
typedef std::chrono::steady_clock Clock;

struct StageTimes
{
    PlayerLoopHook resetInterpolations = nullptr;
    PlayerLoopHook fixedUpdate = nullptr;
    PlayerLoopHook interpolate = nullptr;
    PlayerLoopHook navMeshUpdate = nullptr;
    PlayerLoopHook animatorUpdatePass1 = nullptr;
    Clock::time_point stepsStart;
    Clock::time_point stepsEnd;
    Clock::time_point updateStart;
    Clock::time_point firstFrame;
    Clock::time_point lastFrame;
    bool stepped = false;
    int frames = 0;
    Clock::duration fixedStage{};
    Clock::duration updateStage{};
};

StageTimes s_Times;

void CallOriginal(PlayerLoopHook hook)
{
    if (hook != nullptr)
        hook();
}

void TimedResetInterpolations()
{
    s_Times.stepsStart = Clock::now();
    CallOriginal(s_Times.resetInterpolations);
}

void TimedFixedUpdate()
{
    CallOriginal(s_Times.fixedUpdate);
    s_Times.stepsEnd = Clock::now();
    s_Times.stepped = true;
}

void TimedInterpolate()
{
    const Clock::time_point now = Clock::now();
    StageTimes& times = s_Times;
    if (times.frames == 0)
        times.firstFrame = now;
    else if (times.stepped)
        times.fixedStage += times.stepsEnd - times.stepsStart;
    times.stepped = false;
    times.lastFrame = now;
    ++times.frames;
    CallOriginal(times.interpolate);
}

void TimedNavMeshUpdate()
{
    CallOriginal(s_Times.navMeshUpdate);
    s_Times.updateStart = Clock::now();
}

void TimedAnimatorUpdatePass1()
{
    if (s_Times.frames > 1)
        s_Times.updateStage += Clock::now() - s_Times.updateStart;
    CallOriginal(s_Times.animatorUpdatePass1);
}

// Wraps the hooks once start-up has filled the physics ones; until then it asks again next turn.
void InstallTimers(void*)
{
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    if (hooks.physicsFixedUpdate == nullptr || hooks.physicsInterpolate == nullptr || hooks.physicsResetInterpolations == nullptr)
    {
        DeviceInput::PerformOnMainThread(&InstallTimers, nullptr);
        return;
    }
    s_Times.resetInterpolations = hooks.physicsResetInterpolations;
    s_Times.fixedUpdate = hooks.physicsFixedUpdate;
    s_Times.interpolate = hooks.physicsInterpolate;
    s_Times.navMeshUpdate = hooks.navMeshUpdate;
    s_Times.animatorUpdatePass1 = hooks.animatorUpdatePass1;
    hooks.physicsResetInterpolations = &TimedResetInterpolations;
    hooks.physicsFixedUpdate = &TimedFixedUpdate;
    hooks.physicsInterpolate = &TimedInterpolate;
    hooks.navMeshUpdate = &TimedNavMeshUpdate;
    hooks.animatorUpdatePass1 = &TimedAnimatorUpdatePass1;
}

// The run's frames as scripts/play counts them: the time of its last line and one second more,
// at 30 frames a second.
int RunFrames(const std::string& path)
{
    std::ifstream file(path);
    std::string line;
    double last = 0.0;
    while (std::getline(file, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        double time = 0.0;
        std::string event;
        if (fields >> time >> event)
            last = time;
    }
    return static_cast<int>((last + 1.0) * 30.0);
}

double Seconds(Clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

// In the player's own process: the recorded run played, its stages timed.
int PlayTimedRun(StageTimes& times)
{
    // A fresh installation, as every headless run of the play script is.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tamso-bench-game-run";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "preferences");
    setenv("XDG_DATA_HOME", (folder / "preferences").c_str(), 1);
    char name[] = "bench_game_run";
    char* argv[] = {name, nullptr};
    AppLayerInit();
    InitRuntimeAndCommandLine(1, argv);
    RegisterMonoModules();
    PlayerRunOptions options;
    options.bundleFolder = TAMSO_GAME_BUNDLE;
    options.inputFile = TAMSO_GAME_INPUT;
    options.frames = RunFrames(TAMSO_GAME_INPUT);
    options.screenshotEvery = 30;
    options.outputFolder = (folder / "play-output").c_str();
    DeviceInput::PerformOnMainThread(&InstallTimers, nullptr);
    const int status = RunPlayerApplication(options);
    times = s_Times;
    std::filesystem::remove_all(folder);
    return status;
}

void BM_GameRunAgainstScriptsAndPhysics(benchmark::State& state)
{
    StageTimes times;
    for (auto _ : state)
    {
        const PlayerProcessResult<StageTimes> run = RunInPlayerProcess(&PlayTimedRun);
        if (!run.ran || run.status != 0)
            state.SkipWithError("the player did not play the run");
        times = run.figures;
    }
    const double frames = times.frames > 1 ? times.frames - 1 : 0;
    const double seconds = Seconds(times.lastFrame - times.firstFrame);
    state.counters["frames"] = frames;
    state.counters["ms_per_frame"] = frames > 0 ? seconds * 1000.0 / frames : 0.0;
    state.counters["fixed_share"] = seconds > 0.0 ? Seconds(times.fixedStage) / seconds : 0.0;
    state.counters["update_share"] = seconds > 0.0 ? Seconds(times.updateStage) / seconds : 0.0;
    state.counters["scripts_physics_share"] = seconds > 0.0 ? Seconds(times.fixedStage + times.updateStage) / seconds : 0.0;
}
BENCHMARK(BM_GameRunAgainstScriptsAndPhysics)->Iterations(1)->Unit(benchmark::kMillisecond);
}
