/*
 * Forwards requests to the engine's labelled heap, asking for null on exhaustion, and frees under
 * the label used to allocate.
 */
#include "Runtime/Animation/Eval/Memory/VelmoroAllocator.h"

#include "Runtime/Allocator/MemoryMacros.h"

namespace velmoro::memory
{
void* VelmoroAllocator::Allocate(size_t size, size_t alignment)
{
    return MallocWithLabel(size, alignment, m_Label, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
}

void VelmoroAllocator::Deallocate(void* pointer)
{
    if (pointer != nullptr)
        FreeWithLabel(pointer, m_Label);
}
}
