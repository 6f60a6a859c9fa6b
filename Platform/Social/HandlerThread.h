#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// One thread that runs the tasks handed to it, in the order they were handed over. Destroying it
// runs what is left, then joins the thread.
class HandlerThread
{
public:
    typedef std::function<void()> Task;

    HandlerThread();
    ~HandlerThread();
    HandlerThread(const HandlerThread&) = delete;
    HandlerThread& operator=(const HandlerThread&) = delete;

    // Any thread, also a task of this thread.
    void Post(Task task);
    // Returns once every task posted before the call (and the tasks those posted) has run. Not
    // from a task of this thread.
    void WaitUntilIdle();

private:
    void Run();

    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::condition_variable m_Idle;
    std::deque<Task> m_Tasks;
    bool m_Busy = false;
    bool m_Quit = false;
    std::thread m_Thread;
};
