#include "Classes/App/PlayerRun.h"


#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "Classes/Display/DisplayManager.h"
#include "Classes/App/FrameDriver.h"
#include "Classes/Base/FrameState.h"
#include "Classes/Display/GLESHelper.h"
#include "Classes/App/PlayerAppServices.h"
#include "Classes/Display/ScreenshotWriter.h"
#include "Classes/App/TamsoAppController.h"
#include "Classes/Web/iPhoneWWWTransport.h"
#include "Platform/Application/Application.h"
#include "Platform/AudioKit/PlatformAudio.h"
#include "Platform/Application/RunLoop.h"
#include "Platform/Media/MainQueue.h"
#include "Platform/Application/WindowEvents.h"
#include "Platform/CrashReports/CrashReporter.h"
#include "Platform/DeviceInput/DeviceInput.h"
#include "Platform/DeviceInput/SDLInput.h"
#include "Platform/Display/SDLWindowPresenter.h"
#include "Platform/Network/ConnectionService.h"
#include "Runtime/BaseClasses/ModuleInterfaces.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Files/File.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Files/SystemFolders.h"
#include "Runtime/Loading/Services/CrashReports.h"
#include "Runtime/Loading/LevelState.h"
#include "Runtime/Loading/PreloadManager.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Threads/TimeSinceStartup.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"
#include "Runtime/Utilities/Word.h"

const char* const kPlayerUsage =
    "usage: tamso-player [bundle folder] [--frames N] [--input FILE] [--screenshot-every N] [--output DIR] [--audio-output FILE]"
    " [--window [--unpaced]]\n";

namespace
{
// The device screen: 320 x 480 points at scale 2.
constexpr float kScreenPointWidth = 320.0f;
constexpr float kScreenPointHeight = 480.0f;
constexpr float kScreenScale = 2.0f;

const RunLoop* s_Clock = nullptr;

// The player runs once per process: the engine's clean-up at its end cannot be undone.
bool s_PlayerHasRun = false;

// Headless, game time follows the run loop's virtual clock.
double RunLoopTime()
{
    return s_Clock->Now();
}

// The engine's and the media players' real time on the headless run loop's virtual clock.
class RunLoopRealtime final : public IMediaClock
{
public:
    double GetRealtime() override { return RunLoopTime(); }
};

constinit RunLoopRealtime s_RunLoopRealtime;

// The audio kit's devices: SDL2 audio in a window; headless, a WAV file mixed on the run loop's
// virtual clock, or no device at all.
AudioKit::PlatformAudio PlatformAudioFor(const PlayerRunOptions& options)
{
    AudioKit::PlatformAudio audio;
    if (options.window)
    {
        audio.output = AudioKit::kPlatformOutputSDL;
        audio.record = AudioKit::kPlatformRecordSDL;
    }
    else if (!options.audioOutput.empty())
    {
        audio.output = AudioKit::kPlatformOutputWavFile;
        std::snprintf(audio.outputPath, sizeof(audio.outputPath), "%s", options.audioOutput.c_str());
        audio.clock = [](void*) { return s_Clock->Now(); };
    }
    return audio;
}

// The engine changes its current folder to the data folder: paths from the command line are
// made absolute against the folder the player was started in.
EngineString AbsolutePathOf(const char* path)
{
    return EngineString(std::filesystem::absolute(path).lexically_normal().string().c_str());
}

bool ParseCount(const char* text, int& value)
{
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || parsed < 0 || parsed > 0x7fffffff)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

// The player's controller: counts the display-link frames, asks for the screenshots, ends the
// run after the asked frames and leaves the summary, also when the scripts quit.
class PlayerAppController : public TamsoAppController
{
public:
    explicit PlayerAppController(const PlayerRunOptions& options) : m_Options(options) {}

    void PreStartTamso() override
    {
        GLLayer* const layer = GetTamsoView()->GetGLLayer();
        layer->AddFrameSink(&m_Screenshots);
        if (m_Window.IsOpen())
        {
            layer->SetPresenter(&m_Window);
            layer->AddFrameSink(&m_Window);
        }
    }

    int WillQuit() override { return WriteSummary() ? 0 : 1; }

    void RepaintDisplayLink() override
    {
        if (IsAppResigned())
            return;
        const int frame = m_Frames + 1;
        RequestScreenshot(frame);
        if (m_FirstFrameTime < 0.0)
            m_FirstFrameTime = GetTimeSinceStartup();
        const bool screenshotAsked = m_Screenshots.IsRequested();
        if (!m_Options.window || m_Options.unpaced)
            FinishBackgroundLoads();
        TamsoAppController::RepaintDisplayLink();
        if (screenshotAsked && !m_Screenshots.IsRequested() && !m_Screenshots.LastWriteSucceeded())
            m_OutputFailed = true;
        m_Frames = frame;
        m_LastFrameTime = GetTimeSinceStartup();
        if (frame == m_Options.frames)
            Application::GetShared()->Terminate();
    }

