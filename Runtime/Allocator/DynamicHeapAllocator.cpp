/*
 * Serves requests from TLSF pools whose memory comes from LLAllocator, and gives a request its own
 * low-level allocation when the pools cannot take it. Two pool lists split the requests by their
 * rounded raw size. A header before each user pointer records size and padding, so freeing and
 * resizing can recover the raw block once a search of the pools and the large list has found its
 * holder. One mutex covers the lists and statistics when the allocator is thread safe; the private
 * helpers take no lock and rely on their caller for it.
 */
#include "Runtime/Allocator/DynamicHeapAllocator.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Allocator/AllocationHeader.h"
#include "Runtime/Allocator/LowLevelAllocator.h"
#include "Runtime/Allocator/tlsf.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Log.h"

namespace
{
constexpr size_t kOverhead = AllocationHeader::kOverheadEstimate;

// value must not be 0, for which __builtin_clzll is undefined; 40 gives 63 - 58 = 5.
int FloorLog2(size_t value)
{
    return 63 - __builtin_clzll(value);
}

// Requests land on TLSF's second-level granularity, so the first list searched always fits.
size_t RoundToListGranularity(size_t rawSize)
{
    // Smaller sizes would make the shift below negative.
    if (rawSize <= 32)
        return rawSize;
    // Splits each power of two into 32 steps: 1000 lies above 2^9, so the granule is 2^4 = 16 and
    // the result 1008.
    const size_t granule = size_t(1) << (FloorLog2(rawSize) - 5);
    return (rawSize + granule - 1) & ~(granule - 1);
}

void IgnoreBlock(void*, size_t, int, void*)
{
}

// Reaches CountBlock through the walk's user pointer; wantUsed is 1 to count used blocks and 0 to
// count free ones.
struct Histogram
{
    int* counts;
    int bucketCount;
    int wantUsed;
};

void CountBlock(void*, size_t size, int used, void* user)
{
    Histogram* histogram = static_cast<Histogram*>(user);
    // Bucket n counts sizes from 2^n to just below 2^(n+1), and the last bucket also takes
    // everything larger: with 10 buckets, a block of 5000 bytes has logarithm 12 and lands in
    // bucket 9.
    if (used == histogram->wantUsed)
        ++histogram->counts[std::min(FloorLog2(size), histogram->bucketCount - 1)];
}

// The lists are circular through their head, so both neighbours exist even for the only element.
// The element's own links stay stale until it is linked again.
template<class Element>
void Unlink(Element* element)
{
    element->previous->next = element->next;
    element->next->previous = element->previous;
}

template<class Element>
void LinkAtFront(Element* head, Element* element)
{
    element->previous = head;
    element->next = head->next;
    head->next->previous = element;
    head->next = element;
}
}

// Holds a null mutex when no lock is wanted, so the destructor unlocks exactly what the
// constructor locked.
template<class LLAllocator>
class DynamicHeapAllocator<LLAllocator>::ScopedLock
{
public:
    ScopedLock(const DynamicHeapAllocator& allocator, bool lock) : m_Mutex(lock ? &allocator.m_Mutex : nullptr)
    {
        if (m_Mutex != nullptr)
            m_Mutex->Lock();
    }
    ~ScopedLock()
    {
        if (m_Mutex != nullptr)
            m_Mutex->Unlock();
    }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    Mutex* m_Mutex;
};

template<class LLAllocator>
DynamicHeapAllocator<LLAllocator>::DynamicHeapAllocator(size_t poolSize, size_t sizeThreshold, bool threadSafe,
                                                        const char* name)
    : BaseAllocator(name), m_SizeThreshold(sizeThreshold), m_ThreadSafe(threadSafe), m_PoolSize(poolSize)
{
    // An empty list is a head linked to itself in both directions.
    for (PoolList* list : {&m_FirstPools, &m_SecondPools})
        list->head = PoolElement{&list->head, &list->head, nullptr, nullptr, 0, 0, 0};
}

template<class LLAllocator>
DynamicHeapAllocator<LLAllocator>::~DynamicHeapAllocator()
{
    ScopedLock lock(*this, true);
    for (PoolList* list : {&m_FirstPools, &m_SecondPools})
    {
        while (list->head.next != &list->head)
        {
            PoolElement* pool = list->head.next;
            Unlink(pool);
            LLAllocator::Free(pool->memory);
            LLAllocator::Free(pool);
        }
    }
}

