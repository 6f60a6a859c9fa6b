#include "Runtime/Threads/ThreadStack.h"

#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

namespace
{
size_t PageSize()
{
    return static_cast<size_t>(sysconf(_SC_PAGESIZE));
}
}

ThreadStack::~ThreadStack()
{
    Release();
}

bool ThreadStack::Allocate(size_t size)
{
    Release();
    if (size == 0)
        return false;
    const size_t page = PageSize();
    const size_t stackSize = (size + page - 1) / page * page;
    void* block = nullptr;
    if (posix_memalign(&block, page, page + stackSize) != 0)
        return false;
    // The stack grows down towards the guard page.
    mprotect(block, page, PROT_NONE);
    m_Block = block;
    m_Base = static_cast<char*>(block) + page;
    m_Size = stackSize;
    return true;
}

void ThreadStack::Release()
{
    if (m_Block == nullptr)
        return;
    mprotect(m_Block, PageSize(), PROT_READ | PROT_WRITE);
    std::free(m_Block);
    m_Block = nullptr;
    m_Base = nullptr;
    m_Size = 0;
}
