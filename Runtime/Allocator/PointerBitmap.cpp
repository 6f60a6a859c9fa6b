/*
 * Keeps a set of 16-byte-aligned addresses as bits in an eight-level tree whose nodes come
 * straight from the low-level allocator. Insert creates the missing nodes on an address's path and
 * Erase releases those that become empty, each reporting the bytes involved. A small cache of
 * leaves lets repeated work on nearby addresses skip the walk, so a leaf must leave the cache
 * before it is freed. Contains fills that cache too, and is therefore not a pure read despite
 * being const.
 */
#include "Runtime/Allocator/PointerBitmap.h"

#include "Runtime/Allocator/LowLevelAllocator.h"

#include <algorithm>
#include <iterator>

namespace
{
// Four small inner levels over address bits 63..32, three over bits 31..13, then the leaf:
// eight 64-bit words indexed by bits 12..10, the bit by bits 9..4. Word 0 of every node counts
// its live children (or bits). Small nodes keep making and releasing them cheap.
constexpr int kLevelCount = 8;
constexpr int kLeaf = kLevelCount - 1;
// Each shift equals the next level's shift plus its bit count (32 = 25 + 7), so the levels neither
// overlap nor leave gaps. Change both tables together, along with kLeafKeyShift, which must match
// the shift of the level above the leaf.
constexpr unsigned kShift[kLevelCount] = {56, 48, 40, 32, 25, 18, 13, 10};
constexpr unsigned kBits[kLevelCount] = {8, 8, 8, 8, 7, 7, 5, 3};
constexpr uintptr_t kGranuleMask = 15;
constexpr unsigned kLeafKeyShift = 13;

constexpr size_t Entries(int level)
{
    return size_t(1) << kBits[level];
}

constexpr size_t NodeBytes(int level)
{
    return (Entries(level) + 1) * sizeof(uintptr_t);
}

size_t IndexAt(uintptr_t address, int level)
{
    // The 1 skips the count in word 0. For 0x12345670, bits 12..10 are 5, giving leaf word 6, and
    // BitOf picks bit 39.
    return 1 + ((address >> kShift[level]) & (Entries(level) - 1));
}

uintptr_t BitOf(uintptr_t address)
{
    return uintptr_t(1) << ((address >> 4) & 63);
}

uintptr_t* Child(const uintptr_t* node, uintptr_t address, int level)
{
    return reinterpret_cast<uintptr_t*>(node[IndexAt(address, level)]);
}

// Collects the existing nodes on the path of an address; returns how many levels exist.
int FindPath(uintptr_t* root, uintptr_t address, uintptr_t* path[kLevelCount])
{
    int depth = 0;
    for (uintptr_t* node = root; node != nullptr; node = Child(node, address, depth - 1))
    {
        path[depth++] = node;
        // Stops before Child could read a leaf, whose words are bits and not node addresses.
        if (depth == kLevelCount)
            break;
    }
    return depth;
}

void FreeSubtree(uintptr_t* node, int level)
{
    if (level < kLeaf)
    {
        for (size_t i = 1; i <= Entries(level); ++i)
            if (node[i] != 0)
                FreeSubtree(reinterpret_cast<uintptr_t*>(node[i]), level + 1);
    }
    LowLevelAllocator::Free(node);
}
}

PointerBitmap::~PointerBitmap()
{
    Clear();
}

void PointerBitmap::Clear()
{
    if (m_Root != nullptr)
        FreeSubtree(m_Root, 0);
    m_Root = nullptr;
    // Key 0 is also the real key of addresses below 8192, but the null leaf stored beside it still
    // makes the lookup a miss.
    std::fill(std::begin(m_CachedKeys), std::end(m_CachedKeys), 0);
    std::fill(std::begin(m_CachedLeaves), std::end(m_CachedLeaves), nullptr);
}