template<class LLAllocator>
void* DynamicHeapAllocator<LLAllocator>::Allocate(size_t size, size_t alignment)
{
    const size_t rawSize = AllocationHeader::RawSize(size, alignment);
    // Zero means that size, alignment and header together overflow a size_t.
    if (rawSize == 0)
        return nullptr;
    void* user = nullptr;
    {
        ScopedLock lock(*this, m_ThreadSafe);
        // The rounded size chooses the list and is what TLSF is asked for; the header and the
        // statistics keep the size the caller requested.
        const size_t poolRequest = RoundToListGranularity(rawSize);
        PoolElement* pool = nullptr;
        void* raw = AllocateFromPools(ListFor(poolRequest), size, poolRequest, pool);
        if (raw != nullptr)
        {
            AddPoolBlock(pool, size);
            return AllocationHeader::Write(raw, size, alignment);
        }
        user = AllocateLarge(size, alignment);
    }
    // Logged after the lock is released, so other threads do not wait for the output.
    if (user == nullptr)
        PrintConsole("DynamicHeapAllocator out of memory - Could not get memory for large allocation");
    return user;
}

template<class LLAllocator>
void* DynamicHeapAllocator<LLAllocator>::Reallocate(void* ptr, size_t size, size_t alignment)
{
    if (ptr == nullptr)
        return Allocate(size, alignment);
    {
        ScopedLock lock(*this, m_ThreadSafe);
        PoolElement* pool = FindPool(ptr);
        // The header is read only after a holder is found, since a foreign pointer has none.
        if (pool == nullptr && FindLarge(ptr) == nullptr)
        {
            ErrorString("Could not find reallocpointer in LargeAllocationlist");
            return nullptr;
        }
        if (pool != nullptr)
        {
            // Both values must be read before tlsf_realloc, which may move the block and release
            // the old one.
            const size_t oldSize = AllocationHeader::Size(ptr);
            const size_t oldPadding = AllocationHeader::PaddingOf(ptr);
            const size_t rawSize = AllocationHeader::ResizedRawSize(ptr, size, alignment);
            // Booked out ahead of the resize; either the new size is booked in on success or the
            // old one again on failure.
            RemovePoolBlock(pool, oldSize);
            // An overflowing raw size is not passed on, because tlsf_realloc frees the block when
            // asked for 0 bytes.
            char* raw = rawSize != 0 ? static_cast<char*>(tlsf_realloc(pool->tlsf, AllocationHeader::Raw(ptr), rawSize)) : nullptr;
            if (raw != nullptr)
            {
                const size_t padding = AllocationHeader::Padding(raw, alignment);
                const size_t offset = AllocationHeader::kWordSize;
                // tlsf_realloc keeps bytes at their raw offset, but a new raw address can need
                // other padding. At alignment 16, moving from an address ending in 8 to one ending
                // in 0 changes the padding from 0 to 8, so the data shifts up by 8. This must
                // precede Write, whose header would otherwise overwrite the start of the data.
                if (padding != oldPadding)
                    std::memmove(raw + padding + offset, raw + oldPadding + offset, std::min(oldSize, size));
                AddPoolBlock(pool, size);
                return AllocationHeader::Write(raw, size, alignment);
            }
            AddPoolBlock(pool, oldSize);
        }
    }
    // Large blocks, and pool blocks that could not be resized in their pool, move by copying. The
    // lock is released by now because Allocate and Deallocate take it themselves. If no memory is
    // found, the old block stays valid.
    void* moved = Allocate(size, alignment);
    if (moved == nullptr)
        return nullptr;
    std::memcpy(moved, ptr, std::min(size, AllocationHeader::Size(ptr)));
    Deallocate(ptr);
    return moved;
}

template<class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::Deallocate(void* ptr)
{
    if (ptr == nullptr)
        return;
    {
        ScopedLock lock(*this, m_ThreadSafe);
        if (PoolElement* pool = FindPool(ptr))
        {
            // The size comes from the header, which lies inside the block and must be read before
            // tlsf_free.
            RemovePoolBlock(pool, AllocationHeader::Size(ptr));
            tlsf_free(pool->tlsf, AllocationHeader::Raw(ptr));
            if (pool->allocationCount == 0)
                ReleasePool(pool);
            return;
        }
        if (LargeAllocation** link = FindLarge(ptr))
        {
            LargeAllocation* large = *link;
            *link = large->next;
            RemoveFromStatistics(large->size, kOverhead);
            m_ReservedBytes.Subtract(large->size);
            LLAllocator::Free(large->raw);
            LLAllocator::Free(large);
            return;
        }
    }
    ErrorString("Could not find reallocpointer in LargeAllocationlist");
}

