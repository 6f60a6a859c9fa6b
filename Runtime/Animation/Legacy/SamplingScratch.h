#pragma once

#include <cstddef>

#include "Runtime/Allocator/MemoryMacros.h"

// A scratch array of one sample of the legacy animation: on the stack when its bytes and 15 of
// slack stay below 2000, from the temporary allocator otherwise. The elements are not
// initialised.
template<class T>
class SamplingScratch
{
public:
    static constexpr size_t kStackBytes = 2000;

    explicit SamplingScratch(size_t count)
    {
        if (count * sizeof(T) + 15 < kStackBytes)
            m_Data = reinterpret_cast<T*>(m_Stack);
        else
            m_Data = static_cast<T*>(m_Heap = TAMSO_MALLOC(kMemTempAlloc, count * sizeof(T)));
    }
    ~SamplingScratch() { TAMSO_FREE(kMemTempAlloc, m_Heap); }
    SamplingScratch(const SamplingScratch&) = delete;
    SamplingScratch& operator=(const SamplingScratch&) = delete;

    T& operator[](size_t index) { return m_Data[index]; }
    bool IsOnStack() const { return m_Heap == nullptr; }

private:
    alignas(16) unsigned char m_Stack[kStackBytes];
    void* m_Heap = nullptr;
    T* m_Data;
};
