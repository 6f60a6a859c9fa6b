#pragma once

#include <cstdint>

#include "Runtime/NavMesh/Core/NavMeshTypes.h"

// Search nodes of the path queries: a fixed pool hashed by polygon reference, and a binary
// min-heap on the nodes' totals.

struct NavNode
{
    static constexpr uint32_t kParentMask = 0x3fffffffu;
    static constexpr uint32_t kOpen = 0x40000000u;
    static constexpr uint32_t kClosed = 0x80000000u;
    static constexpr int32_t kNotQueued = -1;

    float pos[3];
    float cost;   // from the start
    float total;  // cost plus heuristic
    uint32_t parentAndState; // parent pool index + 1 (0: none) and the open/closed bits
    PolyRef id;
    int32_t heapIndex; // place in the open list, kNotQueued when not in it

    uint32_t GetParent() const { return parentAndState & kParentMask; }
    void SetParent(uint32_t parent) { parentAndState = (parentAndState & ~kParentMask) | (parent & kParentMask); }
    bool IsOpen() const { return (parentAndState & kOpen) != 0; }
    bool IsClosed() const { return (parentAndState & kClosed) != 0; }
    void SetState(uint32_t state) { parentAndState = (parentAndState & kParentMask) | state; }
};

class NodePool
{
public:
    static constexpr uint16_t kNullIndex = 0xffff;
    static constexpr int kMaxNodes = 65535;

    NodePool() = default;
    ~NodePool();
    NodePool(const NodePool&) = delete;
    NodePool& operator=(const NodePool&) = delete;

    // Takes the arrays; false (holding nothing) when memory is exhausted or the counts are out of range.
    bool Init(int maxNodes, int hashSize);

    void Clear();
    NavNode* GetNode(PolyRef id);
    NavNode* FindNode(PolyRef id) const;

    // Pool index + 1 of a node, the word kept as a parent; 0 for null.
    uint32_t GetNodeIndex(const NavNode* node) const { return node != nullptr ? static_cast<uint32_t>(node - m_Nodes) + 1u : 0u; }
    NavNode* GetNodeAtIndex(uint32_t index) const { return index != 0 ? &m_Nodes[index - 1] : nullptr; }

    // The references from the search's start to the node, as many as fit the capacity, and the
    // count written; a buffer too small in details when the path fills it. Parents only ever get
    // cheaper nodes, so the chain ends; the bound of the pool's size keeps that so for any costs.
    int CopyPathTo(const NavNode* last, PolyRef* path, int capacity, NavStatus& details) const;

    int GetMaxNodes() const { return m_MaxNodes; }
    int GetHashSize() const { return m_HashSize; }
    int GetNodeCount() const { return m_NodeCount; }

private:
    NavNode* m_Nodes = nullptr;
    uint16_t* m_First = nullptr;
    uint16_t* m_Next = nullptr;
    int m_MaxNodes = 0;
    int m_HashSize = 0;
    int m_NodeCount = 0;
};

class NodeQueue
{
public:
    NodeQueue() = default;
    ~NodeQueue();
    NodeQueue(const NodeQueue&) = delete;
    NodeQueue& operator=(const NodeQueue&) = delete;

    bool Init(int capacity);

    void Clear();
    bool Empty() const { return m_Size == 0; }
    int Size() const { return m_Size; }
    NavNode* Top() const { return m_Heap[0]; }
    void Push(NavNode* node);
    NavNode* Pop();
    // Moves a node whose total dropped towards the root; a node not in the heap is left alone.
    void Modify(NavNode* node);

private:
    void BubbleUp(int index, NavNode* node);
    void TrickleDown(int index, NavNode* node);
    void Place(int index, NavNode* node);

    NavNode** m_Heap = nullptr;
    int m_Capacity = 0;
    int m_Size = 0;
};

// Bucket of a reference in a table of hashSize (a power of two) buckets.
uint32_t HashNavNodeRef(PolyRef ref, uint32_t hashSize);
