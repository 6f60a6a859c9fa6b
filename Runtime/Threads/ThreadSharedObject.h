#pragma once

#include <atomic>

#include "Runtime/Allocator/MemoryMacros.h"

// An object the main thread shares with a threadable device: it starts with one reference, every
// holder adds one, and the last Release destroys it with the label it was allocated with. The
// count changes with full barriers.
class ThreadSharedObject
{
public:
    explicit ThreadSharedObject(MemLabelId label) : m_Label(label), m_RefCount(1) {}
    virtual ~ThreadSharedObject() = default;
    ThreadSharedObject(const ThreadSharedObject&) = delete;
    ThreadSharedObject& operator=(const ThreadSharedObject&) = delete;

    void AddRef() const { m_RefCount.fetch_add(1, std::memory_order_seq_cst); }
    void Release() const
    {
        if (m_RefCount.fetch_sub(1, std::memory_order_seq_cst) == 1)
            TAMSO_DELETE(this, m_Label);
    }
    int GetRefCount() const { return m_RefCount.load(std::memory_order_seq_cst); }
    MemLabelId GetMemoryLabel() const { return m_Label; }

private:
    const MemLabelId m_Label;
    mutable std::atomic<int> m_RefCount;
};
