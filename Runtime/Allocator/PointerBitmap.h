#pragma once

#include <cstddef>
#include <cstdint>

// A radix bitmap with one bit per 16-byte granule of the whole 64-bit address space: it tells
// exactly whether a pointer was recorded. Nodes are made zeroed when first needed, count what
// lives below them and are released as soon as they become empty. Not thread-safe: owners lock.
class PointerBitmap
{
public:
    PointerBitmap() = default;
    ~PointerBitmap();
    PointerBitmap(const PointerBitmap&) = delete;
    PointerBitmap& operator=(const PointerBitmap&) = delete;

    // Records a 16-byte aligned pointer; false (nothing recorded) when a node cannot be had.
    // nodeBytes gets the bytes of the nodes it made.
    bool Insert(const void* ptr, size_t& nodeBytes);
    // Forgets a pointer; false when it was not recorded. nodeBytes gets the bytes it released.
    bool Erase(const void* ptr, size_t& nodeBytes);
    bool Contains(const void* ptr) const;
    // Forgets every pointer and releases every node.
    void Clear();

private:
    // The leaves of the last lookups, one slot per low bits of the leaf's key: neighbouring
    // blocks mostly share a leaf, and a batch of blocks spans a few.
    static constexpr int kCachedLeafCount = 8;
    uintptr_t* CachedLeaf(uintptr_t address) const;
    void CacheLeaf(uintptr_t address, uintptr_t* leaf) const;
    void ForgetLeaf(uintptr_t address, const uintptr_t* leaf);

    uintptr_t* m_Root = nullptr;
    mutable uintptr_t m_CachedKeys[kCachedLeafCount] = {};
    mutable uintptr_t* m_CachedLeaves[kCachedLeafCount] = {};
};
