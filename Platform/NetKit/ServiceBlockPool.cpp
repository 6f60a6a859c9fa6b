/*
 * Recycles small blocks through one free list per 16-byte size class and leaves the rest to the
 * heap. Allocate pops a block or falls back to AllocateUnpooled; Free reads the tag in front of
 * the block and pushes it on the list it names, up to a byte budget. Nothing here locks, so calls
 * on one pool must not overlap.
 */
#include "Platform/NetKit/ServiceBlockPool.h"

#include "Runtime/Allocator/AddressSanitizer.h"
#include "Runtime/Allocator/MemoryMacros.h"

namespace NetKit
{
namespace
{
// Before every block, keeping the block's alignment: its size class plus one, 0 for a block too
// large to keep.
constexpr size_t kHeaderBytes = 16;

// The tag lies outside the poisoned range, so it stays readable and keeps its value while the
// block is kept.
uint32_t& ClassTag(void* block)
{
    return *reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(block) - kHeaderBytes);
}

// A kept block is poisoned under AddressSanitizer, so that a use after ENet freed it still shows.
#if defined(TAMSO_ADDRESS_SANITIZER)
void Poison(void* block, size_t bytes)
{
    __asan_poison_memory_region(block, bytes);
}
void Unpoison(void* block, size_t bytes)
{
    __asan_unpoison_memory_region(block, bytes);
}
#else
void Poison(void*, size_t) {}
void Unpoison(void*, size_t) {}
#endif

void* AllocateTagged(size_t bytes, uint32_t tag)
{
    void* const memory = MallocWithLabel(kHeaderBytes + bytes, 16, kMemNetwork, kAllocateOptionNone, __FILE__, __LINE__);
    if (memory == nullptr)
        return nullptr;
    void* const block = static_cast<uint8_t*>(memory) + kHeaderBytes;
    ClassTag(block) = tag;
    return block;
}
}

ServiceBlockPool::~ServiceBlockPool()
{
    for (size_t sizeClass = 0; sizeClass < kClassCount; ++sizeClass)
        for (FreeBlock*& head = m_Free[sizeClass]; head != nullptr;)
        {
            // The link lies inside the poisoned block, so this must come before next is read.
            Unpoison(head, (sizeClass + 1) * kGranule);
            FreeBlock* const next = head->next;
            FreeUnpooled(head);
            head = next;
        }
}

void* ServiceBlockPool::Allocate(size_t size)
{
    if (size == 0 || size > kLargestKeptBlock)
        return AllocateUnpooled(size);
    // Sizes 1 to 16 give class 0, 17 to 32 class 1, and 256 class 15. Zero is handled above
    // because size - 1 would wrap.
    const size_t sizeClass = (size - 1) / kGranule;
    FreeBlock* const block = m_Free[sizeClass];
    if (block == nullptr)
        return AllocateUnpooled(size);
    Unpoison(block, (sizeClass + 1) * kGranule);
    m_Free[sizeClass] = block->next;
    m_KeptBytes -= (sizeClass + 1) * kGranule;
    return block;
}

void ServiceBlockPool::Free(void* block)
{
    if (block == nullptr)
        return;
    const uint32_t tag = ClassTag(block);
    const size_t bytes = tag * kGranule;
    // With 1048560 bytes held, a 16-byte block still fits the budget exactly; a 32-byte one goes
    // to the heap.
    if (tag == 0 || m_KeptBytes + bytes > kMostKeptBytes)
    {
        FreeUnpooled(block);
        return;
    }
    FreeBlock* const kept = static_cast<FreeBlock*>(block);
    kept->next = m_Free[tag - 1];
    m_Free[tag - 1] = kept;
    m_KeptBytes += bytes;
    // Comes last, because the link is written into the block itself.
    Poison(kept, bytes);
}

void* ServiceBlockPool::AllocateUnpooled(size_t size)
{
    if (size == 0 || size > kLargestKeptBlock)
        return AllocateTagged(size, 0);
    const size_t sizeClass = (size - 1) / kGranule;
    // Rounded up to the full class size, so that any request of the class can reuse the block: 20
    // bytes get 32 and tag 2.
    return AllocateTagged((sizeClass + 1) * kGranule, static_cast<uint32_t>(sizeClass + 1));
}

void ServiceBlockPool::FreeUnpooled(void* block)
{
    if (block != nullptr)
        FreeWithLabel(static_cast<uint8_t*>(block) - kHeaderBytes, kMemNetwork);
}
}
