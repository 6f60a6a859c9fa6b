#pragma once

#include <cstdint>

#include "Runtime/Utilities/dynamic_array.h"

// Hands out reusable small integers from 1 up; entry i of the array holds the next free index
// after i. Index 0 is never handed out.
class IndexPool
{
public:
    IndexPool() : m_Entries(kMemDynamicArray) {}

    void Create();
    int32_t Allocate();
    void Free(int32_t index);
    void Clear();

private:
    dynamic_array<int32_t> m_Entries;
    int32_t m_FreeHead = 0;
};
