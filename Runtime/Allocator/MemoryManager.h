#pragma once

#include <cstddef>
#include <string>

#include "Runtime/Allocator/MemoryMacros.h"

class BaseAllocator;

// Engine memory start-up and shut-down, called by the player's runtime initialization.
void InitializeMemory();
void CleanupMemory();

// Tracking of blocks owned elsewhere (GPU resources), for the memory overview.
void RegisterAllocation(const void* ptr, size_t size, const void* owner, const char* file, int line);
void UnregisterAllocation(const void* ptr);

// The one memory manager: routes every label to its allocator.
class MemoryManager
{
public:
    // Every engine thread calls these when it starts (stack size 0: the default) and ends.
    void ThreadInitialize(size_t stackSize = 0);
    void ThreadCleanup();
    void FrameMaintenance(bool cleanup);
};

MemoryManager& GetMemoryManager();
