#pragma once

#include <cstddef>
#include <memory>

#include "Runtime/Allocator/MemoryMacros.h"

// The owner of a block of elements from the labelled heap: frees it under the label it was
// allocated with when it goes. The elements are raw storage, neither constructed nor destroyed:
//
//     OwnedBlock<float> pixels = TAMSO_MALLOC_OWNED(float, kMemTempAlloc, count, 16);
//
// A null block (TAMSO_MALLOC_OWNED_NULL out of memory, or an empty owner) frees nothing.
struct BlockDeleter
{
    MemLabelId label = kMemDefault;

    void operator()(void* block) const { FreeWithLabel(block, label); }
};

template<class T>
using OwnedBlock = std::unique_ptr<T[], BlockDeleter>;

template<class T>
OwnedBlock<T> MallocOwnedBlock(MemLabelId label, size_t count, size_t alignment, int options, const char* file, int line)
{
    return OwnedBlock<T>(static_cast<T*>(MallocWithLabel(count * sizeof(T), alignment, label, options, file, line)),
                         BlockDeleter{label});
}

// TAMSO_MALLOC_OWNED(Type, label, count, alignment): room for count elements, given to its owner.
#define TAMSO_MALLOC_OWNED(type, label, count, align) \
    MallocOwnedBlock<type>(label, count, align, kAllocateOptionNone, __FILE__, __LINE__)
// The same, null when the heap is out of memory.
#define TAMSO_MALLOC_OWNED_NULL(type, label, count, align) \
    MallocOwnedBlock<type>(label, count, align, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__)
