#pragma once

#include <cstddef>

namespace velmoro::memory
{
// What every record of the library is made from. Implementations hand out memory by their own
// policy (a cursor over blocks, one fixed buffer, the labelled heap); the library calls only
// these two operations. Owners destroy an allocator by its concrete type.
class Allocator
{
public:
    // At least `size` bytes at a multiple of `alignment` (a power of two, at most 16), or null
    // when no memory can be had.
    virtual void* Allocate(size_t size, size_t alignment) = 0;
    // Gives back memory of this allocator's Allocate; null is ignored.
    virtual void Deallocate(void* pointer) = 0;

protected:
    Allocator() = default;
    Allocator(const Allocator&) = default;
    Allocator& operator=(const Allocator&) = default;
    ~Allocator() = default;
};
}
