#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/EngineString.h"

class BaseAllocator;
class LowLevelAllocator;
class SmallBlockHeap;
class StackAllocator;
template<class ThreadAllocator>
class TLSAllocator;
template<class LLAllocator>
class DynamicHeapAllocator;

// Engine memory start-up and shut-down on the main thread: InitializeMemory installs the
// allocators (after the main thread has been recorded); CleanupMemory puts everything back on
// the fallback heap at exit.
void InitializeMemory();
void CleanupMemory();
// A block whose only reference lives where the leak checker does not look (the scripting
// collector's heap) is not reported as leaked. Does nothing outside leak-checked builds.
void MarkBlockHeldOutsideTheHeaps(const void* ptr);

// Tracking of blocks owned elsewhere (GPU resources), for the memory overview.
void RegisterAllocation(const void* ptr, size_t size, const void* owner, const char* file, int line);
void UnregisterAllocation(const void* ptr);
// The running total of the registered sizes.
size_t GetRegisteredAllocationSize();

// The one memory manager: maps each label to its allocator and routes every allocation,
// reallocation and free through it. It is created by the first allocation of the process, in
// a static arena, and serves everything from the fallback heap until the allocators are
// installed on the main thread.
class MemoryManager
{
public:
    MemoryManager();
    MemoryManager(const MemoryManager&) = delete;
    MemoryManager& operator=(const MemoryManager&) = delete;

    void* Allocate(size_t size, size_t alignment, MemLabelId label, int options = kAllocateOptionNone,
                   const char* file = nullptr, int line = 0);
    void* Reallocate(void* ptr, size_t size, size_t alignment, MemLabelId label, int options = kAllocateOptionNone,
                     const char* file = nullptr, int line = 0);
    void Deallocate(void* ptr, MemLabelId label);
    // Frees a block whose label is unknown: its owner is searched.
    void FreeWithoutLabel(void* ptr);

    // The label's allocator; null for labels outside 0..92.
    BaseAllocator* GetAllocator(MemLabelId label) const;
    BaseAllocator* GetFallbackAllocator() const;
    // The small-block heap of the label's allocator, for the labelled entry points to call
    // directly; null when it has none or the allocators are not installed.
    SmallBlockHeap* GetSmallBlockHeap(MemLabelId label) const
    {
        return m_LabelSmallBlocks[static_cast<uint32_t>(label) < kMemLabelCount ? label : kMemDefault];
    }
    bool AreAllocatorsActive() const { return m_AllocatorsActive.load(std::memory_order_acquire); }

    // Every engine thread calls these when it starts (stack size 0: the default) and ends.
    void ThreadInitialize(size_t stackSize = 0);
    void ThreadCleanup();
    void FrameMaintenance(bool cleanup);

    // Sums over the thread-temporary allocator and every listed allocator.
    size_t GetTotalAllocatedMemory() const;
    size_t GetTotalReservedMemory() const;
    size_t GetTotalUnusedReservedMemory() const;
    void AppendMemoryOverview(TempString& text) const;

    static constexpr int kMaxAllocators = 16;

private:
    void InitializeAllocators();
    BaseAllocator* RouteFor(MemLabelId label) const;
    BaseAllocator* FindOwner(const void* ptr) const;
    void OutOfMemory(size_t size, size_t alignment, MemLabelId label, const char* file, int line) const;

    TLSAllocator<StackAllocator>* m_TempAllocator = nullptr;
    DynamicHeapAllocator<LowLevelAllocator>* m_FallbackAllocator;
    BaseAllocator* m_Allocators[kMaxAllocators] = {};
    int m_AllocatorCount = 0;
    std::atomic<bool> m_AllocatorsActive{false};
    BaseAllocator* m_LabelAllocators[kMemLabelCount];
    SmallBlockHeap* m_LabelSmallBlocks[kMemLabelCount] = {};
};

MemoryManager& GetMemoryManager();
