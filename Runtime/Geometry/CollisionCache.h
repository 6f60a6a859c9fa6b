#pragma once

#include <cstdint>

#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

// The collision result remembered for one spatial cell and direction of travel.
struct CollisionCacheRecord
{
    float result[4];
    int32_t a;
    int32_t b;
};

// Remembers one collision result per cell and direction, so that particles starting in the same
// cell and moving the same way reuse it instead of casting a new ray. Cells are s wide and 4 s
// tall. An open-addressing table that only grows; entries are never removed. The one key value
// that marks empty buckets is never cached: it always misses.
class CollisionCache
{
public:
    CollisionCache();

    bool Lookup(const Vector3f& position, const Vector3f& direction, float cellSize, CollisionCacheRecord& record) const;
    // Stores the record, replacing the one held for the same cell and direction.
    void Insert(const Vector3f& position, const Vector3f& direction, float cellSize, const CollisionCacheRecord& record);

    size_t GetBucketCount() const { return m_Buckets.size(); }
    size_t GetElementCount() const { return m_ElementCount; }

    static uint64_t MakeKey(const Vector3f& position, const Vector3f& direction, float cellSize);
    // 0, 1 for +x, -x; 2, 3 for +y, -y; 4, 5 for +z, -z, by the largest component.
    static uint32_t DirectionIndex(const Vector3f& direction);

private:
    struct Entry
    {
        uint64_t key;
        CollisionCacheRecord record;
    };

    // Index of the key's bucket, or of the empty bucket where it belongs.
    size_t FindBucket(uint64_t key) const;
    void MakeRoomForOneMore();
    void Rebuild(size_t bucketCount);

    dynamic_array<Entry> m_Buckets;
    size_t m_ElementCount = 0;
    size_t m_GrowThreshold = 0;
};
