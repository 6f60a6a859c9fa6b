/*
 * Checks off-mesh connections that are added to a loaded mesh, and the state that connections
 * built into a tile can change. Adding one finds the polygons under its two ends, stores it with
 * the tile of its start, and threads links through separate runtime lists that exist beside the
 * links of the tile. Removing the connection, resetting them all or removing the tile must take
 * those links out again. The change stamp tells users of the mesh that something they rely on has
 * changed, so the tests also follow which calls move it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "NavMeshTestSets.h"

namespace
{
class RuntimeOffMeshLinks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(mesh.Init(GridParams(grid, 8, 64), 8), kNavSuccess);
        NavTileDef left = OpenTile(0, 0);
        // The blocked cell gets no polygon, so this tile has 15 and the others move down by one.
        // Cell (1, 1), the sixth cell, is polygon 4.
        left.cellAreas[0] = kNavBlockedCell;
        ASSERT_EQ(AddOwnedTile(mesh, WriteNavMeshTile(grid, left), 0, &leftRef), kNavSuccess);
        ASSERT_EQ(AddOwnedTile(mesh, WriteNavMeshTile(grid, OpenTile(1, 0)), 0, &rightRef), kNavSuccess);
    }

    int RuntimeLinksOn(PolyRef poly) const
    {
        int count = 0;
        // The polygon is passed again at each step, as the next link is looked up for a given
        // polygon.
        for (const NavMeshLink* link = mesh.GetFirstRuntimeLink(poly); link != nullptr; link = mesh.GetNextRuntimeLink(poly, link))
            ++count;
        return count;
    }

    NavTileGridDef grid;
    TiledNavMesh mesh;
    PolyRef leftRef = 0;
    PolyRef rightRef = 0;
};

TEST_F(RuntimeOffMeshLinks, AConnectionInsideItsTileLinksBothWaysWithSameTileSides)
{
    const float start[3] = {1.5f, 0, 1.5f}, end[3] = {2.5f, 0, 3.5f};
    const PolyRef ref = mesh.AddOffMeshLink(start, end, 77, 1, 2);
    ASSERT_NE(ref, 0u);
    EXPECT_GE(mesh.PolyIndexOf(ref), 15u) << "beyond the tile's polygons";
    const NavMeshTile* tile = nullptr;
    const NavMeshPoly* poly = nullptr;
    // A runtime connection has no polygon in the tile, so the ordinary lookup refuses its
    // reference. Code that walks over such references has to ask for the runtime connection
    // instead.
    EXPECT_EQ(mesh.GetTileAndPolyByRef(ref, tile, poly), kNavFailure | kNavInvalidParam);
    const RuntimeOffMeshConnection* connection = mesh.GetRuntimeConnection(ref);
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(connection->side, 0xff);
    // The area is turned into one bit: area 2 gives 1 << 2 = 4.
    EXPECT_EQ(connection->areaFlags, 4u);
    EXPECT_EQ(connection->costOverride, -1.0f);
    EXPECT_EQ(connection->rad, 0.5f);

    // The connection's own list: the link to the end before the link to the start.
    const NavMeshLink* toEnd = mesh.GetFirstRuntimeLink(ref);
    ASSERT_NE(toEnd, nullptr);
    EXPECT_EQ(toEnd->edge, 1);
    const NavMeshLink* toStart = mesh.GetNextRuntimeLink(ref, toEnd);
    ASSERT_NE(toStart, nullptr);
    EXPECT_EQ(toStart->edge, 0);
    EXPECT_EQ(mesh.GetNextRuntimeLink(ref, toStart), nullptr);
    const NavMeshLink* back = mesh.GetFirstRuntimeLink(toEnd->ref);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->ref, ref);
    EXPECT_EQ(back->edge, 1);
    EXPECT_EQ(back->side, 0xff);
    EXPECT_TRUE(mesh.IsOffMeshLinkConnected(toStart->ref, ref));
    // Polygon 1 of the left tile is cell (2, 0), which lies under neither end.
    EXPECT_FALSE(mesh.IsOffMeshLinkConnected(leftRef | 1, ref));

    float a[3], b[3];
    // The points are ordered by where the traveller comes from. Coming from the end polygon, the
    // first point is the end at z 3.5 and the second the start at z 1.5.
    ASSERT_EQ(mesh.GetOffMeshConnectionPolyEndPoints(toEnd->ref, ref, a, b), kNavSuccess);
    EXPECT_EQ(a[2], 3.5f);
    EXPECT_EQ(b[2], 1.5f);

    uint32_t userId = 0;
    // Set to a value that is not expected, so that the type 0 of a runtime connection must have
    // been written by the call. One built into a tile reports 2.
    uint16_t linkType = 9;
    int activated = 0;
    ASSERT_TRUE(mesh.GetOffMeshLinkInfo(ref, userId, linkType, activated));
    EXPECT_EQ(userId, 77u);
    EXPECT_EQ(linkType, 0);
    EXPECT_EQ(activated, 1);
}

TEST_F(RuntimeOffMeshLinks, AConnectionAcrossABorderLinksBackFromTheNeighbourUntilItsTileGoes)
{
    const float start[3] = {3.5f, 0, 1.5f}, end[3] = {4.5f, 0, 1.5f};
    const PolyRef ref = mesh.AddOffMeshLink(start, end, 1, 1, 0);
    ASSERT_NE(ref, 0u);
    EXPECT_EQ(mesh.GetRuntimeConnection(ref)->side, 0);
    // The end at x 4.5 and z 1.5 lies in cell (0, 1) of the right tile, which has no blocked cell,
    // so its polygon is 4.
    const PolyRef endPoly = rightRef | 4;
    const NavMeshLink* back = mesh.GetFirstRuntimeLink(endPoly);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->ref, ref);
    // Sides are directions out of a tile: the connection leaves through side 0, toward +x, and the
    // link back points to the opposite side, 4.
    EXPECT_EQ(back->side, 4);
    // The connection belongs to the tile of its start. Removing that tile must also clear the link
    // left on the neighbour, which would otherwise lead to a connection that is gone.
    ASSERT_EQ(mesh.RemoveTile(leftRef, nullptr, nullptr), kNavSuccess);
    EXPECT_EQ(mesh.GetFirstRuntimeLink(endPoly), nullptr);
    EXPECT_EQ(mesh.GetRuntimeConnection(ref), nullptr);
}

TEST_F(RuntimeOffMeshLinks, RefusalsReturnZeroBeforeAnyChange)
{
    struct
    {
        float start[3], end[3];
    } cases[] = {
        {{-1.5f, 0, 1.5f}, {1.5f, 0, 1.5f}},  // no tile under the start
        {{0.3f, 0, 0.3f}, {1.5f, 0, 1.5f}},   // start over the blocked cell, 0.7 from any polygon
        {{1.5f, 0, 1.5f}, {1.5f, 0, 5.5f}},   // no tile toward the end
        {{1.5f, 1.0f, 1.5f}, {2.5f, 0, 2.5f}}, // start above the climb
        {{7.5f, 0, 1.5f}, {8.5f, 0, 1.5f}},   // end beyond the last tile
    };
    // Compared after all the refusals, as a changed stamp would make users of the mesh drop paths
    // that are still good.
    const uint32_t stamp = mesh.GetChangeStamp();
    for (const auto& test : cases)
        EXPECT_EQ(mesh.AddOffMeshLink(test.start, test.end, 0, 1, 0), 0u) << test.start[0] << "," << test.start[2];
    EXPECT_EQ(mesh.GetChangeStamp(), stamp);
    for (int slot = 0; slot < 2; ++slot)
    {
        // The lists are still empty and nothing has been allocated, so the checks run before the
        // pools are set up.
        EXPECT_EQ(mesh.GetRuntimeLinks(slot).connectionList, -1);
        EXPECT_EQ(mesh.GetRuntimeLinks(slot).links.capacity, 0);
    }
    TiledNavMesh empty;
    const float p[3] = {0, 0, 0};
    EXPECT_EQ(empty.AddOffMeshLink(p, p, 0, 1, 0), 0u);
}

TEST_F(RuntimeOffMeshLinks, PoolsDoubleFromFour)
{
    const float start[3] = {1.5f, 0, 1.5f}, end[3] = {2.5f, 0, 2.5f};
    std::vector<PolyRef> refs;
    // A two-way connection takes four links: two of its own and one back from each end polygon.
    // The five additions need 4, 8, 12, 16 and 20 links, so that pool grows to 4, 8, 16, 16 and
    // 32, while the fifth connection is the first to outgrow four places.
    const int expected[][2] = {{4, 4}, {4, 8}, {4, 16}, {4, 16}, {8, 32}};
    for (const auto& capacities : expected)
    {
        refs.push_back(mesh.AddOffMeshLink(start, end, 0, 1, 0));
        ASSERT_NE(refs.back(), 0u);
        EXPECT_EQ(mesh.GetRuntimeLinks(0).connections.capacity, capacities[0]);
        EXPECT_EQ(mesh.GetRuntimeLinks(0).links.capacity, capacities[1]);
    }
    const uint32_t stamp = mesh.GetChangeStamp();
    mesh.RemoveOffMeshLink(refs[1]);
    EXPECT_EQ(mesh.GetRuntimeConnection(refs[1]), nullptr);
    EXPECT_NE(mesh.GetRuntimeConnection(refs[2]), nullptr);
    EXPECT_EQ(mesh.GetChangeStamp(), stamp + 1);
    // Each of the five connections had put one link on this polygon, and one connection was
    // removed.
    EXPECT_EQ(RuntimeLinksOn(leftRef | 4), 4) << "the start polygon keeps the links of the others";
    mesh.ResetOffMeshLinks();
    // The reset takes out all connections but leaves the stamp as it was, unlike the single
    // removal above.
    EXPECT_EQ(mesh.GetChangeStamp(), stamp + 1);
    EXPECT_EQ(mesh.GetRuntimeConnection(refs[2]), nullptr);
    EXPECT_EQ(RuntimeLinksOn(leftRef | 4), 0);
}

TEST(RuntimeOffMeshLinkState, BakedConnectionsSwitchAndKeepTheirCostAndOwner)
{
    TiledNavMesh mesh;
    const std::vector<uint8_t> set = WriteNavMeshTileSet(TwoTileGrid(), TwoTileSetTiles());
    ASSERT_EQ(mesh.LoadTileSet(set.data(), set.size()), kNavSuccess);
    const PolyRef ref = mesh.GetTileRef(mesh.GetTile(0)) | 15;
    // A reference into the tile, so the changes made through the mesh below can be read straight
    // from the polygon.
    NavMeshPoly& poly = mesh.GetTile(0)->polys[15];
    const uint32_t stamp = mesh.GetChangeStamp();
    EXPECT_EQ(stamp, 1u);
    ASSERT_EQ(mesh.SetOffMeshLinkActivated(ref, 0), kNavSuccess);
    // Switching off clears the flags. Switching on rebuilds them from the area, here area 1 as 1
    // << 1 = 2, so the old flags need not be stored.
    EXPECT_EQ(poly.flags, 0u);
    uint32_t userId = 0;
    uint16_t linkType = 0;
    int activated = 1;
    ASSERT_TRUE(mesh.GetOffMeshLinkInfo(ref, userId, linkType, activated));
    EXPECT_EQ(linkType, 2);
    EXPECT_EQ(activated, 0);
    ASSERT_EQ(mesh.SetOffMeshLinkActivated(ref, 1), kNavSuccess);
    EXPECT_EQ(poly.flags, 2u);
    poly.SetArea(40);
    ASSERT_EQ(mesh.SetOffMeshLinkActivated(ref, 1), kNavSuccess);
    EXPECT_EQ(poly.flags, 0u) << "areas of 32 and above have no flag";
    // Any negative cost is stored as -1.
    ASSERT_EQ(mesh.SetOffMeshLinkCostOverride(ref, -5.0f), kNavSuccess);
    EXPECT_EQ(mesh.GetTile(0)->offMeshCons[0].costOverride, -1.0f);
    ASSERT_EQ(mesh.SetOffMeshLinkCostOverride(ref, 3.0f), kNavSuccess);
    EXPECT_EQ(mesh.GetTile(0)->offMeshCons[0].costOverride, 3.0f);
    // Three switches and two cost changes make five, counting the switch that left the connection
    // on. The user id below has no effect on paths and leaves the stamp alone.
    EXPECT_EQ(mesh.GetChangeStamp(), stamp + 5);
    ASSERT_EQ(mesh.SetOffMeshLinkUserId(ref, 1234), kNavSuccess);
    ASSERT_EQ(mesh.GetOffMeshLinkUserId(ref, userId), kNavSuccess);
    EXPECT_EQ(userId, 1234u);
    EXPECT_EQ(mesh.GetChangeStamp(), stamp + 5);
    // The reference just before the connection is an ordinary polygon, which these calls refuse.
    EXPECT_EQ(mesh.SetOffMeshLinkActivated(ref - 1, 1), kNavFailure);
    EXPECT_EQ(mesh.SetOffMeshLinkUserId(ref - 1, 1), kNavFailure);
    EXPECT_EQ(mesh.GetOffMeshLinkUserId(0, userId), kNavFailure);

    float a[3], b[3];
    ASSERT_EQ(mesh.GetOffMeshConnectionPolyEndPoints(mesh.GetTileRef(mesh.GetTile(0)) | 6, ref, a, b), kNavSuccess);
    EXPECT_EQ(a[0], 3.5f) << "coming from the start polygon, in order";
    ASSERT_EQ(mesh.GetOffMeshConnectionPolyEndPoints(mesh.GetTileRef(mesh.GetTile(1)) | 4, ref, a, b), kNavSuccess);
    EXPECT_EQ(a[0], 4.5f) << "coming from the end, reversed";
}

TEST(RuntimeOffMeshLinkState, TheChangeStampSkipsZero)
{
    // Adding 1 to the highest stamp would wrap to 0, the stamp that the path queue reports for a
    // stale result.
    EXPECT_EQ(NextNavChangeStamp(0xffffffffu), 1u);
    EXPECT_EQ(NextNavChangeStamp(1u), 2u);
}
}
