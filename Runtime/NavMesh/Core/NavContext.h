#pragma once

#include <cstdint>

// Timer labels the crowd reports its update phases under.
enum NavTimerLabel : int
{
    kNavTimerProximityGrid = 4,
    kNavTimerPathRequests = 6
};

// The owner's log and timers for navigation work. Every operation does nothing here; timers are
// only called while timersEnabled is set.
class NavContext
{
public:
    virtual ~NavContext() = default;
    virtual void ClearLog() {}
    virtual void WriteLog(const char*) {}
    virtual void ClearTimers() {}
    virtual void BeginTimer(NavTimerLabel) {}
    virtual void EndTimer(NavTimerLabel) {}
    virtual int TimerTotal(NavTimerLabel) const { return -1; }

    uint8_t logEnabled = 1;
    uint8_t timersEnabled = 1;
};
