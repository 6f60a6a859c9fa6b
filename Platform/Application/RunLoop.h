#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"

// Where a run loop's time comes from: the monotonic clock, waited on for real, or a virtual
// clock that jumps to the next due time at once, so that a headless run goes as fast as its
// work allows while every timestamp stays on the real schedule.
enum RunLoopClock
{
    kRunLoopRealTime,
    kRunLoopVirtualTime
};

// A source the run loop fires at times of its own choosing (the display link).
class RunLoopTimer
{
public:
    virtual ~RunLoopTimer() = default;
    // Run-loop seconds of the next fire.
    virtual double GetNextFireTime() const = 0;
    // The run loop's time has reached the next fire time.
    virtual void Fire(double now) = 0;
};

// The main thread's run loop: tasks performed after a delay, in the order they were asked for
// among equal due times; timers; observers told at the start of every turn. A run ends when it
// is stopped or when no task and no timer is left. Main thread only.
class RunLoop
{
public:
    typedef std::function<void()> Task;
    typedef std::function<void(double now)> Observer;

    explicit RunLoop(RunLoopClock clock);
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    RunLoopClock GetClock() const { return m_Clock; }
    // Seconds since the run loop was made.
    double Now() const;

    // The task runs in a later turn, no earlier than delay seconds from now.
    void PerformAfterDelay(Task task, double delay);
    void AddTimer(RunLoopTimer* timer);
    void RemoveTimer(RunLoopTimer* timer);
    // Returns the handle that removes it.
    int AddObserver(Observer observer);
    void RemoveObserver(int handle);
    // A descriptor whose readability ends a real-time wait early; -1 for none.
    void SetWakeDescriptor(int descriptor) { m_WakeDescriptor = descriptor; }
    // More descriptors that end a real-time wait early (a service's sockets), beside that one.
    void AddWakeDescriptor(int descriptor);
    void RemoveWakeDescriptor(int descriptor);

    // One turn: the observers, the tasks that were due when the turn began, the timers due;
    // then the wait for the next due time (the virtual clock jumps to it).
    void RunTurn();
    // Turns until stopped or until nothing is scheduled.
    void Run();
    void Stop() { m_Stopped = true; }
    bool IsStopped() const { return m_Stopped; }
    bool HasScheduledWork() const { return !m_Tasks.empty() || !m_Timers.empty(); }

private:
    struct ScheduledTask
    {
        double due;
        uint64_t order;
        Task task;
    };

    void RunDueTasks();
    void FireDueTimers();
    double NextDueTime() const;
    void WaitUntil(double time);

    RunLoopClock m_Clock;
    double m_VirtualNow = 0.0;
    double m_RealStart;
    uint64_t m_NextOrder = 0;
    int m_WakeDescriptor = -1;
    std::vector<int, stl_allocator<int, kMemDefault>> m_ExtraWakeDescriptors;
    bool m_Stopped = false;
    std::vector<ScheduledTask, stl_allocator<ScheduledTask, kMemDefault>> m_Tasks;
    std::vector<RunLoopTimer*, stl_allocator<RunLoopTimer*, kMemDefault>> m_Timers;
    struct ObserverEntry
    {
        int handle;
        Observer observer;
    };
    int m_NextObserverHandle = 1;
    std::vector<ObserverEntry, stl_allocator<ObserverEntry, kMemDefault>> m_Observers;
};
