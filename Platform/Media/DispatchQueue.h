#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

// A serial queue on a thread of its own, named for debuggers. Tasks run in order; the
// destructor runs those still queued, then joins the thread.
class DispatchQueue
{
public:
    typedef std::function<void()> Task;

    explicit DispatchQueue(const std::string& name);
    ~DispatchQueue();
    DispatchQueue(const DispatchQueue&) = delete;
    DispatchQueue& operator=(const DispatchQueue&) = delete;

    const std::string& Name() const { return m_Name; }
    void Async(Task task);

private:
    void Run();

    std::string m_Name;
    std::mutex m_Lock;
    std::condition_variable m_Wake;
    std::deque<Task> m_Tasks;
    bool m_Stopping = false;
    std::thread m_Thread;
};
