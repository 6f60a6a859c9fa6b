#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "Classes/App/AppStartup.h"
#include "Classes/App/PlayerRun.h"
#include "Platform/DeviceInput/DeviceInput.h"
#include "Runtime/BaseClasses/PlayerLoopHooks.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "bench/Support/PlayerProcess.h"
#include "bench/Support/ThreadTime.h"

// The whole player frame, headless, on the scene of Bundle.txt (a ball steered round a circle
// past trigger zones and box walls, one fixed step a frame, the camera off), against the script
// and physics work inside it: the fixed steps, from the first step's start (the physics hook that
// resets interpolation, just before the scripts' FixedUpdate) to the end of the last physics
// step. Both are timed in the same frames of one run of the player; a frame is the time from one
// frame's interpolation hook to the next, so it holds everything the main thread does per turn
// of the run loop: the device input, the application layer, the player loop and the present.
namespace
{
constexpr int kWarmUpFrames = 120;
constexpr int kTimedFrames = 1200;

typedef std::chrono::steady_clock Clock;

struct FrameRecord
{
    PlayerLoopHook resetInterpolations = nullptr;
    PlayerLoopHook fixedUpdate = nullptr;
    PlayerLoopHook interpolate = nullptr;
    Clock::time_point lastFrame;
    double lastFrameThreadSeconds = 0.0;
    Clock::time_point workStart;
    Clock::time_point workEnd;
    int stepsThisFrame = 0;
    int frames = 0;
    std::vector<double> frameSeconds;
    // The main thread's processor time in each frame: what the frame itself spent, without the
    // time other processes held the core.
    std::vector<double> frameThreadSeconds;
    std::vector<double> workSeconds;
    uint64_t firstStep = 0;
    uint64_t firstMessage = 0;
    uint64_t steps = 0;
    uint64_t messages = 0;
};

FrameRecord s_Record;

double Seconds(Clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

void TimedResetInterpolations()
{
    s_Record.workStart = Clock::now();
    s_Record.resetInterpolations();
}

void TimedFixedUpdate()
{
    s_Record.fixedUpdate();
    s_Record.workEnd = Clock::now();
    ++s_Record.stepsThisFrame;
}

void TimedInterpolate()
{
    const Clock::time_point now = Clock::now();
    const double threadNow = ThreadSeconds();
    FrameRecord& record = s_Record;
    const PhysicsManager* const physics = GetPhysicsManagerPtr();
    if (record.frames == kWarmUpFrames && physics != nullptr)
    {
        record.firstStep = physics->GetFixedStepCount();
        record.firstMessage = physics->GetReportMessageCount();
    }
    if (record.frames > kWarmUpFrames)
    {
        record.frameSeconds.push_back(Seconds(now - record.lastFrame));
        record.frameThreadSeconds.push_back(threadNow - record.lastFrameThreadSeconds);
        record.workSeconds.push_back(record.stepsThisFrame > 0 ? Seconds(record.workEnd - record.workStart) : 0.0);
        if (physics != nullptr)
        {
            record.steps = physics->GetFixedStepCount() - record.firstStep;
            record.messages = physics->GetReportMessageCount() - record.firstMessage;
        }
    }
    ++record.frames;
    record.stepsThisFrame = 0;
    record.interpolate();
    record.lastFrame = now;
    record.lastFrameThreadSeconds = threadNow;
}

// Wraps the physics hooks once start-up has filled them; until then it asks again next turn.
void InstallTimers(void*)
{
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    if (hooks.physicsFixedUpdate == nullptr || hooks.physicsInterpolate == nullptr || hooks.physicsResetInterpolations == nullptr)
    {
        DeviceInput::PerformOnMainThread(&InstallTimers, nullptr);
        return;
    }
    s_Record.resetInterpolations = hooks.physicsResetInterpolations;
    s_Record.fixedUpdate = hooks.physicsFixedUpdate;
    s_Record.interpolate = hooks.physicsInterpolate;
    hooks.physicsResetInterpolations = &TimedResetInterpolations;
    hooks.physicsFixedUpdate = &TimedFixedUpdate;
    hooks.physicsInterpolate = &TimedInterpolate;
}

// Room for every timed frame, written once before the run and emptied again: a record that grew
// inside a frame would copy its values there, and one whose room was only reserved would take
// the first write to each new page there; either would show as that frame's own time.
void PrepareTimedRecord(std::vector<double>& values)
{
    values.assign(kTimedFrames, 0.0);
    values.clear();
}

// The value below which the share of the values lies (0.5: the median).
double Quantile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0.0;
    const size_t at = std::min(values.size() - 1, static_cast<size_t>(share * static_cast<double>(values.size())));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
    return values[at];
}

// What one run of the player hands back to the benchmark.
struct FrameFigures
{
    double frame = 0.0;
    double work = 0.0;
    double slow = 0.0;
    double slowest = 0.0;
    double threadFrame = 0.0;
    double threadSlow = 0.0;
    double threadSlowest = 0.0;
    double stepsPerFrame = 0.0;
    double messagesPerStep = 0.0;
};

// In the player's own process: the scene's frames timed.
int RunTimedPlayer(FrameFigures& figures)
{
    const std::filesystem::path home = std::filesystem::temp_directory_path() / "tamso-bench-player-frame";
    std::filesystem::create_directories(home);
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    char name[] = "bench_player_frame";
    char* argv[] = {name, nullptr};
    AppLayerInit();
    InitRuntimeAndCommandLine(1, argv);
    RegisterMonoModules();
    PlayerRunOptions options;
    options.bundleFolder = TAMSO_PLAYER_FRAME_APP;
    options.frames = kWarmUpFrames + kTimedFrames + 1;
    PrepareTimedRecord(s_Record.frameSeconds);
    PrepareTimedRecord(s_Record.frameThreadSeconds);
    PrepareTimedRecord(s_Record.workSeconds);
    DeviceInput::PerformOnMainThread(&InstallTimers, nullptr);
    const int status = RunPlayerApplication(options);
    figures.frame = Quantile(s_Record.frameSeconds, 0.5);
    figures.work = Quantile(s_Record.workSeconds, 0.5);
    figures.slow = Quantile(s_Record.frameSeconds, 0.99);
    figures.slowest = Quantile(s_Record.frameSeconds, 1.0);
    figures.threadFrame = Quantile(s_Record.frameThreadSeconds, 0.5);
    figures.threadSlow = Quantile(s_Record.frameThreadSeconds, 0.99);
    figures.threadSlowest = Quantile(s_Record.frameThreadSeconds, 1.0);
    figures.stepsPerFrame =
        s_Record.frameSeconds.empty() ? 0.0 : static_cast<double>(s_Record.steps) / s_Record.frameSeconds.size();
    figures.messagesPerStep = s_Record.steps > 0 ? static_cast<double>(s_Record.messages) / s_Record.steps : 0.0;
    return status;
}

void BM_PlayerFrameAgainstScriptAndPhysicsWork(benchmark::State& state)
{
    FrameFigures figures;
    for (auto _ : state)
    {
        const PlayerProcessResult<FrameFigures> run = RunInPlayerProcess(&RunTimedPlayer);
        if (!run.ran || run.status != 0)
            state.SkipWithError("the player did not run the scene");
        figures = run.figures;
    }
    const double frame = figures.frame;
    const double work = figures.work;
    state.counters["frame_us"] = frame * 1e6;
    state.counters["work_us"] = work * 1e6;
    state.counters["frame_per_work"] = work > 0.0 ? frame / work : 0.0;
    // A frame of microseconds is stretched by any preemption on a shared machine: the 99th
    // percentile shows the frames' own spread beside the slowest frame.
    state.counters["frame_p99_per_median"] = frame > 0.0 ? figures.slow / frame : 0.0;
    state.counters["frame_max_per_median"] = frame > 0.0 ? figures.slowest / frame : 0.0;
    // The same on the main thread's processor time: the spread of the frames' own work, apart from
    // the waits for the core.
    const double threadFrame = figures.threadFrame;
    state.counters["frame_cpu_us"] = threadFrame * 1e6;
    state.counters["frame_cpu_p99_per_median"] = threadFrame > 0.0 ? figures.threadSlow / threadFrame : 0.0;
    state.counters["frame_cpu_max_per_median"] = threadFrame > 0.0 ? figures.threadSlowest / threadFrame : 0.0;
    state.counters["steps_per_frame"] = figures.stepsPerFrame;
    state.counters["messages_per_step"] = figures.messagesPerStep;
}
BENCHMARK(BM_PlayerFrameAgainstScriptAndPhysicsWork)->Iterations(1)->Unit(benchmark::kMillisecond);
}
