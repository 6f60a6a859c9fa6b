#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "Runtime/Allocator/AddressSanitizer.h"
#include "Runtime/Allocator/AllocatorLock.h"

#if defined(TAMSO_ADDRESS_SANITIZER)
// The heap reads and writes the headers and links of poisoned blocks itself.
#define TAMSO_SMALL_BLOCKS_UNCHECKED __attribute__((no_sanitize("address")))
#else
#define TAMSO_SMALL_BLOCKS_UNCHECKED
#endif

// The sixteen size classes: class c holds blocks of up to (c + 1) * 16 bytes in slots of
// (c + 2) * 16 bytes, the first 16 of them the slot header.
namespace SmallBlockClasses
{
constexpr int kCount = 16;

constexpr uint32_t Stride(unsigned sizeClass)
{
    return (sizeClass + 2) * 16;
}

// ceil(2^32 / stride): offsets inside a run divide exactly by multiplying with it.
constexpr std::array<uint64_t, kCount> MakeReciprocals()
{
    std::array<uint64_t, kCount> reciprocals{};
    for (unsigned sizeClass = 0; sizeClass < kCount; ++sizeClass)
        reciprocals[sizeClass] = ((uint64_t(1) << 32) + Stride(sizeClass) - 1) / Stride(sizeClass);
    return reciprocals;
}

inline constexpr std::array<uint64_t, kCount> kReciprocals = MakeReciprocals();
}

struct SmallBlockHeapSettings
{
#if defined(TAMSO_ADDRESS_SANITIZER)
    // Under AddressSanitizer the engine's heaps leave small blocks to the system heap, so that
    // its checks (leaks included) see every block; heaps made with enabled = true poison their
    // free blocks and the slot headers.
    static constexpr bool kEnabledByDefault = false;
#else
    static constexpr bool kEnabledByDefault = true;
#endif
    bool enabled = kEnabledByDefault; // when false, every block request is declined
    size_t rangeBytes = size_t(512) << 20; // address space reserved for the runs
};

// The small-block front end of a heap allocator. Blocks of 1..256 bytes with at most 16-byte
// alignment come from sixteen size classes, each carved from 64 KiB runs of one address range
// the heap reserves; every thread keeps a short free list per class, so the common allocation
// and free take no lock and no atomic read-modify-write. A block's 16-byte slot header ends with
// the heap header word (size << 1) of the allocators' blocks; a free block has a marker there
// instead, so the ownership test is exact.
//
// The statistics (bytes, blocks, peak) are exact: every thread books on a share of its own, the
// readers sum the shares, and the peak is kept by giving each share a limit, the limits adding
// up to at most the peak: a share that would pass its limit takes the lock, sums the shares,
// raises the peak when the total does, and takes all headroom left for itself.
class SmallBlockHeap
{
public:
    static constexpr size_t kMaxBlockSize = 256;
    static constexpr size_t kAlignment = 16;
    static constexpr size_t kHeaderBytes = 16;
    using Settings = SmallBlockHeapSettings;

    explicit SmallBlockHeap(const Settings& settings = Settings());
    ~SmallBlockHeap();
    SmallBlockHeap(const SmallBlockHeap&) = delete;
    SmallBlockHeap& operator=(const SmallBlockHeap&) = delete;

    // A block of the size, or null when the request is not a small block (or no run is left):
    // the caller then allocates elsewhere.
    void* TryAllocate(size_t size, size_t alignment)
    {
        if (void* ptr = TryAllocateCached(size, alignment))
            return ptr;
        return size - 1 < kMaxBlockSize && alignment <= kAlignment ? AllocateSlow(size, static_cast<unsigned>((size - 1) >> 4)) : nullptr;
    }
    // Frees a live block of this heap; false (nothing done) for any other pointer.
    bool TryFree(void* ptr)
    {
        const uintptr_t offset = reinterpret_cast<uintptr_t>(ptr) - m_Base;
        if (offset >= m_RangeBytes)
            return false;
        const int sizeClass = ClassOfBlock(ptr, offset);
        if (sizeClass < 0)
            return false;
        if (!FreeCached(ptr, static_cast<unsigned>(sizeClass)))
            FreeSlow(ptr, static_cast<unsigned>(sizeClass), SizeOf(ptr));
        return true;
    }

