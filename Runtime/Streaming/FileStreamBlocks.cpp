/*
 * Stores a growing body in fixed-size blocks, so that bytes already written never move. Reserve
 * makes the table of block pointers and must succeed before Write, which allocates a block when
 * its first byte arrives. Running out of memory is logged and returned as false.
 */
#include "Runtime/Streaming/FileStreamBlocks.h"

#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/Log.h"

namespace
{
void* AllocateFileMemory(size_t size)
{
    return MallocWithLabel(size, 16, kMemFile, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
}
}

FileStreamBlocks::~FileStreamBlocks()
{
    if (m_Blocks == nullptr)
        return;
    for (uint32_t i = 0; i < m_BlockCount; ++i)
        TAMSO_FREE(kMemFile, m_Blocks[i]);
    TAMSO_FREE(kMemFile, m_Blocks);
}

bool FileStreamBlocks::Reserve(uint32_t size)
{
    // The extra slot covers a partly filled last block; size 0 still gives one slot.
    const uint32_t count = size / kBlockSize + 1;
    m_Blocks = static_cast<uint8_t**>(AllocateFileMemory(sizeof(uint8_t*) * count));
    if (m_Blocks == nullptr)
    {
        PrintConsole("Could not allocate decompress buffer blocks array (size %d)\n", static_cast<int>(size));
        return false;
    }
    // Write recognises a block not yet allocated by its null pointer.
    std::memset(m_Blocks, 0, sizeof(uint8_t*) * count);
    m_BlockCount = count;
    return true;
}

bool FileStreamBlocks::Write(uint32_t position, const uint8_t* bytes, size_t count)
{
    while (count > 0)
    {
        uint8_t*& block = m_Blocks[position / kBlockSize];
        if (block == nullptr)
        {
            block = static_cast<uint8_t*>(AllocateFileMemory(kBlockSize));
            if (block == nullptr)
            {
                PrintConsole("Could not allocate small decompress buffer block (size %d)\n", static_cast<int>(kBlockSize));
                return false;
            }
        }
        const uint32_t offset = position % kBlockSize;
        // A write of 30 bytes starting 10 before a block's end is split into 10 and 20.
        const size_t piece = count < kBlockSize - offset ? count : kBlockSize - offset;
        std::memcpy(block + offset, bytes, piece);
        bytes += piece;
        count -= piece;
        position += static_cast<uint32_t>(piece);
    }
    return true;
}
