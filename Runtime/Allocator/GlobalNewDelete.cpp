// The replaced global operators new and delete: every form goes through the memory manager with
// the "NewDelete" label. Built into every executable that links the engine core.
#include <new>

#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
constexpr size_t kDefaultAlignment = 16;
const char* const kNewFile = "Overloaded New";
const char* const kNewArrayFile = "Overloaded New[]";

void* NewBlock(size_t size, size_t alignment, const char* file) noexcept
{
    return MallocWithLabel(size == 0 ? 4 : size, alignment, kMemNewDelete, kAllocateOptionNone, file, 0);
}

void* NewBlockOrThrow(size_t size, size_t alignment, const char* file)
{
    void* block = NewBlock(size, alignment, file);
    if (block == nullptr)
        throw std::bad_alloc();
    return block;
}

void DeleteBlock(void* ptr) noexcept
{
    FreeWithLabel(ptr, kMemNewDelete);
}
}

void* operator new(size_t size)
{
    return NewBlockOrThrow(size, kDefaultAlignment, kNewFile);
}

void* operator new[](size_t size)
{
    return NewBlockOrThrow(size, kDefaultAlignment, kNewArrayFile);
}

void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    return NewBlock(size, kDefaultAlignment, kNewFile);
}

void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    return NewBlock(size, kDefaultAlignment, kNewArrayFile);
}

void* operator new(size_t size, std::align_val_t alignment)
{
    return NewBlockOrThrow(size, static_cast<size_t>(alignment), kNewFile);
}

void* operator new[](size_t size, std::align_val_t alignment)
{
    return NewBlockOrThrow(size, static_cast<size_t>(alignment), kNewArrayFile);
}

void* operator new(size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return NewBlock(size, static_cast<size_t>(alignment), kNewFile);
}

void* operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return NewBlock(size, static_cast<size_t>(alignment), kNewArrayFile);
}

void operator delete(void* ptr) noexcept { DeleteBlock(ptr); }
void operator delete[](void* ptr) noexcept { DeleteBlock(ptr); }
void operator delete(void* ptr, const std::nothrow_t&) noexcept { DeleteBlock(ptr); }
void operator delete[](void* ptr, const std::nothrow_t&) noexcept { DeleteBlock(ptr); }
void operator delete(void* ptr, size_t) noexcept { DeleteBlock(ptr); }
void operator delete[](void* ptr, size_t) noexcept { DeleteBlock(ptr); }
void operator delete(void* ptr, std::align_val_t) noexcept { DeleteBlock(ptr); }
void operator delete[](void* ptr, std::align_val_t) noexcept { DeleteBlock(ptr); }
void operator delete(void* ptr, size_t, std::align_val_t) noexcept { DeleteBlock(ptr); }
void operator delete[](void* ptr, size_t, std::align_val_t) noexcept { DeleteBlock(ptr); }
void operator delete(void* ptr, std::align_val_t, const std::nothrow_t&) noexcept { DeleteBlock(ptr); }
void operator delete[](void* ptr, std::align_val_t, const std::nothrow_t&) noexcept { DeleteBlock(ptr); }
