#include "Runtime/Mono/Embedding/RuntimeThreadCensus.h"

#include <mono/metadata/profiler.h>

#include <atomic>

#include "Runtime/Mono/Embedding/MonoIncludes.h"

namespace
{
// Started minus stopped: the runtime tells both on the thread itself.
std::atomic<int> s_RunningThreads{0};

void OnCountedThreadStarted(MonoProfiler*, uintptr_t)
{
    s_RunningThreads.fetch_add(1, std::memory_order_relaxed);
}

void OnCountedThreadStopped(MonoProfiler*, uintptr_t)
{
    s_RunningThreads.fetch_sub(1, std::memory_order_relaxed);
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
    return s_RunningThreads.load(std::memory_order_relaxed);
}
