/*
 * Turns SIGTERM into a flag, a byte in a pipe and an alarm. The constructor installs the handlers,
 * which share state with the object through file-level variables because a signal handler gets no
 * object pointer; the destructor puts the previous handlers back. IsRequested only reads the flag.
 */
#include "Platform/Application/TerminationSignal.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <csignal>

#include "Runtime/Utilities/Log.h"

namespace
{
volatile std::sig_atomic_t s_Requested = 0;
int s_WakeWrite = -1;
struct sigaction s_Previous;
struct sigaction s_PreviousAlarm;

// Ends the process by SIGTERM's default action: the request was not honoured in time.
void EndNow(int)
{
    signal(SIGTERM, SIG_DFL);
    // For a second SIGTERM this runs inside that signal's own handler, where SIGTERM is blocked,
    // so the raised one takes effect when OnTerminate returns.
    raise(SIGTERM);
}

void OnTerminate(int)
{
    if (s_Requested != 0)
        EndNow(SIGTERM);
    s_Requested = 1;
    alarm(TerminationSignal::kGraceSeconds);
    if (s_WakeWrite >= 0)
    {
        const char byte = 1;
        // Nothing to do when the pipe is full: one byte is enough to wake the wait.
        [[maybe_unused]] const ssize_t written = write(s_WakeWrite, &byte, 1);
    }
}
}

TerminationSignal::TerminationSignal()
{
    s_Requested = 0;
    if (pipe2(m_Pipe, O_CLOEXEC | O_NONBLOCK) != 0)
    {
        ErrorString("The termination signal has no wake-up pipe; it is noticed at the next turn");
        m_Pipe[0] = m_Pipe[1] = -1;
    }
    // Set before the handler is installed, so the first signal already finds the pipe.
    s_WakeWrite = m_Pipe[1];
    struct sigaction action = {};
    action.sa_handler = &OnTerminate;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, &s_Previous);
    struct sigaction alarmAction = {};
    alarmAction.sa_handler = &EndNow;
    sigemptyset(&alarmAction.sa_mask);
    sigaction(SIGALRM, &alarmAction, &s_PreviousAlarm);
}

TerminationSignal::~TerminationSignal()
{
    alarm(0);
    // The handlers are put back before the pipe is closed, so OnTerminate cannot write to a closed
    // descriptor.
    sigaction(SIGTERM, &s_Previous, nullptr);
    sigaction(SIGALRM, &s_PreviousAlarm, nullptr);
    s_WakeWrite = -1;
    for (int& end : m_Pipe)
    {
        if (end >= 0)
            close(end);
        end = -1;
    }
}

bool TerminationSignal::IsRequested() const
{
    return s_Requested != 0;
}
