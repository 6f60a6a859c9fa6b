#include "Runtime/Serialize/Streams/MemoryCacheReader.h"

#include <algorithm>
#include <cstring>

void MemoryCacheReader::DirectRead(void* buffer, size_t position, size_t size)
{
    if (size != 0)
        std::memcpy(buffer, m_Data.data() + position, size);
}

void MemoryCacheReader::LockCacheBlock(size_t block, const uint8_t** start, const uint8_t** end)
{
    const size_t offset = block * kMemoryCacheBlockSize;
    ++m_LockCount;
    if (offset >= m_Data.size())
    {
        *start = *end = nullptr;
        return;
    }
    *start = m_Data.data() + offset;
    *end = *start + std::min(m_Data.size() - offset, kMemoryCacheBlockSize);
}

void MemoryCacheReader::LockCacheSpan(size_t block, const uint8_t** start, const uint8_t** end)
{
    LockCacheBlock(block, start, end);
    if (*start != nullptr)
        *end = m_Data.data() + m_Data.size();
}
