#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Platform/CrashReports/CrashReportFormat.h"
#include "Runtime/Files/TemporaryFolder.h"
#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Runtime/Graphics/Image/ImageDecodeTarget.h"
#include "Runtime/Graphics/Image/ImageDecoding.h"
#include "Support/SanitizedBuild.h"

namespace
{
// A program run as the user would run it, from a working folder, with the preferences in a home
// folder of the test's own.
struct ProcessLaunch
{
    std::vector<std::string> command;   // the program first
    std::string home;
    std::string folder;                 // empty: the test's own working folder
    std::vector<std::string> environment = {};
};

// One run of a program with its standard output and error joined.
class PlayerProcess
{
public:
    // The player with the arguments.
    PlayerProcess(const std::vector<std::string>& arguments, const std::string& home)
        : PlayerProcess(ProcessLaunch{PlayerCommand(arguments), home, ""})
    {
    }

    explicit PlayerProcess(const ProcessLaunch& launch)
    {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0)
            return;
        m_Pid = fork();
        if (m_Pid == 0)
        {
            dup2(pipeEnds[1], STDOUT_FILENO);
            dup2(pipeEnds[1], STDERR_FILENO);
            close(pipeEnds[0]);
            close(pipeEnds[1]);
            setenv("XDG_DATA_HOME", launch.home.c_str(), 1);
            for (const std::string& variable : launch.environment)
                putenv(const_cast<char*>(variable.c_str()));
            if (!launch.folder.empty() && chdir(launch.folder.c_str()) != 0)
                _exit(126);
            std::vector<char*> argv;
            for (const std::string& argument : launch.command)
                argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(pipeEnds[1]);
        m_Output = pipeEnds[0];
    }
    ~PlayerProcess()
    {
        if (m_Output >= 0)
            close(m_Output);
        if (m_Pid > 0 && !m_Waited)
        {
            kill(m_Pid, SIGKILL);
            waitpid(m_Pid, nullptr, 0);
        }
    }
    PlayerProcess(const PlayerProcess&) = delete;
    PlayerProcess& operator=(const PlayerProcess&) = delete;

    // Reads until the text has appeared or the output ends; whether it appeared.
    bool ReadUntil(const std::string& text)
    {
        while (m_Text.find(text) == std::string::npos)
        {
            if (!ReadMore())
                return false;
        }
        return true;
    }

    void Signal(int signal) const { kill(m_Pid, signal); }
    pid_t GetPid() const { return m_Pid; }

    // Reads the rest of the output; the exit status, -1 when the player did not exit normally.
    // A player still running after the time limit is killed: a run that hangs fails the test.
    int Wait(int seconds = 120)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (WaitForOutput(deadline) && ReadMore())
        {
        }
        if (std::chrono::steady_clock::now() >= deadline)
        {
            kill(m_Pid, SIGKILL);
            m_Text += "\n[killed after " + std::to_string(seconds) + " s]\n";
        }
        waitpid(m_Pid, &m_Status, 0);
        m_Waited = true;
        return WIFEXITED(m_Status) ? WEXITSTATUS(m_Status) : -1;
    }
    // After Wait: the signal that ended the player, 0 when it exited.
    int GetEndingSignal() const { return WIFSIGNALED(m_Status) ? WTERMSIG(m_Status) : 0; }

    const std::string& Text() const { return m_Text; }

private:
    static std::vector<std::string> PlayerCommand(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> command{TAMSO_PLAYER};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return command;
    }

    bool WaitForOutput(std::chrono::steady_clock::time_point deadline) const
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd output{m_Output, POLLIN, 0};
        return poll(&output, 1, static_cast<int>(left.count())) > 0;
    }

    bool ReadMore()
    {
        char buffer[4096];
        const ssize_t count = read(m_Output, buffer, sizeof(buffer));
        if (count <= 0)
            return false;
        m_Text.append(buffer, static_cast<size_t>(count));
        return true;
    }

    pid_t m_Pid = -1;
    int m_Output = -1;
    int m_Status = 0;
    bool m_Waited = false;
    std::string m_Text;
};

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The width and height of a PNG file from its header, 0 x 0 for anything else.
std::pair<uint32_t, uint32_t> PNGSize(const std::string& path)
{
    const std::string bytes = ReadFile(path);
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0)
        return {0, 0};
    auto word = [&bytes](size_t at) {
        return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
               uint32_t(uint8_t(bytes[at + 2])) << 8 | uint32_t(uint8_t(bytes[at + 3]));
    };
    return {word(16), word(20)};
}

