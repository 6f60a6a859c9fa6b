#pragma once

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Threads/Thread.h"

// Sets up the engine's memory once, on the thread that calls first, as the player does at start:
// what a benchmark allocates then comes from the engine's heaps, and the calling thread is the
// main thread, which alone takes the allocators down.
inline void StartEngineMemory()
{
    static const bool started = (Thread::RecordCurrentThreadAsMain(), InitializeMemory(), true);
    (void)started;
}
