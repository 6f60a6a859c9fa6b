#include "Runtime/Allocator/MemoryManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>

#include "Runtime/Allocator/DynamicHeapAllocator.h"
#include "Runtime/Allocator/IphoneNewLabelAllocator.h"
#include "Runtime/Allocator/LowLevelAllocator.h"
#include "Runtime/Allocator/SmallBlockHeap.h"
#include "Runtime/Allocator/StackAllocator.h"
#include "Runtime/Allocator/TLSAllocator.h"
#include "Runtime/Allocator/TamsoDefaultAllocator.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Log.h"

#if defined(__SANITIZE_ADDRESS__)
#define TAMSO_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAMSO_LEAK_CHECKED 1
#endif
#endif
#if defined(TAMSO_LEAK_CHECKED)
#include <sanitizer/lsan_interface.h>
#endif

namespace
{
typedef TamsoDefaultAllocator<LowLevelAllocator> DefaultAllocator;
typedef DynamicHeapAllocator<LowLevelAllocator> FallbackAllocator;
typedef TLSAllocator<StackAllocator> TempAllocator;

constexpr size_t kFallbackPoolSize = 1024 * 1024;
constexpr size_t kThreadStackSize = 64 * 1024;
constexpr size_t kMainThreadStackSize = 128 * 1024;

constexpr size_t ArenaSlot(size_t size)
{
    return (size + 15) & ~size_t(15);
}

// The manager and its seven allocator objects, placed by advancing a pointer and never freed.
constexpr size_t kArenaSize = ArenaSlot(sizeof(MemoryManager)) + ArenaSlot(sizeof(FallbackAllocator)) +
                              ArenaSlot(sizeof(TempAllocator)) + 4 * ArenaSlot(sizeof(DefaultAllocator)) +
                              ArenaSlot(sizeof(IphoneNewLabelAllocator));

alignas(16) unsigned char s_Arena[kArenaSize];
size_t s_ArenaUsed = 0;
// Set once, by the first thread that allocates; read by every entry point.
std::atomic<MemoryManager*> s_MemoryManager{nullptr};
std::once_flag s_AllocatorsOnce;

template<class T, class... Arguments>
T* ArenaNew(Arguments&&... arguments)
{
    static_assert(alignof(T) <= 16);
    void* slot = s_Arena + s_ArenaUsed;
    s_ArenaUsed += ArenaSlot(sizeof(T));
    return new (slot) T(std::forward<Arguments>(arguments)...);
}

size_t RoundUpAlignment(size_t alignment)
{
    return ((alignment - 1) | 15) + 1;
}

// A block no allocator claims is never handed to the system: it is left alone, with an error
// once the allocators are installed.
void LeaveUnclaimed(void* ptr, bool active)
{
    if (active)
    {
        char message[128];
        std::snprintf(message, sizeof(message), "The memory manager did not allocate %p; the block is left alone", ptr);
        LogStringToConsole(message, 0, __FILE__, __LINE__, kMemoryFailure);
        return;
    }
#if defined(TAMSO_LEAK_CHECKED)
    __lsan_ignore_object(ptr);
#endif
}
}

// The first allocations may come from several threads at once: the manager is made once.
[[gnu::noinline, gnu::cold]] MemoryManager& CreateMemoryManager()
{
    static MemoryManager* const manager = [] {
        MemoryManager* const made = ArenaNew<MemoryManager>();
        s_MemoryManager.store(made, std::memory_order_release);
        return made;
    }();
    return *manager;
}

MemoryManager& GetMemoryManager()
{
    MemoryManager* const manager = s_MemoryManager.load(std::memory_order_acquire);
    return manager != nullptr ? *manager : CreateMemoryManager();
}

namespace
{
MemoryManager* ExistingMemoryManager()
{
    return s_MemoryManager.load(std::memory_order_acquire);
}
}

MemoryManager::MemoryManager()
    : m_FallbackAllocator(ArenaNew<FallbackAllocator>(kFallbackPoolSize, 0, true, "ALLOC_FALLBACK"))
{
    std::fill(std::begin(m_LabelAllocators), std::end(m_LabelAllocators), m_FallbackAllocator);
}

