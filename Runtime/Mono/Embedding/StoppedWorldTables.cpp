/*
 * Keeps a growable stack and a pointer-keyed hash map in zeroed anonymous mappings. Both double
 * when full enough; the array stretches its mapping, while the map builds a new table and probes
 * every key again. The map relies on zeroed memory meaning free slots. Failure to map memory is
 * logged and ends the process, so callers get no error to handle.
 */
#include "Runtime/Mono/Embedding/StoppedWorldTables.h"

#include <sys/mman.h>

#include <cstdlib>

#include "Runtime/Utilities/Log.h"

namespace
{
void* MapZeroed(size_t bytes)
{
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (memory == MAP_FAILED)
    {
        // Nothing sensible remains: the walk cannot drop a reference it was asked to follow.
        LogStringToConsole("Could not allocate memory: System out of memory!\n", 0, __FILE__, __LINE__, kMemoryFailure);
        std::abort();
    }
    return memory;
}

size_t RoundUpToPowerOfTwo(size_t value)
{
    // IndexOf masks with the capacity less one, so the capacity must be a power of two: 20
    // expected keys ask for 40 slots and get 64.
    size_t result = 16;
    while (result < value)
        result *= 2;
    return result;
}
}

StoppedWorldArray::StoppedWorldArray(size_t capacity) : m_Capacity(capacity > 0 ? capacity : 1)
{
    m_Data = static_cast<void**>(MapZeroed(m_Capacity * sizeof(void*)));
}

StoppedWorldArray::~StoppedWorldArray()
{
    munmap(m_Data, m_Capacity * sizeof(void*));
}

void StoppedWorldArray::Grow()
{
    const size_t capacity = m_Capacity * 2;
    void* grown = mremap(m_Data, m_Capacity * sizeof(void*), capacity * sizeof(void*), MREMAP_MAYMOVE);
    if (grown == MAP_FAILED)
    {
        LogStringToConsole("Could not allocate memory: System out of memory!\n", 0, __FILE__, __LINE__, kMemoryFailure);
        std::abort();
    }
    m_Data = static_cast<void**>(grown);
    m_Capacity = capacity;
}

StoppedWorldPointerMap::StoppedWorldPointerMap(size_t expected)
{
    Rehash(RoundUpToPowerOfTwo(expected * 2));
}

StoppedWorldPointerMap::~StoppedWorldPointerMap()
{
    munmap(m_Slots, m_Capacity * sizeof(Slot));
}

size_t StoppedWorldPointerMap::IndexOf(const void* key) const
{
    uint64_t hash = reinterpret_cast<uintptr_t>(key);
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdULL;
    hash ^= hash >> 33;
    size_t index = static_cast<size_t>(hash) & (m_Capacity - 1);
    // Linear probing ends at the key or at a free slot; Insert keeps half the slots free, so one
    // is found.
    while (m_Slots[index].key != nullptr && m_Slots[index].key != key)
        index = (index + 1) & (m_Capacity - 1);
    return index;
}

bool StoppedWorldPointerMap::Insert(const void* key, uint32_t value)
{
    // The ninth key in 16 slots gives 18 > 16 and doubles the table first, because a rehash would
    // leave an earlier slot reference dangling.
    if ((m_Count + 1) * 2 > m_Capacity)
        Rehash(m_Capacity * 2);
    Slot& slot = m_Slots[IndexOf(key)];
    if (slot.key != nullptr)
        return false;
    slot = Slot{key, value};
    ++m_Count;
    return true;
}

int64_t StoppedWorldPointerMap::Find(const void* key) const
{
    const Slot& slot = m_Slots[IndexOf(key)];
    return slot.key != nullptr ? static_cast<int64_t>(slot.value) : -1;
}

void StoppedWorldPointerMap::Rehash(size_t capacity)
{
    Slot* const old = m_Slots;
    const size_t oldCapacity = m_Capacity;
    m_Slots = static_cast<Slot*>(MapZeroed(capacity * sizeof(Slot)));
    m_Capacity = capacity;
    for (size_t i = 0; i < oldCapacity; ++i)
        if (old[i].key != nullptr)
            m_Slots[IndexOf(old[i].key)] = old[i];
    if (old != nullptr)
        munmap(old, oldCapacity * sizeof(Slot));
}
