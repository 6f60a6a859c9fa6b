/*
 * Checks a hash table that remembers collision results by position and direction. A key is built
 * by rounding the position down to a cell and packing one of six axis directions into the low
 * bits, so nearby queries that look the same way share one record. The first tests pin down the
 * key by itself, the later ones insertion, replacement and growth through Insert and Lookup.
 */
#include <gtest/gtest.h>

#include "Runtime/Geometry/CollisionCache.h"

namespace
{
// Four consecutive values from base fill the result, so a lookup that mixes up records or
// components is noticed: base 10 gives 10, 11, 12, 13.
CollisionCacheRecord MakeRecord(float base, int32_t a, int32_t b)
{
    return CollisionCacheRecord{{base, base + 1.0f, base + 2.0f, base + 3.0f}, a, b};
}

// Points along +y, which is direction index 2.
const Vector3f kUp(0.0f, 1.0f, 0.0f);
}

TEST(CollisionCache, CellsAreFourTimesAsTallAsWide)
{
    // With size 1 a cell is 1 wide and 4 high, so heights 0.1 and 3.9 share one and 4.1 is in the
    // next.
    const uint64_t cell = CollisionCache::MakeKey(Vector3f(0.1f, 0.1f, 0.1f), kUp, 1.0f);
    EXPECT_EQ(cell, CollisionCache::MakeKey(Vector3f(0.9f, 3.9f, 0.9f), kUp, 1.0f));
    EXPECT_NE(cell, CollisionCache::MakeKey(Vector3f(0.1f, 4.1f, 0.1f), kUp, 1.0f));
    EXPECT_NE(cell, CollisionCache::MakeKey(Vector3f(1.1f, 0.1f, 0.1f), kUp, 1.0f));
    // Positions are rounded down, not towards zero; truncation would put -0.1 in the same cell as
    // 0.1.
    EXPECT_NE(cell, CollisionCache::MakeKey(Vector3f(-0.1f, 0.1f, 0.1f), kUp, 1.0f));
    EXPECT_EQ(cell, CollisionCache::MakeKey(Vector3f(0.2f, 0.2f, 0.2f), kUp, 1.0f));
    // Size 2 gives cells of 2 x 8 x 2: x = 5 and 4.5 both fall in cell 2, and heights 0 and 7.5
    // both in cell 0.
    EXPECT_EQ(CollisionCache::MakeKey(Vector3f(5.0f, 0.0f, 0.0f), kUp, 2.0f),
              CollisionCache::MakeKey(Vector3f(4.5f, 7.5f, 1.0f), kUp, 2.0f));
}

