/*
 * Stores written bytes in separately allocated blocks that are added on demand. Locking a block
 * past the end grows the list up to it, and CompleteWriting records the length and trims the list.
 */
#include "Runtime/Serialize/Streams/BlockMemoryCacheWriter.h"

#include <algorithm>

BlockMemoryCacheWriter::BlockMemoryCacheWriter(MemLabelId label, size_t reservedBlocks)
    : m_Label(label), m_Blocks(kMemFile)
{
    m_Blocks.reserve(reservedBlocks);
}

BlockMemoryCacheWriter::~BlockMemoryCacheWriter()
{
    ResizeBlocks(0);
}

void BlockMemoryCacheWriter::ResizeBlocks(size_t count)
{
    while (m_Blocks.size() > count)
    {
        TAMSO_FREE(m_Label, m_Blocks.back());
        m_Blocks.pop_back();
    }
    // Capacity at least doubles, so locking blocks one after another seldom moves the pointer
    // list.
    if (m_Blocks.capacity() < count)
        m_Blocks.reserve(std::max(count, m_Blocks.capacity() * 2));
    while (m_Blocks.size() < count)
        m_Blocks.push_back(static_cast<uint8_t*>(TAMSO_MALLOC_ALIGNED(m_Label, kMemoryCacheBlockSize, 16)));
}

void BlockMemoryCacheWriter::LockCacheBlock(size_t block, uint8_t** start, uint8_t** end)
{
    if (m_Blocks.size() < block + 1)
        ResizeBlocks(block + 1);
    *start = m_Blocks[block];
    *end = *start + kMemoryCacheBlockSize;
    ++m_LockCount;
}

bool BlockMemoryCacheWriter::CompleteWriting(size_t size)
{
    m_Size = size;
    // 600 bytes keep 3 blocks; 512 also keep 3, the last one unused.
    ResizeBlocks(size / kMemoryCacheBlockSize + 1);
    return true;
}
