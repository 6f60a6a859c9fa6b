/*
 * Collects tasks from any thread and runs them, followed by the tickers, when the main thread
 * calls Drain. The lock covers the task list alone; tickers are touched without it and so belong
 * to the main thread. The clock for players is also chosen here.
 */
#include "Platform/Media/MainQueue.h"

#include <algorithm>
#include <chrono>

#include "Runtime/Utilities/Seam.h"

template<> constinit Seam<IMediaClock> Seams::Slot<IMediaClock>{"IMediaClock", SeamNeed::kOptional};

namespace
{
const SeamListing s_ClockListing{Seams::Slot<IMediaClock>};
}

MediaMainQueue& MediaMainQueue::Get()
{
    static MediaMainQueue s_Queue;
    return s_Queue;
}

void MediaMainQueue::Post(Task task)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Tasks.push_back(std::move(task));
}

void MediaMainQueue::Drain()
{
    std::vector<Task> tasks;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        // Taking the whole list lets tasks run unlocked and post more; those wait for the next
        // drain.
        tasks.swap(m_Tasks);
    }
    for (Task& task : tasks)
        task();
    // Tickers may remove themselves while they run: walk a copy of the handles.
    std::vector<int> handles;
    for (const Ticker& ticker : m_Tickers)
        handles.push_back(ticker.handle);
    for (int handle : handles)
    {
        auto it = std::find_if(m_Tickers.begin(), m_Tickers.end(), [&](const Ticker& t) { return t.handle == handle; });
        // A ticker removed by an earlier one in this drain is skipped, and one added during it
        // first runs in the next.
        if (it != m_Tickers.end())
        {
            // A copy, since a ticker that removes itself would destroy the function being run.
            Task task = it->task;
            task();
        }
    }
}

int MediaMainQueue::AddTicker(Task ticker)
{
    m_Tickers.push_back(Ticker{m_NextTicker, std::move(ticker)});
    return m_NextTicker++;
}

void MediaMainQueue::RemoveTicker(int handle)
{
    m_Tickers.erase(std::remove_if(m_Tickers.begin(), m_Tickers.end(), [&](const Ticker& t) { return t.handle == handle; }),
                    m_Tickers.end());
}

bool MediaMainQueue::HasPendingTasks() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return !m_Tasks.empty();
}

double MediaClockNow()
{
    // Looked up on every call, so a change of clock shows at once.
    if (IRealtimeClock* const clock = Seams::Get<IMediaClock>())
        return clock->GetRealtime();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

