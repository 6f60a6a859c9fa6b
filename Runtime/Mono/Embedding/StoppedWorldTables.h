#pragma once

#include <cstddef>
#include <cstdint>

// Growable tables for code that runs while the managed world is stopped: their memory comes
// straight from the kernel (anonymous mappings, grown with mremap), so growing never takes a lock
// that a stopped thread may hold, as the engine allocator and malloc do.
class StoppedWorldArray
{
public:
    explicit StoppedWorldArray(size_t capacity);
    ~StoppedWorldArray();
    StoppedWorldArray(const StoppedWorldArray&) = delete;
    StoppedWorldArray& operator=(const StoppedWorldArray&) = delete;

    void Push(void* value)
    {
        if (m_Size == m_Capacity)
            Grow();
        m_Data[m_Size++] = value;
    }
    void* Pop() { return m_Data[--m_Size]; }
    void* operator[](size_t index) const { return m_Data[index]; }
    size_t Size() const { return m_Size; }
    bool Empty() const { return m_Size == 0; }
    void Clear() { m_Size = 0; }

private:
    void Grow();

    void** m_Data;
    size_t m_Size = 0;
    size_t m_Capacity;
};

// Open-addressing map from non-null pointers to small values.
class StoppedWorldPointerMap
{
public:
    explicit StoppedWorldPointerMap(size_t expected);
    ~StoppedWorldPointerMap();
    StoppedWorldPointerMap(const StoppedWorldPointerMap&) = delete;
    StoppedWorldPointerMap& operator=(const StoppedWorldPointerMap&) = delete;

    // False when the key was already present (its value is kept).
    bool Insert(const void* key, uint32_t value);
    // The value, or -1 when the key is absent.
    int64_t Find(const void* key) const;

private:
    struct Slot
    {
        const void* key;
        uint32_t value;
    };
    size_t IndexOf(const void* key) const;
    void Rehash(size_t capacity);

    Slot* m_Slots = nullptr;
    size_t m_Capacity = 0;
    size_t m_Count = 0;
};