void* MemoryManager::Allocate(size_t size, size_t alignment, MemLabelId label, int options, const char* file, int line)
{
    alignment = RoundUpAlignment(alignment);
    if (!AreAllocatorsActive())
        return m_FallbackAllocator->Allocate(size, alignment);
    if (label == kMemTempAlloc)
    {
        if (void* ptr = m_TempAllocator->Allocate(size, alignment))
            return ptr;
        label = kMemDefault;
    }
    if (void* ptr = RouteFor(label)->Allocate(size, alignment))
        return ptr;
    if ((options & kAllocateOptionReturnNullIfOutOfMemory) == 0)
        OutOfMemory(size, alignment, label, file, line);
    return nullptr;
}

void* MemoryManager::Reallocate(void* ptr, size_t size, size_t alignment, MemLabelId label, int options, const char* file, int line)
{
    if (ptr == nullptr)
        return Allocate(size, alignment, label, options, file, line);
    alignment = RoundUpAlignment(alignment);
    if (!AreAllocatorsActive())
        return m_FallbackAllocator->Contains(ptr) ? m_FallbackAllocator->Reallocate(ptr, size, alignment) : nullptr;
    if (label == kMemTempAlloc)
    {
        if (void* resized = m_TempAllocator->Reallocate(ptr, size, alignment))
            return resized;
        label = kMemDefault;
    }
    BaseAllocator* allocator = RouteFor(label);
    if (allocator->Contains(ptr))
    {
        void* resized = allocator->Reallocate(ptr, size, alignment);
        if (resized == nullptr && (options & kAllocateOptionReturnNullIfOutOfMemory) == 0)
            OutOfMemory(size, alignment, label, file, line);
        return resized;
    }
    BaseAllocator* owner = FindOwner(ptr);
    if (owner == nullptr)
    {
        LeaveUnclaimed(ptr, true);
        return nullptr;
    }
    void* moved = Allocate(size, alignment, label, options, file, line);
    if (moved == nullptr)
        return nullptr;
    std::memcpy(moved, ptr, std::min(size, owner->GetPtrSize(ptr)));
    owner->Deallocate(ptr);
    return moved;
}

void MemoryManager::Deallocate(void* ptr, MemLabelId label)
{
    if (ptr == nullptr)
        return;
    if (AreAllocatorsActive())
    {
        const bool freed = label == kMemTempAlloc ? m_TempAllocator->TryDeallocate(ptr) : RouteFor(label)->TryDeallocate(ptr);
        if (freed)
            return;
    }
    FreeWithoutLabel(ptr);
}

void MemoryManager::FreeWithoutLabel(void* ptr)
{
    if (ptr == nullptr)
        return;
    if (m_TempAllocator != nullptr && m_TempAllocator->TryDeallocate(ptr))
        return;
    for (int i = 0; i < m_AllocatorCount; ++i)
        if (m_Allocators[i]->IsAssigned() && m_Allocators[i]->TryDeallocate(ptr))
            return;
    if (!m_FallbackAllocator->TryDeallocate(ptr))
        LeaveUnclaimed(ptr, AreAllocatorsActive());
}

BaseAllocator* MemoryManager::GetAllocator(MemLabelId label) const
{
    return label >= 0 && label < kMemLabelCount ? m_LabelAllocators[label] : nullptr;
}

BaseAllocator* MemoryManager::GetFallbackAllocator() const
{
    return m_FallbackAllocator;
}

BaseAllocator* MemoryManager::RouteFor(MemLabelId label) const
{
    return m_LabelAllocators[label >= 0 && label < kMemLabelCount ? label : kMemDefault];
}

BaseAllocator* MemoryManager::FindOwner(const void* ptr) const
{
    if (m_TempAllocator != nullptr && m_TempAllocator->Contains(ptr))
        return m_TempAllocator;
    for (int i = 0; i < m_AllocatorCount; ++i)
        if (m_Allocators[i]->IsAssigned() && m_Allocators[i]->Contains(ptr))
            return m_Allocators[i];
    return m_FallbackAllocator->Contains(ptr) ? m_FallbackAllocator : nullptr;
}

