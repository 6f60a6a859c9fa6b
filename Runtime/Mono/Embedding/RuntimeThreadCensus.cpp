#include "Runtime/Mono/Embedding/RuntimeThreadCensus.h"

#include <mono/metadata/profiler.h>
#include <pthread.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "Runtime/Mono/Embedding/FinalizerThread.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"

namespace
{
// The threads started and not yet stopped, as the runtime tells both on the thread itself, by
// their native IDs.
std::mutex s_Lock;
std::vector<uintptr_t> s_RunningThreads;

void OnCountedThreadStarted(MonoProfiler*, uintptr_t thread)
{
    const std::lock_guard<std::mutex> lock(s_Lock);
    s_RunningThreads.push_back(thread);
}

void OnCountedThreadStopped(MonoProfiler*, uintptr_t thread)
{
    const std::lock_guard<std::mutex> lock(s_Lock);
    const auto found = std::find(s_RunningThreads.begin(), s_RunningThreads.end(), thread);
    if (found != s_RunningThreads.end())
        s_RunningThreads.erase(found);
}
}

void StartRuntimeThreadCensus()
{
    MonoProfilerHandle profiler = mono_profiler_create(nullptr);
    mono_profiler_set_thread_started_callback(profiler, &OnCountedThreadStarted);
    mono_profiler_set_thread_stopped_callback(profiler, &OnCountedThreadStopped);
}

int CountRunningRuntimeThreads()
{
    const std::lock_guard<std::mutex> lock(s_Lock);
    // A listed thread has not stopped yet, so its ID still names it.
    return static_cast<int>(std::count_if(s_RunningThreads.begin(), s_RunningThreads.end(), [](uintptr_t thread) {
        return !IsFinalizerThread(static_cast<pthread_t>(thread));
    }));
}