    void WillTerminate(Application& application) override
    {
        if (!WriteSummary())
            application.SetExitStatus(1);
        TamsoAppController::WillTerminate(application);
    }

    // Before the first GL context: the window brings the application's GL display up on its
    // window system when it can draw into the window.
    bool OpenWindow()
    {
        WindowPresenterDef def;
        def.title = "Tamso";
        def.width = static_cast<int>(kScreenPointWidth);
        def.height = static_cast<int>(kScreenPointHeight);
        def.display = &GetAppGLDisplay();
        return m_Window.Open(def);
    }

private:
    // On the virtual clock a background level load would take as many frames as the machine
    // needs real time for it: it finishes before the next frame instead, so that a recorded run
    // plays the same on every machine. A load its script holds back is left to wait.
    static void FinishBackgroundLoads()
    {
        PreloadManager* const preload = GetPreloadManagerPtr();
        if (preload != nullptr && preload->IsLoadingOrQueued() && !preload->IsWaitingForSceneActivation())
            preload->CompleteAllOperations();
    }

    void RequestScreenshot(int frame)
    {
        if (m_Options.outputFolder.empty())
            return;
        char name[32];
        if (frame == m_Options.frames)
            std::snprintf(name, sizeof(name), "final.png");
        else if (m_Options.screenshotEvery > 0 && frame % m_Options.screenshotEvery == 0)
            std::snprintf(name, sizeof(name), "frame%05d.png", frame);
        else
            return;
        m_Screenshots.Request(AppendPathName(m_Options.outputFolder, name).c_str());
    }

    // Prints the summary and writes it to the output folder; false when it or a screenshot could
    // not be written.
    bool WriteSummary()
    {
        if (m_SummaryWritten)
            return !m_OutputFailed;
        m_SummaryWritten = true;
        if (const int failedLoads = GetLevelState().failedLoadCount; failedLoads > 0)
        {
            ErrorString(FormatString("%d level load%s failed during the run", failedLoads, failedLoads == 1 ? "" : "s").c_str());
            m_OutputFailed = true;
        }
        const double seconds = m_Frames > 0 ? m_LastFrameTime - m_FirstFrameTime : 0.0;
        const double millisecondsPerFrame = m_Frames > 0 ? seconds * 1000.0 / m_Frames : 0.0;
        if (m_Screenshots.IsRequested())
        {
            ErrorString("The last screenshot asked for was not written: no frame was presented after it");
            m_OutputFailed = true;
        }
        const TimeManager* const time = GetTimeManagerPtr();
        const double gameTime = time != nullptr ? time->GetCurTime() : 0.0;
        const int timeFrames = time != nullptr ? time->GetFrameCount() : 0;
        const PhysicsManager* const physics = GetPhysicsManagerPtr();
        const unsigned long long physicsSteps = physics != nullptr ? physics->GetFixedStepCount() : 0;
        const unsigned long long physicsMessages = physics != nullptr ? physics->GetReportMessageCount() : 0;
        const ITerrainManager* const terrain = Seams::Get<ITerrainManager>();
        const unsigned long long detailMeshes = terrain != nullptr ? terrain->GetDetailMeshBuildCount() : 0;
        PrintConsole("Frames: %d in %.3f s (%.3f ms per frame); game time %.4f s, %d time-manager frames\n", m_Frames,
                     seconds, millisecondsPerFrame, gameTime, timeFrames);
        PrintConsole("Physics: %llu fixed steps, %llu collision and trigger messages\n", physicsSteps, physicsMessages);
        PrintConsole("Terrain: %llu detail meshes built\n", detailMeshes);
        if (m_Options.outputFolder.empty())
            return !m_OutputFailed;
        char summary[384];
        const int length = std::snprintf(summary, sizeof(summary),
                                         "frames %d\nseconds %.3f\nmilliseconds per frame %.3f\ngame time %.4f\n"
                                         "physics steps %llu, collision and trigger messages %llu\n"
                                         "detail meshes built %llu\n",
                                         m_Frames, seconds, millisecondsPerFrame, gameTime, physicsSteps, physicsMessages,
                                         detailMeshes);
        const EngineString path = AppendPathName(m_Options.outputFolder, "summary.txt");
        if (!WriteBytesToFile(summary, static_cast<size_t>(length), path))
        {
            ErrorString(("The summary could not be written to " + path).c_str());
            m_OutputFailed = true;
        }
        return !m_OutputFailed;
    }

    const PlayerRunOptions& m_Options;
    ScreenshotWriter m_Screenshots;
    SDLWindowPresenter m_Window;
    int m_Frames = 0;
    double m_FirstFrameTime = -1.0;
    double m_LastFrameTime = 0.0;
    bool m_SummaryWritten = false;
    bool m_OutputFailed = false;
};
}