void MemoryManager::InitializeAllocators()
{
    LowLevelAllocator::KeepLargeBlocksInTheHeap();
    m_TempAllocator = ArenaNew<TempAllocator>("ALLOC_TEMP_THREAD");
    BaseAllocator* const defaultAllocator = ArenaNew<DefaultAllocator>("ALLOC_DEFAULT");
    BaseAllocator* const newDelete = ArenaNew<IphoneNewLabelAllocator>();
    BaseAllocator* const gameObject = ArenaNew<DefaultAllocator>("ALLOC_GAMEOBJECT");
    BaseAllocator* const gfx = ArenaNew<DefaultAllocator>("ALLOC_GFX");
    BaseAllocator* const profiler = ArenaNew<DefaultAllocator>("ALLOC_PROFILER");
    for (BaseAllocator* allocator : {defaultAllocator, newDelete, gameObject, gfx, profiler})
        m_Allocators[m_AllocatorCount++] = allocator;

    std::fill(std::begin(m_LabelAllocators), std::end(m_LabelAllocators), defaultAllocator);
    m_LabelAllocators[kMemTempAlloc] = m_TempAllocator;
    m_LabelAllocators[kMemStaticString] = m_FallbackAllocator;
    m_LabelAllocators[kMemNewDelete] = newDelete;
    for (MemLabelId label : {kMemDynamicGeometry, kMemVertexData, kMemImmediateGeometry, kMemGeometry, kMemBatchedGeometry, kMemTexture})
        m_LabelAllocators[label] = gfx;
    m_LabelAllocators[kMemBaseObject] = gameObject;
    for (MemLabelId label : {kMemProfiler, kMemMemoryProfiler, kMemMemoryProfilerString})
        m_LabelAllocators[label] = profiler;
    for (MemLabelId label = 0; label < kMemLabelCount; ++label)
        m_LabelSmallBlocks[label] = m_LabelAllocators[label]->GetSmallBlockHeap();

    m_AllocatorsActive.store(true, std::memory_order_release);
}

void MemoryManager::ThreadInitialize(size_t stackSize)
{
    size_t defaultSize = kThreadStackSize;
    // Until the main thread is recorded every thread counts as it: the first to arrive installs
    // the allocators and the others wait for it.
    if (Thread::CurrentThreadIsMainThread())
        std::call_once(s_AllocatorsOnce, [this, &defaultSize] {
            InitializeAllocators();
            defaultSize = kMainThreadStackSize;
        });
    if (m_TempAllocator == nullptr || m_TempAllocator->GetThreadAllocator() != nullptr)
        return;
    void* memory = Allocate(sizeof(StackAllocator), 16, kMemManager, kAllocateOptionNone, __FILE__, __LINE__);
    if (memory == nullptr)
        return;
    m_TempAllocator->ThreadInitialize(new (memory) StackAllocator(stackSize != 0 ? stackSize : defaultSize, "ALLOC_TEMP_THREAD"));
}

void MemoryManager::ThreadCleanup()
{
    for (int i = 0; i < m_AllocatorCount; ++i)
        m_Allocators[i]->ThreadCleanup();
    if (m_TempAllocator != nullptr)
        m_TempAllocator->ThreadCleanup();
    if (!Thread::CurrentThreadIsMainThread() || !AreAllocatorsActive())
        return;

    // A thread of a foreign runtime may still free while the process ends: the labels and the
    // list let go of the allocators before they are destroyed.
    m_AllocatorsActive.store(false, std::memory_order_release);
    std::fill(std::begin(m_LabelSmallBlocks), std::end(m_LabelSmallBlocks), nullptr);
    m_TempAllocator = nullptr;
    std::fill(std::begin(m_LabelAllocators), std::end(m_LabelAllocators), m_FallbackAllocator);
    const int count = m_AllocatorCount;
    m_AllocatorCount = 0;
    for (int i = 0; i < count; ++i)
    {
        m_Allocators[i]->~BaseAllocator();
        m_Allocators[i] = nullptr;
    }
}

void MemoryManager::FrameMaintenance(bool cleanup)
{
    if (m_TempAllocator != nullptr)
        m_TempAllocator->FrameMaintenance(cleanup);
    for (int i = 0; i < m_AllocatorCount; ++i)
        m_Allocators[i]->FrameMaintenance(cleanup);
}

size_t MemoryManager::GetTotalAllocatedMemory() const
{
    size_t total = m_TempAllocator != nullptr ? m_TempAllocator->GetAllocatedMemorySize() : 0;
    for (int i = 0; i < m_AllocatorCount; ++i)
        total += m_Allocators[i]->GetAllocatedMemorySize();
    return total;
}

size_t MemoryManager::GetTotalReservedMemory() const
{
    size_t total = m_TempAllocator != nullptr ? m_TempAllocator->GetReservedSizeTotal() : 0;
    for (int i = 0; i < m_AllocatorCount; ++i)
        total += m_Allocators[i]->GetReservedSizeTotal();
    return total;
}

size_t MemoryManager::GetTotalUnusedReservedMemory() const
{
    return GetTotalReservedMemory() - GetTotalAllocatedMemory();
}

