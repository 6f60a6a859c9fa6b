#pragma once

// Catches SIGTERM while it lives: the signal only marks the request and wakes the run loop's
// wait through a pipe; the main thread asks IsRequested each turn. One at a time.
class TerminationSignal
{
public:
    TerminationSignal();
    ~TerminationSignal();
    TerminationSignal(const TerminationSignal&) = delete;
    TerminationSignal& operator=(const TerminationSignal&) = delete;

    bool IsRequested() const;
    // Readable once the signal came; -1 when no pipe could be made.
    int GetWakeDescriptor() const { return m_Pipe[0]; }

private:
    int m_Pipe[2] = {-1, -1};
};
