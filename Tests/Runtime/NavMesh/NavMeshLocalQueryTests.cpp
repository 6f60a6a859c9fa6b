/*
 * Tests the queries that spread outward from one polygon: moving along the surface, collecting a
 * neighbourhood and listing wall segments. Meshes are drawn as rows of characters, where '#' is
 * blocked, a digit is an area and a default cell is one unit wide, so expected positions can be
 * read off the drawing. Each query has a helper that sizes the buffers from a capacity, makes the
 * call and trims the results to the reported count. Statuses are compared whole, so an unexpected
 * extra flag fails a test as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "NavMeshQueryFixture.h"

namespace
{
struct MoveResult
{
    NavStatus status;
    float pos[3];
    std::vector<PolyRef> visited;
};

// Runs one move with the default filter. The count starts at -1 and a negative one is turned into
// an empty list, so a query that never writes it shows up as a missing path, not as a huge resize.
MoveResult Move(const QueryMesh& m, PolyRef start, const float* from, const float* to, int capacity = 16)
{
    MoveResult result;
    // The spare element keeps the buffer from being empty when the capacity is 0.
    std::vector<PolyRef> visited(static_cast<size_t>(capacity) + 1);
    int count = -1;
    const QueryFilter filter;
    result.status = m.query->MoveAlongSurface(start, from, to, &filter, result.pos, visited.data(), &count, capacity);
    visited.resize(static_cast<size_t>(count < 0 ? 0 : count));
    result.visited = visited;
    return result;
}

TEST(NavMoveAlongSurface, ATargetInsideTheStartPolygonIsReached)
{
    QueryMesh m(NavTileGridDef(), {OpenTile(0, 0)});
    const float from[3] = {0.5f, 0.0f, 0.5f}, to[3] = {0.8f, 0.3f, 0.2f};
    const MoveResult r = Move(m, m.Cell(0, 0, 0), from, to);
    EXPECT_EQ(r.status, kNavSuccess);
    // The tolerance is 0: the target comes back unchanged, its height of 0.3 included, although
    // the floor is at 0.
    EXPECT_VEC3_NEAR(r.pos, 0.8f, 0.3f, 0.2f, 0.0f);
    EXPECT_EQ(r.visited, std::vector<PolyRef>{m.Cell(0, 0, 0)});
}

TEST(NavMoveAlongSurface, AMoveIntoAWallSlidesToTheNearestEdgePoint)
{
    QueryMesh m(NavTileGridDef(), {DrawnTile(0, 0, {"....", "####", "....", "...."})});
    // The target is in the blocked row, z 1 to 2. The nearest walkable point is straight back at z
    // = 1, on the edge of cell (2, 0), so the walk passes through three cells.
    const float from[3] = {0.5f, 0.0f, 0.5f}, to[3] = {2.5f, 0.0f, 1.5f};
    MoveResult r = Move(m, m.Cell(0, 0, 0), from, to);
    EXPECT_EQ(r.status, kNavSuccess);
    EXPECT_VEC3_NEAR(r.pos, 2.5f, 0.0f, 1.0f, 1e-6f);
    const std::vector<PolyRef> expected = {m.Cell(0, 0, 0), m.Cell(0, 1, 0), m.Cell(0, 2, 0)};
    EXPECT_EQ(r.visited, expected) << "the visited list ends at the polygon of the point";

    // With room for two references the list loses its end, and the status stays a success with a
    // flag added.
    r = Move(m, m.Cell(0, 0, 0), from, to, 2);
    EXPECT_EQ(r.status, kNavSuccess | kNavBufferTooSmall);
    EXPECT_EQ(r.visited, std::vector<PolyRef>(expected.begin(), expected.begin() + 2));
}

TEST(NavMoveAlongSurface, TheSearchStaysInsideTheCircleOverStartAndTarget)
{
    // The target lies behind a wall; the way round through column 2 leaves the circle.
    QueryMesh m(NavTileGridDef(), {DrawnTile(0, 0, {"....", "##.#", "....", "####"})});
    // Start and target span a circle around (0.5, 1.5) with a radius of about 1. The way to column
    // 2 crosses x = 2, at least 1.5 from that centre, so the search never gets to the gap and the
    // best point is on the start cell's own edge.
    const float from[3] = {0.5f, 0.0f, 0.5f}, to[3] = {0.5f, 0.0f, 2.5f};
    const MoveResult r = Move(m, m.Cell(0, 0, 0), from, to);
    EXPECT_EQ(r.status, kNavSuccess);
    EXPECT_VEC3_NEAR(r.pos, 0.5f, 0.0f, 1.0f, 1e-6f);
    EXPECT_EQ(r.visited, std::vector<PolyRef>{m.Cell(0, 0, 0)});

    // Here the circle is centred on (2.5, 1.5), inside the gap. Its portals at z = 1 and z = 2 are
    // 0.5 away, so the path of three cells is open.
    const float near[3] = {2.5f, 0.0f, 2.5f}, fromNear[3] = {2.5f, 0.0f, 0.5f};
    const MoveResult around = Move(m, m.Cell(0, 2, 0), fromNear, near);
    EXPECT_VEC3_NEAR(around.pos, 2.5f, 0.0f, 2.5f, 0.0f) << "through the gap the target is inside the circle";
    EXPECT_EQ(around.visited.size(), 3u);
}

TEST(NavMoveAlongSurface, BadStartsFail)
{
    QueryMesh m(NavTileGridDef(), {DrawnTile(0, 0, {"1...", "....", "....", "...."})});
    const float from[3] = {0.5f, 0.0f, 0.5f};
    float pos[3];
    PolyRef visited[4];
    int count = 3;
    QueryFilter filter;
    // Bit n of the mask admits area n. The start cell is drawn as area 1, and a mask of 1 admits
    // area 0 alone, so the start is refused.
    filter.includeMask = 1;
    EXPECT_EQ(m.query->MoveAlongSurface(m.Cell(0, 0, 0), from, from, &filter, pos, visited, &count, 4), kNavFailure);
    // The count was preset to 3, so this shows that a failure resets it.
    EXPECT_EQ(count, 0);
    // A null reference is an invalid parameter, while a start the filter rejects is a plain
    // failure.
    EXPECT_EQ(m.query->MoveAlongSurface(0, from, from, &filter, pos, visited, &count, 4), kNavFailure | kNavInvalidParam);
}

// Collects the neighbourhood of a start polygon; entry i of the optional parents list belongs to
// entry i of the result. The count is used as a size without a guard, so the helper suits starts
// for which the query writes it.
std::vector<PolyRef> Neighbourhood(const QueryMesh& m, PolyRef start, const float* centre, float radius, int capacity,
                                   NavStatus& status, std::vector<PolyRef>* parents = nullptr)
{
    std::vector<PolyRef> refs(static_cast<size_t>(capacity) + 1), parentRefs(static_cast<size_t>(capacity) + 1);
    int count = -1;
    const QueryFilter filter;
    status = m.query->FindLocalNeighbourhood(start, centre, radius, &filter, refs.data(), parentRefs.data(), &count, capacity);
    refs.resize(static_cast<size_t>(count));
    if (parents != nullptr)
        *parents = std::vector<PolyRef>(parentRefs.begin(), parentRefs.begin() + count);
    return refs;
}

TEST(NavLocalNeighbourhood, CollectsPolygonsWithinTheRadiusWithTheirParents)
{
    QueryMesh m(NavTileGridDef(), {OpenTile(0, 0)});
    const float centre[3] = {0.5f, 0.0f, 0.5f};
    NavStatus status = 0;
    std::vector<PolyRef> parents;
    // The radius separates two groups: the next portals out, at x = 2 or z = 2, are at least 1.5
    // from the centre.
    const std::vector<PolyRef> refs = Neighbourhood(m, m.Cell(0, 0, 0), centre, 0.9f, 16, status, &parents);
    EXPECT_EQ(status, kNavSuccess);
    // Portals within 0.9: the two edges of the start cell and the ones of its neighbours that
    // touch the start cell's far corner are at 0.5 and sqrt(0.5).
    std::vector<PolyRef> sorted = refs;
    // Both lists are sorted because the order of discovery is not part of this check; the start's
    // first place and the order of parents are checked separately below.
    std::sort(sorted.begin(), sorted.end());
    std::vector<PolyRef> expected = {m.Cell(0, 0, 0), m.Cell(0, 1, 0), m.Cell(0, 0, 1), m.Cell(0, 1, 1)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted, expected);
    EXPECT_EQ(refs[0], m.Cell(0, 0, 0));
    // The start was reached from nowhere, so its parent is the null reference.
    EXPECT_EQ(parents[0], 0u);
    for (size_t i = 1; i < refs.size(); ++i)
        EXPECT_NE(std::find(refs.begin(), refs.begin() + static_cast<long>(i), parents[i]), refs.begin() + static_cast<long>(i))
            << "a parent comes before its child";
}

TEST(NavLocalNeighbourhood, CapacityZeroGivesNothingButStillSearches)
{
    QueryMesh m(NavTileGridDef(), {OpenTile(0, 0)});
    const float centre[3] = {0.5f, 0.0f, 0.5f};
    NavStatus status = 0;
    EXPECT_TRUE(Neighbourhood(m, m.Cell(0, 0, 0), centre, 2.0f, 0, status).empty());
    EXPECT_EQ(status, kNavSuccess | kNavBufferTooSmall);
    // More than the start node in the pool proves that the search went on although nothing could
    // be stored.
    EXPECT_GT(m.query->GetTinyNodePool().GetNodeCount(), 1);
}

TEST(NavLocalNeighbourhood, OverlappingFloorsAreLeftOutUnlessTheParentLinksToThem)
{
    // Tile (0, 0) meets both floors of tile (1, 0) along its +x border.
    QueryMesh m(NavTileGridDef(), {OpenTile(0, 0), OpenTile(1, 0, 0, 0.0f), OpenTile(1, 0, 1, 0.1f)});
    // The radius of 10 used below covers both tile positions, so a polygon missing from the result
    // was dropped for overlapping and not for distance.
    const float centre[3] = {3.5f, 0.0f, 1.5f};
    NavStatus status = 0;
    const std::vector<PolyRef> refs = Neighbourhood(m, m.Cell(0, 3, 1), centre, 10.0f, 64, status);
    EXPECT_EQ(status, kNavSuccess);
    const auto has = [&](PolyRef ref) { return std::find(refs.begin(), refs.end(), ref) != refs.end(); };
    EXPECT_TRUE(has(m.Cell(1, 0, 1)));
    EXPECT_TRUE(has(m.Cell(2, 0, 1))) << "both are linked from the start polygon";
    // Column 0 is skipped because its cell in row 1 is present on both floors. Elsewhere the
    // inequality demands exactly one of the two.
    for (int cz = 0; cz < 4; ++cz)
        for (int cx = 1; cx < 4; ++cx)
            EXPECT_NE(has(m.Cell(1, cx, cz)), has(m.Cell(2, cx, cz))) << "one floor only at " << cx << ", " << cz;
}

TEST(NavLocalNeighbourhood, StaysWithinTheTinyPoolAndIgnoresRunTimeLinks)
{
    NavTileGridDef grid;
    // Two tiles of 8 by 8 cells give 128 polygons, twice the tiny pool. The capacity of 200 is
    // larger still, so the pool is what ends the search, and that is not reported in the status.
    grid.tileCells = 8;
    std::vector<std::string> rows(8, "........");
    QueryMesh m(grid, {DrawnTile(0, 0, rows), DrawnTile(1, 0, rows)});
    const float centre[3] = {0.5f, 0.0f, 0.5f};
    NavStatus status = 0;
    const std::vector<PolyRef> refs = Neighbourhood(m, m.Cell(0, 0, 0), centre, 100.0f, 200, status);
    EXPECT_EQ(status, kNavSuccess);
    EXPECT_LE(refs.size(), 64u);
    EXPECT_EQ(m.query->GetTinyNodePool().GetNodeCount(), 64);

    // Column 2 splits the tile into rooms. The left one has 2 * 4 = 8 cells, and following the
    // link would add cells from the right.
    QueryMesh rooms(NavTileGridDef(), {DrawnTile(0, 0, {"..#.", "..#.", "..#.", "..#."})});
    const float a[3] = {0.5f, 0.0f, 0.5f}, b[3] = {3.5f, 0.0f, 0.5f};
    ASSERT_NE(rooms.mesh.AddOffMeshLink(a, b, 1, 1, 0), 0u);
    const std::vector<PolyRef> room = Neighbourhood(rooms, rooms.Cell(0, 0, 0), a, 10.0f, 64, status);
    EXPECT_EQ(room.size(), 8u) << "the run-time connection is not followed";
}

struct WallResult
{
    NavStatus status;
    std::vector<float> segments;
    std::vector<PolyRef> refs;
};

// Asks for the wall segments of one polygon. Passing null for the references changes the answer as
// well as the output: portals are then left out. Both buffers are prefilled with markers, so an
// entry that was counted but not written does not pass for a result.
WallResult Walls(const NavMeshQuery& query, PolyRef ref, bool withRefs, const QueryFilter& filter, int capacity = 16)
{
    WallResult r;
    r.segments.assign(static_cast<size_t>(capacity) * 6 + 6, -9.0f);
    r.refs.assign(static_cast<size_t>(capacity) + 1, 0xdeadu);
    int count = -1;
    r.status = query.GetPolyWallSegments(ref, &filter, r.segments.data(), withRefs ? r.refs.data() : nullptr, &count, capacity);
    r.segments.resize(static_cast<size_t>(count < 0 ? 0 : count) * 6);
    r.refs.resize(withRefs && count > 0 ? static_cast<size_t>(count) : 0);
    return r;
}

// A segment is six floats, two x, y, z ends. Only x and z are compared, and the order of the ends
// matters.
void ExpectSegment(const WallResult& r, int k, float ax, float az, float bx, float bz)
{
    const float* s = &r.segments[static_cast<size_t>(k) * 6];
    EXPECT_NEAR(s[0], ax, 1e-5f) << k;
    EXPECT_NEAR(s[2], az, 1e-5f) << k;
    EXPECT_NEAR(s[3], bx, 1e-5f) << k;
    EXPECT_NEAR(s[5], bz, 1e-5f) << k;
}

// A tile of unit cells beside one of half cells whose cell (0, 1) is blocked: the coarse cell
// (3, 0) is covered across its +x edge only for z 0 .. 0.5.
class NavWallSegments : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The grid has to allow 64 polygons in a tile, since the half-cell tile has 8 by 8 cells.
        ASSERT_EQ(mesh.Init(GridParams(NavTileGridDef(), 4, 64), 4), kNavSuccess);
        ASSERT_EQ(AddOwnedTile(mesh, WriteNavMeshTile(NavTileGridDef(), DrawnTile(0, 0, {"..1.", "....", "....", "...."})), 0,
                               &coarse),
                  kNavSuccess);
        ASSERT_EQ(AddOwnedTile(mesh, WriteNavMeshTile(HalfCellGrid(), HalfCoveredBorderTile()), 0, &fineBase), kNavSuccess);
        // A node count of 0 gives a query without a main pool, which is enough for reading walls.
        query = NavMeshQuery::Create(&mesh, 0);
    }

    TiledNavMesh mesh;
    // Declared after the mesh, so it is destroyed before the mesh it points to.
    NavMeshQueryPtr query;
    // References of polygon 0 in each tile; or-ing in an index gives the other polygons.
    PolyRef coarse = 0;
    PolyRef fineBase = 0;
};

TEST_F(NavWallSegments, AHalfCoveredBorderEdgeGivesAPortalAndAWall)
{
    // The covered part of a border edge is kept in steps of 1/255. Going from z = 1 to z = 0 the
    // link starts at 127/255, so the split is at about 0.502 and not at 0.5.
    const float third = 1.0f - 127.0f / 255.0f;
    const PolyRef cell = coarse | 3u; // a wall toward -z, portals to (2, 0), (3, 1) and across the border
    WallResult r = Walls(*query, cell, true, QueryFilter());
    EXPECT_EQ(r.status, kNavSuccess);
    // Entries follow the edges of the cell and 0 marks a wall. The border edge gives two entries,
    // the portal before the wall that fills the rest.
    EXPECT_EQ(r.refs, (std::vector<PolyRef>{0, coarse | 2u, coarse | 7u, fineBase | 0u, 0}));
    ASSERT_EQ(r.segments.size(), 30u);
    ExpectSegment(r, 0, 4.0f, 0.0f, 3.0f, 0.0f);
    ExpectSegment(r, 1, 3.0f, 0.0f, 3.0f, 1.0f);
    ExpectSegment(r, 3, 4.0f, third, 4.0f, 0.0f);
    ExpectSegment(r, 4, 4.0f, 1.0f, 4.0f, third);

    r = Walls(*query, cell, false, QueryFilter());
    ASSERT_EQ(r.segments.size(), 12u) << "walls only";
    ExpectSegment(r, 0, 4.0f, 0.0f, 3.0f, 0.0f);
    ExpectSegment(r, 1, 4.0f, 1.0f, 4.0f, third);
}

TEST_F(NavWallSegments, RejectedNeighboursAreWallsUnlessPortalsAreAsked)
{
    QueryFilter noAreaOne;
    noAreaOne.includeMask = ~2u;
    const PolyRef cell = coarse | 3u;
    WallResult r = Walls(*query, cell, false, noAreaOne);
    // Three walls of six floats: cell (2, 0) is area 1, which the mask rejects, so the edge at x =
    // 3 joins the two real walls.
    ASSERT_EQ(r.segments.size(), 18u);
    ExpectSegment(r, 1, 3.0f, 0.0f, 3.0f, 1.0f);
    r = Walls(*query, cell, true, noAreaOne);
    EXPECT_EQ(r.refs, (std::vector<PolyRef>{0, coarse | 2u, coarse | 7u, fineBase | 0u, 0})) << "the caller filters portals";

    r = Walls(*query, cell, true, QueryFilter(), 2);
    EXPECT_EQ(r.status, kNavSuccess | kNavBufferTooSmall);
    EXPECT_EQ(r.refs.size(), 2u);
    r = Walls(*query, 0, true, QueryFilter());
    EXPECT_EQ(r.status, kNavFailure | kNavInvalidParam);
}
}
