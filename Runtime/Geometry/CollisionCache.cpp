/*
 * Hashes a position's grid cell and a main direction into a 64-bit key and keeps one record per
 * key in a power-of-two table. Lookup and Insert share MakeKey and FindBucket, and Insert makes
 * room before it searches, so the table stays at most half full.
 */
#include "Runtime/Geometry/CollisionCache.h"

#include <cmath>
#include <limits>

#include "Runtime/Utilities/Hash.h"

namespace
{
constexpr uint64_t kCellHashSeed = 0xDEADBEEF186726FEull;
constexpr uint64_t kEmptyKey = ~0ull;
constexpr size_t kMinimumBuckets = 32;

// Float to int as the device converts: saturating, NaN to 0.
int32_t CellCoordinate(float value)
{
    // Floor, not truncation: -0.5 belongs to cell -1, where a plain cast would join it to cell 0.
    const float cell = std::floor(value);
    if (std::isnan(cell))
        return 0;
    // Values outside the int range are clamped before the cast, which would be undefined for them.
    // -2147483648 itself fits, hence the strict comparison below.
    if (cell >= 2147483648.0f)
        return std::numeric_limits<int32_t>::max();
    if (cell < -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(cell);
}
}

CollisionCache::CollisionCache() : m_Buckets(kMemSTL)
{
    Rebuild(kMinimumBuckets);
}

uint32_t CollisionCache::DirectionIndex(const Vector3f& d)
{
    const float ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
    // Ties go to x, then y. A zero vector passes this test and gives 1.
    if (ax >= ay && ax >= az)
        return d.x > 0.0f ? 0 : 1;
    if (ay >= az)
        return d.y > 0.0f ? 2 : 3;
    return d.z > 0.0f ? 4 : 5;
}

uint64_t CollisionCache::MakeKey(const Vector3f& p, const Vector3f& d, float s)
{
    const int32_t cell[3] = {CellCoordinate(p.x / s), CellCoordinate(p.y / (4.0f * s)), CellCoordinate(p.z / s)};
    // The direction changes only the low three bits, while the bucket comes from the upper half of
    // the key. The six directions of a cell thus start at the same bucket and are told apart by
    // the full key.
    return MurmurHash64A(cell, sizeof(cell), kCellHashSeed) ^ DirectionIndex(d);
}

size_t CollisionCache::FindBucket(uint64_t key) const
{
    const size_t mask = m_Buckets.size() - 1;
    size_t bucket = static_cast<size_t>(key >> 32) & mask;
    // Growing steps give offsets 1, 3, 6 and so on, which reach every bucket of a power-of-two
    // table. The search ends because empty buckets always remain.
    for (size_t step = 1; m_Buckets[bucket].key != key && m_Buckets[bucket].key != kEmptyKey; ++step)
        bucket = (bucket + step) & mask;
    return bucket;
}

bool CollisionCache::Lookup(const Vector3f& position, const Vector3f& direction, float cellSize,
                            CollisionCacheRecord& record) const
{
    const uint64_t key = MakeKey(position, direction, cellSize);
    // Without this test the key would match an empty bucket and count as a hit.
    if (key == kEmptyKey)
        return false;
    const Entry& entry = m_Buckets[FindBucket(key)];
    if (entry.key != key)
        return false;
    record = entry.record;
    return true;
}

void CollisionCache::Insert(const Vector3f& position, const Vector3f& direction, float cellSize,
                            const CollisionCacheRecord& record)
{
    // Must come before the bucket is looked up, since a rebuild replaces the storage that the
    // entry reference points into.
    MakeRoomForOneMore();
    const uint64_t key = MakeKey(position, direction, cellSize);
    if (key == kEmptyKey)
        return;
    Entry& entry = m_Buckets[FindBucket(key)];
    if (entry.key != key)
    {
        entry.key = key;
        ++m_ElementCount;
    }
    entry.record = record;
}

void CollisionCache::MakeRoomForOneMore()
{
    const size_t needed = m_ElementCount + 1;
    if (needed <= m_GrowThreshold)
        return;
    size_t bucketCount = kMinimumBuckets;
    // With 32 buckets the threshold is 16; the 17th element leads to 64 buckets and a threshold of
    // 32.
    while (bucketCount / 2 <= needed)
        bucketCount *= 2;
    Rebuild(bucketCount);
}

void CollisionCache::Rebuild(size_t bucketCount)
{
    dynamic_array<Entry> previous(kMemSTL);
    previous.swap(m_Buckets);
    Entry empty = {};
    empty.key = kEmptyKey;
    m_Buckets.resize_initialized(bucketCount, empty);
    m_GrowThreshold = bucketCount / 2;
    // Stored keys are placed again without hashing, and the element count stays as it was.
    for (const Entry& entry : previous)
        if (entry.key != kEmptyKey)
            m_Buckets[FindBucket(entry.key)] = entry;
}
