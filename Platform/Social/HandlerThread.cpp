/*
 * Runs posted tasks one by one on a thread of its own, with one mutex guarding the queue and both
 * flags.
 */
#include "Platform/Social/HandlerThread.h"

HandlerThread::HandlerThread() : m_Thread([this] { Run(); })
{
}

HandlerThread::~HandlerThread()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Quit = true;
    }
    m_Wake.notify_all();
    m_Thread.join();
}

void HandlerThread::Post(Task task)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Tasks.push_back(std::move(task));
    }
    m_Wake.notify_all();
}

void HandlerThread::WaitUntilIdle()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    m_Idle.wait(lock, [this] { return m_Tasks.empty() && !m_Busy; });
}

void HandlerThread::Run()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;)
    {
        m_Wake.wait(lock, [this] { return m_Quit || !m_Tasks.empty(); });
        // An empty queue here means m_Quit is set, so tasks left at destruction still run first.
        if (m_Tasks.empty())
            return;
        Task task = std::move(m_Tasks.front());
        m_Tasks.pop_front();
        m_Busy = true;
        // Unlocked so that the task itself can call Post; m_Busy keeps WaitUntilIdle waiting
        // meanwhile.
        lock.unlock();
        task();
        lock.lock();
        m_Busy = false;
        if (m_Tasks.empty())
            m_Idle.notify_all();
    }
}
