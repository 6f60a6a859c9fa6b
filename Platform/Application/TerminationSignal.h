#pragma once

// Catches SIGTERM while it lives: the signal marks the request and wakes the run loop's wait
// through a pipe; the main thread asks IsRequested each turn. A request the main thread does
// not honour within kGraceSeconds (a frame that never ends), or a second SIGTERM, ends the
// process as the signal does by default. One at a time.
class TerminationSignal
{
public:
    static constexpr unsigned kGraceSeconds = 5;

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
