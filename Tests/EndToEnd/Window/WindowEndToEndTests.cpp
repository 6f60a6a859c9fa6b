#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Files/TemporaryFolder.h"
#include "Support/VirtualXServer.h"

// The game as a user plays it in a window, on a virtual X server of the test's own: the player
// is watched through the window's pixels and played with the pointer and the keys of the server's
// test extension.
namespace
{
typedef std::chrono::steady_clock Clock;

// Everything the test waits for happens within this time, or the test fails.
constexpr std::chrono::seconds kTestTime(150);

// The player's window: 320 x 480 points at one pixel each.
constexpr int kWindowWidth = 320;
constexpr int kWindowHeight = 480;

void Pause(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// The player with "--window" on the built bundle, its output going to a log file. One still
// running at the end of the test is killed; nothing else is.
class WindowedPlayer
{
public:
    WindowedPlayer(const std::string& home, const std::string& log)
    {
        m_Pid = fork();
        if (m_Pid != 0)
            return;
        const int output = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (output < 0)
            _exit(126);
        dup2(output, STDOUT_FILENO);
        dup2(output, STDERR_FILENO);
        close(output);
        setenv("XDG_DATA_HOME", home.c_str(), 1);
        unsetenv("SDL_VIDEODRIVER");
        // There is no sound device here: SDL mixes into its dummy device.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        execl(TAMSO_PLAYER, TAMSO_PLAYER, TAMSO_BUNDLE_FOLDER, "--window", static_cast<char*>(nullptr));
        _exit(127);
    }
    ~WindowedPlayer()
    {
        if (m_Pid > 0 && !m_Exited)
        {
            kill(m_Pid, SIGKILL);
            waitpid(m_Pid, nullptr, 0);
        }
    }
    WindowedPlayer(const WindowedPlayer&) = delete;
    WindowedPlayer& operator=(const WindowedPlayer&) = delete;

    bool IsStarted() const { return m_Pid > 0; }

    // Whether it has exited; its status is then the exit status, -1 when it did not exit normally.
    bool HasExited()
    {
        if (m_Exited || m_Pid <= 0)
            return true;
        int status = 0;
        if (waitpid(m_Pid, &status, WNOHANG) != m_Pid)
            return false;
        m_Exited = true;
        m_Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return true;
    }
    int GetStatus() const { return m_Status; }

private:
    pid_t m_Pid = -1;
    bool m_Exited = false;
    int m_Status = -1;
};

struct Colour
{
    int r, g, b;
};

// A capture of the window, rows from the top.
struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<Colour> pixels;

    const Colour& At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The share of the pixels, on a grid of every fourth one, whose colour passes.
double ShareOf(const Picture& picture, const std::function<bool(const Colour&)>& test)
{
    int passing = 0;
    int sampled = 0;
    for (int y = 0; y < picture.height; y += 4)
    {
        for (int x = 0; x < picture.width; x += 4)
        {
            ++sampled;
            passing += test(picture.At(x, y)) ? 1 : 0;
        }
    }
    return sampled > 0 ? double(passing) / sampled : 0.0;
}

// What the window shows, by the colour that covers most of it: the splash's blue sky, the menu's
// green cloth, the maze's brick walls.
enum class Scene
{
    kNone,
    kSplash,
    kMenu,
    kMaze
};

const char* SceneName(Scene scene)
{
    switch (scene)
    {
    case Scene::kSplash: return "the splash";
    case Scene::kMenu: return "the menu";
    case Scene::kMaze: return "the maze";
    default: return "nothing known";
    }
}

Scene SceneOf(const Picture& picture)
{
    if (picture.pixels.empty())
        return Scene::kNone;
    if (ShareOf(picture, [](const Colour& c) { return c.b > c.r + 40 && c.b > c.g; }) > 0.5)
        return Scene::kSplash;
    if (ShareOf(picture, [](const Colour& c) { return c.g > c.r + 15 && c.g > c.b + 5; }) > 0.4)
        return Scene::kMenu;
    if (ShareOf(picture, [](const Colour& c) { return c.r > c.g + 40 && c.r > c.b + 40; }) > 0.3)
        return Scene::kMaze;
    return Scene::kNone;
}

// Where the ball is: the middle of the largest patch of its bright, faintly blue white, below the
// hint panel at the top. Not found: x is negative.
struct Spot
{
    double x = -1.0;
    double y = -1.0;
    int pixels = 0;
};

Spot FindBall(const Picture& picture)
{
    constexpr int kBelowPanel = 85;
    auto isBall = [](const Colour& c) {
        const int low = std::min({c.r, c.g, c.b});
        const int high = std::max({c.r, c.g, c.b});
        return low > 190 && high - low < 40 && c.b + 8 >= c.r;
    };
    std::vector<int> patch(picture.pixels.size(), 0);
    Spot best;
    int patches = 0;
    for (int y = kBelowPanel; y < picture.height; ++y)
    {
        for (int x = 0; x < picture.width; ++x)
        {
            if (patch[static_cast<size_t>(y) * picture.width + x] != 0 || !isBall(picture.At(x, y)))
                continue;
            // A flood fill of the patch, four neighbours each.
            ++patches;
            Spot spot;
            double sumX = 0.0, sumY = 0.0;
            std::vector<std::pair<int, int>> open{{x, y}};
            patch[static_cast<size_t>(y) * picture.width + x] = patches;
            while (!open.empty())
            {
                const auto [px, py] = open.back();
                open.pop_back();
                ++spot.pixels;
                sumX += px;
                sumY += py;
                const std::pair<int, int> next[] = {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}};
                for (const auto& [nx, ny] : next)
                {
                    if (nx < 0 || ny < kBelowPanel || nx >= picture.width || ny >= picture.height)
                        continue;
                    int& mark = patch[static_cast<size_t>(ny) * picture.width + nx];
                    if (mark == 0 && isBall(picture.At(nx, ny)))
                    {
                        mark = patches;
                        open.emplace_back(nx, ny);
                    }
                }
            }
            if (spot.pixels > best.pixels)
            {
                spot.x = sumX / spot.pixels;
                spot.y = sumY / spot.pixels;
                best = spot;
            }
        }
    }
    return best.pixels >= 20 ? best : Spot();
}

// The connection to the virtual server, the player's window on it, and the pointer and keys of
// its test extension. X errors of this connection are counted, not fatal.
class WindowDriver
{
public:
    explicit WindowDriver(const std::string& displayName) : m_Display(XOpenDisplay(displayName.c_str()))
    {
        XSetErrorHandler(&CountError);
    }
    ~WindowDriver()
    {
        if (m_Display != nullptr)
            XCloseDisplay(m_Display);
    }
    WindowDriver(const WindowDriver&) = delete;
    WindowDriver& operator=(const WindowDriver&) = delete;