bool ParsePlayerRunOptions(int argc, const char* const* argv, PlayerRunOptions& options)
{
    for (int i = 1; i < argc; ++i)
    {
        const char* const argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argument, "--window") == 0)
            options.window = true;
        else if (std::strcmp(argument, "--unpaced") == 0)
            options.unpaced = true;
        else if (std::strcmp(argument, "--frames") == 0 && hasValue)
        {
            if (!ParseCount(argv[++i], options.frames) || options.frames == 0)
            {
                PrintConsole("--frames needs a count of at least 1, not '%s'\n", argv[i]);
                return false;
            }
        }
        else if (std::strcmp(argument, "--screenshot-every") == 0 && hasValue)
        {
            if (!ParseCount(argv[++i], options.screenshotEvery))
            {
                PrintConsole("--screenshot-every needs a count, not '%s'\n", argv[i]);
                return false;
            }
        }
        else if (std::strcmp(argument, "--input") == 0 && hasValue)
            options.inputFile = AbsolutePathOf(argv[++i]);
        else if (std::strcmp(argument, "--output") == 0 && hasValue)
            options.outputFolder = AbsolutePathOf(argv[++i]);
        else if (std::strcmp(argument, "--audio-output") == 0 && hasValue)
            options.audioOutput = AbsolutePathOf(argv[++i]);
        else if (argument[0] != '-' && options.bundleFolder.empty())
            options.bundleFolder = AbsolutePathOf(argument);
        else
        {
            PrintConsole("unknown or incomplete argument '%s'\n", argument);
            return false;
        }
    }
    if (options.unpaced && !options.window)
    {
        PrintConsole("--unpaced needs --window\n");
        return false;
    }
    return true;
}

int RunPlayerApplication(const PlayerRunOptions& options)
{
    // The engine reads the bundle from an absolute path, as the system gives it to applications.
    if (!options.bundleFolder.empty())
        SetBundlePath(options.bundleFolder);
    if (!options.outputFolder.empty() && !CreateDirectoryRecursive(options.outputFolder))
    {
        ErrorString(("The output folder " + options.outputFolder + " could not be made").c_str());
        return 1;
    }
    RecordedInput recording;
    if (!options.inputFile.empty() && !LoadInputRecording(options.inputFile.c_str(), recording))
        return 1;
    if (s_PlayerHasRun)
    {
        ErrorString("The player has already run in this process: it runs once per process, as its clean-up cannot be undone");
        return 1;
    }
    s_PlayerHasRun = true;

    // Headless, and in an unpaced window, frames come one after the other on the virtual clock.
    const bool realTime = options.window && !options.unpaced;
    RunLoop runLoop(realTime ? kRunLoopRealTime : kRunLoopVirtualTime);
    Application application(runLoop);
    application.SetURLOpening(options.window ? kOpenURLsWithDesktop : kRecordOpenedURLs);
    ConnectionService connections(runLoop);
    ConnectionService::SetShared(&connections);
    const iPhoneWWWTransport downloads;
    InstallCrashReporter(GetCrashReportFolder().c_str());
    s_Clock = &runLoop;
    if (!realTime)
    {
        Seams::Set<IRealtimeClock>(&s_RunLoopRealtime);
        Seams::Set<IMediaClock>(&s_RunLoopRealtime);
    }
    AudioKit::SetPlatformAudio(PlatformAudioFor(options));
    ScreenList::ResetWithMainScreen(kScreenPointWidth, kScreenPointHeight, kScreenScale);
    PlayerAppServices services;
    SetAppEngineServices(&services);
    PlayerAppController controller(options);

    SDLInput windowInput;
    WindowEvents windowEvents(application);
    if (options.window)
    {
        if (!controller.OpenWindow())
            return 1;
        windowInput.Open();
        windowEvents.SetInputHandler(
            [&windowInput](const SDL_Event& event, double time) { return windowInput.HandleEvent(event, time); });
        runLoop.AddObserver([&windowEvents](double now) { windowEvents.Poll(now); });
    }
    DeviceInput::SetRecording(recording);
    runLoop.AddObserver([](double now) { DeviceInput::AdvanceTo(now); });
    // Media completions, observations and camera frames reach the main thread once a turn.
    runLoop.AddObserver([](double) { MediaMainQueue::Get().Drain(); });
    const int status = application.Run(controller);
    Seams::Set<IRealtimeClock>(nullptr);
    Seams::Set<IMediaClock>(nullptr);
    AudioKit::SetPlatformAudio(AudioKit::PlatformAudio());
    SetAppEngineServices(nullptr);
    UninstallCrashReporter();
    ConnectionService::SetShared(nullptr);
    s_Clock = nullptr;
    return status;
}
