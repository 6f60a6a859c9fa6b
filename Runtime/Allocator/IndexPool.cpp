#include "Runtime/Allocator/IndexPool.h"

void IndexPool::Create()
{
    m_Entries.clear();
    m_Entries.push_back(2);
    m_FreeHead = 1;
}

int32_t IndexPool::Allocate()
{
    const int32_t index = m_FreeHead;
    if (static_cast<size_t>(index) == m_Entries.size())
        m_Entries.push_back(index + 1);
    m_FreeHead = m_Entries[index];
    return index;
}

void IndexPool::Free(int32_t index)
{
    m_Entries[index] = m_FreeHead;
    m_FreeHead = index;
}

void IndexPool::Clear()
{
    m_Entries.clear_dealloc();
}
