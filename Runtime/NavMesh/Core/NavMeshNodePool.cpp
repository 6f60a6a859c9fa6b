/*
 * Hands out search nodes from a fixed array, finds them again by polygon reference through hashed
 * chains of 16-bit indices, and orders open nodes in a binary heap. The heap stores pointers into
 * the pool and writes each node's place back into it, so the pool must outlive the queue's use of
 * its nodes. Init has to succeed before nodes are taken or queued. Parents are pool indices plus
 * one, which lets a finished search be read back as a path.
 */
#include "Runtime/NavMesh/Core/NavMeshNodePool.h"

#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
template<class T>
T* NavAllocArray(int count)
{
    return static_cast<T*>(MallocWithLabel(sizeof(T) * static_cast<size_t>(count), 16, kMemNavigation,
                                           kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
}
}

// The mask stands in for a modulo and works because hashSize is a power of two: with 64 buckets it
// keeps the low six bits of the mixed value.
uint32_t HashNavNodeRef(PolyRef ref, uint32_t hashSize)
{
    uint32_t a = ref;
    a = ~(a * 0x7fffu);
    a = a ^ (a >> 10);
    a = a * 9u;
    a = a ^ (a >> 6);
    a = a + ~(a << 11);
    a = a ^ (a >> 16);
    return a & (hashSize - 1u);
}

NodePool::~NodePool()
{
    FreeWithLabel(m_Nodes, kMemNavigation);
    FreeWithLabel(m_First, kMemNavigation);
    FreeWithLabel(m_Next, kMemNavigation);
}

bool NodePool::Init(int maxNodes, int hashSize)
{
    // With at most 65535 nodes the highest index is 65534, so kNullIndex never names a real node.
    // The bit test accepts powers of two: 64 & 63 is 0, while 48 & 47 is 32 and fails.
    if (maxNodes < 1 || maxNodes > kMaxNodes || hashSize < 1 || (hashSize & (hashSize - 1)) != 0)
        return false;
    m_Nodes = NavAllocArray<NavNode>(maxNodes);
    m_First = NavAllocArray<uint16_t>(hashSize);
    m_Next = NavAllocArray<uint16_t>(maxNodes);
    if (m_Nodes == nullptr || m_First == nullptr || m_Next == nullptr)
    {
        FreeWithLabel(m_Nodes, kMemNavigation);
        FreeWithLabel(m_First, kMemNavigation);
        FreeWithLabel(m_Next, kMemNavigation);
        m_Nodes = nullptr;
        m_First = m_Next = nullptr;
        return false;
    }
    for (int i = 0; i < maxNodes; ++i)
    {
        // The arrays arrive as raw memory, so the nodes get their first values here. A heapIndex
        // of 0 would name the root of the heap, hence the explicit kNotQueued.
        m_Nodes[i] = NavNode();
        m_Nodes[i].heapIndex = NavNode::kNotQueued;
        m_Next[i] = kNullIndex;
    }
    m_MaxNodes = maxNodes;
    m_HashSize = hashSize;
    Clear();
    return true;
}

void NodePool::Clear()
{
    // Emptying the buckets is enough, since GetNode resets a node and its chain entry on reuse.
    // Pointers from before the call soon stand for other polygons.
    for (int i = 0; i < m_HashSize; ++i)
        m_First[i] = kNullIndex;
    m_NodeCount = 0;
}

NavNode* NodePool::FindNode(PolyRef id) const
{
    if (m_HashSize == 0)
        return nullptr;
    for (uint16_t i = m_First[HashNavNodeRef(id, static_cast<uint32_t>(m_HashSize))]; i != kNullIndex; i = m_Next[i])
        if (m_Nodes[i].id == id)
            return &m_Nodes[i];
    return nullptr;
}

// Finds the node or takes a fresh one, neither open nor closed; null means the pool is full. A
// fresh node's pos is not reset, so it must be written before it is read.
NavNode* NodePool::GetNode(PolyRef id)
{
    if (m_HashSize == 0)
        return nullptr;
    const uint32_t bucket = HashNavNodeRef(id, static_cast<uint32_t>(m_HashSize));
    for (uint16_t i = m_First[bucket]; i != kNullIndex; i = m_Next[i])
        if (m_Nodes[i].id == id)
            return &m_Nodes[i];
    if (m_NodeCount >= m_MaxNodes)
        return nullptr;
    const uint16_t index = static_cast<uint16_t>(m_NodeCount++);
    NavNode& node = m_Nodes[index];
    node.cost = 0.0f;
    node.total = 0.0f;
    node.parentAndState = 0;
    node.id = id;
    node.heapIndex = NavNode::kNotQueued;
    m_Next[index] = m_First[bucket];
    m_First[bucket] = index;
    return &node;
}

int NodePool::CopyPathTo(const NavNode* last, PolyRef* path, int capacity, NavStatus& details) const
{
    int length = 0;
    for (const NavNode* node = last; node != nullptr && length <= m_MaxNodes; node = GetNodeAtIndex(node->GetParent()))
        ++length;
    if (length >= capacity)
        details |= kNavBufferTooSmall;
    const int count = length < capacity ? length : (capacity > 0 ? capacity : 0);
    int index = length - 1;
    // Walks from the last node back to the start, skipping what does not fit: with a length of 5
    // and a capacity of 3, indices 4 and 3 are passed over and 2 to 0 written.
    for (const NavNode* node = last; node != nullptr && index >= 0; node = GetNodeAtIndex(node->GetParent()), --index)
        if (index < count)
            path[index] = node->id;
    return count;
}

NodeQueue::~NodeQueue()
{
    FreeWithLabel(m_Heap, kMemNavigation);
}

bool NodeQueue::Init(int capacity)
{
    if (capacity < 1 || capacity > NodePool::kMaxNodes)
        return false;
    m_Heap = NavAllocArray<NavNode*>(capacity + 1);
    if (m_Heap == nullptr)
        return false;
    m_Capacity = capacity;
    m_Size = 0;
    return true;
}

void NodeQueue::Clear()
{
    // Stale places would otherwise remain in the nodes after the heap has forgotten them.
    for (int i = 0; i < m_Size; ++i)
        m_Heap[i]->heapIndex = NavNode::kNotQueued;
    m_Size = 0;
}

// Heap slots are filled through here, which keeps m_Heap[i]->heapIndex equal to i; Modify relies
// on that.
void NodeQueue::Place(int index, NavNode* node)
{
    m_Heap[index] = node;
    node->heapIndex = index;
}

void NodeQueue::BubbleUp(int index, NavNode* node)
{
    int parent = (index - 1) / 2;
    while (index > 0 && m_Heap[parent]->total > node->total)
    {
        Place(index, m_Heap[parent]);
        index = parent;
        parent = (parent - 1) / 2;
    }
    Place(index, node);
}

// Lifts the smaller child into the hole until it reaches a leaf, without looking at the node, then
// lets BubbleUp carry the node back up to where it belongs.
void NodeQueue::TrickleDown(int index, NavNode* node)
{
    int child = index * 2 + 1;
    while (child < m_Size)
    {
        if (child + 1 < m_Size && m_Heap[child]->total > m_Heap[child + 1]->total)
            ++child;
        Place(index, m_Heap[child]);
        index = child;
        child = index * 2 + 1;
    }
    BubbleUp(index, node);
}

void NodeQueue::Push(NavNode* node)
{
    if (m_Size >= m_Capacity)
        return;
    ++m_Size;
    BubbleUp(m_Size - 1, node);
}

// Needs a heap that is not empty. The last entry is taken out and refills the root.
NavNode* NodeQueue::Pop()
{
    NavNode* const result = m_Heap[0];
    result->heapIndex = NavNode::kNotQueued;
    --m_Size;
    if (m_Size > 0)
        TrickleDown(0, m_Heap[m_Size]);
    return result;
}

void NodeQueue::Modify(NavNode* node)
{
    const int index = node->heapIndex;
    if (index < 0 || index >= m_Size || m_Heap[index] != node)
        return;
    BubbleUp(index, node);
}
