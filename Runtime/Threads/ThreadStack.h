#pragma once

#include <cstddef>

// A thread stack the engine allocates itself, page-aligned, with one inaccessible guard page
// below it. A thread given a stack of its own never receives the cached stack (and with it the
// thread descriptor) of a thread that ended, which the scripting runtime's collector may still
// count as one of its threads.
class ThreadStack
{
public:
    ThreadStack() = default;
    ~ThreadStack();
    ThreadStack(const ThreadStack&) = delete;
    ThreadStack& operator=(const ThreadStack&) = delete;

    // A stack of at least the size, rounded up to whole pages; false when no memory is left.
    bool Allocate(size_t size);
    // Only once no thread runs on the stack any more.
    void Release();

    void* GetBase() const { return m_Base; }
    size_t GetSize() const { return m_Size; }

private:
    void* m_Block = nullptr;
    void* m_Base = nullptr;
    size_t m_Size = 0;
};
