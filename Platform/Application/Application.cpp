#include "Platform/Application/Application.h"

#include <sys/wait.h>

#include "Platform/Application/RunLoop.h"
#include "Platform/Application/TerminationSignal.h"
#include "Runtime/Utilities/Log.h"

namespace
{
Application* s_Shared = nullptr;
}

Application::Application(RunLoop& runLoop) : m_RunLoop(runLoop)
{
}

Application::~Application()
{
    if (s_Shared == this)
        s_Shared = nullptr;
}

Application* Application::GetShared()
{
    return s_Shared;
}

int Application::Run(ApplicationDelegate& delegate)
{
    if (s_Shared != nullptr)
    {
        ErrorString("An application is already running");
        return 1;
    }
    s_Shared = this;
    m_Delegate = &delegate;
    const TerminationSignal termination;
    m_RunLoop.SetWakeDescriptor(termination.GetWakeDescriptor());
    const int observer = m_RunLoop.AddObserver([this, &termination](double) {
        if (termination.IsRequested())
            Terminate();
    });

    delegate.DidFinishLaunching(*this);
    BecomeActive();
    if (!m_Terminating)
        m_RunLoop.Run();

    m_RunLoop.RemoveObserver(observer);
    m_RunLoop.SetWakeDescriptor(-1);
    m_Delegate = nullptr;
    s_Shared = nullptr;
    return m_ExitStatus;
}

void Application::ResignActive()
{
    if (m_Delegate == nullptr || m_State != kApplicationActive || m_Terminating)
        return;
    m_State = kApplicationInactive;
    m_Delegate->WillResignActive(*this);
}

void Application::BecomeActive()
{
    if (m_Delegate == nullptr || m_State != kApplicationInactive || m_Terminating)
        return;
    m_State = kApplicationActive;
    m_Delegate->DidBecomeActive(*this);
}

void Application::EnterBackground()
{
    ResignActive();
    if (m_Delegate == nullptr || m_State != kApplicationInactive || m_Terminating)
        return;
    m_State = kApplicationBackground;
    m_Delegate->DidEnterBackground(*this);
}

void Application::EnterForeground()
{
    if (m_Delegate == nullptr || m_State != kApplicationBackground || m_Terminating)
        return;
    m_State = kApplicationInactive;
    m_Delegate->WillEnterForeground(*this);
    BecomeActive();
}

void Application::ReceiveMemoryWarning()
{
    if (m_Delegate != nullptr && !m_Terminating)
        m_Delegate->DidReceiveMemoryWarning(*this);
}

void Application::Terminate()
{
    if (m_Delegate == nullptr || m_Terminating)
        return;
    m_Terminating = true;
    m_Delegate->WillTerminate(*this);
    m_RunLoop.Stop();
}

bool Application::OpenURL(const std::string& url)
{
    const std::string refusal = CheckOpenableURL(url);
    if (!refusal.empty())
    {
        ErrorString(("The URL '" + url + "' is not opened: " + refusal).c_str());
        return false;
    }
    if (m_URLOpening == kRecordOpenedURLs)
    {
        m_RecordedURLs.push_back(url);
        return true;
    }
    const int opener = SpawnDesktopOpener(url);
    if (opener < 0)
    {
        ErrorString(("The URL '" + url + "' is not opened: xdg-open could not be started").c_str());
        return false;
    }
    // The opener hands the URL on and ends; it is reaped when it has.
    if (waitpid(opener, nullptr, WNOHANG) == 0)
        ReapLater(opener);
    return true;
}

void Application::ReapLater(int process)
{
    m_RunLoop.PerformAfterDelay(
        [this, process] {
            if (waitpid(process, nullptr, WNOHANG) == 0)
                ReapLater(process);
        },
        0.25);
}
