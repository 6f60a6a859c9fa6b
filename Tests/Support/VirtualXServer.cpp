#include "Support/VirtualXServer.h"

#include <X11/Xlib.h>
#include <errno.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace
{
constexpr int kStartAttempts = 7;
// Display numbers run from 0 to 65535.
constexpr size_t kMostDisplayDigits = 5;
}

std::string ReadReportedDisplay(int fd)
{
    std::string number;
    for (;;)
    {
        char byte = 0;
        const ssize_t count = read(fd, &byte, 1);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return std::string();
        if (byte == '\n')
            break;
        if (byte < '0' || byte > '9' || number.size() == kMostDisplayDigits)
            return std::string();
        number += byte;
    }
    return number.empty() ? std::string() : ":" + number;
}

VirtualXServer::VirtualXServer(int width, int height)
{
    // Xvfb may take a number whose lock file is gone while its socket is still held, and then stops
    // with "server already running"; started again at once it takes the same number. Each new
    // attempt waits twice as long as the one before (about three seconds in all) for the socket to
    // be given up.
    std::chrono::milliseconds wait(50);
    for (int attempt = 0; attempt < kStartAttempts; ++attempt)
    {
        if (Start(width, height))
            return;
        Stop();
        if (attempt + 1 < kStartAttempts)
        {
            std::this_thread::sleep_for(wait);
            wait *= 2;
        }
    }
}

VirtualXServer::~VirtualXServer()
{
    Stop();
}

bool VirtualXServer::Start(int width, int height)
{
    int ready[2];
    if (pipe(ready) != 0)
        return false;
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    m_Pid = fork();
    if (m_Pid == 0)
    {
        close(ready[0]);
        const std::string fd = std::to_string(ready[1]);
        // Without -noreset the server resets when its last client leaves, refusing connections
        // for a moment: the check below would make the next connection fail.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-noreset",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ready[1]);
    const std::string name = m_Pid > 0 ? ReadReportedDisplay(ready[0]) : std::string();
    close(ready[0]);
    if (name.empty())
        return false;
    // The server is ours when it still runs and answers on that number.
    Display* const display = XOpenDisplay(name.c_str());
    if (display != nullptr)
        XCloseDisplay(display);
    if (waitpid(m_Pid, nullptr, WNOHANG) != 0)
        m_Pid = -1;
    if (display == nullptr || m_Pid < 0)
        return false;
    m_Display = name;
    setenv("DISPLAY", m_Display.c_str(), 1);
    return true;
}

void VirtualXServer::Stop()
{
    if (m_Pid > 0)
    {
        kill(m_Pid, SIGTERM);
        waitpid(m_Pid, nullptr, 0);
    }
    m_Pid = -1;
    m_Display.clear();
}
