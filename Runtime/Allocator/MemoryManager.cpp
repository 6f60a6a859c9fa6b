#include "Runtime/Allocator/MemoryManager.h"

#include <cstdlib>
#include <cstring>
#include <cstdint>

// Interim system-backed implementation: a header in front of every block keeps the raw
// pointer and the size, so foreign pointers are never handed to the system.
namespace
{
struct BlockHeader
{
    void* raw;
    size_t size;
    uint64_t magic;
};
const uint64_t kBlockMagic = 0x54616d736f426c6bull;

size_t RoundAlignment(size_t alignment)
{
    return ((alignment - 1) | 15) + 1;
}

BlockHeader* HeaderOf(void* ptr)
{
    return reinterpret_cast<BlockHeader*>(static_cast<char*>(ptr) - sizeof(BlockHeader));
}
}

void* MallocWithLabel(size_t size, size_t alignment, MemLabelId, int, const char*, int)
{
    alignment = RoundAlignment(alignment);
    void* raw = std::malloc(size + alignment + sizeof(BlockHeader));
    if (raw == nullptr)
        return nullptr;
    uintptr_t user = (reinterpret_cast<uintptr_t>(raw) + sizeof(BlockHeader) + alignment - 1) & ~(uintptr_t)(alignment - 1);
    BlockHeader* header = reinterpret_cast<BlockHeader*>(user - sizeof(BlockHeader));
    header->raw = raw;
    header->size = size;
    header->magic = kBlockMagic;
    return reinterpret_cast<void*>(user);
}

void FreeWithLabel(void* ptr, MemLabelId)
{
    if (ptr == nullptr)
        return;
    BlockHeader* header = HeaderOf(ptr);
    if (header->magic != kBlockMagic)
        return;
    header->magic = 0;
    std::free(header->raw);
}

void* ReallocWithLabel(void* ptr, size_t size, size_t alignment, MemLabelId label, int options, const char* file, int line)
{
    if (ptr == nullptr)
        return MallocWithLabel(size, alignment, label, options, file, line);
    void* block = MallocWithLabel(size, alignment, label, options, file, line);
    if (block == nullptr)
        return nullptr;
    size_t oldSize = HeaderOf(ptr)->size;
    std::memcpy(block, ptr, oldSize < size ? oldSize : size);
    FreeWithLabel(ptr, label);
    return block;
}

void* NewWithLabel(size_t size, MemLabelId label, bool, size_t alignment, const char* file, int line)
{
    return MallocWithLabel(size, alignment, label, kAllocateOptionNone, file, line);
}

void InitializeMemory() {}
void CleanupMemory() {}
void RegisterAllocation(const void*, size_t, const void*, const char*, int) {}
void UnregisterAllocation(const void*) {}

void MemoryManager::ThreadInitialize(size_t) {}
void MemoryManager::ThreadCleanup() {}
void MemoryManager::FrameMaintenance(bool) {}

MemoryManager& GetMemoryManager()
{
    static MemoryManager manager;
    return manager;
}
