/*
 * Gives containers memory from MallocWithLabel and returns it through FreeWithLabel under the same
 * compile-time label, holding no state of its own.
 */
#pragma once

#include <cstddef>
#include <limits>

#include "Runtime/Allocator/MemoryMacros.h"

// A standard-library allocator that allocates and frees with one fixed memory label.
template<class T, MemLabelId Label = kMemSTL, size_t Align = 16>
class stl_allocator
{
public:
    typedef T value_type;
    typedef size_t size_type;
    typedef ptrdiff_t difference_type;

    // Spelled out because the standard library can derive rebind only for templates whose further
    // parameters are all types.
    template<class U>
    struct rebind
    {
        typedef stl_allocator<U, Label, Align> other;
    };

    stl_allocator() noexcept = default;
    template<class U>
    stl_allocator(const stl_allocator<U, Label, Align>&) noexcept {}

    T* allocate(size_t count)
    {
        // Dividing avoids the overflow: with a 16-byte T, a count of 2^60 would wrap the product
        // to 0.
        if (count > std::numeric_limits<size_t>::max() / sizeof(T))
            throw std::bad_alloc();
        void* block = MallocWithLabel(count * sizeof(T), Align, Label, kAllocateOptionNone, __FILE__, __LINE__);
        if (block == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(block);
    }

    void deallocate(T* ptr, size_t) noexcept { FreeWithLabel(ptr, Label); }

    static constexpr MemLabelId label() { return Label; }

    // Without state, memory from one instance can be freed by another.
    template<class U>
    bool operator==(const stl_allocator<U, Label, Align>&) const noexcept { return true; }
    template<class U>
    bool operator!=(const stl_allocator<U, Label, Align>&) const noexcept { return false; }
};
