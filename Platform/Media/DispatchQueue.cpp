/*
 * Runs posted tasks one at a time on the queue's own thread, which sleeps on a condition variable
 * while there is nothing to do.
 */
#include "Platform/Media/DispatchQueue.h"

#include <pthread.h>

DispatchQueue::DispatchQueue(const std::string& name) : m_Name(name)
{
    m_Thread = std::thread([this]() { Run(); });
}

DispatchQueue::~DispatchQueue()
{
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Stopping = true;
    }
    m_Wake.notify_all();
    m_Thread.join();
}

void DispatchQueue::Async(Task task)
{
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Tasks.push_back(std::move(task));
    }
    m_Wake.notify_one();
}

void DispatchQueue::Run()
{
    // Thread names are limited to 15 characters.
    pthread_setname_np(pthread_self(), m_Name.substr(0, 15).c_str());
    std::unique_lock<std::mutex> lock(m_Lock);
    for (;;)
    {
        m_Wake.wait(lock, [this]() { return m_Stopping || !m_Tasks.empty(); });
        // Woken with no tasks means stopping. Tasks still queued are taken first, so none is lost
        // at shutdown.
        if (m_Tasks.empty())
            return;
        Task task = std::move(m_Tasks.front());
        m_Tasks.pop_front();
        // Unlocked during the task, so that it can call Async itself.
        lock.unlock();
        task();
        lock.lock();
    }
}
