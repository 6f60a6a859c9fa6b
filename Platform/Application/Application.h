#pragma once

#include <string>
#include <vector>

#include "Platform/Application/URLOpener.h"

class Application;
class RunLoop;

// What the application tells its delegate, on the main thread, as the system would tell it.
class ApplicationDelegate
{
public:
    virtual ~ApplicationDelegate() = default;

    // The result is not used.
    virtual bool DidFinishLaunching(Application& application) = 0;
    virtual void DidBecomeActive(Application&) {}
    virtual void WillResignActive(Application&) {}
    virtual void DidEnterBackground(Application&) {}
    virtual void WillEnterForeground(Application&) {}
    virtual void DidReceiveMemoryWarning(Application&) {}
    virtual void WillTerminate(Application&) {}
};

enum ApplicationState
{
    kApplicationActive = 0,
    kApplicationInactive = 1,
    kApplicationBackground = 2
};

// The process's application object: it launches its delegate, runs the main run loop and turns
// the system's lifecycle (focus, minimising, SIGTERM, the window's close) into the delegate's
// events. States follow active <-> inactive <-> background; an event that does not change the
// state is not told. Main thread only.
class Application
{
public:
    explicit Application(RunLoop& runLoop);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The running application, or null.
    static Application* GetShared();

    // DidFinishLaunching, DidBecomeActive, then the run loop until Terminate (SIGTERM terminates
    // too) or until nothing is left to run. Returns the exit status: 0 unless SetExitStatus
    // gave another.
    int Run(ApplicationDelegate& delegate);

    void ResignActive();
    void BecomeActive();
    // Resigns first when active.
    void EnterBackground();
    // From the background: WillEnterForeground, then DidBecomeActive.
    void EnterForeground();
    void ReceiveMemoryWarning();
    // WillTerminate once, then the run loop stops.
    void Terminate();
    // What Run returns, for instance 1 after a failed start or a lost output.
    void SetExitStatus(int status) { m_ExitStatus = status; }

    ApplicationState GetState() const { return m_State; }
    bool IsTerminating() const { return m_Terminating; }
    RunLoop& GetRunLoop() { return m_RunLoop; }
    bool IsIdleTimerDisabled() const { return m_IdleTimerDisabled; }
    void SetIdleTimerDisabled(bool disabled) { m_IdleTimerDisabled = disabled; }

    // Hands an http, https or mailto URL to the desktop's opener, or records it; any other is
    // refused with an error. True when opened or recorded.
    bool OpenURL(const std::string& url);
    void SetURLOpening(URLOpening opening) { m_URLOpening = opening; }
    const std::vector<std::string>& GetRecordedURLs() const { return m_RecordedURLs; }

private:
    void ReapLater(int process);

    RunLoop& m_RunLoop;
    ApplicationDelegate* m_Delegate = nullptr;
    ApplicationState m_State = kApplicationInactive;
    int m_ExitStatus = 0;
    bool m_Terminating = false;
    bool m_IdleTimerDisabled = false;
    URLOpening m_URLOpening = kRecordOpenedURLs;
    std::vector<std::string> m_RecordedURLs;
};