template<class LLAllocator>
bool DynamicHeapAllocator<LLAllocator>::Contains(const void* ptr) const
{
    ScopedLock lock(*this, m_ThreadSafe || !Thread::CurrentThreadIsMainThread());
    // An address anywhere inside a pool counts as contained, while a large block matches only by
    // its exact user pointer.
    if (FindPool(ptr) != nullptr)
        return true;
    for (const LargeAllocation* large = m_LargeAllocations; large != nullptr; large = large->next)
        if (large->user == ptr)
            return true;
    return false;
}

template<class LLAllocator>
bool DynamicHeapAllocator<LLAllocator>::CheckIntegrity()
{
    ScopedLock lock(*this, m_ThreadSafe);
    ForEachPool([](const PoolElement* pool) {
        tlsf_check(pool->tlsf);
        tlsf_walk_heap(pool->tlsf, &IgnoreBlock, nullptr);
    });
    return true;
}

template<class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::GetFreeBlockHistogram(int* counts, int bucketCount) const
{
    std::fill(counts, counts + bucketCount, 0);
    Histogram histogram{counts, bucketCount, 0};
    ScopedLock lock(*this, m_ThreadSafe);
    ForEachPool([&histogram](const PoolElement* pool) { tlsf_walk_heap(pool->tlsf, &CountBlock, &histogram); });
}

template<class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::GetUsedBlockHistogram(int* counts, int bucketCount) const
{
    Histogram histogram{counts, bucketCount, 1};
    ScopedLock lock(*this, m_ThreadSafe);
    ForEachPool([&histogram](const PoolElement* pool) { tlsf_walk_heap(pool->tlsf, &CountBlock, &histogram); });
}

template<class LLAllocator>
size_t DynamicHeapAllocator<LLAllocator>::GetPtrSize(const void* ptr) const
{
    // Reads the header with no ownership check, so ptr must be a live block from this allocator.
    return AllocationHeader::Size(ptr);
}

template<class LLAllocator>
typename DynamicHeapAllocator<LLAllocator>::PoolList& DynamicHeapAllocator<LLAllocator>::ListFor(size_t rawSize)
{
    // With a threshold of 128 and alignment 16, 100 bytes have raw size 123, rounded to 124, and
    // use the first list; 108 bytes have 131, rounded to 132, and use the second.
    return rawSize < m_SizeThreshold ? m_FirstPools : m_SecondPools;
}

template<class LLAllocator>
void* DynamicHeapAllocator<LLAllocator>::AllocateFromPools(PoolList& list, size_t size, size_t rawSize, PoolElement*& pool)
{
    // The front pool is the newest or the last one found by a search, so it is the likeliest to
    // have room.
    PoolElement* const front = list.head.next;
    if (front != &list.head)
    {
        if (void* raw = tlsf_malloc(front->tlsf, rawSize))
        {
            pool = front;
            return raw;
        }
    }
    // From a quarter of the pool size on, only the front pool is tried before the caller makes a
    // large allocation; with 1 MiB pools that starts at 256 KiB.
    if (size >= m_PoolSize / 4)
        return nullptr;
    // Searches from the back and stops before the front pool, which has already failed. In an
    // empty list front is the head itself, so the loop does not run.
    for (PoolElement* candidate = list.head.previous; candidate != front; candidate = candidate->previous)
    {
        if (void* raw = tlsf_malloc(candidate->tlsf, rawSize))
        {
            Unlink(candidate);
            LinkAtFront(&list.head, candidate);
            pool = candidate;
            return raw;
        }
    }
    pool = CreatePool(list, size);
    return pool != nullptr ? tlsf_malloc(pool->tlsf, rawSize) : nullptr;
}

