#include "Runtime/Serialize/MemoryCacheWriter.h"

#include <algorithm>
#include <cstring>

void MemoryCacheWriter::LockCacheBlock(size_t block, uint8_t** start, uint8_t** end)
{
    const size_t size = std::max(m_Data.size(), kMemoryCacheBlockSize * (block + 1));
    if (m_Data.capacity() < size)
        m_Data.reserve(std::max(size, m_Data.capacity() * 2));
    m_Data.resize_uninitialized(size);
    *start = m_Data.data() + block * kMemoryCacheBlockSize;
    *end = *start + kMemoryCacheBlockSize;
    ++m_LockCount;
}

bool MemoryCacheWriter::CompleteWriting(size_t size)
{
    m_Data.resize_uninitialized(size);
    if (m_Data.capacity() != size || !m_Data.owns_data())
    {
        dynamic_array<uint8_t> exact(m_Data.get_label());
        exact.reserve(size);
        exact.append(m_Data.data(), size);
        m_Data.swap(exact);
    }
    return true;
}