    bool IsConnected() const { return m_Display != nullptr; }
    bool HasTestExtension()
    {
        int event = 0, error = 0, major = 0, minor = 0;
        return XTestQueryExtension(m_Display, &event, &error, &major, &minor) != 0;
    }

    // Looks for the mapped top-level window of the title; whether there is one.
    bool FindWindow(const char* title)
    {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        m_Window = 0;
        if (XQueryTree(m_Display, DefaultRootWindow(m_Display), &root, &parent, &children, &count) == 0)
            return false;
        for (unsigned int i = 0; i < count && m_Window == 0; ++i)
        {
            char* name = nullptr;
            XWindowAttributes attributes;
            if (XFetchName(m_Display, children[i], &name) != 0 && name != nullptr)
            {
                if (std::strcmp(name, title) == 0 && XGetWindowAttributes(m_Display, children[i], &attributes) != 0 &&
                    attributes.map_state == IsViewable)
                    m_Window = children[i];
                XFree(name);
            }
        }
        if (children != nullptr)
            XFree(children);
        if (m_Window != 0)
        {
            // No window manager runs: the keys go to the window once it has the focus.
            XSetInputFocus(m_Display, m_Window, RevertToParent, CurrentTime);
            XSync(m_Display, False);
        }
        return m_Window != 0;
    }