// Decodes a PNG file into pixels of A, R, G, B bytes; false when it cannot be read.
bool DecodePNGFile(const std::string& path, ImageBuffer& image)
{
    const std::string bytes = ReadFile(path);
    ImageBufferDecodeTarget target(image);
    return DecodePNGIntoImage(target, bytes.data(), bytes.size());
}

// The share of the small image's pixels whose colour is within the tolerance of the 2 x 2 block
// of the large image (twice its size) they cover.
double ShareMatchingHalfSize(const ImageBuffer& small, const ImageBuffer& large, int tolerance)
{
    int matching = 0;
    for (int y = 0; y < small.GetHeight(); ++y)
    {
        for (int x = 0; x < small.GetWidth(); ++x)
        {
            const uint8_t* const pixel = small.GetRowPtr(y) + x * 4;
            bool close = true;
            for (int channel = 1; channel < 4; ++channel)
            {
                int block = 0;
                for (int dy = 0; dy < 2; ++dy)
                {
                    for (int dx = 0; dx < 2; ++dx)
                        block += large.GetRowPtr(2 * y + dy)[(2 * x + dx) * 4 + channel];
                }
                close = close && std::abs(pixel[channel] - block / 4) <= tolerance;
            }
            matching += close ? 1 : 0;
        }
    }
    return static_cast<double>(matching) / (small.GetWidth() * small.GetHeight());
}

// The lines appear in the output in this order.
void ExpectInOrder(const std::string& text, const std::vector<std::string>& lines)
{
    size_t at = 0;
    for (const std::string& line : lines)
    {
        const size_t found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << text;
        at = found + line.size();
    }
}

class PlayerRun : public testing::Test
{
protected:
    PlayerProcess* Start(const std::vector<std::string>& arguments)
    {
        m_Process = std::make_unique<PlayerProcess>(arguments, m_Folder / "home");
        return m_Process.get();
    }

    // The player on the built bundle as xvfb-run's command on a virtual screen of that size,
    // found in PATH by env, which also lets SDL choose its video driver as on a desktop.
    ProcessLaunch UnderAnXServer(const std::string& screen, const std::vector<std::string>& arguments) const
    {
        std::vector<std::string> command{"/usr/bin/env", "-u", "SDL_VIDEODRIVER", "xvfb-run", "--auto-servernum",
                                         "--server-args=-screen 0 " + screen, TAMSO_PLAYER, TAMSO_BUNDLE_FOLDER};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return ProcessLaunch{command, m_Folder / "home", ""};
    }

    TemporaryFolder m_Folder;
    std::unique_ptr<PlayerProcess> m_Process;
};

TEST_F(PlayerRun, HeadlessRunStartsLikeTheDeviceRunsItsFramesAndLeavesScreenshotsAndASummary)
{
    const std::string output = m_Folder / "play-output";
    PlayerProcess& player =
        *Start({TAMSO_BUNDLE_FOLDER, "--frames", "12", "--screenshot-every", "5", "--output", output});
    EXPECT_EQ(player.Wait(), 0) << player.Text();
    ExpectInOrder(player.Text(), {"-> registered mono modules 0x", "-> applicationDidFinishLaunching()",
                                  "-> applicationDidBecomeActive()", "Mono path[0] = '", "Initialize engine version: ",
                                  "Frames: 12 in ", "-> applicationWillTerminate()"});
    EXPECT_EQ(player.Text().find("intialization failed"), std::string::npos) << player.Text();
    // The scripting runtime's shutdown leaves no thread behind to wait for.
    EXPECT_EQ(player.Text().find("Waiting on threads to park"), std::string::npos) << player.Text();

    for (const char* screenshot : {"frame00005.png", "frame00010.png", "final.png"})
        EXPECT_EQ(PNGSize(output + "/" + screenshot), std::make_pair(640u, 960u)) << screenshot;
    EXPECT_FALSE(std::filesystem::exists(output + "/frame00012.png"));
    const std::string summary = ReadFile(output + "/summary.txt");
    EXPECT_EQ(summary.rfind("frames 12\nseconds ", 0), 0u) << summary;
    EXPECT_NE(summary.find("\nmilliseconds per frame "), std::string::npos) << summary;
}

