#pragma once

#include <sys/types.h>

#include <string>

// A virtual X server of its own for a test program: Xvfb on the first free display number, which
// it reports when it is ready. DISPLAY names it while it runs. Servers started at the same moment
// by or stopping in other programs may contend for a number: a server that does not come up is
// started again after a growing wait.
// Only the server it started is ever stopped.
class VirtualXServer
{
public:
    // The screen's size in pixels, 24 bits deep.
    VirtualXServer(int width, int height);
    ~VirtualXServer();
    VirtualXServer(const VirtualXServer&) = delete;
    VirtualXServer& operator=(const VirtualXServer&) = delete;

    bool IsRunning() const { return !m_Display.empty(); }
    // ":N"; empty when no server runs.
    const std::string& GetDisplayName() const { return m_Display; }

private:
    bool Start(int width, int height);
    void Stop();

    pid_t m_Pid = -1;
    std::string m_Display;
};

// The display a server started with -displayfd reports on the read end of its pipe: ":N" once the
// number and the newline after it have come, in as many writes as the server makes; empty when
// the pipe is closed or sends anything else first. A server whose newline finds the pipe closed
// stops at once, so the pipe is read up to it.
std::string ReadReportedDisplay(int fd);