    // The common cases alone, which touch only the calling thread's cache: null (false) for
    // everything else, which TryAllocate (TryFree) then does.
    TAMSO_SMALL_BLOCKS_UNCHECKED void* TryAllocateCached(size_t size, size_t alignment)
    {
        if (size - 1 >= kMaxBlockSize || alignment > kAlignment)
            return nullptr;
        ThreadCache* const thread = t_ThreadCache;
        if (thread == nullptr)
            return nullptr;
        Cache& cache = *reinterpret_cast<Cache*>(reinterpret_cast<char*>(thread) + m_CacheOffset);
        Bin& bin = cache.bins[(size - 1) >> 4];
        FreeBlock* const block = bin.head;
        if (cache.owner.load(std::memory_order_relaxed) != m_Id || block == nullptr || !cache.share.Fits(size))
            return nullptr;
        cache.share.Add(size);
        bin.head = block->next;
        --bin.count;
        return HandOut(block, size);
    }
    TAMSO_SMALL_BLOCKS_UNCHECKED bool TryFreeCached(void* ptr)
    {
        const uintptr_t offset = reinterpret_cast<uintptr_t>(ptr) - m_Base;
        if (offset >= m_RangeBytes)
            return false;
        const int sizeClass = ClassOfBlock(ptr, offset);
        return sizeClass >= 0 && FreeCached(ptr, static_cast<unsigned>(sizeClass));
    }

    // True only for a live block of this heap.
    TAMSO_SMALL_BLOCKS_UNCHECKED bool Contains(const void* ptr) const
    {
        const uintptr_t offset = reinterpret_cast<uintptr_t>(ptr) - m_Base;
        return offset < m_RangeBytes && ClassOfBlock(ptr, offset) >= 0;
    }
    // True when the pointer lies in the reserved range (a block or not).
    bool InRange(const void* ptr) const { return reinterpret_cast<uintptr_t>(ptr) - m_Base < m_RangeBytes; }

    // Gives a live block of this heap the new size when it stays in the block's class.
    bool TryResize(void* ptr, size_t size, size_t alignment);

    // The size a live block was allocated with.
    TAMSO_SMALL_BLOCKS_UNCHECKED static size_t SizeOf(const void* ptr) { return static_cast<size_t>(HeaderWord(ptr) >> 1); }

    // Books (and unbooks) a block the owning allocator made elsewhere on the calling thread's
    // share, so that its totals and peak cover all of its blocks.
    void Book(size_t size);
    void Unbook(size_t size);
    // Frees a live block whose bytes were unbooked already (a block moving elsewhere leaves the
    // books before its successor enters them, as in a resize).
    void FreeUnbooked(void* ptr);

    size_t GetAllocatedBytes() const;
    size_t GetBlockCount() const;
    size_t GetPeakBytes() const { return static_cast<size_t>(m_Peak.load(std::memory_order_relaxed)); }
    bool IsEnabled() const { return m_RangeBytes != 0; }

    // Hands the calling thread's cached blocks and its share back to the heap.
    void ThreadCleanup();

private:
    static constexpr int kClassCount = SmallBlockClasses::kCount;
    static constexpr int kSlotCount = 16;
    static constexpr uint32_t kBinCapacity = 64;
    static constexpr unsigned kRunShift = 16;
    static constexpr size_t kRunBytes = size_t(1) << kRunShift;
    static constexpr uint64_t kFreeWord = ~uint64_t(0);

    struct FreeBlock
    {
        FreeBlock* next;
    };
    struct Bin
    {
        FreeBlock* head;
        uint32_t count;
    };
    // One thread's (or the heap's own) booking. Written by its owner alone, except the limit,
    // which is only written under the heap's lock.
    struct Share
    {
        std::atomic<int64_t> bytes;
        std::atomic<int64_t> blocks;
        std::atomic<int64_t> limit;

        bool Fits(size_t size) const
        {
            return bytes.load(std::memory_order_relaxed) + static_cast<int64_t>(size) <= limit.load(std::memory_order_relaxed);
        }
        void Add(size_t size)
        {
            bytes.store(bytes.load(std::memory_order_relaxed) + static_cast<int64_t>(size), std::memory_order_relaxed);
            blocks.store(blocks.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        }
        void Subtract(size_t size)
        {
            bytes.store(bytes.load(std::memory_order_relaxed) - static_cast<int64_t>(size), std::memory_order_relaxed);
            blocks.store(blocks.load(std::memory_order_relaxed) - 1, std::memory_order_relaxed);
        }
    };
    // A thread's cache for the heap holding its slot; owner is the heap's id, 0 when free.
    struct Cache
    {
        std::atomic<uint64_t> owner;
        SmallBlockHeap* heap;
        Cache* previous;
        Cache* next;
        Share share;
        Bin bins[kClassCount];
    };
    struct ThreadCache
    {
        Cache caches[kSlotCount];
    };
    struct Carving
    {
        char* next;
        char* end;
    };

    static constexpr uint32_t Stride(unsigned sizeClass) { return SmallBlockClasses::Stride(sizeClass); }

    TAMSO_SMALL_BLOCKS_UNCHECKED static uint64_t HeaderWord(const void* ptr)
    {
        return *reinterpret_cast<const uint64_t*>(static_cast<const char*>(ptr) - sizeof(uint64_t));
    }
    TAMSO_SMALL_BLOCKS_UNCHECKED static void SetHeaderWord(void* ptr, uint64_t word)
    {
        *reinterpret_cast<uint64_t*>(static_cast<char*>(ptr) - sizeof(uint64_t)) = word;
    }

