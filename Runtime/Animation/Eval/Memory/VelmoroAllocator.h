#pragma once

#include <cstddef>

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Animation/Eval/Memory/Allocator.h"

namespace velmoro::memory
{
// Hands out memory from the engine heap under one memory label and gives each block back on its
// own: for records that come and go one by one (snapshots, rebuilt bindings).
//
//     VelmoroAllocator allocator(kMemAnimation);
//     void* block = allocator.Allocate(size, 16);
//     ...
//     allocator.Deallocate(block);
class VelmoroAllocator final : public Allocator
{
public:
    explicit VelmoroAllocator(MemLabelId label) : m_Label(label) {}

    // Null when the heap has no memory.
    void* Allocate(size_t size, size_t alignment) override;
    void Deallocate(void* pointer) override;

    MemLabelId GetLabel() const { return m_Label; }

private:
    MemLabelId m_Label;
};
}
