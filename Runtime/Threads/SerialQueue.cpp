/*
 * Feeds one thread from a locked deque. Post appends and wakes the thread, which runs each task
 * with the mutex released, so tasks can post more. The quit flag ends the loop only once the deque
 * is empty.
 */
#include "Runtime/Threads/SerialQueue.h"

#include <pthread.h>

SerialQueue::SerialQueue(const std::string& name) : m_Name(name)
{
    m_Thread.SetName(m_Name.c_str());
    m_Thread.Run(&SerialQueue::Run, this);
}

SerialQueue::~SerialQueue()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Quit = true;
    }
    m_Wake.notify_all();
    m_Thread.WaitForExit();
}

void SerialQueue::Post(Task task)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Tasks.push_back(std::move(task));
    }
    m_Wake.notify_one();
}

void SerialQueue::WaitUntilIdle()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    m_Idle.wait(lock, [this] { return m_Tasks.empty() && !m_Busy; });
}

void* SerialQueue::Run(void* self)
{
    SerialQueue& queue = *static_cast<SerialQueue*>(self);
    pthread_setname_np(pthread_self(), queue.m_Name.substr(0, 15).c_str());
    std::unique_lock<std::mutex> lock(queue.m_Mutex);
    for (;;)
    {
        queue.m_Wake.wait(lock, [&queue] { return queue.m_Quit || !queue.m_Tasks.empty(); });
        // Woken with no tasks means quit was set; while tasks remain they still run.
        if (queue.m_Tasks.empty())
            return nullptr;
        Task task = std::move(queue.m_Tasks.front());
        queue.m_Tasks.pop_front();
        queue.m_Busy = true;
        lock.unlock();
        task();
        // Destroys the task's captures outside the lock and before the queue can count as idle.
        task = nullptr;
        lock.lock();
        queue.m_Busy = false;
        if (queue.m_Tasks.empty())
            queue.m_Idle.notify_all();
    }
}