// The window mode as a desktop runs it, here on a virtual X server: the frames are drawn into the
// window, and the screenshot the player takes of the window shows the frame of a headless run.
TEST_F(PlayerRun, WindowModeUnderAnXServerShowsTheFrameInTheWindow)
{
    const std::string headless = m_Folder / "headless";
    PlayerProcess& reference = *Start({TAMSO_BUNDLE_FOLDER, "--frames", "20", "--output", headless});
    ASSERT_EQ(reference.Wait(), 0) << reference.Text();

    const std::string windowed = m_Folder / "window";
    PlayerProcess window(UnderAnXServer("640x480x24", {"--window", "--frames", "20", "--output", windowed}));
    ASSERT_EQ(window.Wait(), 0) << window.Text();
    ExpectInOrder(window.Text(), {"-> applicationDidBecomeActive()", "Frames: 20 in ", "-> applicationWillTerminate()"});
    EXPECT_EQ(window.Text().find("X Error"), std::string::npos) << window.Text();
    EXPECT_EQ(window.Text().find("read back instead"), std::string::npos) << window.Text();

    // The screenshot is of the window, 320 x 480 points at one pixel each, not of the drawable.
    ImageBuffer shown, frame;
    ASSERT_TRUE(DecodePNGFile(windowed + "/final.png", shown));
    ASSERT_TRUE(DecodePNGFile(headless + "/final.png", frame));
    ASSERT_EQ(shown.GetWidth(), 320);
    ASSERT_EQ(shown.GetHeight(), 480);
    ASSERT_EQ(frame.GetWidth(), 640);
    ASSERT_EQ(frame.GetHeight(), 960);
    // The same level at the same frame: only what other input moves stands elsewhere. (A drawn
    // pattern through a real X server is checked by the window presenter's own tests.)
    EXPECT_GT(ShareMatchingHalfSize(shown, frame, 24), 0.9);
}

// An unpaced window runs its frames on the virtual clock of a headless run, one after the other,
// so that its frames can be timed: the same game time as headless.
TEST_F(PlayerRun, AnUnpacedWindowRunsTheHeadlessClockWithoutWaitingForTheRefresh)
{
    const std::string headless = m_Folder / "headless";
    PlayerProcess& reference = *Start({TAMSO_BUNDLE_FOLDER, "--frames", "60", "--output", headless});
    ASSERT_EQ(reference.Wait(), 0) << reference.Text();

    const std::string windowed = m_Folder / "window";
    PlayerProcess window(UnderAnXServer("640x960x24", {"--window", "--unpaced", "--frames", "60", "--output", windowed}));
    ASSERT_EQ(window.Wait(), 0) << window.Text();
    const std::string headlessSummary = ReadFile(headless + "/summary.txt");
    const std::string windowSummary = ReadFile(windowed + "/summary.txt");
    const auto gameTime = [](const std::string& summary) { return summary.substr(summary.find("game time ")).substr(0, 20); };
    // On the real clock the game time would follow the seconds the window took.
    EXPECT_EQ(gameTime(windowSummary), gameTime(headlessSummary)) << windowSummary;
}

// The game starts on its splash: the picture is laid over the whole screen in the first frame,
// so the splash camera's black clear colour shows nowhere, corners included.
TEST_F(PlayerRun, TheSplashPictureCoversTheWholeScreenFromTheFirstFrames)
{
    const std::string output = m_Folder / "splash";
    PlayerProcess& player = *Start({TAMSO_BUNDLE_FOLDER, "--frames", "4", "--output", output});
    ASSERT_EQ(player.Wait(), 0) << player.Text();
    ImageBuffer frame;
    ASSERT_TRUE(DecodePNGFile(output + "/final.png", frame));
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{639, 0}, std::pair{320, 480}, std::pair{0, 959}, std::pair{639, 959}})
    {
        const uint8_t* const pixel = frame.GetRowPtr(y) + x * 4;
        EXPECT_GT(pixel[1] + pixel[2] + pixel[3], 60) << x << "," << y;
    }
}

