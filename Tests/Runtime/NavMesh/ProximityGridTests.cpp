/*
 * Checks a grid that files items by the cells their boxes cover and finds them again by box. Init
 * sizes a fixed pool of entries and the hash buckets, Clear sets the cell size and empties the
 * grid, and AddItem takes one pool entry for each covered cell. Queries then walk the cells of a
 * box and report an id once, however many cells it shares with the box.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "Runtime/NavMesh/Core/ProximityGrid.h"

namespace
{
std::vector<uint16_t> Query(const ProximityGrid& grid, float x0, float z0, float x1, float z1, int max = 64,
                            uint8_t direction = 0)
{
    std::vector<uint16_t> ids(static_cast<size_t>(max));
    ids.resize(static_cast<size_t>(grid.QueryItems(x0, z0, x1, z1, ids.data(), max, direction)));
    return ids;
}

TEST(ProximityGrid, InitSizesThePoolAndBuckets)
{
    ProximityGrid grid;
    ASSERT_TRUE(grid.Init(40));
    EXPECT_EQ(grid.GetPoolSize(), 40);
    // The bucket count is the pool size rounded up to a power of two, here 40 to 64, so that a
    // mask can pick the bucket.
    EXPECT_EQ(grid.GetBucketCount(), 64);
    // The bounds start inside out, with the minimum above the maximum, so the first item added
    // replaces them.
    EXPECT_EQ(grid.GetBounds()[0], 65535);
    EXPECT_EQ(grid.GetBounds()[1], 65535);
    EXPECT_EQ(grid.GetBounds()[2], -65535);
    EXPECT_EQ(grid.GetBounds()[3], -65535);
    // The pool is capped first and the buckets follow from the capped size. Rounding up 100000
    // itself would give 131072.
    ASSERT_TRUE(grid.Init(100000));
    EXPECT_EQ(grid.GetPoolSize(), 65535);
    EXPECT_EQ(grid.GetBucketCount(), 65536);
}

TEST(ProximityGrid, TheHashIsTheStandardOneInThirtyTwoBits)
{
    ProximityGrid grid;
    ASSERT_TRUE(grid.Init(64));
    const int32_t cells[][2] = {{0, 0}, {1, 0}, {0, 1}, {-1, -1}, {300, -7}};
    for (const auto& c : cells)
    {
        // The casts come before the multiplication because 300 * 73856093 does not fit in 32 bits.
        // Unsigned arithmetic wraps, while signed overflow is undefined.
        const uint32_t expected =
            ((static_cast<uint32_t>(c[0]) * 73856093u) ^ (static_cast<uint32_t>(c[1]) * 19349663u)) & 63u;
        EXPECT_EQ(grid.HashCell(c[0], c[1]), expected);
    }
}

TEST(ProximityGrid, OneCellBoxReturnsItsItemsWithoutDuplicates)
{
    ProximityGrid grid;
    ASSERT_TRUE(grid.Init(64));
    grid.Clear(1.0f, 1.0f);
    grid.AddItem(1, 0.1f, 0.1f, 0.4f, 0.4f); // one cell
    grid.AddItem(2, 0.2f, 0.2f, 1.6f, 0.3f); // two cells
    grid.AddItem(3, 5.1f, 5.1f, 5.2f, 5.2f);
    // Neither item overlaps this box. They are found because they share cell (0, 0) with it, so
    // callers get candidates and not exact overlaps. Sorting keeps the order inside a cell out of
    // the test.
    std::vector<uint16_t> ids = Query(grid, 0.5f, 0.5f, 0.6f, 0.6f);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<uint16_t>{1, 2}));
}

TEST(ProximityGrid, ManyCellBoxesReturnEachIdOnceInDirectionOrder)
{
    ProximityGrid grid;
    ASSERT_TRUE(grid.Init(64));
    grid.Clear(1.0f, 1.0f);
    grid.AddItem(7, 0.2f, 0.2f, 2.8f, 0.8f); // spans cells x 0..2 of row 0
    grid.AddItem(8, 2.2f, 1.2f, 2.8f, 1.8f); // cell (2, 1)
    grid.AddItem(9, 0.2f, 1.2f, 0.8f, 1.8f); // cell (0, 1)
    // Rows along z are the outer loop and cells along x the inner one. Item 7 is met first in row
    // 0, then 9 at x 0 and 8 at x 2 in row 1. Each flag reverses one of the two loops.
    EXPECT_EQ(Query(grid, 0.0f, 0.0f, 2.9f, 1.9f), (std::vector<uint16_t>{7, 9, 8}));
    EXPECT_EQ(Query(grid, 0.0f, 0.0f, 2.9f, 1.9f, 64, ProximityGrid::kQueryNegativeX), (std::vector<uint16_t>{7, 8, 9}));
    EXPECT_EQ(Query(grid, 0.0f, 0.0f, 2.9f, 1.9f, 64, ProximityGrid::kQueryNegativeZ), (std::vector<uint16_t>{9, 8, 7}));
    EXPECT_EQ(Query(grid, 0.0f, 0.0f, 2.9f, 1.9f, 64, ProximityGrid::kQueryNegativeX | ProximityGrid::kQueryNegativeZ),
              (std::vector<uint16_t>{8, 9, 7}));
    EXPECT_EQ(Query(grid, 0.0f, 0.0f, 2.9f, 1.9f, 2), (std::vector<uint16_t>{7, 9})) << "stops at the maximum";
}

TEST(ProximityGrid, AFullPoolDropsTheLastItemsCells)
{
    ProximityGrid grid;
    ASSERT_TRUE(grid.Init(3));
    grid.Clear(1.0f, 1.0f);
    grid.AddItem(1, 0.5f, 0.5f, 0.5f, 0.5f);
    grid.AddItem(2, 0.5f, 1.5f, 2.5f, 1.5f); // three cells, only two fit
    EXPECT_EQ(grid.GetPoolHead(), 3);
    EXPECT_EQ(Query(grid, 2.2f, 1.2f, 2.4f, 1.4f), std::vector<uint16_t>{}) << "its last cell was dropped";
    EXPECT_EQ(Query(grid, 1.2f, 1.2f, 1.4f, 1.4f), std::vector<uint16_t>{2});
    // The pool is already full, so this item gets no entry at all and the query below finds only
    // item 1.
    grid.AddItem(3, 0.5f, 0.5f, 0.5f, 0.5f);
    EXPECT_EQ(Query(grid, 0.2f, 0.2f, 0.4f, 0.4f), std::vector<uint16_t>{1});
}

TEST(ProximityGrid, CellCoordinatesSaturateInsteadOfOverflowing)
{
    EXPECT_EQ(ProximityGrid::CellCoordinate(-0.5f, 1.0f), -1);
    EXPECT_EQ(ProximityGrid::CellCoordinate(3.99f, 0.5f), 1);
    EXPECT_EQ(ProximityGrid::CellCoordinate(1e30f, 1.0f), INT32_MAX);
    EXPECT_EQ(ProximityGrid::CellCoordinate(-1e30f, 1.0f), INT32_MIN);
    // A grid cleared with cell size 0 (tiny, still agents): infinite inverse sizes.
    EXPECT_EQ(ProximityGrid::CellCoordinate(2.0f, 1.0f / 0.0f), INT32_MAX);
    // Zero times infinity is not a number, which has no integer value, so it is mapped to cell 0.
    EXPECT_EQ(ProximityGrid::CellCoordinate(0.0f, 1.0f / 0.0f), 0);

    ProximityGrid grid;
    ASSERT_TRUE(grid.Init(16));
    grid.Clear(0.0f, 0.0f);
    grid.AddItem(4, 2.0f, 3.0f, 2.0f, 3.0f);
    grid.AddItem(5, -2.0f, 3.0f, -2.0f, 3.0f);
    // Both items saturate, but at opposite ends along x, so the two queries still tell them apart.
    EXPECT_EQ(Query(grid, 2.0f, 3.0f, 2.0f, 3.0f), std::vector<uint16_t>{4});
    EXPECT_EQ(Query(grid, -2.0f, 3.0f, -2.0f, 3.0f), std::vector<uint16_t>{5});
}
}
