#pragma once

#include <cstddef>

#include "Runtime/Allocator/STLAllocator.h"

// A labelled allocator that also carries the classic allocator members (pointer, reference, ...),
// for containers that still ask for them, such as the sparsehash tables.
template<class T, MemLabelId Label>
class classic_stl_allocator : public stl_allocator<T, Label>
{
public:
    typedef T* pointer;
    typedef const T* const_pointer;
    typedef T& reference;
    typedef const T& const_reference;

    template<class U>
    struct rebind
    {
        typedef classic_stl_allocator<U, Label> other;
    };

    classic_stl_allocator() noexcept = default;
    template<class U>
    classic_stl_allocator(const classic_stl_allocator<U, Label>&) noexcept {}

    size_t max_size() const noexcept { return static_cast<size_t>(-1) / sizeof(T); }
};