    // The window's pixels; empty when they cannot be read.
    Picture Capture()
    {
        Picture picture;
        XWindowAttributes attributes;
        if (m_Window == 0 || XGetWindowAttributes(m_Display, m_Window, &attributes) == 0)
            return picture;
        XImage* const image = XGetImage(m_Display, m_Window, 0, 0, static_cast<unsigned int>(attributes.width),
                                        static_cast<unsigned int>(attributes.height), AllPlanes, ZPixmap);
        if (image == nullptr)
            return picture;
        picture.width = image->width;
        picture.height = image->height;
        picture.pixels.reserve(static_cast<size_t>(image->width) * image->height);
        // The 8 bits of each channel where its mask puts them.
        auto channel = [](unsigned long pixel, unsigned long mask) {
            return mask != 0 ? static_cast<int>((pixel & mask) >> __builtin_ctzl(mask)) : 0;
        };
        for (int y = 0; y < image->height; ++y)
        {
            for (int x = 0; x < image->width; ++x)
            {
                const unsigned long pixel = XGetPixel(image, x, y);
                picture.pixels.push_back(
                    Colour{channel(pixel, image->red_mask), channel(pixel, image->green_mask), channel(pixel, image->blue_mask)});
            }
        }
        XDestroyImage(image);
        return picture;
    }

    // A click of the first button at a point of the window.
    void Click(int x, int y)
    {
        int rootX = 0, rootY = 0;
        Window child = 0;
        XTranslateCoordinates(m_Display, m_Window, DefaultRootWindow(m_Display), x, y, &rootX, &rootY, &child);
        XTestFakeMotionEvent(m_Display, DefaultScreen(m_Display), rootX, rootY, CurrentTime);
        XSync(m_Display, False);
        Pause(0.2);
        XTestFakeButtonEvent(m_Display, 1, True, CurrentTime);
        XSync(m_Display, False);
        Pause(0.15);
        XTestFakeButtonEvent(m_Display, 1, False, CurrentTime);
        XSync(m_Display, False);
    }

    void Key(KeySym key, bool down)
    {
        XTestFakeKeyEvent(m_Display, XKeysymToKeycode(m_Display, key), down ? True : False, CurrentTime);
        XSync(m_Display, False);
    }

    void HoldKey(KeySym key, double seconds)
    {
        Key(key, true);
        Pause(seconds);
        Key(key, false);
    }

    static int GetErrorCount() { return s_Errors; }

private:
    static int CountError(Display*, XErrorEvent*)
    {
        ++s_Errors;
        return 0;
    }

