#include "Runtime/Threads/Thread.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <cerrno>
#include <cstdio>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Utilities/Log.h"

namespace
{
std::atomic<pthread_t> s_MainThread{0};
std::atomic<bool> s_MainThreadRecorded{false};
// Set on the threads this class starts: none of them is ever the main thread.
thread_local bool t_StartedByThreadClass = false;

// The stack size the C library gives threads created without one.
size_t DefaultStackSize()
{
    pthread_attr_t attributes;
    size_t size = 0;
    if (pthread_getattr_default_np(&attributes) == 0)
    {
        pthread_attr_getstacksize(&attributes, &size);
        pthread_attr_destroy(&attributes);
    }
    return size;
}
}

Thread::Thread() = default;

Thread::~Thread()
{
    if (m_Thread != 0)
        WaitForExit();
}

void Thread::SetMainThread(pthread_t thread)
{
    s_MainThread.store(thread);
    s_MainThreadRecorded.store(true);
}

void Thread::RecordCurrentThreadAsMain()
{
    SetMainThread(pthread_self());
}

bool Thread::CurrentThreadIsMainThread()
{
    // Before the main thread is recorded, any thread this class did not start is taken for it.
    if (!s_MainThreadRecorded.load())
        return !t_StartedByThreadClass;
    return pthread_equal(s_MainThread.load(), pthread_self()) != 0;
}

void* Thread::ThreadBody(void* selfPointer)
{
    Thread* self = static_cast<Thread*>(selfPointer);
    t_StartedByThreadClass = true;
    GetMemoryManager().ThreadInitialize(0);
    void* result = self->m_Entry(self->m_UserData);
    std::atomic_thread_fence(std::memory_order_seq_cst);
    self->m_Running.store(false, std::memory_order_seq_cst);
    GetMemoryManager().ThreadCleanup();
    return result;
}

void Thread::Run(EntryFunction entry, void* userData, size_t stackSize, int processor)
{
    // A thread of an earlier run may still be leaving its entry function on the stack.
    if (m_Thread != 0)
        WaitForExit();
    m_QuitRequested.store(false);
    m_Entry = entry;
    m_UserData = userData;
    m_Processor = processor;
    m_Running.store(true);

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // A new thread would otherwise be handed the cached stack, and so the descriptor, of a thread
    // that ended, a managed thread among them, whose registration the scripting runtime's
    // collector still holds: every thread runs on a stack of its own.
    const bool ownStack = m_Stack.Allocate((stackSize != 0 ? stackSize : DefaultStackSize()) + kSanitizerStackRoom) &&
                          pthread_attr_setstack(&attributes, m_Stack.GetBase(), m_Stack.GetSize()) == 0;
    if (!ownStack)
    {
        m_Stack.Release();
        if (stackSize != 0)
            pthread_attr_setstacksize(&attributes, stackSize + kSanitizerStackRoom);
    }
    const int error = pthread_create(&m_Thread, &attributes, ThreadBody, this);
    pthread_attr_destroy(&attributes);
    if (error != 0)
    {
        m_Thread = 0;
        m_Running.store(false);
        m_Stack.Release();
        ErrorString("Failed to create thread");
        return;
    }

    int policy = 0;
    sched_param param{};
    if (pthread_getschedparam(m_Thread, &policy, &param) == 0)
        m_CreationPriority = param.sched_priority;
    if (m_Priority != kNormalPriority)
        ApplyPriority();
}

void Thread::WaitForExit(bool signalQuit)
{
    if (IsRunning() && signalQuit)
        SignalQuit();
    const bool joiningItself = EqualsCurrentThreadID(m_Thread);
    if (joiningItself)
    {
        char message[256];
        std::snprintf(message, sizeof(message), "***Thread '%s' tried to join itself!***", m_Name != nullptr ? m_Name : "");
        ErrorString(message);
    }
    if (m_Thread != 0)
    {
        const int error = pthread_join(m_Thread, nullptr);
        if (error != 0)
        {
            char message[64];
            std::snprintf(message, sizeof(message), "Error joining threads: %d", error);
            ErrorString(message);
        }
    }
    m_Thread = 0;
    m_Running.store(false);
    // A thread that tried to join itself is still running on its stack.
    if (!joiningItself)
        m_Stack.Release();
}

void Thread::SetPriority(int priority)
{
    if (!IsRunning() || priority == m_Priority)
        return;
    m_Priority = priority;
    ApplyPriority();
}

int Thread::MapPriority(int priority, int creationPriority, int minPriority, int maxPriority)
{
    switch (priority)
    {
        case kHighPriority:
            return maxPriority;
        case kNormalPriority:
            return creationPriority;
        case kBelowNormalPriority:
            return minPriority + (creationPriority - minPriority) / 2;
        default:
            return minPriority;
    }
}

void Thread::ApplyPriority()
{
    int policy = 0;
    sched_param param{};
    if (pthread_getschedparam(m_Thread, &policy, &param) != 0)
    {
        ErrorString("pthread_getschedparam(m_Thread, &policy, &param)");
        return;
    }
    const int minPriority = sched_get_priority_min(policy);
    const int maxPriority = sched_get_priority_max(policy);
    const int target = MapPriority(m_Priority, m_CreationPriority, minPriority, maxPriority);
    if (target == param.sched_priority)
        return;
    param.sched_priority = target;
    if (pthread_setschedparam(m_Thread, policy, &param) != 0)
        ErrorString("pthread_setschedparam(m_Thread, policy, &param)");
}

timespec Thread::SleepInterval(double seconds)
{
    timespec interval{0, 0};
    if (!(seconds > 0.0))
        return interval;
    interval.tv_sec = static_cast<time_t>(std::floor(static_cast<float>(seconds)));
    const double remainder = seconds - static_cast<double>(interval.tv_sec);
    const long micros = remainder > 0.0 ? std::min(static_cast<long>(remainder * 1000000.0), 999999L) : 0;
    interval.tv_nsec = micros * 1000;
    return interval;
}

void Thread::Sleep(double seconds)
{
    timespec request = SleepInterval(seconds);
    while (nanosleep(&request, &request) == -1 && errno == EINTR)
    {
    }
}