bool PointerBitmap::Insert(const void* ptr, size_t& nodeBytes)
{
    nodeBytes = 0;
    const uintptr_t address = reinterpret_cast<uintptr_t>(ptr);
    if ((address & kGranuleMask) != 0)
        return false;
    if (uintptr_t* leaf = CachedLeaf(address))
    {
        uintptr_t& word = leaf[IndexAt(address, kLeaf)];
        if ((word & BitOf(address)) == 0)
        {
            word |= BitOf(address);
            ++leaf[0];
        }
        // Inserting an address already held succeeds and leaves the count alone.
        return true;
    }
    uintptr_t* path[kLevelCount];
    const int existing = FindPath(m_Root, address, path);
    for (int level = existing; level < kLevelCount; ++level)
    {
        // All missing nodes are allocated before any is linked, so running out of memory leaves
        // the tree as it was and nodeBytes at 0. They must be zeroed: zero means no child, no bit
        // and a count of 0.
        path[level] = static_cast<uintptr_t*>(LowLevelAllocator::Calloc(Entries(level) + 1, sizeof(uintptr_t)));
        if (path[level] == nullptr)
        {
            for (int made = existing; made < level; ++made)
                LowLevelAllocator::Free(path[made]);
            return false;
        }
    }
    for (int level = existing; level < kLevelCount; ++level)
    {
        nodeBytes += NodeBytes(level);
        if (level == 0)
        {
            m_Root = path[0];
            continue;
        }
        path[level - 1][IndexAt(address, level - 1)] = reinterpret_cast<uintptr_t>(path[level]);
        // The parent gains one child per linked node. A first insertion links all eight levels and
        // reports 10624 bytes.
        ++path[level - 1][0];
    }
    uintptr_t& word = path[kLeaf][IndexAt(address, kLeaf)];
    if ((word & BitOf(address)) == 0)
    {
        word |= BitOf(address);
        ++path[kLeaf][0];
    }
    CacheLeaf(address, path[kLeaf]);
    return true;
}

bool PointerBitmap::Erase(const void* ptr, size_t& nodeBytes)
{
    nodeBytes = 0;
    const uintptr_t address = reinterpret_cast<uintptr_t>(ptr);
    if ((address & kGranuleMask) != 0)
        return false;
    // The shortcut needs another bit to remain in the leaf. Removing the last one frees nodes,
    // which takes the parents that only the full path provides.
    if (uintptr_t* leaf = CachedLeaf(address); leaf != nullptr && leaf[0] > 1)
    {
        uintptr_t& word = leaf[IndexAt(address, kLeaf)];
        if ((word & BitOf(address)) == 0)
            return false;
        word &= ~BitOf(address);
        --leaf[0];
        return true;
    }
    uintptr_t* path[kLevelCount];
    if (FindPath(m_Root, address, path) != kLevelCount)
        return false;
    uintptr_t& word = path[kLeaf][IndexAt(address, kLeaf)];
    if ((word & BitOf(address)) == 0)
        return false;
    word &= ~BitOf(address);
    --path[kLeaf][0];
    // An emptied leaf is freed by the loop below, so its cache entry has to go first.
    if (path[kLeaf][0] == 0)
        ForgetLeaf(address, path[kLeaf]);
    else
        CacheLeaf(address, path[kLeaf]);
    // Climbs while nodes are empty: unlinking a node lowers its parent's count, which the loop
    // condition then tests. An ancestor with another child ends the climb.
    for (int level = kLeaf; level >= 0 && path[level][0] == 0; --level)
    {
        LowLevelAllocator::Free(path[level]);
        nodeBytes += NodeBytes(level);
        if (level == 0)
        {
            m_Root = nullptr;
            break;
        }
        path[level - 1][IndexAt(address, level - 1)] = 0;
        --path[level - 1][0];
    }
    return true;
}

bool PointerBitmap::Contains(const void* ptr) const
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(ptr);
    if ((address & kGranuleMask) != 0)
        return false;
    const uintptr_t* leaf = CachedLeaf(address);
    if (leaf == nullptr)
    {
        uintptr_t* node = m_Root;
        // Seven steps lead from the root to the leaf; a missing node on the way means the address
        // is not held.
        for (int level = 0; level < kLeaf && node != nullptr; ++level)
            node = Child(node, address, level);
        if (node == nullptr)
            return false;
        CacheLeaf(address, node);
        leaf = node;
    }
    return (leaf[IndexAt(address, kLeaf)] & BitOf(address)) != 0;
}

uintptr_t* PointerBitmap::CachedLeaf(uintptr_t address) const
{
    const uintptr_t key = address >> kLeafKeyShift;
    // Each key has a single slot, so keys that differ by a multiple of kCachedLeafCount displace
    // one another.
    const size_t slot = key % kCachedLeafCount;
    return m_CachedKeys[slot] == key ? m_CachedLeaves[slot] : nullptr;
}

void PointerBitmap::CacheLeaf(uintptr_t address, uintptr_t* leaf) const
{
    const uintptr_t key = address >> kLeafKeyShift;
    m_CachedKeys[key % kCachedLeafCount] = key;
    m_CachedLeaves[key % kCachedLeafCount] = leaf;
}

void PointerBitmap::ForgetLeaf(uintptr_t address, const uintptr_t* leaf)
{
    const size_t slot = (address >> kLeafKeyShift) % kCachedLeafCount;
    // The slot may meanwhile hold the leaf of another key, which must stay. The key is left
    // behind, as a null leaf already reads as a miss.
    if (m_CachedLeaves[slot] == leaf)
        m_CachedLeaves[slot] = nullptr;
}