    static inline int s_Errors = 0;
    Display* m_Display;
    Window m_Window = 0;
};

// Polls every tenth of a second until the condition holds or the deadline passes.
bool WaitUntil(Clock::time_point deadline, const std::function<bool()>& condition)
{
    while (!condition())
    {
        if (Clock::now() >= deadline)
            return false;
        Pause(0.1);
    }
    return true;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class WindowedGame : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Server.IsRunning()) << "Xvfb could not be started";
        m_Driver = std::make_unique<WindowDriver>(m_Server.GetDisplayName());
        ASSERT_TRUE(m_Driver->IsConnected()) << m_Server.GetDisplayName();
        ASSERT_TRUE(m_Driver->HasTestExtension());
    }

    std::string LogPath() const { return m_Folder.Path() + "/player.log"; }
    std::string Log() const { return ReadFile(LogPath()); }

    // Waits for the window to show the scene; false, with the scene it shows, when it does not.
    ::testing::AssertionResult WaitForScene(Scene scene, Clock::time_point deadline)
    {
        Scene shown = Scene::kNone;
        if (WaitUntil(deadline, [&] { return (shown = SceneOf(m_Driver->Capture())) == scene; }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the window shows " << SceneName(shown) << ", not " << SceneName(scene);
    }

    // A player on the home folder, from its window to the maze after the menu's PLAY; the maze as
    // it shows with the ball at rest at its start.
    ::testing::AssertionResult PlayToTheMaze(WindowedPlayer& player, Clock::time_point deadline, Picture& maze)
    {
        if (!player.IsStarted())
            return ::testing::AssertionFailure() << "the player did not start";
        if (!WaitUntil(deadline, [&] { return m_Driver->FindWindow("Tamso") || player.HasExited(); }) || player.HasExited())
            return ::testing::AssertionFailure() << "no window: " << Log();
        for (const Scene scene : {Scene::kSplash, Scene::kMenu})
        {
            if (::testing::AssertionResult shown = WaitForScene(scene, deadline); !shown)
                return shown << ": " << Log();
        }
        Pause(0.5);
        m_Driver->Click(160, 310);
        if (::testing::AssertionResult shown = WaitForScene(Scene::kMaze, deadline); !shown)
            return shown << ": " << Log();
        Pause(1.5);
        maze = m_Driver->Capture();
        return ::testing::AssertionSuccess();
    }

    // Escape, let go at once, goes back to the menu; held in the menu it quits.
    ::testing::AssertionResult QuitFromTheMaze(WindowedPlayer& player, Clock::time_point deadline)
    {
        m_Driver->HoldKey(XK_Escape, 0.1);
        if (::testing::AssertionResult shown = WaitForScene(Scene::kMenu, deadline); !shown)
            return shown << ": " << Log();
        Pause(0.5);
        m_Driver->Key(XK_Escape, true);
        const bool exited = WaitUntil(deadline, [&] { return player.HasExited(); });
        m_Driver->Key(XK_Escape, false);
        if (!exited || player.GetStatus() != 0)
            return ::testing::AssertionFailure() << "the player did not quit cleanly: " << Log();
        return ::testing::AssertionSuccess();
    }

    VirtualXServer m_Server{640, 960};
    TemporaryFolder m_Folder;
    std::unique_ptr<WindowDriver> m_Driver;
};

// The share of the pixels, on a grid of every fourth one, that differ clearly between two
// captures of one size.
double ShareThatDiffers(const Picture& a, const Picture& b)
{
    if (a.width != b.width || a.height != b.height)
        return 1.0;
    int differing = 0;
    int sampled = 0;
    for (int y = 0; y < a.height; y += 4)
    {
        for (int x = 0; x < a.width; x += 4)
        {
            const Colour& p = a.At(x, y);
            const Colour& q = b.At(x, y);
            ++sampled;
            differing += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 90 ? 1 : 0;
        }
    }
    return sampled > 0 ? double(differing) / sampled : 0.0;
}
}

