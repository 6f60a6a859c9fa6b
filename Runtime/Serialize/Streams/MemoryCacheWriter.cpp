#include "Runtime/Serialize/Streams/MemoryCacheWriter.h"

#include <algorithm>
#include <cstring>

void MemoryCacheWriter::GrowTo(size_t size)
{
    if (size <= m_Data.size())
        return;
    if (m_Data.capacity() < size)
        m_Data.reserve(std::max(size, m_Data.capacity() * 2));
    m_Data.resize_uninitialized(size);
}

void MemoryCacheWriter::LockCacheBlock(size_t block, uint8_t** start, uint8_t** end)
{
    GrowTo(kMemoryCacheBlockSize * (block + 1));
    *start = m_Data.data() + block * kMemoryCacheBlockSize;
    *end = *start + kMemoryCacheBlockSize;
    ++m_LockCount;
}

void MemoryCacheWriter::LockCacheSpan(size_t block, uint8_t** start, uint8_t** end)
{
    LockCacheBlock(block, start, end);
    const size_t spanEnd = m_Data.capacity() / kMemoryCacheBlockSize * kMemoryCacheBlockSize;
    if (spanEnd > m_Data.size())
    {
        m_Data.resize_uninitialized(spanEnd);
        *start = m_Data.data() + block * kMemoryCacheBlockSize;
    }
    *end = m_Data.data() + m_Data.size();
}

bool MemoryCacheWriter::CompleteWriting(size_t size)
{
    m_Data.resize_uninitialized(size);
    if (m_Data.owns_data())
    {
        m_Data.shrink_to_fit();
    }
    else
    {
        dynamic_array<uint8_t> exact(m_Data.get_label());
        exact.reserve(size);
        exact.append(m_Data.data(), size);
        m_Data.swap(exact);
    }
    return true;
}

void MemoryCacheWriter::WriteDirect(size_t position, const void* data, size_t size)
{
    // Exactly the bytes written: when the data ends with them, completing shrinks nothing.
    GrowTo(position + size);
    std::memcpy(m_Data.data() + position, data, size);
}
