/*
 * Tests the sliced path search and the helpers it uses for costs and portals. A search is started
 * with two polygons and two positions, advanced by a number of iterations and then finished, which
 * writes the path and clears the state; the order of these calls matters, and several tests stop
 * between them to look at the node pool. Small drawn meshes make the right path countable by hand.
 * The portal tests at the end check the edge or point at which two neighbouring polygons meet.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

#include "NavMeshQueryFixture.h"

namespace
{
// Row 1 has one gap: from (0, 0) to (0, 2) the way runs along row 0, up column 2, back along row 2.
const std::vector<std::string> kDetour = {"....", "##.#", "....", "####"};
// Column 2 blocked: two rooms.
const std::vector<std::string> kTwoRooms = {"..#.", "..#.", "..#.", "..#."};

// Runs a whole search in one go. The status handed back is that of the finishing call, which
// carries the flags for partial results and short buffers.
std::vector<PolyRef> Search(NavMeshQuery& query, PolyRef start, PolyRef end, const float* startPos, const float* endPos,
                            const QueryFilter& filter, NavStatus& status, int capacity = 64)
{
    std::vector<PolyRef> path(static_cast<size_t>(capacity > 0 ? capacity : 1));
    int count = 0;
    // Only the failure bit is looked at, because a good start may report either success or work in
    // progress.
    EXPECT_EQ(query.InitSlicedFindPath(start, end, startPos, endPos, &filter) & kNavFailure, 0u);
    // Far more iterations than these meshes have polygons, so the search ends by itself and not by
    // the limit.
    query.UpdateSlicedFindPath(100000, nullptr);
    status = query.FinalizeSlicedFindPath(path.data(), &count, capacity);
    path.resize(static_cast<size_t>(count));
    return path;
}

TEST(NavPathSearch, FindsTheWayAroundWalls)
{
    QueryMesh m(NavTileGridDef(), {DrawnTile(0, 0, kDetour)});
    const float start[3] = {0.5f, 0.0f, 0.5f}, end[3] = {0.5f, 0.0f, 2.5f};
    NavStatus status = 0;
    const std::vector<PolyRef> path = Search(*m.query, m.Cell(0, 0, 0), m.Cell(0, 0, 2), start, end, QueryFilter(), status);
    EXPECT_EQ(status, kNavSuccess);
    const std::vector<PolyRef> expected = {m.Cell(0, 0, 0), m.Cell(0, 1, 0), m.Cell(0, 2, 0), m.Cell(0, 2, 1),
                                           m.Cell(0, 2, 2), m.Cell(0, 1, 2), m.Cell(0, 0, 2)};
    EXPECT_EQ(path, expected);

    NavStatus truncated = 0;
    // The same search with room for three of the seven polygons.
    const std::vector<PolyRef> head = Search(*m.query, m.Cell(0, 0, 0), m.Cell(0, 0, 2), start, end, QueryFilter(), truncated, 3);
    EXPECT_EQ(truncated, kNavSuccess | kNavBufferTooSmall);
    EXPECT_EQ(head, std::vector<PolyRef>(expected.begin(), expected.begin() + 3)) << "the start side is kept";
}

TEST(NavPathSearch, OnePolygonNeedsNoPool)
{
    QueryMesh m(NavTileGridDef(), {OpenTile(0, 0)});
    const float start[3] = {0.2f, 0.0f, 0.2f}, end[3] = {0.8f, 0.0f, 0.8f};
    const QueryFilter filter;
    // With start and goal in one polygon the search is complete at once: no node is taken, and the
    // later calls just pass the result on.
    EXPECT_EQ(m.query->InitSlicedFindPath(m.Cell(0, 0, 0), m.Cell(0, 0, 0), start, end, &filter), kNavSuccess);
    EXPECT_EQ(m.query->GetNodePool().GetNodeCount(), 0);
    EXPECT_EQ(m.query->UpdateSlicedFindPath(10, nullptr), kNavSuccess);
    PolyRef path[4];
    int count = 0;
    EXPECT_EQ(m.query->FinalizeSlicedFindPath(path, &count, 4), kNavSuccess);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(path[0], m.Cell(0, 0, 0));
}

TEST(NavPathSearch, InitialisationRefusesBadStarts)
{
    QueryMesh m(NavTileGridDef(), {DrawnTile(0, 0, {"1...", "....", "....", "...."})});
    const float pos[3] = {0.5f, 0.0f, 0.5f};
    QueryFilter noAreaOne;
    // Clearing bit 1 shuts out area 1, the area of cell (0, 0).
    noAreaOne.includeMask = ~2u;
    const PolyRef good = m.Cell(0, 3, 3);
    // Well formed, but it does not resolve to a polygon of the loaded tile.
    const PolyRef stale = m.mesh.EncodePolyId(9, 0, 1);
    struct Case
    {
        PolyRef start, end;
        NavStatus status;
    } cases[] = {
        {m.Cell(0, 0, 0), good, kNavFailure},
        {0, good, kNavFailure | kNavInvalidParam},
        {good, 0, kNavFailure | kNavInvalidParam},
        {stale, good, kNavFailure | kNavInvalidParam},
        {good, m.mesh.GetPolyRefBase(m.mesh.GetTile(0)) | 40u, kNavFailure | kNavInvalidParam},
    };
    // Index 40 in the last row is past the 16 cells of the tile. The first row is the odd one out:
    // its reference is valid and the filter rejects it, so the invalid-parameter flag is absent.
    for (const Case& test : cases)
    {
        EXPECT_EQ(m.query->InitSlicedFindPath(test.start, test.end, pos, pos, &noAreaOne), test.status);
        // A failed start leaves the query in a failed state, so the calls that follow fail too
        // instead of working on an older search.
        EXPECT_EQ(m.query->UpdateSlicedFindPath(10, nullptr), kNavFailure);
        PolyRef path[4];
        int count = 7;
        EXPECT_EQ(m.query->FinalizeSlicedFindPath(path, &count, 4), kNavFailure);
        // The count of 7 has to be overwritten, or a caller would read entries that were never
        // written.
        EXPECT_EQ(count, 0);
    }
}

TEST(NavPathSearch, ReferencesThatStopResolvingFailTheNextUpdate)
{
    QueryMesh m(NavTileGridDef(), {OpenTile(0, 0), OpenTile(1, 0)});
    const float start[3] = {0.5f, 0.0f, 0.5f}, end[3] = {7.5f, 0.0f, 3.5f};
    const QueryFilter filter;
    ASSERT_EQ(m.query->InitSlicedFindPath(m.Cell(0, 0, 0), m.Cell(1, 3, 3), start, end, &filter), kNavInProgress);
    // Two iterations cannot reach the far corner of the second tile, so the search is still open
    // when that tile goes away.
    EXPECT_EQ(m.query->UpdateSlicedFindPath(2, nullptr), kNavInProgress);
    // This removes the tile that holds the goal. References are resolved again on each update,
    // which is why the next one fails.
    ASSERT_EQ(m.mesh.RemoveTile(m.mesh.GetTileRef(m.mesh.GetTile(1)), nullptr, nullptr), kNavSuccess);
    EXPECT_EQ(m.query->UpdateSlicedFindPath(2, nullptr), kNavFailure);
}

TEST(NavPathSearch, APartialFinishNeedsANodeOfTheOldPath)
{
    QueryMesh m(NavTileGridDef(), {OpenTile(0, 0)});
    const float start[3] = {0.5f, 0.0f, 0.5f}, end[3] = {3.5f, 0.0f, 3.5f};
    const QueryFilter filter;
    ASSERT_EQ(m.query->InitSlicedFindPath(m.Cell(0, 0, 0), m.Cell(0, 3, 3), start, end, &filter), kNavInProgress);
    int done = 0;
    // One iteration expands the start cell alone and creates nodes for its two neighbours, (1, 0)
    // and (0, 1).
    EXPECT_EQ(m.query->UpdateSlicedFindPath(1, &done), kNavInProgress);
    EXPECT_EQ(done, 1);

    PolyRef path[16];
    int count = 5;
    // Neither polygon has a node yet, so there is no point at which the old path meets the search.
    const PolyRef unseen[2] = {m.Cell(0, 3, 3), m.Cell(0, 3, 2)};
    EXPECT_EQ(m.query->FinalizeSlicedFindPathPartial(unseen, 2, path, &count, 16), kNavFailure);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(m.query->FinalizeSlicedFindPathPartial(unseen, 0, path, &count, 16), kNavFailure);

    // The old path is tried from its far end: (3, 3) has no node, (1, 0) has one, so the result
    // leads from the start to (1, 0).
    const PolyRef old[3] = {m.Cell(0, 0, 0), m.Cell(0, 1, 0), m.Cell(0, 3, 3)};
    EXPECT_EQ(m.query->FinalizeSlicedFindPathPartial(old, 3, path, &count, 16), kNavSuccess) << "the state was kept";
    ASSERT_EQ(count, 2);
    EXPECT_EQ(path[0], m.Cell(0, 0, 0));
    EXPECT_EQ(path[1], m.Cell(0, 1, 0));
    EXPECT_EQ(m.query->FinalizeSlicedFindPath(path, &count, 16), kNavFailure) << "finishing clears the search";
}

TEST(NavPathSearch, ASmallPoolEndsAtTheNodeNearestTheGoal)
{
    NavTileGridDef grid;
    grid.tileCells = 8;
    std::vector<std::string> rows(8, "########");
    rows[0] = "........";
    // The last argument limits the pool to four nodes, while the corridor is eight cells long.
    // Cells 0 to 3 use it up, and the last of them is nearest to the goal.
    QueryMesh m(grid, {DrawnTile(0, 0, rows)}, 4);
    const float start[3] = {0.5f, 0.0f, 0.5f}, end[3] = {7.5f, 0.0f, 0.5f};
    NavStatus status = 0;
    const std::vector<PolyRef> path = Search(*m.query, m.Cell(0, 0, 0), m.Cell(0, 7, 0), start, end, QueryFilter(), status);
    EXPECT_EQ(status, kNavSuccess | kNavOutOfNodes | kNavPartialResult);
    const std::vector<PolyRef> expected = {m.Cell(0, 0, 0), m.Cell(0, 1, 0), m.Cell(0, 2, 0), m.Cell(0, 3, 0)};
    EXPECT_EQ(path, expected);
}

TEST(NavPathSearch, AnUnreachableGoalEndsAtTheClosestPolygon)
{
    QueryMesh m(NavTileGridDef(), {DrawnTile(0, 0, kTwoRooms)});
    // The goal is in the other room, diagonally opposite. The search runs out of polygons and not
    // of nodes, so the status has the partial flag alone, and cell (1, 0) is the closest it came.
    const float start[3] = {0.5f, 0.0f, 3.5f}, end[3] = {3.5f, 0.0f, 0.5f};
    NavStatus status = 0;
    const std::vector<PolyRef> path = Search(*m.query, m.Cell(0, 0, 3), m.Cell(0, 3, 0), start, end, QueryFilter(), status);
    EXPECT_EQ(status, kNavSuccess | kNavPartialResult);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), m.Cell(0, 0, 3));
    EXPECT_EQ(path.back(), m.Cell(0, 1, 0));
}

TEST(NavPathSearch, NodePositionsKeepAwayFromPortalEnds)
{
    QueryMesh m(NavTileGridDef(), {OpenTile(0, 0), OpenTile(1, 0)});
    // Start and goal sit almost in opposite corners, which pulls the crossing points towards the
    // ends of the portals.
    const float start[3] = {0.01f, 0.0f, 0.01f}, end[3] = {7.99f, 0.0f, 3.99f};
    const QueryFilter filter;
    ASSERT_EQ(m.query->InitSlicedFindPath(m.Cell(0, 0, 0), m.Cell(1, 3, 3), start, end, &filter), kNavInProgress);
    ASSERT_EQ(m.query->UpdateSlicedFindPath(1000, nullptr), kNavSuccess);
    const NodePool& pool = m.query->GetNodePool();
    ASSERT_GT(pool.GetNodeCount(), 8);
    // Node indices begin at 1, and the first node is the start, whose position is the given one
    // and not on a portal.
    for (int i = 2; i <= pool.GetNodeCount(); ++i)
    {
        const NavNode* node = pool.GetNodeAtIndex(static_cast<uint32_t>(i));
        const float fx = node->pos[0] - std::floor(node->pos[0]);
        const float fz = node->pos[2] - std::floor(node->pos[2]);
        // Cells are one unit wide, so a portal lies on a whole x or a whole z. If both were whole,
        // the node would sit on a corner.
        const bool onX = fx == 0.0f, onZ = fz == 0.0f;
        ASSERT_NE(onX, onZ) << "node " << i << " lies on one portal";
        const float along = onX ? fz : fx;
        // Crossing points keep 5 percent of the edge clear at each end, here 0.05 of one unit.
        EXPECT_GE(along, 0.05f - 1e-6f) << i;
        EXPECT_LE(along, 0.95f + 1e-6f) << i;
    }
}

struct CostCase
{
    float costOverride;
    float expectedCost;
};

TEST(NavPathSearch, AConnectionCostOverrideReplacesItsAreaCost)
{
    NavTileDef tile = DrawnTile(0, 0, kTwoRooms);
    tile.offMeshLinks.push_back(OffMeshLink(1.5f, 1.5f, 3.5f, 1.5f, 5));
    // The connection is 2 units long and the area cost is 10. A negative override means none,
    // giving 2 * 10 = 20; 2.5 gives 5, and 0 is a real override that makes the crossing free.
    const CostCase cases[] = {{-1.0f, 20.0f}, {2.5f, 5.0f}, {0.0f, 0.0f}};
    for (const CostCase& test : cases)
    {
        QueryMesh m(NavTileGridDef(), {tile});
        ASSERT_EQ(m.mesh.SetOffMeshLinkCostOverride(m.Connection(0, 0), test.costOverride), kNavSuccess);
        QueryFilter filter;
        filter.areaCost[5] = 10.0f;
        // Both positions are the ends of the connection, so walking on the ground adds nothing to
        // the cost.
        const float start[3] = {1.5f, 0.0f, 1.5f}, end[3] = {3.5f, 0.0f, 1.5f};
        ASSERT_EQ(m.query->InitSlicedFindPath(m.Cell(0, 1, 1), m.Cell(0, 3, 1), start, end, &filter), kNavInProgress);
        ASSERT_EQ(m.query->UpdateSlicedFindPath(1000, nullptr), kNavSuccess);
        const NavNode* goal = m.query->GetNodePool().FindNode(m.Cell(0, 3, 1));
        ASSERT_NE(goal, nullptr);
        EXPECT_FLOAT_EQ(goal->cost, test.expectedCost) << test.costOverride;
        EXPECT_FLOAT_EQ(NavMeshQuery::GetAreaCost(&m.mesh, &filter, m.Connection(0, 0)),
                        test.costOverride >= 0.0f ? test.costOverride : 10.0f);
        PolyRef path[8];
        int count = 0;
        EXPECT_EQ(m.query->FinalizeSlicedFindPath(path, &count, 8), kNavSuccess);
        ASSERT_EQ(count, 3);
        // The path lists the connection as a polygon of its own between the two cells.
        EXPECT_EQ(path[1], m.Connection(0, 0));
    }
}

// Room in the references for run-time connections beside the 16 cells.
NavTileGridDef RoomyGrid()
{
    NavTileGridDef grid;
    grid.maxPolys = 64;
    return grid;
}

TEST(NavPathSearch, CostsOfAreasOutsideTheTableAndOfNothingAreTheLargestFloat)
{
    QueryMesh m(RoomyGrid(), {OpenTile(0, 0)});
    QueryFilter filter;
    filter.areaCost[3] = 4.0f;
    const NavMeshTile* tile = m.mesh.GetTile(0);
    tile->polys[1].SetArea(3);
    // Area 40 is past the end of the cost table. The largest float stands in for a cost there, as
    // it does for a reference that does not resolve.
    tile->polys[2].SetArea(40);
    EXPECT_EQ(NavMeshQuery::GetAreaCost(&m.mesh, &filter, m.Cell(0, 1, 0)), 4.0f);
    EXPECT_EQ(NavMeshQuery::GetAreaCost(&m.mesh, &filter, m.Cell(0, 2, 0)), FLT_MAX);
    EXPECT_EQ(NavMeshQuery::GetAreaCost(&m.mesh, &filter, m.mesh.EncodePolyId(5, 0, 1)), FLT_MAX);
    EXPECT_EQ(NavMeshQuery::GetAreaCost(&m.mesh, &filter, 0), FLT_MAX);

    const float a[3] = {0.5f, 0.0f, 0.5f}, b[3] = {3.5f, 0.0f, 3.5f};
    // A link is accepted with an area of 200; the missing cost and filter bit come out only when
    // it is queried.
    const PolyRef wide = m.mesh.AddOffMeshLink(a, b, 1, 1, 200);
    ASSERT_NE(wide, 0u);
    EXPECT_EQ(NavMeshQuery::GetAreaCost(&m.mesh, &filter, wide), FLT_MAX);
    EXPECT_FALSE(m.query->PassFilter(wide, &filter)) << "areas of 32 and above have no filter bit";
}

TEST(NavPathSearch, RunTimeLinksAreExpandedBeforeTileLinks)
{
    QueryMesh m(RoomyGrid(), {OpenTile(0, 0)});
    const float a[3] = {0.5f, 0.0f, 0.5f}, b[3] = {3.5f, 0.0f, 3.5f};
    const PolyRef connection = m.mesh.AddOffMeshLink(a, b, 1, 1, 0);
    ASSERT_NE(connection, 0u);
    const QueryFilter filter;
    ASSERT_EQ(m.query->InitSlicedFindPath(m.Cell(0, 0, 0), m.Cell(0, 3, 3), a, b, &filter), kNavInProgress);
    EXPECT_EQ(m.query->UpdateSlicedFindPath(1, nullptr), kNavInProgress);
    const NodePool& pool = m.query->GetNodePool();
    // The start, the connection and two neighbouring cells.
    EXPECT_EQ(pool.GetNodeCount(), 4);
    // Index 2 comes right after the start, so the connection was visited before the neighbours.
    // The order decides which node gets the lower index and can settle ties.
    EXPECT_EQ(pool.GetNodeIndex(pool.FindNode(connection)), 2u);

    EXPECT_EQ(m.query->UpdateSlicedFindPath(100, nullptr), kNavSuccess);
    PolyRef path[8];
    int count = 0;
    EXPECT_EQ(m.query->FinalizeSlicedFindPath(path, &count, 8), kNavSuccess);
    // The connection spans the diagonal in one step, so the path is start cell, connection, goal
    // cell.
    ASSERT_EQ(count, 3) << "the connection is the short way";
    EXPECT_EQ(path[1], connection);
}

class NavPortals : public ::testing::Test
{
protected:
    // Compares one crossing, with left and right as seen when going from the first polygon to the
    // second. Without a left point only the status is checked; with one, a right point has to be
    // given too. The types are 0 for ground and 1 for a connection, and the presets of -1 and 9
    // expose outputs that were not written.
    void Expect(PolyRef from, PolyRef to, NavStatus status, const float* left = nullptr, const float* right = nullptr,
                uint8_t fromType = 0, uint8_t toType = 0)
    {
        float l[3] = {-1, -1, -1}, r[3] = {-1, -1, -1};
        uint8_t ft = 9, tt = 9;
        ASSERT_EQ(query->GetPortalPoints(from, to, l, r, &ft, &tt), status);
        if (left == nullptr)
            return;
        EXPECT_VEC3_NEAR(l, left[0], left[1], left[2], 1e-6f);
        EXPECT_VEC3_NEAR(r, right[0], right[1], right[2], 1e-6f);
        EXPECT_EQ(ft, fromType);
        EXPECT_EQ(tt, toType);
    }
    // Not owned. Each test sets it and keeps the owner alive while it calls Expect.
    NavMeshQuery* query = nullptr;
};

TEST_F(NavPortals, GroundEdgesAreNarrowedToTheCoveredPartAcrossABorder)
{

    TiledNavMesh mesh;
    ASSERT_EQ(mesh.Init(GridParams(NavTileGridDef(), 4, 64), 4), kNavSuccess);
    PolyRef leftRef = 0, rightRef = 0;
    ASSERT_EQ(AddOwnedTile(mesh, WriteNavMeshTile(NavTileGridDef(), OpenTile(0, 0)), 0, &leftRef), kNavSuccess);
    ASSERT_EQ(AddOwnedTile(mesh, WriteNavMeshTile(HalfCellGrid(), HalfCoveredBorderTile()), 0, &rightRef), kNavSuccess);
    const NavMeshQueryPtr owned = NavMeshQuery::Create(&mesh, 16);
    query = owned.get();

    // The wide cell's edge spans z 0 to 1, but the neighbour covers about half of it. The limit is
    // stored in steps of 1/255, hence 0.502 and not 0.5.
    const float narrowLeft[3] = {4.0f, 0.0f, 1.0f - 127.0f / 255.0f}, narrowRight[3] = {4.0f, 0.0f, 0.0f};
    Expect(leftRef | 3u, rightRef | 0u, kNavSuccess, narrowLeft, narrowRight);
    // Back across, the wide edge covers the whole of the fine one: its own ends.
    const float fullLeft[3] = {4.0f, 0.0f, 3.0f}, fullRight[3] = {4.0f, 0.0f, 3.5f};
    // Polygons are numbered row by row without the blocked cell, so column 0 of row 6 is 48 - 1 =
    // 47. It spans z 3 to 3.5, and cell 15 opposite spans 3 to 4.
    Expect(rightRef | 47u, leftRef | 15u, kNavSuccess, fullLeft, fullRight);
    const float innerLeft[3] = {1.0f, 0.0f, 1.0f}, innerRight[3] = {0.0f, 0.0f, 1.0f};
    Expect(leftRef | 4u, leftRef | 0u, kNavSuccess, innerLeft, innerRight);
    // Cells 0 and 5 touch at a corner and share no edge, so there is no link between them. Naming
    // such a pair counts as an invalid parameter.
    Expect(leftRef | 0u, leftRef | 5u, kNavFailure | kNavInvalidParam);
    Expect(leftRef | 0u, mesh.EncodePolyId(1, 3, 0), kNavFailure | kNavInvalidParam);
}

TEST_F(NavPortals, ConnectionsMeetTheGroundAtAPoint)
{
    NavTileDef tile = DrawnTile(0, 0, kTwoRooms);
    tile.offMeshLinks.push_back(OffMeshLink(1.5f, 1.5f, 3.5f, 1.5f, 0));
    QueryMesh m(NavTileGridDef(), {tile});
    query = m.query.get();
    // A connection has no width: left and right are the same point, the end that belongs to the
    // ground cell concerned.
    const float entry[3] = {1.5f, 0.0f, 1.5f}, exit[3] = {3.5f, 0.0f, 1.5f};
    Expect(m.Cell(0, 1, 1), m.Connection(0, 0), kNavSuccess, entry, entry, 0, 1);
    Expect(m.Connection(0, 0), m.Cell(0, 3, 1), kNavSuccess, exit, exit, 1, 0);

    // A run-time connection meets the ground at its given ends, not the snapped ones.
    const float a[3] = {0.5f, 0.1f, 0.5f}, b[3] = {3.5f, 0.1f, 3.5f};
    const PolyRef runtime = m.mesh.AddOffMeshLink(a, b, 1, 1, 0);
    ASSERT_NE(runtime, 0u);
    Expect(m.Cell(0, 0, 0), runtime, kNavSuccess, a, a, 0, 1);
    Expect(runtime, m.Cell(0, 3, 3), kNavSuccess, b, b, 1, 0);
    // The far end can be entered as well, and the end used depends on the ground cell and not on
    // the order in which the link was given.
    Expect(m.Cell(0, 3, 3), runtime, kNavSuccess, b, b, 0, 1);
    // This cell is at neither end. For a connection that is a plain failure, without the
    // invalid-parameter flag that unlinked ground cells give.
    Expect(m.Cell(0, 1, 1), runtime, kNavFailure);
    Expect(runtime, m.Cell(0, 1, 1), kNavFailure);
}
}
