/*
 * Serves the requests the inline cached paths turn down: it refills and drains thread bins, keeps
 * the books and ties threads to heaps. Blocks go from a carved run to a thread's bin and come back
 * through the per-class central lists, and AttachCache decides whether a caller works on its own
 * cache or on the central state under the lock. A thread has one ThreadCache with a Cache per
 * slot, whose owner id tells whether it belongs to this heap. Where both locks are needed,
 * s_Registry is taken before m_Lock.
 */
#include "Runtime/Allocator/SmallBlockHeap.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <sys/mman.h>

#include "Runtime/Allocator/LowLevelAllocator.h"

namespace
{
constexpr int kSlots = 16;
// Half of kBinCapacity, so a refilled bin still has room for frees before it must give blocks
// back.
constexpr uint32_t kRefillCount = 32;

// Guards the slot table and every cache's attachment to a heap; taken before a heap's lock.
AllocatorLock s_Registry;
SmallBlockHeap* s_SlotOwners[kSlots] = {};
// Ids start at 1 because owner 0 means unattached. They are not reused, so a cache last held by a
// destroyed heap does not match its successor in the slot.
uint64_t s_NextId = 1;

// Set once the thread's caches were handed back at its end: what it frees or allocates after
// that goes through the heaps' locks.
constinit thread_local bool t_Released = false;
}

// Hands the thread's caches back when the thread ends.
struct SmallBlockThreadRelease
{
    bool armed = false;
    ~SmallBlockThreadRelease()
    {
        if (armed)
            SmallBlockHeap::ReleaseThreadCache();
    }
};

namespace
{
// The struct stays outside the unnamed namespace because the heap befriends it by name; the
// variable need not.
thread_local SmallBlockThreadRelease t_Release;
}

constinit thread_local SmallBlockHeap::ThreadCache* SmallBlockHeap::t_ThreadCache __attribute__((tls_model("initial-exec"))) = nullptr;

