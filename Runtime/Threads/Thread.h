#pragma once

#include <atomic>
#include <cstddef>
#include <ctime>
#include <pthread.h>

#include "Runtime/Threads/ThreadStack.h"

// Scheduling priorities of engine threads (3 acts as low). Any int passes, as a script may set it.
enum ThreadPriority : int
{
    kLowPriority = 0,
    kBelowNormalPriority = 1,
    kNormalPriority = 2,
    kHighPriority = 4
};

// An engine thread: runs one entry function with a stack size and a priority; the new thread
// gets its temporary-memory stack for its lifetime. The thread runs on a stack the Thread holds
// until the thread is joined, of the stack size, or of the default thread stack size for 0.
class Thread
{
public:
    typedef void* (*EntryFunction)(void* userData);

    // Extra stack every thread gets in builds under the thread sanitizer: its runtime keeps about
    // 800 KiB of static thread-local data, which the C library carves from the thread's own stack.
#if defined(__SANITIZE_THREAD__)
    static constexpr size_t kSanitizerStackRoom = 1024 * 1024;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
    static constexpr size_t kSanitizerStackRoom = 1024 * 1024;
#else
    static constexpr size_t kSanitizerStackRoom = 0;
#endif
#else
    static constexpr size_t kSanitizerStackRoom = 0;
#endif

    Thread();
    // Joins a thread that was never waited for: it runs on this object's stack and state.
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    void Run(EntryFunction entry, void* userData, size_t stackSize = 0, int processor = -1);
    void WaitForExit(bool signalQuit = false);
    void SetPriority(int priority);
    int GetPriority() const { return m_Priority; }

    bool IsRunning() const { return m_Running.load(std::memory_order_acquire); }
    bool IsQuitSignaled() const { return m_QuitRequested.load(std::memory_order_acquire); }
    void SignalQuit() { m_QuitRequested.store(true, std::memory_order_release); }

    void SetName(const char* name) { m_Name = name; }
    const char* GetName() const { return m_Name; }
    pthread_t GetHandle() const { return m_Thread; }
    int GetCreationPriority() const { return m_CreationPriority; }

    static pthread_t GetCurrentThreadID() { return pthread_self(); }
    static void SetMainThread(pthread_t thread);
    static void RecordCurrentThreadAsMain();
    static bool CurrentThreadIsMainThread();
    static bool EqualsCurrentThreadID(pthread_t thread) { return pthread_equal(thread, pthread_self()) != 0; }

    // Sleeps with microsecond resolution: the whole seconds rounded down through single
    // precision, the remainder truncated to microseconds.
    static void Sleep(double seconds);
    static timespec SleepInterval(double seconds);

    // The native priority a thread with the given creation priority and policy bounds gets.
    static int MapPriority(int priority, int creationPriority, int minPriority, int maxPriority);

private:
    static void* ThreadBody(void* self);
    void ApplyPriority();

    pthread_t m_Thread = 0;
    int m_CreationPriority = 0;
    int m_Processor = -1;
    void* m_UserData = nullptr;
    EntryFunction m_Entry = nullptr;
    std::atomic<bool> m_Running{false};
    std::atomic<bool> m_QuitRequested{false};
    int m_Priority = kNormalPriority;
    const char* m_Name = nullptr;
    ThreadStack m_Stack;
};