TEST(CollisionCache, DirectionPicksTheLargestAxisAndItsSign)
{
    struct Case
    {
        Vector3f direction;
        uint32_t index;
    };
    // The index is twice the axis, plus one unless the component is positive. (0.1, -3, 1) is y,
    // negative: 2 · 1 + 1 = 3. On a tie the earlier axis wins, so (-1, 1, 0) counts as x and gives
    // 1. The zero vector also falls to x and, not being positive, gives 1.
    const Case cases[] = {
        {{1, 1, 0}, 0}, {{1, 0.5f, 0}, 0}, {{-1, 1, 0}, 1}, {{0, 0, -2}, 5}, {{0, 3, 1}, 2},
        {{0.1f, -3, 1}, 3}, {{0, 0, 2}, 4}, {{0, 0, 0}, 1}, {{0, 1, 1}, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.index, CollisionCache::DirectionIndex(c.direction))
            << c.direction.x << " " << c.direction.y << " " << c.direction.z;
}

TEST(CollisionCache, KeyIsTheCellHashWithTheDirectionInItsLowBits)
{
    const Vector3f p(2.5f, -3.0f, 7.25f);
    const uint64_t right = CollisionCache::MakeKey(p, Vector3f(1, 0, 0), 0.5f);
    const uint64_t back = CollisionCache::MakeKey(p, Vector3f(0, 0, -1), 0.5f);
    // +x has index 0 and -z index 5, so the two keys of one cell differ in exactly those bits and
    // the upper half stays equal.
    EXPECT_EQ(right ^ 5u, back);
    EXPECT_EQ(right >> 32, back >> 32);
}

TEST(CollisionCache, InsertedRecordsAreFoundByCellAndDirection)
{
    CollisionCache cache;
    CollisionCacheRecord record;
    EXPECT_FALSE(cache.Lookup(Vector3f(0, 0, 0), kUp, 1.0f, record));

    cache.Insert(Vector3f(0.1f, 0.1f, 0.1f), kUp, 1.0f, MakeRecord(10.0f, 7, -8));
    // Looks from another corner of the cell that was filled, not from the inserted point.
    ASSERT_TRUE(cache.Lookup(Vector3f(0.9f, 3.9f, 0.9f), kUp, 1.0f, record));
    EXPECT_EQ(10.0f, record.result[0]);
    EXPECT_EQ(13.0f, record.result[3]);
    EXPECT_EQ(7, record.a);
    EXPECT_EQ(-8, record.b);
    // The same cell seen in the opposite direction has a key of its own.
    EXPECT_FALSE(cache.Lookup(Vector3f(0.1f, 0.1f, 0.1f), -kUp, 1.0f, record));
    EXPECT_FALSE(cache.Lookup(Vector3f(0.1f, 4.1f, 0.1f), kUp, 1.0f, record));
}

TEST(CollisionCache, SecondInsertOfOneKeyReplacesTheRecord)
{
    CollisionCache cache;
    cache.Insert(Vector3f(3, 3, 3), kUp, 1.0f, MakeRecord(1.0f, 1, 1));
    cache.Insert(Vector3f(3, 3, 3), kUp, 1.0f, MakeRecord(5.0f, 2, 3));
    // An equal key overwrites the record in place, so the count does not rise.
    EXPECT_EQ(1u, cache.GetElementCount());
    CollisionCacheRecord record;
    ASSERT_TRUE(cache.Lookup(Vector3f(3, 3, 3), kUp, 1.0f, record));
    EXPECT_EQ(5.0f, record.result[0]);
    EXPECT_EQ(2, record.a);
    EXPECT_EQ(3, record.b);
}

TEST(CollisionCache, GrowsWhenMoreThanHalfTheBucketsWouldBeUsed)
{
    // Distinct cells: x along a row of 37, then the next row four units up.
    const auto cellOf = [](int i) { return Vector3f(float(i % 37), float(i / 37 * 4), 0.0f); };
    CollisionCache cache;
    EXPECT_EQ(32u, cache.GetBucketCount());
    // 16 entries are exactly half of 32 buckets, which is still allowed; the 17th doubles the
    // table.
    for (int i = 0; i < 16; ++i)
        cache.Insert(cellOf(i), kUp, 1.0f, MakeRecord(float(i), i, -i));
    EXPECT_EQ(32u, cache.GetBucketCount());
    cache.Insert(cellOf(16), kUp, 1.0f, MakeRecord(16.0f, 16, -16));
    EXPECT_EQ(64u, cache.GetBucketCount());

    for (int i = 17; i < 1000; ++i)
        cache.Insert(cellOf(i), kUp, 1.0f, MakeRecord(float(i), i, -i));
    EXPECT_EQ(1000u, cache.GetElementCount());
    // 1024 buckets take at most 512 entries, so 1000 entries need 2048, which would do up to 1024.
    EXPECT_EQ(2048u, cache.GetBucketCount());
    // The table has doubled six times by now, so this also shows that growing carries the old
    // records over.
    for (int i = 0; i < 1000; ++i)
    {
        CollisionCacheRecord record;
        ASSERT_TRUE(cache.Lookup(cellOf(i), kUp, 1.0f, record)) << i;
        EXPECT_EQ(i, record.a);
    }
}
