#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Animation/Eval/Memory/Allocator.h"

namespace velmoro::memory
{
// The header in front of each block's data.
struct ChainedBlock
{
    ChainedBlock* next = nullptr;  // null at the end of the chain
    uint8_t* dataStart = nullptr;  // the first multiple of 16 at or after the header's end
    size_t capacity = 0;           // bytes usable from the data start
};

// A growing chain of blocks from which memory is handed out by moving a cursor. Single
// releases are ignored; Reset gives everything back at once. Each block is one allocation
// under the "Animation" label.
//
//     ChainedAllocator allocator(4096);
//     Skeleton* skeleton = CreateSkeleton(nodeCount, axesCount, allocator);
//     ...
//     allocator.Reset(); // the skeleton and everything else made from it are gone
//
// Not thread-safe: one owner uses it at a time.
class ChainedAllocator final : public Allocator
{
public:
    // An empty chain whose blocks hold `blockSize` bytes unless a request needs more.
    explicit ChainedAllocator(uint32_t blockSize);
    ~ChainedAllocator();
    ChainedAllocator(const ChainedAllocator&) = delete;
    ChainedAllocator& operator=(const ChainedAllocator&) = delete;

    // The cursor moves past the request. When the rest of the current block cannot take the
    // request with the worst alignment gap (size + alignment - 1 bytes), a block of
    // max(block size, size) is appended first; a request may thus open a block although it
    // would have fitted exactly. The tail left behind is never used again. Null, with the
    // chain as it was, when a block cannot be had.
    void* Allocate(size_t size, size_t alignment) override;
    // Does nothing: memory comes back through Reset only.
    void Deallocate(void* pointer) override;

    // Appends a block of exactly `size` bytes, makes it current and returns its data start,
    // so that a constant of known total size lands in one block. Null for a size of 0
    // (nothing changes) and when the block cannot be had (the chain stays as it was).
    void* Reserve(size_t size);
    // Frees every block; the allocator is empty and can be used again.
    void Reset();

    uint32_t GetBlockSize() const { return m_BlockSize; }
    const ChainedBlock* GetHead() const { return m_Head; }
    const ChainedBlock* GetCurrent() const { return m_Current; }
    const uint8_t* GetCursor() const { return m_Cursor; }

private:
    // A new unlinked block of the given capacity, or null.
    static ChainedBlock* NewBlock(size_t capacity);
    // Links the block behind the current one (or as the head) and moves the cursor into it.
    void Append(ChainedBlock* block);

    ChainedBlock* m_Head = nullptr;
    ChainedBlock* m_Current = nullptr;
    uint8_t* m_Cursor = nullptr;
    uint32_t m_BlockSize;
};
}
