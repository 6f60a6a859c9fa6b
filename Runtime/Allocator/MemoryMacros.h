#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

#include "Runtime/Allocator/MemoryLabels.h"

// Options of the labelled entry points.
enum AllocateOptions
{
    kAllocateOptionNone = 0,
    kAllocateOptionReturnNullIfOutOfMemory = 1 // fail quietly: no out-of-memory report
};

// Labelled allocation: every engine allocation goes through these. Alignment is rounded up
// to a multiple of 16; file and line name the call site for the out-of-memory report.
void* MallocWithLabel(size_t size, size_t alignment, MemLabelId label, int options, const char* file, int line);
void* ReallocWithLabel(void* ptr, size_t size, size_t alignment, MemLabelId label, int options, const char* file, int line);
void FreeWithLabel(void* ptr, MemLabelId label);
void* NewWithLabel(size_t size, MemLabelId label, bool ignored, size_t alignment, const char* file, int line);

#define TAMSO_MALLOC(label, size) MallocWithLabel(size, 16, label, kAllocateOptionNone, __FILE__, __LINE__)
#define TAMSO_MALLOC_ALIGNED(label, size, align) MallocWithLabel(size, align, label, kAllocateOptionNone, __FILE__, __LINE__)
#define TAMSO_MALLOC_NULL(label, size) MallocWithLabel(size, 16, label, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__)
#define TAMSO_REALLOC(label, ptr, size) ReallocWithLabel(ptr, size, 16, label, kAllocateOptionNone, __FILE__, __LINE__)
#define TAMSO_REALLOC_ALIGNED(label, ptr, size, align) ReallocWithLabel(ptr, size, align, label, kAllocateOptionNone, __FILE__, __LINE__)
#define TAMSO_FREE(label, ptr) FreeWithLabel(ptr, label)

// Labelled new-expressions: TAMSO_NEW(Type, label)(arguments); TAMSO_DELETE(pointer, label).
inline void* operator new(size_t size, MemLabelId label, bool ignored, size_t alignment, const char* file, int line)
{
    return NewWithLabel(size, label, ignored, alignment, file, line);
}
inline void operator delete(void* ptr, MemLabelId label, bool, size_t, const char*, int)
{
    FreeWithLabel(ptr, label);
}

#define TAMSO_NEW(type, label) new (label, false, alignof(type), __FILE__, __LINE__) type
#define TAMSO_NEW_ALIGNED(type, label, align) new (label, false, align, __FILE__, __LINE__) type
#define TAMSO_DELETE(ptr, label) DeleteWithLabel(ptr, label)

template<class T>
inline void DeleteWithLabel(T* ptr, MemLabelId label)
{
    if (ptr == nullptr)
        return;
    void* block;
    if constexpr (std::is_polymorphic_v<T>)
        block = const_cast<void*>(dynamic_cast<const volatile void*>(ptr)); // most-derived start
    else
        block = const_cast<void*>(static_cast<const volatile void*>(ptr));
    ptr->~T();
    FreeWithLabel(block, label);
}