TEST_F(PlayerRun, HeadlessGameTimeFollowsTheDisplayLinkAtThirtyFramesPerSecond)
{
    PlayerProcess& player = *Start({TAMSO_BUNDLE_FOLDER, "--frames", "12", "--output", m_Folder / "out"});
    ASSERT_EQ(player.Wait(), 0) << player.Text();
    // The start-up frames run at virtual time 0 (the second after the time reset takes one 0.02 s
    // step); the default target rate starts the link at interval 2: twelve calls span 24 refreshes.
    EXPECT_NE(ReadFile(m_Folder / "out/summary.txt").find("\ngame time 0.4200\n"), std::string::npos);
}

// The player's fixed steps reach the physics world: over 0.42 s of game time the fixed clock
// takes 22 steps of the default 0.02 s (the start-up frame's included).
TEST_F(PlayerRun, HeadlessFixedStepsSimulateThePhysicsWorld)
{
    PlayerProcess& player = *Start({TAMSO_BUNDLE_FOLDER, "--frames", "12", "--output", m_Folder / "out"});
    ASSERT_EQ(player.Wait(), 0) << player.Text();
    EXPECT_NE(player.Text().find("Physics: 22 fixed steps, "), std::string::npos) << player.Text();
    EXPECT_NE(ReadFile(m_Folder / "out/summary.txt").find("\nphysics steps 22, "), std::string::npos);
}

TEST_F(PlayerRun, HeadlessAudioOutputHoldsTheMixOfTheRunsVirtualTime)
{
    const std::string mix = m_Folder / "mix.wav";
    PlayerProcess& player = *Start({TAMSO_BUNDLE_FOLDER, "--frames", "120", "--audio-output", mix});
    ASSERT_EQ(player.Wait(), 0) << player.Text();
    EXPECT_EQ(player.Text().find("FMOD failed"), std::string::npos) << player.Text();
    const std::string bytes = ReadFile(mix);
    ASSERT_GE(bytes.size(), 44u);
    ASSERT_EQ(bytes.compare(0, 4, "RIFF"), 0);
    auto word = [&bytes](size_t at, int size) {
        uint32_t value = 0;
        for (int i = size - 1; i >= 0; --i)
            value = value << 8 | uint8_t(bytes[at + i]);
        return value;
    };
    const uint32_t channels = word(22, 2);
    const uint32_t rate = word(24, 4);
    EXPECT_EQ(word(20, 2), 1u);
    EXPECT_EQ(word(34, 2), 16u);
    ASSERT_GT(channels * rate, 0u);
    const uint32_t frames = word(40, 4) / (2 * channels);
    EXPECT_EQ(bytes.size(), 44u + word(40, 4));
    // 120 display-link calls at interval 2 span 4 s of virtual time; the kit mixes whole blocks
    // up to the clock.
    EXPECT_NEAR(static_cast<double>(frames), 4.0 * rate, 1024.0) << frames;
}

TEST_F(PlayerRun, SIGTERMTerminatesTheApplicationAndTheProcessExitsWithStatusZero)
{
    PlayerProcess& player = *Start({TAMSO_BUNDLE_FOLDER});
    ASSERT_TRUE(player.ReadUntil("-> applicationDidBecomeActive()")) << player.Text();
    player.Signal(SIGTERM);
    EXPECT_EQ(player.Wait(), 0) << player.Text();
    ExpectInOrder(player.Text(), {"Frames: ", "-> applicationWillTerminate()"});
}

// A fatal signal in the engine's own code: the crash reporter records it and the player ends at
// once, also when the fault comes with the C library allocator's lock held (the scripting runtime's
// own crash dump forks and would wait for that lock for good).
struct NativeCrash
{
    const char* name;
    int signal;
    bool insideTheAllocator; // else the signal goes to the loading thread
};

class PlayerCrash : public PlayerRun, public testing::WithParamInterface<NativeCrash>
{
};

