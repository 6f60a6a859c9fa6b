#include "Runtime/Threads/ThreadStack.h"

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
    // Mapped rather than taken from the heap: a heap block with an inaccessible page in it would
    // fault whoever walks the heap's blocks (the leak checker does).
    void* const block = mmap(nullptr, page + stackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (block == MAP_FAILED)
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
    munmap(m_Block, PageSize() + m_Size);
    m_Block = nullptr;
    m_Base = nullptr;
    m_Size = 0;
}