TEST_F(WindowedGame, TheSplashTheMenuTheMazeRolledByTheArrowKeysAndEscapeBackAndOut)
{
    const Clock::time_point deadline = Clock::now() + kTestTime;
    // A fresh installation: preferences of its own.
    const std::string home = m_Folder.Path() + "/home";
    std::filesystem::create_directories(home);
    WindowedPlayer player(home, LogPath());
    ASSERT_TRUE(player.IsStarted());

    ASSERT_TRUE(WaitUntil(deadline, [&] { return m_Driver->FindWindow("Tamso") || player.HasExited(); })) << Log();
    ASSERT_FALSE(player.HasExited()) << Log();
    const Picture first = m_Driver->Capture();
    EXPECT_EQ(first.width, kWindowWidth);
    EXPECT_EQ(first.height, kWindowHeight);
    ASSERT_TRUE(WaitForScene(Scene::kSplash, deadline)) << Log();
    ASSERT_TRUE(WaitForScene(Scene::kMenu, deadline)) << Log();

    // PLAY continues with the first level on a fresh installation.
    Pause(0.5);
    m_Driver->Click(160, 310);
    ASSERT_TRUE(WaitForScene(Scene::kMaze, deadline)) << Log();
    Pause(1.5);
    const Spot start = FindBall(m_Driver->Capture());
    ASSERT_GE(start.x, 0.0);

    // The first maze opens upward from the start: up rolls the ball to the top corridor, along
    // which right rolls it to the right.
    m_Driver->HoldKey(XK_Up, 6.0);
    Pause(0.5);
    const Spot top = FindBall(m_Driver->Capture());
    ASSERT_GE(top.x, 0.0);
    EXPECT_LT(top.y, start.y - 40.0) << "from " << start.y << " to " << top.y;
    m_Driver->HoldKey(XK_Right, 1.5);
    Pause(0.3);
    const Spot right = FindBall(m_Driver->Capture());
    ASSERT_GE(right.x, 0.0);
    EXPECT_GT(right.x, top.x + 15.0) << "from " << top.x << " to " << right.x;

    // Escape, let go at once, goes back to the menu; held in the menu it quits.
    m_Driver->HoldKey(XK_Escape, 0.1);
    ASSERT_TRUE(WaitForScene(Scene::kMenu, deadline)) << Log();
    Pause(0.5);
    m_Driver->Key(XK_Escape, true);
    const bool exited = WaitUntil(deadline, [&] { return player.HasExited(); });
    m_Driver->Key(XK_Escape, false);
    ASSERT_TRUE(exited) << Log();
    EXPECT_EQ(player.GetStatus(), 0) << Log();

    const std::string log = Log();
    // The quit ends the run as the player ends every run, with its summary.
    EXPECT_NE(log.find("\nFrames: "), std::string::npos) << log;
    for (const char* fault : {"X Error", "Crashed on signal", "Got a SIG", "Native Crash Reporting", "Native stacktrace",
                              "Segmentation fault"})
        EXPECT_EQ(log.find(fault), std::string::npos) << fault << "\n" << log;
    EXPECT_EQ(WindowDriver::GetErrorCount(), 0);
}

// A goal reached in one windowed run unlocks the next level for the next: the preferences the
// window play stores at its quit are read back by the second run, whose PLAY continues with the
// second maze. The first maze opens up from the start, then right along its top corridor, then
// down to its goal; each hold outlasts the roll, the walls stopping the ball.
TEST_F(WindowedGame, TheNextRunContinuesWithTheLevelAGoalUnlocked)
{
    const Clock::time_point deadline = Clock::now() + 2 * kTestTime;
    const std::string home = m_Folder.Path() + "/home";
    std::filesystem::create_directories(home);
    Picture firstMaze;
    {
        WindowedPlayer player(home, LogPath());
        ASSERT_TRUE(PlayToTheMaze(player, deadline, firstMaze));
        m_Driver->HoldKey(XK_Up, 6.0);
        m_Driver->HoldKey(XK_Right, 5.0);
        m_Driver->HoldKey(XK_Down, 4.0);
        Pause(1.0);
        ASSERT_TRUE(QuitFromTheMaze(player, deadline));
    }
    Picture secondMaze;
    {
        WindowedPlayer player(home, LogPath());
        ASSERT_TRUE(PlayToTheMaze(player, deadline, secondMaze));
        ASSERT_TRUE(QuitFromTheMaze(player, deadline));
    }
    // The two mazes differ in most of their walls; the same maze twice would differ nowhere but
    // in the hints' animation.
    EXPECT_GT(ShareThatDiffers(firstMaze, secondMaze), 0.05) << "the second run showed the first maze again";
    EXPECT_EQ(WindowDriver::GetErrorCount(), 0);
}
