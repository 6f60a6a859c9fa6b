#include "Platform/Application/RunLoop.h"

#include <poll.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>

#include "Runtime/Threads/TimeSinceStartup.h"

namespace
{
// A real-time wait ends at least this often, so that observers poll their events.
constexpr double kLongestRealTimeWait = 0.01;
}

RunLoop::RunLoop(RunLoopClock clock) : m_Clock(clock), m_RealStart(GetTimeSinceStartup())
{
}

double RunLoop::Now() const
{
    return m_Clock == kRunLoopVirtualTime ? m_VirtualNow : GetTimeSinceStartup() - m_RealStart;
}

void RunLoop::PerformAfterDelay(Task task, double delay)
{
    m_Tasks.push_back(ScheduledTask{Now() + std::max(delay, 0.0), m_NextOrder++, std::move(task)});
}

void RunLoop::AddWakeDescriptor(int descriptor)
{
    m_ExtraWakeDescriptors.push_back(descriptor);
}

void RunLoop::RemoveWakeDescriptor(int descriptor)
{
    m_ExtraWakeDescriptors.erase(std::remove(m_ExtraWakeDescriptors.begin(), m_ExtraWakeDescriptors.end(), descriptor),
                                 m_ExtraWakeDescriptors.end());
}

void RunLoop::AddTimer(RunLoopTimer* timer)
{
    if (std::find(m_Timers.begin(), m_Timers.end(), timer) == m_Timers.end())
        m_Timers.push_back(timer);
}

void RunLoop::RemoveTimer(RunLoopTimer* timer)
{
    m_Timers.erase(std::remove(m_Timers.begin(), m_Timers.end(), timer), m_Timers.end());
}

int RunLoop::AddObserver(Observer observer)
{
    const int handle = m_NextObserverHandle++;
    m_Observers.push_back(ObserverEntry{handle, std::move(observer)});
    return handle;
}

void RunLoop::RemoveObserver(int handle)
{
    m_Observers.erase(std::remove_if(m_Observers.begin(), m_Observers.end(),
                                     [handle](const ObserverEntry& entry) { return entry.handle == handle; }),
                      m_Observers.end());
}

void RunLoop::RunTurn()
{
    // Observers may add others while they run; those are told from the next turn on.
    const size_t count = m_Observers.size();
    for (size_t i = 0; i < count && i < m_Observers.size(); ++i)
        m_Observers[i].observer(Now());
    if (m_Stopped)
        return;
    RunDueTasks();
    if (m_Stopped)
        return;
    FireDueTimers();
    if (!m_Stopped && HasScheduledWork())
        WaitUntil(NextDueTime());
}

void RunLoop::Run()
{
    m_Stopped = false;
    while (!m_Stopped && HasScheduledWork())
        RunTurn();
}

void RunLoop::RunDueTasks()
{
    // Tasks asked for during this turn wait for a later one.
    const uint64_t turnLimit = m_NextOrder;
    for (;;)
    {
        const double now = Now();
        auto due = m_Tasks.end();
        for (auto it = m_Tasks.begin(); it != m_Tasks.end(); ++it)
        {
            if (it->order >= turnLimit || it->due > now)
                continue;
            if (due == m_Tasks.end() || it->due < due->due || (it->due == due->due && it->order < due->order))
                due = it;
        }
        if (due == m_Tasks.end())
            return;
        const Task task = std::move(due->task);
        m_Tasks.erase(due);
        task();
        if (m_Stopped)
            return;
    }
}

void RunLoop::FireDueTimers()
{
    const std::vector<RunLoopTimer*, stl_allocator<RunLoopTimer*, kMemTempAlloc>> timers(m_Timers.begin(), m_Timers.end());
    for (RunLoopTimer* timer : timers)
    {
        // A timer removed by an earlier one in this turn does not fire.
        if (std::find(m_Timers.begin(), m_Timers.end(), timer) == m_Timers.end())
            continue;
        const double now = Now();
        if (timer->GetNextFireTime() <= now)
            timer->Fire(now);
        if (m_Stopped)
            return;
    }
}

double RunLoop::NextDueTime() const
{
    double next = std::numeric_limits<double>::infinity();
    for (const ScheduledTask& task : m_Tasks)
        next = std::min(next, task.due);
    for (const RunLoopTimer* timer : m_Timers)
        next = std::min(next, timer->GetNextFireTime());
    return next;
}

void RunLoop::WaitUntil(double time)
{
    if (m_Clock == kRunLoopVirtualTime)
    {
        if (std::isfinite(time))
            m_VirtualNow = std::max(m_VirtualNow, time);
        return;
    }
    const double wait = std::min(time - Now(), kLongestRealTimeWait);
    if (!(wait > 0.0))
        return;
    timespec timeout;
    timeout.tv_sec = static_cast<time_t>(wait);
    timeout.tv_nsec = static_cast<long>((wait - static_cast<double>(timeout.tv_sec)) * 1e9);
    std::vector<pollfd, stl_allocator<pollfd, kMemTempAlloc>> wakes;
    if (m_WakeDescriptor >= 0)
        wakes.push_back(pollfd{m_WakeDescriptor, POLLIN, 0});
    for (int descriptor : m_ExtraWakeDescriptors)
        wakes.push_back(pollfd{descriptor, POLLIN, 0});
    // An interrupted wait (a signal) simply ends the turn early.
    ppoll(wakes.data(), wakes.size(), &timeout, nullptr);
}
