/*
 * Checks the application's states, its termination, its SIGTERM handling and the way SDL window
 * events become state changes. RunWith puts a test's calls into a run loop task, and the delegate
 * strings the callbacks together in one trace that the test compares. A run may end without
 * Terminate, once its tasks are done; the trace then holds no "terminate;".
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <csignal>
#include <functional>
#include <string>
#include <unistd.h>

#include "Platform/Application/Application.h"
#include "Platform/Application/RunLoop.h"
#include "Platform/Application/WindowEvents.h"

namespace
{
// Records the events it hears; launching runs the test's script of calls on the run loop.
class RecordingDelegate : public ApplicationDelegate
{
public:
    std::function<void(Application&)> onLaunch;
    std::string trace;

    bool DidFinishLaunching(Application& application) override
    {
        trace += "launch;";
        if (onLaunch)
            onLaunch(application);
        return false;
    }
    void DidBecomeActive(Application&) override { trace += "active;"; }
    void WillResignActive(Application&) override { trace += "resign;"; }
    void DidEnterBackground(Application&) override { trace += "background;"; }
    void WillEnterForeground(Application&) override { trace += "foreground;"; }
    void DidReceiveMemoryWarning(Application&) override { trace += "memory;"; }
    void WillTerminate(Application&) override { trace += "terminate;"; }
};

class ApplicationTest : public testing::Test
{
protected:
    // Launches and runs the calls as one task of the run loop.
    int RunWith(std::function<void(Application&)> calls)
    {
        m_Delegate.onLaunch = [calls](Application& application) {
            // Queued and not called directly, because the first activation comes after launching:
            // a direct call would run before "active;". The task copies calls and refers to the
            // application, which outlives the run.
            application.GetRunLoop().PerformAfterDelay([&application, calls] { calls(application); }, 0.0);
        };
        return m_Application.Run(m_Delegate);
    }

    // Declared before the application built on it, so it is made first and destroyed last.
    RunLoop m_Loop{kRunLoopVirtualTime};
    Application m_Application{m_Loop};
    RecordingDelegate m_Delegate;
};

TEST_F(ApplicationTest, LaunchingIsFollowedByTheFirstActivation)
{
    EXPECT_EQ(RunWith([](Application& application) { EXPECT_EQ(Application::GetShared(), &application); }), 0);
    EXPECT_EQ(m_Delegate.trace, "launch;active;");
    // The shared pointer is cleared when the run ends, although m_Application still exists.
    EXPECT_EQ(Application::GetShared(), nullptr);
}

TEST_F(ApplicationTest, LifecycleEventsFollowTheStatesAndRepeatsAreNotTold)
{
    RunWith([](Application& application) {
        application.ResignActive();
        // A repeat while inactive adds nothing to the trace.
        application.ResignActive();
        application.BecomeActive();
        // Coming from the active state, this tells "resign;" before "background;".
        application.EnterBackground();
        EXPECT_EQ(application.GetState(), kApplicationBackground);
        // Has no effect in the background; activity returns through EnterForeground, which tells
        // "foreground;" and then "active;".
        application.BecomeActive();
        application.EnterForeground();
        application.ReceiveMemoryWarning();
    });
    EXPECT_EQ(m_Delegate.trace, "launch;active;resign;active;resign;background;foreground;active;memory;");
    EXPECT_EQ(m_Application.GetState(), kApplicationActive);
}

TEST_F(ApplicationTest, TerminateIsToldOnceAndEndsTheRunWithStatusZero)
{
    // Queued before the run and due long after the termination, which must end the loop without
    // running it.
    m_Loop.PerformAfterDelay([] { ADD_FAILURE() << "ran after the termination"; }, 10.0);
    EXPECT_EQ(RunWith([](Application& application) {
                  application.Terminate();
                  application.Terminate();
                  // Once terminating, further state changes are not told either.
                  application.ResignActive();
              }),
              0);
    EXPECT_EQ(m_Delegate.trace, "launch;active;terminate;");
    EXPECT_TRUE(m_Application.IsTerminating());
}

TEST_F(ApplicationTest, AnExitStatusSetBeforeTheRunEndsIsWhatTheRunReturns)
{
    EXPECT_EQ(RunWith([](Application& application) {
                  application.SetExitStatus(1);
                  application.Terminate();
              }),
              1);
    EXPECT_EQ(m_Delegate.trace, "launch;active;terminate;");
}

TEST_F(ApplicationTest, SIGTERMTerminatesAtTheNextTurn)
{
    bool laterTaskRan = false;
    RunWith([&laterTaskRan](Application& application) {
        // The signal does not cut the current task short: the next line still queues its work, but
        // the run ends before that work is due.
        std::raise(SIGTERM);
        application.GetRunLoop().PerformAfterDelay([&laterTaskRan] { laterTaskRan = true; }, 1.0);
    });
    EXPECT_EQ(m_Delegate.trace, "launch;active;terminate;");
    EXPECT_FALSE(laterTaskRan);
}

// A frame that never returns: the request cannot be honoured between frames. It waits in short
// sleeps: the thread sanitizer hands a signal over only when the thread enters a library call,
// so a bare loop would never see the alarm.
[[noreturn]] void SpinForever()
{
    for (;;)
        usleep(1000);
}

TEST_F(ApplicationTest, AStuckTurnEndsByTheSignalAfterTheGraceTime)
{
    // EXPECT_EXIT runs the statement in a child process, so the test program survives. The child
    // has to die of SIGTERM itself; a normal exit with some status would not match.
    EXPECT_EXIT(RunWith([](Application&) {
                    std::raise(SIGTERM);
                    SpinForever();
                }),
                testing::KilledBySignal(SIGTERM), "");
}

TEST_F(ApplicationTest, ASecondSIGTERMEndsAStuckTurnAtOnce)
{
    EXPECT_EXIT(RunWith([](Application&) {
                    std::raise(SIGTERM);
                    // The first signal asks for an orderly end, which the stuck task cannot give,
                    // and the second ends the process.
                    std::raise(SIGTERM);
                    SpinForever();
                }),
                testing::KilledBySignal(SIGTERM), "");
}

TEST_F(ApplicationTest, TheProcessKeepsItsOwnSIGTERMHandlingOutsideARun)
{
    RunWith([](Application&) {});
    struct sigaction current = {};
    // With a null new action, sigaction just reads the current one, which must be the default
    // again after the run.
    sigaction(SIGTERM, nullptr, &current);
    EXPECT_EQ(current.sa_handler, SIG_DFL);
}

// SDL's event queue alone, without a window.
class WindowEventsTest : public ApplicationTest
{
protected:
    void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

    static void PushWindowEvent(Uint8 kind)
    {
        SDL_Event event = {};
        event.type = SDL_WINDOWEVENT;
        event.window.event = kind;
        // SDL copies the event into its queue, so a local is enough.
        SDL_PushEvent(&event);
    }
};

TEST_F(WindowEventsTest, WindowEventsBecomeLifecycleEventsAndTheRestGoesToInput)
{
    WindowEvents events(m_Application);
    std::string input;
    events.SetInputHandler([&input](const SDL_Event& event, double) {
        input += std::to_string(event.type) + ";";
        return true;
    });
    RunWith([&events](Application& application) {
        // Losing and gaining focus gives "resign;active;", minimising gives "resign;background;"
        // and restoring gives "foreground;active;".
        PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
        PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
        SDL_Event key = {};
        key.type = SDL_KEYDOWN;
        SDL_PushEvent(&key);
        SDL_Event quit = {};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        // This single Poll has to drain all six queued events, in the order they were pushed.
        events.Poll(application.GetRunLoop().Now());
    });
    EXPECT_EQ(m_Delegate.trace, "launch;active;resign;active;resign;background;foreground;active;terminate;");
    // Window events and the quit request are used up on the way, so the handler sees the key event
    // alone.
    EXPECT_EQ(input, std::to_string(SDL_KEYDOWN) + ";");
}
}