namespace
{
[[gnu::noinline]] void* AllocateThroughManager(size_t size, size_t alignment, MemLabelId label, int options, const char* file, int line)
{
    return GetMemoryManager().Allocate(size, alignment, label, options, file, line);
}

[[gnu::noinline]] void FreeThroughManager(void* ptr, MemLabelId label)
{
    GetMemoryManager().Deallocate(ptr, label);
}

// The small-block requests the calling thread's cache could not serve, then all others.
[[gnu::noinline]] void* AllocateSmallOrThroughManager(size_t size, size_t alignment, MemLabelId label, int options, const char* file, int line)
{
    if (SmallBlockHeap* const heap = ExistingMemoryManager()->GetSmallBlockHeap(label))
        if (void* ptr = heap->TryAllocate(size, RoundUpAlignment(alignment)))
            return ptr;
    return GetMemoryManager().Allocate(size, alignment, label, options, file, line);
}

[[gnu::noinline]] void FreeSmallOrThroughManager(void* ptr, MemLabelId label)
{
    if (SmallBlockHeap* const heap = ExistingMemoryManager()->GetSmallBlockHeap(label); heap != nullptr && heap->TryFree(ptr))
        return;
    GetMemoryManager().Deallocate(ptr, label);
}

// The calling thread's stack when temporary blocks may be taken from it.
StackAllocator* CurrentTempStack()
{
    StackAllocator* const stack = TempAllocator::GetCurrent();
    return stack != nullptr && ExistingMemoryManager() != nullptr && ExistingMemoryManager()->AreAllocatorsActive() ? stack : nullptr;
}

// Temporary blocks apart from the other labels, so that neither path keeps the other's registers.
[[gnu::noinline]] void* AllocateTemporary(size_t size, size_t alignment, int options, const char* file, int line)
{
    if (StackAllocator* const stack = CurrentTempStack())
        if (void* ptr = stack->AllocateInBlock(size, RoundUpAlignment(alignment)))
            return ptr;
    return AllocateThroughManager(size, alignment, kMemTempAlloc, options, file, line);
}

[[gnu::noinline]] void FreeTemporary(void* ptr)
{
    if (StackAllocator* const stack = CurrentTempStack(); stack != nullptr && stack->DeallocateNewestInBlock(ptr))
        return;
    FreeThroughManager(ptr, kMemTempAlloc);
}
}

// Temporary blocks that fit the calling thread's stack and small blocks take no detour through
// the manager; the other requests leave through a tail call, so that the fast path saves no
// registers.
void* MallocWithLabel(size_t size, size_t alignment, MemLabelId label, int options, const char* file, int line)
{
    if (label == kMemTempAlloc)
        return AllocateTemporary(size, alignment, options, file, line);
    if (ExistingMemoryManager() != nullptr)
    {
        if (SmallBlockHeap* const heap = ExistingMemoryManager()->GetSmallBlockHeap(label))
        {
            if (void* ptr = heap->TryAllocateCached(size, alignment))
                return ptr;
            return AllocateSmallOrThroughManager(size, alignment, label, options, file, line);
        }
    }
    return AllocateThroughManager(size, alignment, label, options, file, line);
}

void* ReallocWithLabel(void* ptr, size_t size, size_t alignment, MemLabelId label, int options, const char* file, int line)
{
    return GetMemoryManager().Reallocate(ptr, size, alignment, label, options, file, line);
}

void FreeWithLabel(void* ptr, MemLabelId label)
{
    if (label == kMemTempAlloc)
        return FreeTemporary(ptr);
    if (ExistingMemoryManager() != nullptr)
    {
        if (SmallBlockHeap* const heap = ExistingMemoryManager()->GetSmallBlockHeap(label))
        {
            if (heap->TryFreeCached(ptr))
                return;
            return FreeSmallOrThroughManager(ptr, label);
        }
    }
    FreeThroughManager(ptr, label);
}

void* NewWithLabel(size_t size, MemLabelId label, bool, size_t alignment, const char* file, int line)
{
    return MallocWithLabel(size, alignment, label, kAllocateOptionNone, file, line);
}

void InitializeMemory()
{
    GetMemoryManager().ThreadInitialize(0);
}

void MarkBlockHeldOutsideTheHeaps(const void* ptr)
{
#if defined(TAMSO_LEAK_CHECKED)
    if (ptr != nullptr)
        __lsan_ignore_object(ptr);
#else
    (void)ptr;
#endif
}

void CleanupMemory()
{
    GetMemoryManager().ThreadCleanup();
}

#undef TAMSO_LEAK_CHECKED
