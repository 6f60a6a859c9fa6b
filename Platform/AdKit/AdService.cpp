/*
 * Keeps a list of delayed tasks on a clock that moves only in Update, and passes events to the
 * sink. The clients schedule their loads and closings here and keep the returned id to cancel
 * them.
 */
#include "Platform/AdKit/AdService.h"

#include <algorithm>
#include <utility>

namespace AdKit
{
AdService::AdService(const AdServiceDef& def, EventSink sink) : m_Def(def), m_Sink(sink)
{
}

void AdService::Update(double now)
{
    m_Now = std::max(m_Now, now);
    for (;;)
    {
        // The earliest due task; the lower id first among equal times.
        auto next = m_Tasks.end();
        // The search starts afresh after each task, because a task may add or cancel others.
        for (auto it = m_Tasks.begin(); it != m_Tasks.end(); ++it)
        {
            if (it->due <= m_Now && (next == m_Tasks.end() || it->due < next->due || (it->due == next->due && it->id < next->id)))
                next = it;
        }
        if (next == m_Tasks.end())
            return;
        // Taken out of the list before it runs: the task may call Schedule or Cancel, which would
        // invalidate the iterator.
        const Task task = std::move(next->task);
        m_Tasks.erase(next);
        task();
    }
}

AdService::TaskId AdService::Schedule(double delay, Task task)
{
    // Ids start at 1, so clients use 0 for no task. With the clock at 5 a delay of 1 is due at 6;
    // a negative delay counts as 0.
    const TaskId id = m_NextId++;
    m_Tasks.push_back(ScheduledTask{m_Now + std::max(delay, 0.0), id, std::move(task)});
    return id;
}

void AdService::Cancel(TaskId id)
{
    m_Tasks.erase(std::remove_if(m_Tasks.begin(), m_Tasks.end(), [id](const ScheduledTask& task) { return task.id == id; }),
                  m_Tasks.end());
}

void AdService::Send(std::string_view receiver, std::string_view message)
{
    if (m_Sink == nullptr || receiver.empty())
        return;
    AdEvent event;
    event.receiver.assign(receiver.data(), receiver.size());
    event.message.assign(message.data(), message.size());
    m_Sink(event);
}

void AdService::Send(std::string_view receiver, std::string_view message, std::string_view argument)
{
    if (m_Sink == nullptr || receiver.empty())
        return;
    AdEvent event;
    event.receiver.assign(receiver.data(), receiver.size());
    event.message.assign(message.data(), message.size());
    event.argument.assign(argument.data(), argument.size());
    // Tells an empty argument from none.
    event.hasArgument = true;
    m_Sink(event);
}
}