// The kernel's id of the player's thread of that name, 0 when there is none.
pid_t FindThread(pid_t process, const std::string& name)
{
    const std::filesystem::path tasks = "/proc/" + std::to_string(process) + "/task";
    std::error_code error;
    for (const std::filesystem::directory_entry& task : std::filesystem::directory_iterator(tasks, error))
        if (ReadFile(task.path() / "comm") == name + "\n")
            return static_cast<pid_t>(std::stol(task.path().filename().string()));
    return 0;
}

TEST_P(PlayerCrash, IsRecordedByTheCrashReporterAndEndsThePlayerAtOnce)
{
#ifdef TAMSO_SANITIZED_BUILD
    GTEST_SKIP() << "a sanitizer's runtime takes fatal signals and allocations over itself";
#endif
    const std::string cache = m_Folder / "cache";
    const std::string abortNow = m_Folder / "abort-now";
    std::vector<std::string> environment{"XDG_CACHE_HOME=" + cache};
    if (GetParam().insideTheAllocator)
        environment.insert(environment.end(), {std::string("LD_PRELOAD=") + TAMSO_ABORT_IN_ALLOCATOR,
                                               "TAMSO_ABORT_WHEN_FILE=" + abortNow});
    m_Process = std::make_unique<PlayerProcess>(
        ProcessLaunch{{TAMSO_PLAYER, TAMSO_BUNDLE_FOLDER}, m_Folder / "home", "", environment});
    PlayerProcess& player = *m_Process;
    // The scripting runtime runs, its signal handlers in place, and so does the loading thread.
    ASSERT_TRUE(player.ReadUntil("- Completed reload, in ")) << player.Text();
    if (GetParam().insideTheAllocator)
    {
        std::ofstream(abortNow).put('\n');
    }
    else
    {
        // The loading thread starts with the first level load, after the splash.
        pid_t loading = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while ((loading = FindThread(player.GetPid(), "TamsoPreload")) == 0 && std::chrono::steady_clock::now() < deadline)
            usleep(20000);
        ASSERT_NE(loading, 0);
        syscall(SYS_tgkill, player.GetPid(), loading, GetParam().signal);
    }
    EXPECT_EQ(player.Wait(30), -1) << player.Text();
    EXPECT_EQ(player.GetEndingSignal(), GetParam().signal) << player.Text();

    const std::string folder = cache + "/Tamso/CrashReports";
    const std::string line = "Crashed on signal " + std::to_string(GetParam().signal) + "; report " + folder + "/crash-";
    EXPECT_NE(player.Text().find(line), std::string::npos) << player.Text();
    std::vector<std::filesystem::path> reports;
    std::error_code error;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder, error))
        reports.push_back(entry.path());
    ASSERT_EQ(reports.size(), 1u) << player.Text();
    EXPECT_NE(reports[0].filename().string().find("-" + std::to_string(player.GetPid()) + ".tcr"), std::string::npos);
    const std::string bytes = ReadFile(reports[0]);
    const std::optional<CrashReport> report = ParseCrashReport(bytes);
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->signal, GetParam().signal);
    EXPECT_FALSE(report->frames.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, PlayerCrash,
                         testing::Values(NativeCrash{"SegmentationFaultOnTheLoadingThread", SIGSEGV, false},
                                         NativeCrash{"AbortInsideTheAllocator", SIGABRT, true}),
                         [](const testing::TestParamInfo<NativeCrash>& info) { return std::string(info.param.name); });

TEST_F(PlayerRun, WithoutMainDataTheStartFailsWithStatusOne)
{
    std::filesystem::create_directories(m_Folder / "App/Data");
    std::filesystem::create_directory_symlink(TAMSO_MANAGED_DIR, m_Folder / "App/Data/Managed");
    PlayerProcess& player = *Start({m_Folder / "App", "--frames", "3"});
    EXPECT_EQ(player.Wait(), 1);
    EXPECT_NE(player.Text().find("No mainData file was found, quitting player!\n   engine intialization failed\n"),
              std::string::npos)
        << player.Text();
}

