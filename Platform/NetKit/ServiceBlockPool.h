#pragma once

#include <cstddef>
#include <cstdint>

namespace NetKit
{
// The small blocks ENet asks for on one service thread (packets, their bytes, the commands on
// their way and their acknowledgements), kept as the thread frees them for its next requests. A
// link with many messages in flight takes and frees them in bursts larger than the engine heap
// keeps for a thread; what the heap takes back it shares between threads, and a block that comes
// back from another core comes back cold. Every block carries a header naming its size class, so
// that any pool, or none, can free it.
class ServiceBlockPool
{
public:
    ServiceBlockPool() = default;
    // Hands the kept blocks back to the heap.
    ~ServiceBlockPool();
    ServiceBlockPool(const ServiceBlockPool&) = delete;
    ServiceBlockPool& operator=(const ServiceBlockPool&) = delete;

    // Null when the heap has no room.
    void* Allocate(size_t size);
    // A block of any pool's Allocate or of AllocateUnpooled.
    void Free(void* block);

    // For threads without a pool.
    static void* AllocateUnpooled(size_t size);
    static void FreeUnpooled(void* block);

    size_t GetKeptBytes() const { return m_KeptBytes; }

    // The most bytes one pool keeps; blocks freed beyond it go back to the heap.
    static constexpr size_t kMostKeptBytes = size_t(1) << 20;
    // Blocks of up to this many bytes are kept.
    static constexpr size_t kLargestKeptBlock = 256;

private:
    struct FreeBlock
    {
        FreeBlock* next;
    };
    static constexpr size_t kGranule = 16;
    static constexpr size_t kClassCount = kLargestKeptBlock / kGranule;

    FreeBlock* m_Free[kClassCount] = {};
    size_t m_KeptBytes = 0;
};
}