SmallBlockHeap::SmallBlockHeap(const Settings& settings)
{
    static_assert(kSlots == kSlotCount);
    {
        AllocatorLock::AutoLock registry(s_Registry);
        m_Id = s_NextId++;
        for (int slot = 0; settings.enabled && slot < kSlots; ++slot)
        {
            if (s_SlotOwners[slot] == nullptr)
            {
                s_SlotOwners[slot] = this;
                m_Slot = slot;
                m_CacheOffset = offsetof(ThreadCache, caches) + static_cast<size_t>(slot) * sizeof(Cache);
                m_Cached = true;
                break;
            }
        }
    }
    // The run tags live in run 0, so the range holds at most one tag byte per byte of a run.
    const size_t rangeBytes = std::min(settings.rangeBytes & ~(kRunBytes - 1), kRunBytes * kRunBytes);
    // One run goes to the tags, so fewer than two leave none for blocks. m_RangeBytes then stays
    // 0, which declines block requests, while booking still works.
    if (!settings.enabled || rangeBytes < 2 * kRunBytes)
        return;
    void* base = mmap(nullptr, rangeBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (base == MAP_FAILED)
        return;
    m_RunCount = rangeBytes >> kRunShift;
    m_RunTags = static_cast<std::atomic<uint8_t>*>(base);
    for (size_t run = 0; run < m_RunCount; ++run)
        new (&m_RunTags[run]) std::atomic<uint8_t>(0);
    m_Base = reinterpret_cast<uintptr_t>(base);
    m_RangeBytes = rangeBytes;
}

SmallBlockHeap::~SmallBlockHeap()
{
    AllocatorLock::AutoLock registry(s_Registry);
    // Signed, since a block made on one thread and freed on another leaves +1 in one share and -1
    // in the other; only the sum means anything.
    int64_t liveBlocks = 0;
    {
        AllocatorLock::AutoLock lock(m_Lock);
        liveBlocks = m_Central.blocks.load(std::memory_order_relaxed);
        for (Cache* cache = m_Caches; cache != nullptr; cache = cache->next)
        {
            liveBlocks += cache->share.blocks.load(std::memory_order_relaxed);
            cache->owner.store(0, std::memory_order_relaxed); // its blocks are dropped
        }
        m_Caches = nullptr;
    }
    if (m_Cached)
        s_SlotOwners[m_Slot] = nullptr;
    // Blocks still alive stay readable for whoever holds them (objects freed at exit).
    if (m_RangeBytes == 0 || liveBlocks != 0)
        return;
    // Only runs below m_NextRun were ever poisoned. The marks must go before the addresses do, or
    // a later mapping there would inherit them.
    Unpoison(reinterpret_cast<void*>(m_Base), m_NextRun * kRunBytes);
    munmap(reinterpret_cast<void*>(m_Base), m_RangeBytes);
}

// A size of 100 arrives as class 6, (100 - 1) >> 4, whose blocks hold up to 112 bytes. With a
// cache, the lock is taken only to refill an empty bin or raise the limit; without one, a single
// block is booked on m_Central.
TAMSO_SMALL_BLOCKS_UNCHECKED void* SmallBlockHeap::AllocateSlow(size_t size, unsigned sizeClass)
{
    if (!IsEnabled())
        return nullptr;
    if (Cache* const cache = AttachCache())
    {
        Bin& bin = cache->bins[sizeClass];
        if (bin.head == nullptr || !cache->share.Fits(size))
        {
            AllocatorLock::AutoLock lock(m_Lock);
            // Refilling comes before booking, so a request that finds no run left does not touch
            // the statistics. Getting fewer than 32 blocks still counts as success.
            if (bin.head == nullptr && !TakeLocked(sizeClass, bin, kRefillCount))
                return nullptr;
            if (!cache->share.Fits(size))
                GrowLocked(cache->share, size);
            cache->share.Add(size);
        }
        else
        {
            cache->share.Add(size);
        }
        FreeBlock* const block = bin.head;
        bin.head = block->next;
        --bin.count;
        return HandOut(block, size);
    }
    AllocatorLock::AutoLock lock(m_Lock);
    Bin single{nullptr, 0};
    if (!TakeLocked(sizeClass, single, 1))
        return nullptr;
    if (!m_Central.Fits(size))
        GrowLocked(m_Central, size);
    m_Central.Add(size);
    return HandOut(single.head, size);
}

TAMSO_SMALL_BLOCKS_UNCHECKED void SmallBlockHeap::FreeSlow(void* ptr, unsigned sizeClass, size_t size)
{
    if (Cache* const cache = AttachCache())
    {
        Bin& bin = cache->bins[sizeClass];
        // A bin holding 64 blocks gives back 32, so the frees that follow stay off the lock.
        if (bin.count >= kBinCapacity)
        {
            AllocatorLock::AutoLock lock(m_Lock);
            GiveLocked(sizeClass, bin, kBinCapacity / 2);
        }
        cache->share.Subtract(size);
        Push(bin, ptr, sizeClass);
        return;
    }
    AllocatorLock::AutoLock lock(m_Lock);
    m_Central.Subtract(size);
    // A temporary bin lets Push mark and poison the block as it does for thread bins. Only the
    // head is kept, since the central lists carry no count.
    Bin central{m_Free[sizeClass], 0};
    Push(central, ptr, sizeClass);
    m_Free[sizeClass] = central.head;
}

TAMSO_SMALL_BLOCKS_UNCHECKED bool SmallBlockHeap::TryResize(void* ptr, size_t size, size_t alignment)
{
    const size_t oldSize = SizeOf(ptr);
    // A size of 0 wraps to a huge value and is refused. A 100-byte block can become 97 to 112
    // bytes, the range of class 6.
    if (size - 1 >= kMaxBlockSize || alignment > kAlignment || ((size - 1) >> 4) != ((oldSize - 1) >> 4))
        return false;
    // The old size leaves the books first, so the total does not hold both sizes at once and lift
    // the peak.
    Book(oldSize, false);
    Book(size, true);
    SetHeaderWord(ptr, static_cast<uint64_t>(size) << 1);
    // Poisoning the whole block before opening the new size covers the tail: shrinking from 112 to
    // 100 closes the last 12 bytes.
    Poison(ptr, Stride(static_cast<unsigned>((size - 1) >> 4)) - kHeaderBytes);
    Unpoison(ptr, size);
    return true;
}

void SmallBlockHeap::FreeUnbooked(void* ptr)
{
    // Read before the free, which overwrites the header word.
    const size_t size = SizeOf(ptr);
    // TryFree subtracts the size a second time, so it is added back. In this order the total only
    // returns to where it stood.
    if (TryFree(ptr))
        Book(size, true);
}

void SmallBlockHeap::Book(size_t size)
{
    Book(size, true);
}

void SmallBlockHeap::Unbook(size_t size)
{
    Book(size, false);
}

void SmallBlockHeap::Book(size_t size, bool add)
{
    Cache* const cache = AttachCache();
    Share& share = cache != nullptr ? cache->share : m_Central;
    // Subtracting cannot raise the peak, so a thread's own share needs the lock only for an
    // addition past its limit. m_Central is shared between threads and is booked under the lock.
    if (cache != nullptr && (!add || share.Fits(size)))
    {
        if (add)
            share.Add(size);
        else
            share.Subtract(size);
        return;
    }
    AllocatorLock::AutoLock lock(m_Lock);
    if (!add)
    {
        share.Subtract(size);
        return;
    }
    if (!share.Fits(size))
        GrowLocked(share, size);
    share.Add(size);
}

size_t SmallBlockHeap::SumShares(std::atomic<int64_t> Share::*field) const
{
    AllocatorLock::AutoLock lock(m_Lock);
    int64_t total = (m_Central.*field).load(std::memory_order_relaxed);
    for (const Cache* cache = m_Caches; cache != nullptr; cache = cache->next)
        total += (cache->share.*field).load(std::memory_order_relaxed);
    // Owners book without the lock, so a reader may see a free but miss the matching allocation; a
    // negative sum is reported as 0.
    return total > 0 ? static_cast<size_t>(total) : 0;
}

size_t SmallBlockHeap::GetAllocatedBytes() const
{
    return SumShares(&Share::bytes);
}

size_t SmallBlockHeap::GetBlockCount() const
{
    return SumShares(&Share::blocks);
}

void SmallBlockHeap::ThreadCleanup()
{
    ThreadCache* const thread = t_ThreadCache;
    if (thread == nullptr || !m_Cached)
        return;
    Cache& cache = thread->caches[m_Slot];
    // Also skips a cache this thread has not attached to this heap, whose links must not be
    // touched.
    if (cache.owner.load(std::memory_order_relaxed) != m_Id)
        return;
    AllocatorLock::AutoLock registry(s_Registry);
    AllocatorLock::AutoLock lock(m_Lock);
    DetachLocked(cache);
}

SmallBlockHeap::Cache* SmallBlockHeap::AttachCache()
{
    if (!m_Cached)
        return nullptr;
    ThreadCache* thread = t_ThreadCache;
    if (thread == nullptr && (thread = CreateThreadCache()) == nullptr)
        return nullptr;
    Cache& cache = thread->caches[m_Slot];
    // Needs no lock: only this thread writes the id of a live heap here.
    if (cache.owner.load(std::memory_order_relaxed) == m_Id)
        return &cache;
    // A slot belongs to one live heap at a time; a heap that held it before was destroyed and
    // has let go of this cache.
    AllocatorLock::AutoLock registry(s_Registry);
    AllocatorLock::AutoLock lock(m_Lock);
    cache.heap = this;
    cache.previous = nullptr;
    cache.next = m_Caches;
    if (m_Caches != nullptr)
        m_Caches->previous = &cache;
    m_Caches = &cache;
    cache.share.bytes.store(0, std::memory_order_relaxed);
    cache.share.blocks.store(0, std::memory_order_relaxed);
    // A zero limit sends the first allocation through GrowLocked, which hands out the real
    // headroom.
    cache.share.limit.store(0, std::memory_order_relaxed);
    std::fill(std::begin(cache.bins), std::end(cache.bins), Bin{nullptr, 0});
    cache.owner.store(m_Id, std::memory_order_relaxed);
    return &cache;
}

TAMSO_SMALL_BLOCKS_UNCHECKED void SmallBlockHeap::DetachLocked(Cache& cache)
{
    // The count is passed by value, so it stays fixed while GiveLocked lowers the bin's own.
    for (unsigned sizeClass = 0; sizeClass < kClassCount; ++sizeClass)
        GiveLocked(sizeClass, cache.bins[sizeClass], cache.bins[sizeClass].count);
    const Share& share = cache.share;
    m_Central.bytes.store(m_Central.bytes.load(std::memory_order_relaxed) + share.bytes.load(std::memory_order_relaxed),
                          std::memory_order_relaxed);
    m_Central.blocks.store(m_Central.blocks.load(std::memory_order_relaxed) + share.blocks.load(std::memory_order_relaxed),
                           std::memory_order_relaxed);
    // The limit moves along, so that the limits still add up to at most the peak.
    m_Central.limit.store(m_Central.limit.load(std::memory_order_relaxed) + share.limit.load(std::memory_order_relaxed),
                          std::memory_order_relaxed);
    if (cache.previous != nullptr)
        cache.previous->next = cache.next;
    else
        m_Caches = cache.next;
    if (cache.next != nullptr)
        cache.next->previous = cache.previous;
    // From here the inline paths refuse this cache until AttachCache sets it up again.
    cache.owner.store(0, std::memory_order_relaxed);
}

// Example with a peak of 1000: this share has 400 bytes and asks for 200, another has 300 bytes
// and a limit of 500. Grown is 600, the total 900, and the headroom 1000 - 500 - 600 = -100. The
// other limit drops to 300, the headroom becomes 100 and this limit 700, so the limits add up to
// 1000 again.
void SmallBlockHeap::GrowLocked(Share& share, size_t size)
{
    // A share whose bytes stand above its limit counts with its bytes.
    const auto effectiveLimit = [](const Share& other) {
        return std::max(other.limit.load(std::memory_order_relaxed), other.bytes.load(std::memory_order_relaxed));
    };
    const int64_t grown = share.bytes.load(std::memory_order_relaxed) + static_cast<int64_t>(size);
    int64_t total = grown;
    int64_t otherLimits = 0;
    const auto visit = [&](const Share& other) {
        if (&other == &share)
            return;
        total += other.bytes.load(std::memory_order_relaxed);
        otherLimits += effectiveLimit(other);
    };
    visit(m_Central);
    for (const Cache* cache = m_Caches; cache != nullptr; cache = cache->next)
        visit(cache->share);
    int64_t peak = m_Peak.load(std::memory_order_relaxed);
    if (total > peak)
    {
        peak = total;
        m_Peak.store(peak, std::memory_order_relaxed);
    }
    int64_t headroom = peak - otherLimits - grown;
    if (headroom < 0)
    {
        // Not enough left: every other share gives up its unused headroom.
        const auto revoke = [&share](Share& other) {
            if (&other != &share)
                other.limit.store(other.bytes.load(std::memory_order_relaxed), std::memory_order_relaxed);
        };
        revoke(m_Central);
        for (Cache* cache = m_Caches; cache != nullptr; cache = cache->next)
            revoke(cache->share);
        // The other limits now equal their bytes, so this cannot be negative: the peak is at least
        // the total.
        headroom = peak - total;
    }
    share.limit.store(grown + headroom, std::memory_order_relaxed);
}

TAMSO_SMALL_BLOCKS_UNCHECKED bool SmallBlockHeap::TakeLocked(unsigned sizeClass, Bin& bin, uint32_t count)
{
    while (bin.count < count)
    {
        FreeBlock* block = m_Free[sizeClass];
        if (block != nullptr)
        {
            m_Free[sizeClass] = block->next;
        }
        else
        {
            Carving& carving = m_Carving[sizeClass];
            if (carving.next == carving.end && !CarveLocked(sizeClass))
                break;
            // The user pointer lies behind the slot header. A fresh slot needs no free marker: its
            // header word is still zero from mmap, and ClassOfBlock rejects a size of 0.
            block = reinterpret_cast<FreeBlock*>(carving.next + kHeaderBytes);
            carving.next += Stride(sizeClass);
        }
        block->next = bin.head;
        bin.head = block;
        ++bin.count;
    }
    return bin.head != nullptr;
}

TAMSO_SMALL_BLOCKS_UNCHECKED void SmallBlockHeap::GiveLocked(unsigned sizeClass, Bin& bin, uint32_t count)
{
    for (uint32_t given = 0; given < count && bin.head != nullptr; ++given)
    {
        FreeBlock* const block = bin.head;
        bin.head = block->next;
        --bin.count;
        block->next = m_Free[sizeClass];
        m_Free[sizeClass] = block;
    }
}

// A run keeps its class for the heap's life, as m_NextRun only moves forward.
bool SmallBlockHeap::CarveLocked(unsigned sizeClass)
{
    if (m_NextRun >= m_RunCount)
        return false;
    const size_t run = m_NextRun++;
    char* const start = reinterpret_cast<char*>(m_Base) + run * kRunBytes;
    Poison(start, kRunBytes);
    m_RunTags[run].store(static_cast<uint8_t>(sizeClass + 1), std::memory_order_relaxed);
    // The end is cut to whole slots: class 1 has a stride of 48, so 1365 slots fill 65520 bytes
    // and 16 stay unused.
    m_Carving[sizeClass] = Carving{start, start + (kRunBytes / Stride(sizeClass)) * Stride(sizeClass)};
    return true;
}

SmallBlockHeap::ThreadCache* SmallBlockHeap::CreateThreadCache()
{
    if (t_Released)
        return nullptr;
    void* const memory = LowLevelAllocator::Calloc(1, sizeof(ThreadCache));
    if (memory == nullptr)
        return nullptr;
    ThreadCache* const thread = new (memory) ThreadCache();
    // Using t_Release also constructs it for this thread, which is what gets its destructor run at
    // thread end.
    t_Release.armed = true;
    t_ThreadCache = thread;
    return thread;
}

void SmallBlockHeap::ReleaseThreadCache()
{
    ThreadCache* const thread = t_ThreadCache;
    if (thread == nullptr)
        return;
    {
        // Held over the whole loop, so no heap can be destroyed between reading cache.heap and
        // taking its lock.
        AllocatorLock::AutoLock registry(s_Registry);
        for (Cache& cache : thread->caches)
        {
            // With owner 0 the heap pointer may be null or belong to a destroyed heap.
            if (cache.owner.load(std::memory_order_relaxed) == 0)
                continue;
            SmallBlockHeap* const heap = cache.heap;
            AllocatorLock::AutoLock lock(heap->m_Lock);
            heap->DetachLocked(cache);
        }
    }
    t_ThreadCache = nullptr;
    // Keeps CreateThreadCache from making another cache, which nothing would release any more.
    t_Released = true;
    thread->~ThreadCache();
    LowLevelAllocator::Free(thread);
}
