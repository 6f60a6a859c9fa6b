#include "Runtime/Serialize/Streams/MemoryCacherReadBlocks.h"

#include <algorithm>
#include <cstring>

void MemoryCacherReadBlocks::LockCacheBlock(size_t block, const uint8_t** start, const uint8_t** end)
{
    const size_t offset = block * m_BlockSize;
    if (offset >= m_Size)
    {
        *start = *end = nullptr;
        return;
    }
    *start = m_Blocks[block];
    *end = *start + std::min(m_BlockSize, m_Size - offset);
}

void MemoryCacherReadBlocks::DirectRead(void* buffer, size_t position, size_t size)
{
    uint8_t* out = static_cast<uint8_t*>(buffer);
    while (size != 0)
    {
        const size_t block = position / m_BlockSize;
        const uint8_t* start;
        const uint8_t* end;
        LockCacheBlock(block, &start, &end);
        if (start == nullptr)
            break;
        const uint8_t* from = start + (position - block * m_BlockSize);
        const size_t piece = std::min(size, static_cast<size_t>(end - from));
        std::memcpy(out, from, piece);
        UnlockCacheBlock(block);
        out += piece;
        position += piece;
        size -= piece;
    }
}