    // The block's class, or -1 when the range offset is not a live block's user pointer.
    TAMSO_SMALL_BLOCKS_UNCHECKED int ClassOfBlock(const void* ptr, uintptr_t offset) const
    {
        const unsigned tag = m_RunTags[offset >> kRunShift].load(std::memory_order_relaxed);
        if (tag == 0)
            return -1;
        const unsigned sizeClass = tag - 1;
        const uint32_t inRun = static_cast<uint32_t>(offset & (kRunBytes - 1));
        const uint32_t slot = static_cast<uint32_t>((uint64_t(inRun) * SmallBlockClasses::kReciprocals[sizeClass]) >> 32);
        if (inRun - slot * Stride(sizeClass) != kHeaderBytes)
            return -1;
        const uint64_t word = HeaderWord(ptr);
        if ((word & 1) != 0 || (((word >> 1) - 1) >> 4) != sizeClass)
            return -1;
        return static_cast<int>(sizeClass);
    }

    TAMSO_SMALL_BLOCKS_UNCHECKED bool FreeCached(void* ptr, unsigned sizeClass)
    {
        ThreadCache* const thread = t_ThreadCache;
        if (thread == nullptr)
            return false;
        Cache& cache = *reinterpret_cast<Cache*>(reinterpret_cast<char*>(thread) + m_CacheOffset);
        Bin& bin = cache.bins[sizeClass];
        if (cache.owner.load(std::memory_order_relaxed) != m_Id || bin.count >= kBinCapacity)
            return false;
        cache.share.Subtract(SizeOf(ptr));
        Push(bin, ptr, sizeClass);
        return true;
    }
    TAMSO_SMALL_BLOCKS_UNCHECKED static void* HandOut(FreeBlock* block, size_t size)
    {
        SetHeaderWord(block, static_cast<uint64_t>(size) << 1);
        Unpoison(block, size);
        return block;
    }
    TAMSO_SMALL_BLOCKS_UNCHECKED static void Push(Bin& bin, void* ptr, unsigned sizeClass)
    {
        SetHeaderWord(ptr, kFreeWord);
        FreeBlock* const block = static_cast<FreeBlock*>(ptr);
        block->next = bin.head;
        Poison(ptr, Stride(sizeClass) - kHeaderBytes);
        bin.head = block;
        ++bin.count;
    }
#if defined(TAMSO_ADDRESS_SANITIZER)
    static void Poison(void* ptr, size_t size) { __asan_poison_memory_region(ptr, size); }
    static void Unpoison(void* ptr, size_t size) { __asan_unpoison_memory_region(ptr, size); }
#else
    static void Poison(void*, size_t) {}
    static void Unpoison(void*, size_t) {}
#endif

    void* AllocateSlow(size_t size, unsigned sizeClass);
    void FreeSlow(void* ptr, unsigned sizeClass, size_t size);
    // The calling thread's cache for this heap, attached on first use; null when the thread has
    // none (it is ending) or the heap has no slot: the caller then works under the lock.
    Cache* AttachCache();
    // Under the lock: returns the cache's blocks and share to the heap.
    void DetachLocked(Cache& cache);
    // One field of the heap's share and every cache's, added up under the lock.
    size_t SumShares(std::atomic<int64_t> Share::*field) const;
    // Under the lock: lets the share grow by size, raising the peak when the total passes it.
    void GrowLocked(Share& share, size_t size);
    // Under the lock: moves up to count blocks of the class onto the list; false when none is left.
    bool TakeLocked(unsigned sizeClass, Bin& bin, uint32_t count);
    void GiveLocked(unsigned sizeClass, Bin& bin, uint32_t count);
    bool CarveLocked(unsigned sizeClass);
    void Book(size_t size, bool add);

    static ThreadCache* CreateThreadCache();
    static void ReleaseThreadCache();
    friend struct SmallBlockThreadRelease;

    static constinit thread_local ThreadCache* t_ThreadCache __attribute__((tls_model("initial-exec")));

    uintptr_t m_Base = 0;
    size_t m_RangeBytes = 0;
    uint64_t m_Id = 0;
    int m_Slot = 0;
    size_t m_CacheOffset = 0; // of the slot's cache in a thread cache
    bool m_Cached = false; // false: the heap has no cache slot, its threads work under the lock
    mutable AllocatorLock m_Lock;
    Share m_Central{};
    Cache* m_Caches = nullptr;
    std::atomic<int64_t> m_Peak{0};
    size_t m_NextRun = 1; // run 0 holds the tags
    size_t m_RunCount = 0;
    // Per run: 0 while unused, else its class + 1.
    std::atomic<uint8_t>* m_RunTags = nullptr;
    FreeBlock* m_Free[kClassCount] = {};
    Carving m_Carving[kClassCount] = {};
};