TEST_F(PlayerRun, ABadCommandLineOrAMissingInputFileIsRefusedBeforeTheStart)
{
    for (const char* frames : {"many", "0", "-3"})
    {
        PlayerProcess bad({"--frames", frames}, m_Folder / "home");
        EXPECT_EQ(bad.Wait(), 2) << frames;
        EXPECT_NE(bad.Text().find("usage: tamso-player"), std::string::npos) << bad.Text();
    }

    PlayerProcess unpaced({TAMSO_BUNDLE_FOLDER, "--unpaced"}, m_Folder / "home");
    EXPECT_EQ(unpaced.Wait(), 2);
    EXPECT_NE(unpaced.Text().find("--unpaced needs --window"), std::string::npos) << unpaced.Text();

    PlayerProcess& missing = *Start({TAMSO_BUNDLE_FOLDER, "--input", m_Folder / "none.input"});
    EXPECT_EQ(missing.Wait(), 1);
    EXPECT_EQ(missing.Text().find("-> applicationDidFinishLaunching()"), std::string::npos) << missing.Text();
}

// A copy of the built bundle in the test's folder, its managed assemblies linked; "mainData"
// passes through the damage first.
std::string CopyBundle(const TemporaryFolder& folder, const std::function<void(std::string&)>& damageMainData)
{
    const std::filesystem::path data = std::filesystem::path(folder.Path()) / "App/Data";
    std::filesystem::create_directories(data);
    for (const std::filesystem::directory_entry& entry :
         std::filesystem::directory_iterator(std::filesystem::path(TAMSO_BUNDLE_FOLDER) / "Data"))
    {
        const std::filesystem::path target = data / entry.path().filename();
        if (entry.path().filename() == "Managed")
            std::filesystem::create_directory_symlink(entry.path(), target);
        else
            std::filesystem::copy(entry.path(), target, std::filesystem::copy_options::recursive);
    }
    std::string mainData = ReadFile(data / "mainData");
    damageMainData(mainData);
    std::ofstream(data / "mainData", std::ios::binary | std::ios::trunc) << mainData;
    return folder / "App";
}

// The stored time settings of the built "mainData": fixed timestep 0.02, maximum timestep 1/3,
// time scale 1, as little-endian floats.
void SetStoredFixedTimestep(std::string& mainData, float timestep)
{
    const float defaults[3] = {0.02f, 1.0f / 3.0f, 1.0f};
    const std::string pattern(reinterpret_cast<const char*>(defaults), sizeof(defaults));
    const size_t at = mainData.find(pattern);
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(mainData.find(pattern, at + 1), std::string::npos);
    std::memcpy(&mainData[at], &timestep, sizeof(timestep));
}

struct MainDataDamage
{
    const char* name;
    std::function<void(std::string&)> damage;
};

TEST_F(PlayerRun, DamagedStoredTimestepsStillLetFiveFramesRunToTheEnd)
{
    const MainDataDamage damages[] = {
        {"timestep 0", [](std::string& bytes) { SetStoredFixedTimestep(bytes, 0.0f); }},
        {"timestep -1", [](std::string& bytes) { SetStoredFixedTimestep(bytes, -1.0f); }},
        {"timestep NaN", [](std::string& bytes) { SetStoredFixedTimestep(bytes, std::numeric_limits<float>::quiet_NaN()); }},
        {"timestep 1e-30", [](std::string& bytes) { SetStoredFixedTimestep(bytes, 1e-30f); }},
        {"middle third zeroed", [](std::string& bytes) {
             std::fill(bytes.begin() + bytes.size() / 3, bytes.begin() + bytes.size() * 2 / 3, '\0');
         }},
    };
    // The runs go side by side.
    std::vector<std::unique_ptr<TemporaryFolder>> folders;
    std::vector<std::unique_ptr<PlayerProcess>> players;
    for (const MainDataDamage& damage : damages)
    {
        const TemporaryFolder& folder = *folders.emplace_back(std::make_unique<TemporaryFolder>());
        const std::string app = CopyBundle(folder, damage.damage);
        players.push_back(std::make_unique<PlayerProcess>(std::vector<std::string>{app, "--frames", "5"}, folder / "home"));
    }
    for (size_t i = 0; i < players.size(); ++i)
    {
        PlayerProcess& player = *players[i];
        EXPECT_EQ(player.Wait(60), 0) << damages[i].name << "\n" << player.Text();
        EXPECT_NE(player.Text().find("Frames: 5 in "), std::string::npos) << damages[i].name << "\n" << player.Text();
    }
}

