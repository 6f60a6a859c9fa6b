#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <vector>

#include "Classes/App/AppStartup.h"
#include "Classes/App/PlayerRun.h"
#include "Platform/DeviceInput/DeviceInput.h"
#include "Platform/GLContext/GLES2Api.h"
#include "Runtime/BaseClasses/PlayerLoopHooks.h"
#include "bench/Support/PlayerProcess.h"

// The game's menu as the player shows it in an unpaced window against the same frames headless,
// each side in a player process of its own (the player runs once per process), one after the
// other in the same run. A third side runs headless and finishes each frame's rendering before
// the next frame, as showing every frame needs: it parts what showing each frame costs the
// renderer from what the present adds. Each side gives three figures over the same timed frames:
// - the median frame, from one frame's interpolation hook to the next (what the player's own
//   frame time shows);
// - the rendered frame: the wall time of the timed frames with the rendering of the frames
//   before them and of their own finished, over their count. Mesa's rasterizer runs behind the
//   main thread while nothing waits for the frames, so a headless frame alone leaves out the
//   drawing it queued;
// - the processor time of the whole process (every rasterizer thread too) over the same frames,
//   per frame: the frame's cost apart from the waits for cores the machine's other work holds.
// The window side needs an X display (run under Xvfb); it is skipped without one.
namespace
{
constexpr int kWarmUpFrames = 300;
constexpr int kTimedFrames = 600;

typedef std::chrono::steady_clock Clock;

enum PlayerSide
{
    kSideHeadless,
    kSideHeadlessEachFrameFinished,
    kSideWindow
};

// What the side's process is to run, and what it hands back.
struct SideFigures
{
    PlayerSide side = kSideHeadless;
    double medianFrameSeconds = 0.0;
    double renderedFrameSeconds = 0.0;
    double processorSecondsPerFrame = 0.0;
    int timedFrames = 0;
};

struct FrameRecord
{
    PlayerLoopHook interpolate = nullptr;
    int frames = 0;
    Clock::time_point lastFrame;
    Clock::time_point timedStart;
    double timedStartProcessor = 0.0;
    std::vector<double> frameSeconds;
    bool finishEachFrame = false;
    SideFigures* figures = nullptr;
};

FrameRecord s_Record;

double ProcessSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double Seconds(Clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The figures are taken as soon as the last timed frame ends: the frames after it and the
// player's clean-up are not timed.
void TakeFigures(const Clock::time_point now)
{
    FrameRecord& record = s_Record;
    SideFigures& figures = *record.figures;
    figures.timedFrames = static_cast<int>(record.frameSeconds.size());
    figures.medianFrameSeconds = Median(record.frameSeconds);
    figures.renderedFrameSeconds = Seconds(now - record.timedStart) / figures.timedFrames;
    figures.processorSecondsPerFrame = (ProcessSeconds() - record.timedStartProcessor) / figures.timedFrames;
}

void TimedInterpolate()
{
    FrameRecord& record = s_Record;
    const bool firstTimed = record.frames == kWarmUpFrames;
    const bool lastTimed = record.frames == kWarmUpFrames + kTimedFrames;
    // At the timed frames' ends the rendering queued so far is finished: they start with nothing
    // owed and end with their own drawing done.
    if (record.finishEachFrame || firstTimed || lastTimed)
        GetGLES2Api().Finish();
    const Clock::time_point now = Clock::now();
    if (record.frames > kWarmUpFrames && record.frames <= kWarmUpFrames + kTimedFrames)
        record.frameSeconds.push_back(Seconds(now - record.lastFrame));
    if (firstTimed)
    {
        record.timedStart = now;
        record.timedStartProcessor = ProcessSeconds();
    }
    else if (lastTimed)
        TakeFigures(now);
    ++record.frames;
    record.interpolate();
    record.lastFrame = now;
}

// Wraps the interpolation hook once start-up has filled it; until then it asks again next turn.
void InstallTimer(void*)
{
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    if (hooks.physicsInterpolate == nullptr)
    {
        DeviceInput::PerformOnMainThread(&InstallTimer, nullptr);
        return;
    }
    s_Record.interpolate = hooks.physicsInterpolate;
    hooks.physicsInterpolate = &TimedInterpolate;
}

// In the side's own process: a fresh installation of the game, the player's frames timed.
int RunSide(SideFigures& figures)
{
    const std::filesystem::path home = std::filesystem::temp_directory_path() / "tamso-bench-player-window";
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    char name[] = "bench_player_window";
    char* argv[] = {name, nullptr};
    AppLayerInit();
    InitRuntimeAndCommandLine(1, argv);
    RegisterMonoModules();
    PlayerRunOptions options;
    options.bundleFolder = TAMSO_GAME_BUNDLE;
    options.frames = kWarmUpFrames + kTimedFrames + 60;
    options.window = figures.side == kSideWindow;
    options.unpaced = options.window;
    s_Record.finishEachFrame = figures.side == kSideHeadlessEachFrameFinished;
    s_Record.figures = &figures;
    DeviceInput::PerformOnMainThread(&InstallTimer, nullptr);
    return RunPlayerApplication(options);
}

// False when the side's process did not run to its last timed frame.
bool MeasureSide(PlayerSide side, SideFigures& figures)
{
    SideFigures start;
    start.side = side;
    const PlayerProcessResult<SideFigures> run = RunInPlayerProcess(&RunSide, start);
    figures = run.figures;
    return run.ran && figures.timedFrames > 0;
}

void BM_WindowFrameAgainstHeadlessFrame(benchmark::State& state)
{
    const char* const display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0')
    {
        state.SkipWithError("the window side needs an X display: run under Xvfb");
        return;
    }
    SideFigures headless, finished, window;
    for (auto _ : state)
    {
        if (!MeasureSide(kSideHeadless, headless) || !MeasureSide(kSideHeadlessEachFrameFinished, finished))
            state.SkipWithError("the headless player did not run its frames");
        else if (!MeasureSide(kSideWindow, window))
            state.SkipWithError("the player did not run its frames in a window");
    }
    state.counters["headless_frame_us"] = headless.medianFrameSeconds * 1e6;
    state.counters["window_frame_us"] = window.medianFrameSeconds * 1e6;
    state.counters["window_per_headless"] =
        headless.medianFrameSeconds > 0.0 ? window.medianFrameSeconds / headless.medianFrameSeconds : 0.0;
    state.counters["headless_rendered_us"] = headless.renderedFrameSeconds * 1e6;
    state.counters["window_rendered_us"] = window.renderedFrameSeconds * 1e6;
    state.counters["window_per_headless_rendered"] =
        headless.renderedFrameSeconds > 0.0 ? window.renderedFrameSeconds / headless.renderedFrameSeconds : 0.0;
    state.counters["headless_cpu_us"] = headless.processorSecondsPerFrame * 1e6;
    state.counters["window_cpu_us"] = window.processorSecondsPerFrame * 1e6;
    state.counters["window_per_headless_cpu"] =
        headless.processorSecondsPerFrame > 0.0 ? window.processorSecondsPerFrame / headless.processorSecondsPerFrame : 0.0;
    state.counters["finished_frame_us"] = finished.medianFrameSeconds * 1e6;
    state.counters["finished_cpu_us"] = finished.processorSecondsPerFrame * 1e6;
    state.counters["window_per_finished"] =
        finished.medianFrameSeconds > 0.0 ? window.medianFrameSeconds / finished.medianFrameSeconds : 0.0;
    state.counters["window_per_finished_cpu"] =
        finished.processorSecondsPerFrame > 0.0 ? window.processorSecondsPerFrame / finished.processorSecondsPerFrame : 0.0;
}
BENCHMARK(BM_WindowFrameAgainstHeadlessFrame)->Iterations(1)->Unit(benchmark::kMillisecond);
}
