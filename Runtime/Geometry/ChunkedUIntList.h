#pragma once

#include <cstddef>
#include <cstdint>

// A growable list of 32-bit values kept in chained chunks, each twice the size of the one
// before, so nothing appended is ever moved; Collapse copies the values out once.
class ChunkedUIntList
{
public:
    ChunkedUIntList() = default;
    ~ChunkedUIntList() { Destroy(); }
    ChunkedUIntList(const ChunkedUIntList&) = delete;
    ChunkedUIntList& operator=(const ChunkedUIntList&) = delete;

    // Empties the list and allocates its first chunk; false when that fails.
    bool Init(size_t firstCapacityBytes);
    // False when a new chunk cannot be allocated.
    bool Append(uint32_t value);
    // Copies every value in order into destination, or with null into a buffer the list owns
    // (replaced on each call). Null when the list is empty or the buffer cannot be allocated.
    uint32_t* Collapse(uint32_t* destination);
    size_t GetCount() const { return m_Count; }
    void Destroy();

private:
    struct Chunk
    {
        Chunk* next;
        uint32_t* data;
        size_t bytesUsed;
        size_t byteCapacity;
    };

    bool AddChunk(size_t byteCapacity);

    Chunk* m_Last = nullptr;
    Chunk* m_First = nullptr;
    uint32_t* m_Collapsed = nullptr;
    size_t m_Count = 0;
};
