#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "Runtime/Threads/RealtimeClock.h"
#include "Runtime/Utilities/Seam.h"

// The media layer's main queue: work handed to the main thread from any thread (completions,
// observations, camera frames of non-readable textures) and tickers that run on every drain.
// The application drains it once per run-loop turn on the main thread.
class MediaMainQueue
{
public:
    typedef std::function<void()> Task;

    static MediaMainQueue& Get();

    // Any thread.
    void Post(Task task);
    // Main thread: runs the tasks posted before the call, then every ticker.
    void Drain();
    int AddTicker(Task ticker);
    void RemoveTicker(int handle);
    bool HasPendingTasks() const;

private:
    mutable std::mutex m_Lock;
    std::vector<Task> m_Tasks;
    struct Ticker
    {
        int handle;
        Task task;
    };
    std::vector<Ticker> m_Tickers;
    int m_NextTicker = 1;
};

// The clock that players run on in place of the monotonic one (its seam is filled on the main
// thread only).
class IMediaClock : public IRealtimeClock
{
protected:
    ~IMediaClock() = default;
};
template<> Seam<IMediaClock> Seams::Slot<IMediaClock>;

// Seconds on the clock that players run on: the monotonic clock unless another is set.
double MediaClockNow();
