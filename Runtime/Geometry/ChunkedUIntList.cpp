/*
 * Appends 32-bit values to a chain of growing chunks and copies them into one contiguous array on
 * request. Append writes into the last chunk and adds another when it is full, while Collapse and
 * Destroy walk the chain from the first.
 */
#include "Runtime/Geometry/ChunkedUIntList.h"

#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
constexpr size_t kDefaultFirstChunkBytes = 4096;
}

bool ChunkedUIntList::Init(size_t firstCapacityBytes)
{
    Destroy();
    return AddChunk(firstCapacityBytes);
}

bool ChunkedUIntList::AddChunk(size_t byteCapacity)
{
    // Header and values share one allocation, with the values right behind the header, so freeing
    // the chunk frees both.
    void* block = TAMSO_MALLOC(kMemNewDelete, sizeof(Chunk) + byteCapacity);
    if (block == nullptr)
        return false;
    Chunk* chunk = static_cast<Chunk*>(block);
    chunk->next = nullptr;
    chunk->data = reinterpret_cast<uint32_t*>(chunk + 1);
    chunk->bytesUsed = 0;
    chunk->byteCapacity = byteCapacity;
    if (m_Last != nullptr)
        m_Last->next = chunk;
    else
        m_First = chunk;
    m_Last = chunk;
    return true;
}

bool ChunkedUIntList::Append(uint32_t value)
{
    // Only whole values are stored: a first chunk of 10 bytes takes two, and the third opens a
    // chunk of 20 bytes. A list without chunks starts with the default size, so Append works
    // without Init.
    if (m_Last == nullptr || m_Last->bytesUsed + sizeof(uint32_t) > m_Last->byteCapacity)
    {
        const size_t capacity = m_Last != nullptr ? m_Last->byteCapacity * 2 : kDefaultFirstChunkBytes;
        if (!AddChunk(capacity))
            return false;
    }
    m_Last->data[m_Last->bytesUsed / sizeof(uint32_t)] = value;
    m_Last->bytesUsed += sizeof(uint32_t);
    ++m_Count;
    return true;
}

uint32_t* ChunkedUIntList::Collapse(uint32_t* destination)
{
    if (destination == nullptr)
    {
        // The buffer returned by an earlier call with null is released here, so that pointer must
        // no longer be used.
        TAMSO_FREE(kMemNewDelete, m_Collapsed);
        m_Collapsed = nullptr;
        if (m_Count == 0)
            return nullptr;
        m_Collapsed = static_cast<uint32_t*>(TAMSO_MALLOC(kMemNewDelete, m_Count * sizeof(uint32_t)));
        if (m_Collapsed == nullptr)
            return nullptr;
        destination = m_Collapsed;
    }
    // A caller's buffer needs room for GetCount() values. It is returned even when the list is
    // empty and nothing is copied.
    uint8_t* out = reinterpret_cast<uint8_t*>(destination);
    for (const Chunk* chunk = m_First; chunk != nullptr; chunk = chunk->next)
    {
        std::memcpy(out, chunk->data, chunk->bytesUsed);
        out += chunk->bytesUsed;
    }
    return destination;
}

void ChunkedUIntList::Destroy()
{
    for (Chunk* chunk = m_First; chunk != nullptr;)
    {
        // The link lives inside the block being freed, so it is read first.
        Chunk* next = chunk->next;
        TAMSO_FREE(kMemNewDelete, chunk);
        chunk = next;
    }
    m_First = nullptr;
    m_Last = nullptr;
    TAMSO_FREE(kMemNewDelete, m_Collapsed);
    m_Collapsed = nullptr;
    m_Count = 0;
}
