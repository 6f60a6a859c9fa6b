#pragma once

#include <cstddef>
#include <new>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/OwnedPtr.h"

class MemoryPool;

// The pool the nodes of node-based containers come from: blocks of one node each in 16 KiB
// bubbles (label PoolAlloc), sized by the first node allocated. Anything larger, or several
// elements at once, comes from the heap with the same label.
class ContainerNodePool
{
public:
    explicit ContainerNodePool(const char* name);
    ~ContainerNodePool();
    ContainerNodePool(const ContainerNodePool&) = delete;
    ContainerNodePool& operator=(const ContainerNodePool&) = delete;

    void* Allocate(size_t size, size_t count);
    void Deallocate(void* block, size_t size, size_t count);

private:
    bool FitsBlock(size_t size, size_t count) const;

    const char* m_Name;
    OwnedPtr<MemoryPool, kMemPoolAlloc> m_Pool;
    size_t m_BlockSize = 0;
};

// A standard-library allocator over a ContainerNodePool, for maps, sets and lists.
template<class T>
class PoolNodeAllocator
{
public:
    typedef T value_type;

    explicit PoolNodeAllocator(ContainerNodePool& pool) noexcept : m_Pool(&pool) {}
    template<class U>
    PoolNodeAllocator(const PoolNodeAllocator<U>& other) noexcept : m_Pool(other.GetPool()) {}

    T* allocate(size_t count) { return static_cast<T*>(m_Pool->Allocate(sizeof(T), count)); }
    void deallocate(T* block, size_t count) noexcept { m_Pool->Deallocate(block, sizeof(T), count); }

    ContainerNodePool* GetPool() const { return m_Pool; }
    template<class U>
    bool operator==(const PoolNodeAllocator<U>& other) const noexcept { return m_Pool == other.GetPool(); }
    template<class U>
    bool operator!=(const PoolNodeAllocator<U>& other) const noexcept { return m_Pool != other.GetPool(); }

private:
    ContainerNodePool* m_Pool;
};