template<class LLAllocator>
typename DynamicHeapAllocator<LLAllocator>::PoolElement* DynamicHeapAllocator<LLAllocator>::CreatePool(PoolList& list, size_t size)
{
    size_t poolSize = m_PoolSize;
    void* memory = nullptr;
    // Halves the size after each failure while it exceeds twice the request: for 100 KiB and 1 MiB
    // pools it tries 1 MiB, 512 KiB and 256 KiB, then gives up.
    for (; 2 * size < poolSize; poolSize /= 2)
    {
        memory = LLAllocator::Malloc(poolSize);
        if (memory != nullptr)
            break;
    }
    if (memory == nullptr)
        return nullptr;
    void* tlsf = tlsf_create(memory, poolSize);
    PoolElement* pool = tlsf != nullptr ? static_cast<PoolElement*>(LLAllocator::Malloc(sizeof(PoolElement))) : nullptr;
    // The element is allocated apart from the pool's memory, so that memory must be handed back if
    // either step failed.
    if (pool == nullptr)
    {
        LLAllocator::Free(memory);
        return nullptr;
    }
    *pool = PoolElement{nullptr, nullptr, tlsf, memory, poolSize, 0, 0};
    LinkAtFront(&list.head, pool);
    m_ReservedBytes.Add(poolSize);
    return pool;
}

template<class LLAllocator>
void* DynamicHeapAllocator<LLAllocator>::AllocateLarge(size_t size, size_t alignment)
{
    void* raw = LLAllocator::Malloc(AllocationHeader::RawSize(size, alignment));
    LargeAllocation* large = raw != nullptr ? static_cast<LargeAllocation*>(LLAllocator::Malloc(sizeof(LargeAllocation))) : nullptr;
    if (large == nullptr)
    {
        LLAllocator::Free(raw);
        return nullptr;
    }
    void* user = AllocationHeader::Write(raw, size, alignment);
    *large = LargeAllocation{m_LargeAllocations, raw, user, size};
    m_LargeAllocations = large;
    // Books the requested size, not the raw one; Deallocate subtracts the same stored size, so the
    // two cancel.
    m_ReservedBytes.Add(size);
    AddToStatistics(size, kOverhead);
    return user;
}

// Tests each pool's address range in turn, so the cost of every free and resize grows with the
// number of pools.
template<class LLAllocator>
typename DynamicHeapAllocator<LLAllocator>::PoolElement* DynamicHeapAllocator<LLAllocator>::FindPool(const void* ptr) const
{
    const char* address = static_cast<const char*>(ptr);
    for (const PoolList* list : {&m_FirstPools, &m_SecondPools})
    {
        for (PoolElement* pool = list->head.next; pool != &list->head; pool = pool->next)
        {
            const char* memory = static_cast<const char*>(pool->memory);
            if (address >= memory && address < memory + pool->size)
                return pool;
        }
    }
    return nullptr;
}

// Returns the link that refers to the block, either the list head or the previous entry's next, so
// the caller can unhook it without treating the first entry apart.
template<class LLAllocator>
typename DynamicHeapAllocator<LLAllocator>::LargeAllocation** DynamicHeapAllocator<LLAllocator>::FindLarge(const void* user)
{
    for (LargeAllocation** link = &m_LargeAllocations; *link != nullptr; link = &(*link)->next)
        if ((*link)->user == user)
            return link;
    return nullptr;
}

template<class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::ReleasePool(PoolElement* pool)
{
    // The TLSF control data lies inside the pool's memory, so it is destroyed before that memory
    // is freed; the element goes last because the steps before it read its fields.
    Unlink(pool);
    m_ReservedBytes.Subtract(pool->size);
    tlsf_destroy(pool->tlsf);
    LLAllocator::Free(pool->memory);
    LLAllocator::Free(pool);
}

template<class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::AddPoolBlock(PoolElement* pool, size_t size)
{
    AddToStatistics(size, kOverhead);
    // Deallocate releases the pool when this count returns to 0, so each block must be added and
    // removed exactly once.
    ++pool->allocationCount;
    pool->allocatedBytes += size;
}

template<class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::RemovePoolBlock(PoolElement* pool, size_t size)
{
    RemoveFromStatistics(size, kOverhead);
    --pool->allocationCount;
    pool->allocatedBytes -= size;
}

// The walk reads pool->next after the visit, so a visitor must not unlink or free the pool.
template<class LLAllocator>
template<class Visitor>
void DynamicHeapAllocator<LLAllocator>::ForEachPool(Visitor visitor) const
{
    for (const PoolList* list : {&m_FirstPools, &m_SecondPools})
        for (const PoolElement* pool = list->head.next; pool != &list->head; pool = pool->next)
            visitor(pool);
}

// The member definitions are visible only in this source, so this instantiation provides their
// code to the rest of the program.
template class DynamicHeapAllocator<LowLevelAllocator>;
