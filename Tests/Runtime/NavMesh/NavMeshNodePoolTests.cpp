/*
 * Tests the parts a path search stands on: the hash of polygon references, the pool that hands out
 * nodes, the open list and the pool sizes a query chooses. The open list runs in step with a plain
 * heap written here, on the same nodes, and both must pop the same pointer each time. That fixes
 * the order among equal totals too, on which the choice between equally good paths can depend.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "NavMeshQueryFixture.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/NavMesh/Core/NavMeshNodePool.h"

namespace
{
TEST(NavNodePool, TheHashMixesTheReferenceAsGiven)
{
    // Worked by hand from the mixing steps for reference 0.
    EXPECT_EQ(HashNavNodeRef(0, 0x80000000u), 0x4636b9c9u);
    // The bucket count is a power of two and masks the hash: 0x4636b9c9 keeps its low five bits
    // for 32 buckets, 0x09, and one bucket leaves 0.
    EXPECT_EQ(HashNavNodeRef(0, 32), 0x09u);
    EXPECT_EQ(HashNavNodeRef(0x12345, 1), 0u);
}

TEST(NavNodePool, GetNodeKeepsThePositionAndClearsTheRest)
{
    NodePool pool;
    // Three nodes in two buckets must share one, so the lookups below also follow a chain.
    ASSERT_TRUE(pool.Init(3, 2));
    NavNode* a = pool.GetNode(7);
    ASSERT_NE(a, nullptr);
    a->pos[0] = 4.0f;
    a->cost = 1.0f;
    a->total = 2.0f;
    // The parent index and the state flags share this one field, so both have to be cleared
    // together.
    a->parentAndState = NavNode::kClosed | 3u;
    EXPECT_EQ(pool.GetNode(7), a) << "an existing node is returned as it is";
    EXPECT_EQ(a->cost, 1.0f);

    pool.Clear();
    EXPECT_EQ(pool.FindNode(7), nullptr);
    NavNode* b = pool.GetNode(9);
    EXPECT_EQ(b, a) << "the first node is taken again";
    // Clearing empties the lookup but leaves old positions in place, so a search must set the
    // position of a node it takes.
    EXPECT_EQ(b->pos[0], 4.0f);
    EXPECT_EQ(b->cost, 0.0f);
    EXPECT_EQ(b->total, 0.0f);
    EXPECT_EQ(b->parentAndState, 0u);
    EXPECT_EQ(b->id, 9u);

    EXPECT_NE(pool.GetNode(10), nullptr);
    EXPECT_NE(pool.GetNode(11), nullptr);
    EXPECT_EQ(pool.GetNode(12), nullptr) << "a full pool gives no node";
    EXPECT_EQ(pool.FindNode(11)->id, 11u);
    EXPECT_EQ(pool.GetNodeCount(), 3);
}

// The open list as the rules state it, with the linear scan for a modified node.
class ReferenceHeap
{
public:
    void Push(NavNode* node)
    {
        m_Heap.push_back(node);
        BubbleUp(static_cast<int>(m_Heap.size()) - 1, node);
    }
    // Moves the hole at the top down to a leaf, then lets the last node rise from there. Totals 1,
    // 2, 3, 4 become 2, 4, 3. The heap must not be empty.
    NavNode* Pop()
    {
        NavNode* const top = m_Heap[0];
        NavNode* const last = m_Heap.back();
        m_Heap.pop_back();
        if (!m_Heap.empty())
        {
            int i = 0;
            int child = 1;
            const int size = static_cast<int>(m_Heap.size());
            while (child < size)
            {
                // On a tie the left child moves up; choosing the right one would change the pop
                // order.
                if (child + 1 < size && m_Heap[child]->total > m_Heap[child + 1]->total)
                    ++child;
                m_Heap[i] = m_Heap[child];
                i = child;
                child = i * 2 + 1;
            }
            BubbleUp(i, last);
        }
        return top;
    }
    // Moves the node up and never down, so its total may only have fallen. A node that is not
    // queued is ignored.
    void Modify(NavNode* node)
    {
        for (size_t i = 0; i < m_Heap.size(); ++i)
            if (m_Heap[i] == node)
            {
                BubbleUp(static_cast<int>(i), node);
                return;
            }
    }
    bool Empty() const { return m_Heap.empty(); }

private:
    void BubbleUp(int i, NavNode* node)
    {
        int parent = (i - 1) / 2;
        // The strict comparison leaves a node below a parent with the same total.
        while (i > 0 && m_Heap[parent]->total > node->total)
        {
            m_Heap[i] = m_Heap[parent];
            i = parent;
            parent = (parent - 1) / 2;
        }
        m_Heap[i] = node;
    }

    std::vector<NavNode*> m_Heap;
};

TEST(NavNodeQueue, PopsInTheOrderOfTheHeapRulesWithManyEqualTotals)
{
    // The fixed seed makes each run replay the same steps.
    std::mt19937 random(1234);
    std::vector<NavNode> nodes(200);
    NodeQueue queue;
    ASSERT_TRUE(queue.Init(static_cast<int>(nodes.size())));
    ReferenceHeap reference;
    std::vector<NavNode*> queued;
    size_t next = 0;
    for (int step = 0; step < 2000; ++step)
    {
        // 0 and 1 push, 2 lowers a total and 3 pops. Once the 200 nodes are used up, 0 and 1 pop
        // as well, so the heap drains.
        const int action = static_cast<int>(random() % 4);
        if ((action <= 1 || queued.empty()) && next < nodes.size())
        {
            NavNode* node = &nodes[next++];
            node->heapIndex = NavNode::kNotQueued;
            node->total = static_cast<float>(random() % 6); // few totals: ties everywhere
            queue.Push(node);
            reference.Push(node);
            queued.push_back(node);
        }
        else if (action == 2 && !queued.empty())
        {
            NavNode* node = queued[random() % queued.size()];
            // Totals only go down, as Modify requires. Both heaps hold the same node, so one write
            // serves them both.
            node->total = std::max(0.0f, node->total - static_cast<float>(random() % 3));
            queue.Modify(node);
            reference.Modify(node);
        }
        else if (!queued.empty())
        {
            NavNode* popped = queue.Pop();
            ASSERT_EQ(popped, reference.Pop()) << "step " << step;
            queued.erase(std::find(queued.begin(), queued.end(), popped));
            queue.Modify(popped); // not in the heap any more: left alone
        }
    }
    while (!reference.Empty())
        ASSERT_EQ(queue.Pop(), reference.Pop());
    EXPECT_TRUE(queue.Empty());
}

struct PoolSizeCase
{
    int maxNodes;
    int buckets; // 0: no main pool
};

TEST(NavMeshQueryCreate, PoolSizesFollowTheNodeCount)
{
    TiledNavMesh mesh;
    // Buckets are a quarter of the nodes, rounded down, then raised to a power of two, with at
    // least one: 7 gives 1, and 100 gives 25 and then 32.
    const PoolSizeCase cases[] = {{0, 0}, {1, 1}, {3, 1}, {4, 1}, {7, 1}, {8, 2}, {100, 32}, {512, 128}, {2048, 512}, {65535, 16384}};
    for (const PoolSizeCase& test : cases)
    {
        const NavMeshQueryPtr query = NavMeshQuery::Create(&mesh, test.maxNodes);
        ASSERT_NE(query, nullptr) << test.maxNodes;
        EXPECT_EQ(query->GetTinyNodePool().GetMaxNodes(), 64);
        EXPECT_EQ(query->GetTinyNodePool().GetHashSize(), 32);
        EXPECT_EQ(query->HasMainPool(), test.buckets > 0);
        EXPECT_EQ(query->GetNodePool().GetMaxNodes(), test.maxNodes);
        EXPECT_EQ(query->GetNodePool().GetHashSize(), test.buckets) << test.maxNodes;
    }
}

TEST(NavMeshQueryCreate, CountsPastTheIndexWidthAreRefusedAndNothingIsKept)
{
    TiledNavMesh mesh;
    // Taken before the calls, so the last check covers both the refused queries and the one
    // created and released.
    const size_t before = GetMemoryManager().GetTotalAllocatedMemory();
    EXPECT_EQ(NavMeshQuery::Create(&mesh, 65536), nullptr);
    EXPECT_EQ(NavMeshQuery::Create(&mesh, -1), nullptr);
    NavMeshQuery::Create(&mesh, 2048).reset();
    EXPECT_EQ(GetMemoryManager().GetTotalAllocatedMemory(), before);
}
}