TEST_F(PlayerRun, ADamagedMainDataHeaderIsNamedAndTheFailedStartEndsThroughTheNormalShutdown)
{
    const std::string app = CopyBundle(m_Folder, [](std::string& bytes) { bytes.resize(12); });
    PlayerProcess& player = *Start({app, "--frames", "3"});
    EXPECT_EQ(player.Wait(), 1) << player.Text();
    ExpectInOrder(player.Text(), {"Failed to read file '" + app + "/Data/mainData' because it is corrupted. It is 12 bytes long, "
                                  "shorter than the 20-byte header.",
                                  "   engine intialization failed\n", "-> applicationWillTerminate()"});
    EXPECT_EQ(player.Text().find("The memory manager did not allocate"), std::string::npos) << player.Text();
}

TEST_F(PlayerRun, RelativeOutputAndInputPathsAreTakenFromTheFolderThePlayerStartsIn)
{
    const std::string work = m_Folder.Write("work/tilt.input", "tamso-input 1\n0 tilt 0.5 0 -0.866\n");
    PlayerProcess player(ProcessLaunch{{TAMSO_PLAYER, TAMSO_BUNDLE_FOLDER, "--frames", "3", "--input", "tilt.input", "--output", "./po"},
                                       m_Folder / "home", m_Folder / "work"});
    EXPECT_EQ(player.Wait(), 0) << player.Text();
    EXPECT_EQ(player.Text().find("could not"), std::string::npos) << player.Text();
    EXPECT_EQ(PNGSize(m_Folder / "work/po/final.png"), std::make_pair(640u, 960u));
    EXPECT_EQ(ReadFile(m_Folder / "work/po/summary.txt").rfind("frames 3\n", 0), 0u);
}

TEST_F(PlayerRun, AScreenshotOrSummaryThatCannotBeWrittenEndsTheRunWithStatusOne)
{
    const std::vector<std::string> blockedFiles = {"final.png", "frame00002.png", "summary.txt"};
    std::vector<std::unique_ptr<PlayerProcess>> players;
    for (const std::string& blocked : blockedFiles)
    {
        // A folder where the file should go.
        std::filesystem::create_directories(m_Folder / (blocked + "/out/" + blocked));
        players.push_back(std::make_unique<PlayerProcess>(
            std::vector<std::string>{TAMSO_BUNDLE_FOLDER, "--frames", "3", "--screenshot-every", "2", "--output", m_Folder / (blocked + "/out")},
            m_Folder / (blocked + "/home")));
    }
    for (size_t i = 0; i < players.size(); ++i)
    {
        PlayerProcess& player = *players[i];
        const std::string& blocked = blockedFiles[i];
        EXPECT_EQ(player.Wait(), 1) << blocked << "\n" << player.Text();
        EXPECT_NE(player.Text().find("could not be written to " + m_Folder / (blocked + "/out/" + blocked)), std::string::npos)
            << blocked << "\n" << player.Text();
    }
}

// The README's main command, as a new user runs it: from a fresh folder with no play-output yet.
TEST_F(PlayerRun, ThePlayScriptRunsFromAFreshFolderAndLeavesItsOutputThere)
{
    std::filesystem::create_directory(m_Folder / "fresh");
    PlayerProcess play(ProcessLaunch{{TAMSO_PLAY_SCRIPT, TAMSO_BUNDLE_FOLDER}, m_Folder / "home", m_Folder / "fresh", {"FRAMES=3"}});
    EXPECT_EQ(play.Wait(), 0) << play.Text();
    EXPECT_EQ(PNGSize(m_Folder / "fresh/play-output/final.png"), std::make_pair(640u, 960u)) << play.Text();
    EXPECT_EQ(ReadFile(m_Folder / "fresh/play-output/summary.txt").rfind("frames 3\n", 0), 0u) << play.Text();
}
}
