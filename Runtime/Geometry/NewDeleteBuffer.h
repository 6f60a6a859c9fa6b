/*
 * Holds one block of plain elements together with its element count. Allocate drops the old block
 * first and sets the count only once the new block exists, so an empty buffer has a null pointer
 * and size 0.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "Runtime/Allocator/MemoryMacros.h"

// An owned array of plain elements with the "NewDelete" label. A failed allocation leaves it
// empty, after the memory manager's out-of-memory report, and returns false.
template<class T>
class NewDeleteBuffer
{
    // Elements are handled as raw memory: no constructor or destructor runs on them.
    static_assert(std::is_trivially_copyable_v<T>, "plain elements only");

public:
    NewDeleteBuffer() = default;
    ~NewDeleteBuffer() { Free(); }
    // A copy would leave two owners freeing the same block; Swap hands it over instead.
    NewDeleteBuffer(const NewDeleteBuffer&) = delete;
    NewDeleteBuffer& operator=(const NewDeleteBuffer&) = delete;

    bool Allocate(size_t count)
    {
        Free();
        if (count == 0)
            return true;
        // The cap keeps count * sizeof(T) from wrapping round to a small block.
        if (count > std::numeric_limits<size_t>::max() / sizeof(T))
            count = std::numeric_limits<size_t>::max() / sizeof(T);
        m_Data = static_cast<T*>(TAMSO_MALLOC(kMemNewDelete, count * sizeof(T)));
        if (m_Data == nullptr)
            return false;
        m_Size = count;
        return true;
    }

    void Free()
    {
        TAMSO_FREE(kMemNewDelete, m_Data);
        m_Data = nullptr;
        m_Size = 0;
    }

    void Swap(NewDeleteBuffer& other)
    {
        std::swap(m_Data, other.m_Data);
        std::swap(m_Size, other.m_Size);
    }

    T* data() { return m_Data; }
    const T* data() const { return m_Data; }
    size_t size() const { return m_Size; }
    T& operator[](size_t index) { return m_Data[index]; }
    const T& operator[](size_t index) const { return m_Data[index]; }

private:
    T* m_Data = nullptr;
    size_t m_Size = 0;
};
