#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

#include "Runtime/Threads/Thread.h"

// One engine thread that runs the tasks handed to it, one at a time, in the order they were
// handed over. Destroying the queue runs the tasks still queued, then joins the thread.
class SerialQueue
{
public:
    typedef std::function<void()> Task;

    // The thread carries the name for debuggers (at most 15 characters show).
    explicit SerialQueue(const std::string& name);
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    const std::string& GetName() const { return m_Name; }

    // Any thread, also a task of this queue.
    void Post(Task task);
    // Returns once every task posted before the call, and the tasks those posted, has run. Not
    // from a task of this queue.
    void WaitUntilIdle();

private:
    static void* Run(void* self);

    std::string m_Name;
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::condition_variable m_Idle;
    std::deque<Task> m_Tasks;
    bool m_Busy = false;
    bool m_Quit = false;
    Thread m_Thread;
};
